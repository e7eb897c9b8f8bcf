#pragma once

#include "lumeno/Mediator.h"
#include "platform/display/Container.h"
#include "platform/display/Stage.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace lumeno {

// Gives every view of a mapped class in the root view's tree its own mediator: created when the
// view enters the tree, discarded with its listeners when the view leaves it. A view's first
// matching mapping wins; a derived view class matches its base's mapping.
class MediatorMap {
public:
    MediatorMap(platform::display::Container& rootView, ContextObjects& context);
    ~MediatorMap();
    MediatorMap(const MediatorMap&) = delete;
    MediatorMap& operator=(const MediatorMap&) = delete;

    // Mapping the root view's own class mediates the root view at once.
    template <class ViewClass, class MediatorClass> void mapView() {
        ContextObjects& context = context_;
        mappings_.push_back(
            [&context](platform::display::DisplayObject& object) -> std::unique_ptr<Mediator> {
                auto* view = dynamic_cast<ViewClass*>(&object);
                if (!view)
                    return nullptr;
                return std::make_unique<MediatorClass>(*view, context);
            });
        mediate(rootView_);
    }

    // From now on follows the stage's tree, and mediates what is already in the root view's tree,
    // parent before children and children in display order.
    void watch(platform::display::Stage& stage);

    bool hasMediator(const platform::display::DisplayObject& view) const { return live_.count(&view) != 0; }

private:
    void mediate(platform::display::DisplayObject& object);
    void mediateTree(platform::display::DisplayObject& object);
    void discard(platform::display::DisplayObject& object);
    bool inRootTree(const platform::display::DisplayObject& object) const;

    using Factory = std::function<std::unique_ptr<Mediator>(platform::display::DisplayObject&)>;

    platform::display::Container& rootView_;
    ContextObjects& context_;
    std::vector<Factory> mappings_;
    std::map<const platform::display::DisplayObject*, std::unique_ptr<Mediator>> live_;
    platform::display::Stage* stage_ = nullptr;
    std::uint64_t observer_ = 0;
};

} // namespace lumeno
