#include "lumeno/dialogs/RedEyeToolDialog.h"

#include "kit/assets/ArtGraphic.h"
#include "kit/assets/Assets.h"
#include "kit/components/TakeArtPart.h"
#include "lumeno/components/LabelButton.h"
#include "lumeno/dialogs/ButtonRow.h"
#include "lumeno/view/ImageView.h"
#include "lumeno/view/events/ImageViewEvent.h"
#include "picture/tools/RedEyeCorrection.h"
#include "platform/events/DisplayEvents.h"
#include "platform/events/MouseEvent.h"

#include <algorithm>
#include <string>

namespace lumeno::dialogs {

// The kit names its modules as the application does; a leading :: picks the kit's.
using ::components::takeArtPart;
using lumeno::view::ImageView;
using lumeno::view::events::ImageViewEvent;
using platform::display::Container;
using platform::display::DisplayObject;
using platform::events::DisplayEvents;
using platform::events::Event;
using platform::events::MouseEvent;

int RedEyeToolDialog::previousBrush_ = 1;

namespace {

std::shared_ptr<platform::display::BitmapView> displayOf(const std::shared_ptr<ImageView>& imageView) {
    return imageView ? imageView->bitmap() : nullptr;
}

} // namespace

RedEyeToolDialog::RedEyeToolDialog(platform::motion::FrameClock& clock,
                                   const std::shared_ptr<ImageView>& imageView)
    : RedEyeToolDialog(clock, imageView, TITLE, HEIGHT) {}

RedEyeToolDialog::RedEyeToolDialog(platform::motion::FrameClock& clock,
                                   const std::shared_ptr<ImageView>& imageView, const QString& title,
                                   int height)
    : AbstractToolDialog(clock, displayOf(imageView)), imageView_(imageView),
      brushContainer_(std::make_shared<Container>()) {
    setTitle(title);
    messageText()->setVisible(true);
    if (imageView)
        imageView->setMode(ImageView::CIRCLE_MODE);

    setSize(WIDTH, height);
    addBrushes();
    listenToImageView();
    messageText()->addEventListener(DisplayEvents::TEXT_RESIZE,
                                    [this, height, artMessageHeight = messageText()->height()](Event&) {
                                        fitMessage(height, artMessageHeight);
                                    });

    previousBrush_ = std::clamp(previousBrush_, 0, BRUSH_COUNT - 1);
    tintBrushes(false);
    updateBrushSize();

    setButtons({UNDO, DISCARD, APPLY});
    undoButton_ = buttonContainer()->button(UNDO);
    undoButton_->setWidth(UNDO_WIDTH);
    undoButton_->setEnabled(false);
    positionButtons();
}

RedEyeToolDialog::~RedEyeToolDialog() {
    stopListeningToImageView();
}

void RedEyeToolDialog::addBrushes() {
    std::shared_ptr<DisplayObject> art = assets::Assets::create("BlemishBrushAssets");
    if (!art)
        art = std::make_shared<Container>();
    brushContainer_->setPosition(BRUSH_X, BRUSH_Y + messageText()->height());
    addChild(brushContainer_);
    for (int index = 0; index < BRUSH_COUNT; ++index) {
        brushes_[index] = takeArtPart(art.get(), "brush" + std::to_string(index));
        brushContainer_->addChild(brushes_[index]);
        // A finger sliding along the row chooses as it goes, like a press.
        for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_MOVE})
            brushes_[index]->addEventListener(type, [this, index](Event&) { chooseBrush(index); });
    }
}

// A message grown to stay readable in a small window may take another line: the brushes move
// below it and the dialog grows by as much.
void RedEyeToolDialog::fitMessage(int height, double artMessageHeight) {
    const double message = messageText()->height();
    brushContainer_->setY(BRUSH_Y + message);
    setSize(WIDTH, height + std::max(0.0, message - artMessageHeight));
}

void RedEyeToolDialog::chooseBrush(int index) {
    previousBrush_ = index;
    tintBrushes(true);
    updateBrushSize();
}

// Until a brush is touched the others keep the art's own colours.
void RedEyeToolDialog::tintBrushes(bool all) {
    for (int index = 0; index < BRUSH_COUNT; ++index) {
        auto* icon = dynamic_cast<assets::ArtGraphic*>(brushes_[index].get());
        if (!icon)
            continue;
        if (index == previousBrush_)
            icon->setTint(CHOSEN_TINT);
        else if (all)
            icon->setTint(OTHER_TINT);
    }
}

void RedEyeToolDialog::updateBrushSize() {
    const double width = brushes_[previousBrush_]->width() * brushContainer_->scaleX() * scaleX();
    brushSize_ = static_cast<int>(width);
    if (std::shared_ptr<ImageView> view = imageView())
        view->setBrushSize(brushSize_);
}

// The host scales the dialog only after building it, and a display object does not announce a
// new scale; so the brush size is brought up to date on each press on the photo, before the tap
// that places a mark reads it.
void RedEyeToolDialog::listenToImageView() {
    std::shared_ptr<ImageView> view = imageView();
    if (!view)
        return;
    circleListener_ = view->addEventListener(ImageViewEvent::CIRCLE_ADDED, [this](Event&) {
        if (undoButton_)
            undoButton_->setEnabled(true);
    });
    pressListener_ = view->addEventListener(MouseEvent::MOUSE_DOWN, [this](Event&) { updateBrushSize(); });
    // A tool is used once: whichever way it closes, the image view's taps stop placing marks.
    addEventListener(DisplayEvents::REMOVED_FROM_STAGE, [this](Event&) {
        leaveCircleMode();
        stopListeningToImageView();
    });
}

void RedEyeToolDialog::stopListeningToImageView() {
    if (std::shared_ptr<ImageView> view = imageView()) {
        view->removeEventListener(circleListener_);
        view->removeEventListener(pressListener_);
    }
    circleListener_ = pressListener_ = 0;
}

void RedEyeToolDialog::onButtonClicked(components::LabelButton& button) {
    const QString label = button.label();
    if (label == UNDO) {
        removeTopCircle();
    } else if (label == APPLY) {
        leaveCircleMode();
        applyCorrection();
        showClickAnimation();
    } else if (label == DISCARD) {
        leaveCircleMode();
        discard();
        showClickAnimation();
    }
}

void RedEyeToolDialog::removeTopCircle() {
    std::shared_ptr<ImageView> view = imageView();
    if (!view || view->removeTopCircle() == 0)
        undoButton_->setEnabled(false);
}

void RedEyeToolDialog::leaveCircleMode() {
    std::shared_ptr<ImageView> view = imageView();
    if (view && view->mode() == ImageView::CIRCLE_MODE)
        view->setMode(ImageView::NORMAL_MODE);
}

std::vector<utils::CircleMark> RedEyeToolDialog::marks() const {
    std::shared_ptr<ImageView> view = imageView();
    return view ? view->circleList() : std::vector<utils::CircleMark>{};
}

// The result is a fresh picture: the working copy on display is left as it was.
void RedEyeToolDialog::applyCorrection() {
    std::shared_ptr<ImageView> view = imageView();
    raster::BitmapPtr mask = view ? view->redEyeData() : nullptr;
    raster::BitmapPtr corrected =
        mask ? tools::RedEyeCorrection::correct(*workingData(), *mask) : workingData()->clone();
    apply(std::move(corrected));
}

std::optional<recipe::Step> RedEyeToolDialog::recipeStep() const {
    return recipe::RedEyeStep{marks()};
}

} // namespace lumeno::dialogs
