/*
 * Pairs display objects with mediators by trying each mapping's factory in the order they were
 * added. Objects arrive either from the stage's tree observer or from a walk of the existing tree,
 * and both routes end in mediate().
 */
#include "lumeno/MediatorMap.h"

namespace lumeno {

using platform::display::Container;
using platform::display::DisplayObject;

MediatorMap::MediatorMap(Container& rootView, ContextObjects& context)
    : rootView_(rootView), context_(context) {}

MediatorMap::~MediatorMap() {
    if (stage_)
        stage_->removeTreeObserver(observer_);
}

void MediatorMap::watch(platform::display::Stage& stage) {
    if (stage_)
        return;
    stage_ = &stage;
    // Observing starts before the walk, so views added by a mediator registering during it are
    // noticed too.
    observer_ = stage.addTreeObserver([this](DisplayObject& object) { mediate(object); },
                                      [this](DisplayObject& object) { discard(object); });
    mediateTree(rootView_);
}

void MediatorMap::mediate(DisplayObject& object) {
    // The walk and the observer can both reach one object; the second visit stops here.
    if (hasMediator(object) || !inRootTree(object))
        return;
    for (const Factory& create : mappings_) {
        if (std::unique_ptr<Mediator> mediator = create(object)) {
            Mediator& registered = *mediator;
            // Stored before onRegister(), so hasMediator() already holds if registering leads back
            // to this object.
            live_.emplace(&object, std::move(mediator));
            registered.onRegister();
            return;
        }
    }
}

void MediatorMap::mediateTree(DisplayObject& object) {
    mediate(object);
    if (auto* container = dynamic_cast<Container*>(&object)) {
        // A mediator may change the tree while it registers; walk a copy of the child list.
        const std::vector<std::shared_ptr<DisplayObject>> children = container->children();
        for (const auto& child : children)
            mediateTree(*child);
    }
}

void MediatorMap::discard(DisplayObject& object) {
    live_.erase(&object);
}

bool MediatorMap::inRootTree(const DisplayObject& object) const {
    return &object == &rootView_ || rootView_.contains(object);
}

} // namespace lumeno
