#include "lumeno/photos/PhotoImport.h"

#include "lumeno/model/MainModel.h"
#include "lumeno/photos/OkMessage.h"
#include "platform/display/Stage.h"
#include "platform/motion/Timer.h"
#include "platform/services/photo/PhotoDecoder.h"
#include "platform/services/photo/PhotoProbe.h"

#include <new>

namespace lumeno::photos {

using platform::services::DecodedPhoto;
using platform::services::PhotoDecoder;

PhotoImport::PhotoImport(model::MainModel& model, platform::display::DisplayObject& view)
    : model_(model), view_(view) {}

PhotoImport::~PhotoImport() = default;

void PhotoImport::open(const QString& file) {
    selectedImage_ = file;
    load();
}

void PhotoImport::openFirstReadable(const QStringList& files) {
    if (files.isEmpty())
        return;
    const QString readable = platform::services::PhotoProbe::firstReadable(files);
    open(readable.isEmpty() ? files.constFirst() : readable);
}

void PhotoImport::load() {
    ++model_.loadCount;
    platform::display::Stage* stage = view_.stage();
    if (!stage)
        return;
    DecodedPhoto decoded = PhotoDecoder::decode(selectedImage_, stage->stageWidth(), stage->stageHeight());
    if (!decoded.isValid()) {
        showError();
        return;
    }
    model_.setCurrentTool(std::nullopt);
    // The display still holds the photo shown, so keeping it costs nothing; the rest of the old
    // history goes before the new copy is made, so the two never share memory.
    const raster::BitmapPtr shown = model_.currentBitmap();
    model_.clearHistory();
    raster::BitmapPtr photo = decoded.takeUpright();
    if (!photo) {
        // Out of memory for the copy: the photo on screen stays, without its undo steps.
        if (shown)
            model_.addBitmap(shown);
        showError();
        return;
    }
    originalScale_ = decoded.originalScale();
    model_.addBitmap(photo);
    sharpenLater(std::move(photo), *originalScale_);
}

void PhotoImport::sharpenLater(raster::BitmapPtr photo, double originalScale) {
    auto timer = std::make_unique<platform::motion::Timer>(view_.stage()->clock(), SHARPEN_DELAY_MS, 1);
    platform::motion::Timer* own = timer.get();
    timer->setCallback([this, own, photo = std::move(photo), originalScale] {
        try {
            PhotoDecoder::sharpen(*photo, originalScale);
        } catch (const std::bad_alloc&) {
            // The sharpening only makes up for the downscaling; the photo is whole without it.
        }
        sharpenings_.remove_if([own](const auto& timer) { return timer.get() == own; });
    });
    timer->start();
    sharpenings_.push_back(std::move(timer));
}

void PhotoImport::showError() {
    OkMessage::show(ERROR_MESSAGE, ERROR_WIDTH, ERROR_HEIGHT);
}

} // namespace lumeno::photos
