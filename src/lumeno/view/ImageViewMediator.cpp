#include "lumeno/view/ImageViewMediator.h"

#include "lumeno/events/ModelEvent.h"

namespace lumeno::view {

using lumeno::events::ModelEvent;

void ImageViewMediator::onRegister() {
    listenToBus<ModelEvent>(ModelEvent::BITMAP_CHANGED,
                            [this](ModelEvent&) { view().setBitmapData(model().currentBitmap()); });
}

} // namespace lumeno::view
