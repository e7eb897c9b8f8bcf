#include "lumeno/view/ImageView.h"

#include "kit/components/Image.h"
#include "kit/dialogs/DialogManager.h"
#include "lumeno/view/CircleLayer.h"
#include "lumeno/view/CompareLabel.h"
#include "lumeno/view/CropLayer.h"
#include "lumeno/view/MainView.h"
#include "lumeno/view/events/ImageViewEvent.h"
#include "picture/tools/RedEyeCorrection.h"
#include "platform/display/BitmapView.h"
#include "platform/display/ScrollPane.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/events/DisplayEvents.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/PinchEvent.h"

#include <algorithm>
#include <utility>

namespace lumeno::view {

using ::dialogs::DialogManager;
using lumeno::view::events::ImageViewEvent;
using platform::display::Container;
using platform::display::ScrollPane;
using platform::events::DisplayEvents;
using platform::events::Event;
using platform::events::KeyboardEvent;
using platform::events::MouseEvent;
using platform::events::PinchEvent;

ImageView::ImageView()
    : mainImage_(std::make_shared<Image>()), imageContainer_(std::make_shared<Container>()),
      pane_(std::make_shared<ScrollPane>(ScrollPane::Direction::Both)),
      cropLayer_(std::make_shared<CropLayer>(MainView::viewScale)),
      hold_([this] { holdToCompare(); }, [this] { letGoOfCompare(); }),
      comparedImage_(std::make_shared<Image>()), compareLabel_(std::make_shared<CompareLabel>()) {
    mainImage_->setClipEdges(false);
    comparedImage_->setClipEdges(false);
    // Presses pass through to the photo beneath, whose pane and layers keep serving them.
    comparedImage_->setTakesInput(false);
    comparedImage_->setChildrenTakeInput(false);
    imageContainer_->addChild(mainImage_);
    pane_->setContent(imageContainer_);
    addChild(pane_);
    addEventListener(MouseEvent::CLICK, [this](Event& event) { placeCircle(event); });
    addEventListener(MouseEvent::MOUSE_DOWN, [this](Event& event) { pressToCompare(event); });
    addEventListener(DisplayEvents::ADDED_TO_STAGE, [this](Event&) { listenToStage(); });
    addEventListener(DisplayEvents::REMOVED_FROM_STAGE, [this](Event&) {
        stopComparing();
        stopListeningToStage();
    });
}

ImageView::~ImageView() {
    stopListeningToStage();
}

raster::BitmapPtr ImageView::bitmapData() const {
    return mainImage_->bitmapData();
}

void ImageView::setBitmapData(raster::BitmapPtr bitmap) {
    stopComparing();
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
    stopComparing();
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

// The zoom belongs to the current picture, which the comparison leaves as it is.
void ImageView::zoomStep(bool in) {
    if (comparing_)
        return;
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
            // Two fingers at work are no press held still.
            if (hold_.isPending())
                hold_.cancel();
            if (bitmapData())
                zoomStep((event.scaleX() + event.scaleY()) / 2 > 1);
        }));
    stageListeners_.push_back(onStage->addEventListener<MouseEvent>(
        MouseEvent::MOUSE_MOVE, [this](MouseEvent& event) { hold_.move(event.stagePosition()); }));
    stageListeners_.push_back(onStage->addEventListener<MouseEvent>(
        MouseEvent::MOUSE_UP, [this](MouseEvent&) { hold_.release(); }));
    stageListeners_.push_back(onStage->addEventListener(KeyboardEvent::KEY_DOWN,
                                                        [this](Event& event) { keyToCompare(event, true); }));
    stageListeners_.push_back(onStage->addEventListener(
        KeyboardEvent::KEY_UP, [this](Event& event) { keyToCompare(event, false); }));
}

// Only a press on the photo itself in normal mode: the other modes keep their presses for their
// own work, and menus, dialogs and panels above the view take theirs before it could see them.
// The gesture hears the stage's moves and releases, and a touch screen's long press comes as the
// same press.
void ImageView::pressToCompare(Event& event) {
    auto* press = dynamic_cast<MouseEvent*>(&event);
    platform::display::Stage* onStage = stage();
    if (!press || !onStage || mode_ != NORMAL_MODE || !bitmapData())
        return;
    pressScroll_ = pane_->scrollPosition();
    hold_.press(onStage->clock(), press->stagePosition(), HOLD_TRAVEL * MainView::viewScale);
}

void ImageView::holdToCompare() {
    // A press that panned meanwhile was a drag, however little it travelled.
    if (pane_->scrollPosition() != pressScroll_) {
        hold_.cancel();
        return;
    }
    if (comparing_)
        return;
    if (platform::display::Stage* onStage = stage())
        onStage->cancelClick();
    pane_->cancelDrag();
    dispatchEvent(ImageViewEvent(ImageViewEvent::COMPARE));
}

// Any mode compares by the key. Repeats of a key held down change nothing; a key typed into a
// text field, or pressed while a modal dialog covers the view, is not the view's.
void ImageView::keyToCompare(Event& event, bool down) {
    auto* key = dynamic_cast<KeyboardEvent*>(&event);
    if (!key || key->key() != COMPARE_KEY || key->isAutoRepeat())
        return;
    if (!down) {
        if (std::exchange(keyHeld_, false))
            letGoOfCompare();
        return;
    }
    auto* field = dynamic_cast<platform::display::TextField*>(event.target());
    if (keyHeld_ || !bitmapData() || DialogManager::isShowing() || (field && field->isEditable()))
        return;
    keyHeld_ = true;
    if (!comparing_)
        dispatchEvent(ImageViewEvent(ImageViewEvent::COMPARE));
}

// The comparison lasts while the press or the key still holds it.
void ImageView::letGoOfCompare() {
    if (!keyHeld_ && !hold_.isHolding())
        stopComparing();
}

void ImageView::showCompared(raster::BitmapPtr picture, const QString& label, double freeTop) {
    const raster::BitmapPtr current = bitmapData();
    if (!picture || !current || (!keyHeld_ && !hold_.isHolding()))
        return;
    if (comparedImage_->parent())
        comparedImage_->parent()->removeChild(comparedImage_);
    // Of the current picture's size it lies in the zoomed and panned content, right above the
    // current picture; of another size over the whole view, as a photo of its own size opens.
    if (picture->width() == current->width() && picture->height() == current->height())
        imageContainer_->addChildAt(comparedImage_, imageContainer_->getChildIndex(*mainImage_) + 1);
    else
        addChildAt(comparedImage_, getChildIndex(*pane_) + 1);
    comparedImage_->setBitmapData(std::move(picture));
    compareLabel_->setText(label);
    freeTop_ = freeTop;
    if (!compareLabel_->parent())
        addChild(compareLabel_);
    comparing_ = true;
    // Hidden by alpha, not visibility, so the pane measures the content as before.
    mainImage_->setAlpha(0);
    if (circleLayer_)
        circleLayer_->setAlpha(0);
    cropLayer_->setVisible(false);
    layCompared();
}

void ImageView::stopComparing() {
    hold_.cancel();
    keyHeld_ = false;
    if (!comparing_)
        return;
    comparing_ = false;
    if (comparedImage_->parent())
        comparedImage_->parent()->removeChild(comparedImage_);
    comparedImage_->setBitmapData(nullptr);
    if (compareLabel_->parent())
        removeChild(compareLabel_);
    mainImage_->setAlpha(1);
    if (circleLayer_)
        circleLayer_->setAlpha(1);
    cropLayer_->setVisible(true);
}

raster::BitmapPtr ImageView::shownBitmapData() const {
    if (comparing_)
        return comparedImage_->bitmapData();
    return bitmap() ? bitmap()->bitmapData() : nullptr;
}

void ImageView::layCompared() {
    if (!comparing_)
        return;
    comparedImage_->setSize(viewWidth(), viewHeight());
    compareLabel_->setScale(MainView::viewScale);
    compareLabel_->setPosition((viewWidth() - compareLabel_->width()) / 2,
                               freeTop_ + LABEL_TOP * MainView::viewScale);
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
    layCompared();
}

} // namespace lumeno::view
