#include "lumeno/view/ImageView.h"

#include "kit/components/Image.h"
#include "lumeno/view/CircleLayer.h"
#include "lumeno/view/CropLayer.h"
#include "lumeno/view/MainView.h"
#include "lumeno/view/events/ImageViewEvent.h"
#include "picture/tools/RedEyeCorrection.h"
#include "platform/display/BitmapView.h"
#include "platform/display/ScrollPane.h"
#include "platform/display/Stage.h"
#include "platform/events/DisplayEvents.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/PinchEvent.h"

#include <algorithm>

namespace lumeno::view {

using lumeno::view::events::ImageViewEvent;
using platform::display::Container;
using platform::display::ScrollPane;
using platform::events::DisplayEvents;
using platform::events::Event;
using platform::events::MouseEvent;
using platform::events::PinchEvent;

ImageView::ImageView()
    : mainImage_(std::make_shared<Image>()), imageContainer_(std::make_shared<Container>()),
      pane_(std::make_shared<ScrollPane>(ScrollPane::Direction::Both)),
      cropLayer_(std::make_shared<CropLayer>(MainView::viewScale)) {
    mainImage_->setClipEdges(false);
    imageContainer_->addChild(mainImage_);
    pane_->setContent(imageContainer_);
    addChild(pane_);
    addEventListener(MouseEvent::CLICK, [this](Event& event) { placeCircle(event); });
    addEventListener(DisplayEvents::ADDED_TO_STAGE, [this](Event&) { listenToStage(); });
    addEventListener(DisplayEvents::REMOVED_FROM_STAGE, [this](Event&) { stopListeningToStage(); });
}

ImageView::~ImageView() {
    stopListeningToStage();
}

raster::BitmapPtr ImageView::bitmapData() const {
    return mainImage_->bitmapData();
}

void ImageView::setBitmapData(raster::BitmapPtr bitmap) {
    mainImage_->setBitmapData(std::move(bitmap));
    layCircleLayer();
}

std::shared_ptr<platform::display::BitmapView> ImageView::bitmap() const {
    return mainImage_->bitmap();
}

// The whole photo as shown, in the component's frame (which is the view's at zoom 1); the
// inner bitmap's own width and height stop at the component's mask.
QRectF ImageView::photoRect() const {
    const auto shown = bitmap();
    if (!shown || !shown->bitmapData())
        return {};
    const raster::BitmapData& pixels = *shown->bitmapData();
    return {shown->x(), shown->y(), pixels.width() * shown->scaleX(), pixels.height() * shown->scaleY()};
}

void ImageView::setMode(const std::string& mode) {
    mode_ = mode;
    if (mode != CROP_MODE && cropLayer_->parent()) {
        cropLayer_->cancelDrag();
        removeChild(cropLayer_);
    } else if (mode == CROP_MODE) {
        startCropMode();
    }
    placingCircles_ = false;
    // Detached marks stay readable for the tool that switched back to normal mode.
    if (mode != CIRCLE_MODE && circleLayer_ && circleLayer_->parent())
        imageContainer_->removeChild(circleLayer_);
    else if (mode == CIRCLE_MODE)
        startCircleMode();
    if (mode == CROP_MODE) {
        setZoom(1);
        zoomEnabled_ = false;
    } else {
        zoomEnabled_ = true;
    }
}

void ImageView::startCropMode() {
    addChild(cropLayer_);
    cropLayer_->start(photoRect(), cropPadding_);
}

void ImageView::startCircleMode() {
    if (circleLayer_) {
        circleLayer_->removeAllMarks();
        if (circleLayer_->parent())
            imageContainer_->removeChild(circleLayer_);
    }
    circleLayer_ = std::make_shared<CircleLayer>();
    imageContainer_->addChild(circleLayer_);
    layCircleLayer();
    placingCircles_ = true;
}

// The layer's frame is the photo's pixel grid wherever the photo is shown.
void ImageView::layCircleLayer() {
    const auto shown = bitmap();
    if (!circleLayer_ || !shown || !shown->bitmapData())
        return;
    circleLayer_->setPosition(shown->x(), shown->y());
    circleLayer_->setScale(shown->scaleX());
}

void ImageView::placeCircle(Event& event) {
    auto* click = dynamic_cast<MouseEvent*>(&event);
    if (!placingCircles_ || !circleLayer_ || !click)
        return;
    const double radius = brushSize_ / 2.0 / zoom();
    const QPointF at = circleLayer_->globalToLocal(click->stagePosition());
    circleLayer_->addMark(at.x() - radius, at.y() - radius, radius);
    dispatchEvent(ImageViewEvent(ImageViewEvent::CIRCLE_ADDED));
}

double ImageView::zoom() const {
    return imageContainer_->scaleX();
}

void ImageView::setZoom(double z) {
    if (!zoomEnabled_ && z != 1)
        return;
    z = std::clamp(z, MIN_ZOOM, MAX_ZOOM);
    // The point in the middle of the view stays in the middle.
    const QPointF half(pane_->paneWidth() / 2, pane_->paneHeight() / 2);
    const QPointF centre = (pane_->scrollPosition() + half) / zoom();
    imageContainer_->setScale(z);
    // Measured after scaling, so at zoom 1 the pane is back at its origin, where the crop
    // geometry expects the photo.
    pane_->refresh();
    pane_->setScrollPosition(centre * z - half);
    layCircleLayer();
}

void ImageView::zoomStep(bool in) {
    setZoom(zoom() + (in ? ZOOM_STEP : -ZOOM_STEP));
}

void ImageView::listenToStage() {
    platform::display::Stage* onStage = stage();
    if (!onStage || stageSource_.lock())
        return;
    stageSource_ = onStage->weak_from_this();
    stageListeners_.push_back(onStage->addEventListener<MouseEvent>(
        MouseEvent::MOUSE_WHEEL, [this](MouseEvent& event) { zoomStep(event.delta() > 0); }));
    stageListeners_.push_back(
        onStage->addEventListener<PinchEvent>(PinchEvent::PINCH, [this](PinchEvent& event) {
            if (bitmapData())
                zoomStep((event.scaleX() + event.scaleY()) / 2 > 1);
        }));
}

void ImageView::stopListeningToStage() {
    if (auto source = stageSource_.lock()) {
        for (platform::events::ListenerId id : stageListeners_)
            source->removeEventListener(id);
    }
    stageListeners_.clear();
    stageSource_.reset();
}

raster::Rect ImageView::cropBounds() const {
    const QRectF photo = photoRect();
    if (photo.isEmpty())
        return {};
    const QRectF& window = cropLayer_->window();
    // Photo pixels per view unit, kept as a ratio so whole numbers come out whole.
    const double pixels = bitmapData()->width();
    auto toPixels = [&](double units) { return static_cast<int>(units * pixels / photo.width()); };
    return {toPixels(window.x() - photo.x()), toPixels(window.y() - photo.y()), toPixels(window.width()),
            toPixels(window.height())};
}

std::vector<utils::CircleMark> ImageView::circleList() const {
    return circleLayer_ ? circleLayer_->marks() : std::vector<utils::CircleMark>{};
}

// The mask a recipe's replay draws from the same marks, so the correction is one rule.
raster::BitmapPtr ImageView::redEyeData() const {
    const raster::BitmapPtr photo = bitmapData();
    if (!photo)
        return nullptr;
    return tools::RedEyeCorrection::renderMask(photo->width(), photo->height(), circleList());
}

int ImageView::removeTopCircle() {
    return circleLayer_ ? circleLayer_->removeTopMark() : 0;
}

void ImageView::setSize(double width, double height) {
    AbstractView::setSize(width, height);
    cropLayer_->setSize(viewWidth(), viewHeight(), MainView::viewScale);
    mainImage_->setSize(viewWidth(), viewHeight());
    pane_->setSize(viewWidth(), viewHeight());
    layCircleLayer();
}

} // namespace lumeno::view
