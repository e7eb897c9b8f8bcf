/*
 * Stacks a backdrop, the camera picture and a control bar, and turns clicks on the controls into
 * events on the screen itself. A new size redraws the backdrop and places bar and picture; a new
 * frame places only the picture again. Size and first frame may come in either order, since the
 * picture is laid out once both are there.
 */
#include "lumeno/photos/CameraScreen.h"

#include "kit/assets/Assets.h"
#include "kit/components/TakeArtPart.h"
#include "kit/dialogs/DialogManager.h"
#include "lumeno/components/LabelButton.h"
#include "platform/display/BitmapView.h"
#include "platform/display/Shape.h"
#include "platform/events/MouseEvent.h"

#include <algorithm>

namespace lumeno::photos {

using ::components::takeArtPart;
using ::dialogs::DialogManager;
using platform::display::DisplayObject;
using platform::events::Event;

CameraScreen::CameraScreen()
    : background_(std::make_shared<platform::display::Shape>()),
      preview_(std::make_shared<platform::display::BitmapView>(nullptr, true)),
      bar_(std::make_shared<platform::display::Container>()) {
    addChild(background_);
    // Presses over the picture fall through to the background.
    preview_->setTakesInput(false);
    addChild(preview_);

    const auto art = assets::Assets::create("CameraScreenAssets");
    barBg_ = takeArtPart(art.get(), "bar");
    shutter_ = takeArtPart(art.get(), "shutter");
    bar_->addChild(barBg_);
    bar_->addChild(shutter_);
    cancelButton_ = std::make_shared<components::LabelButton>(QString::fromLatin1(CANCEL_LABEL));
    switchButton_ = std::make_shared<components::LabelButton>(QString::fromLatin1(SWITCH_LABEL));
    for (const auto& button : {cancelButton_, switchButton_}) {
        button->setWidth(BUTTON_WIDTH);
        button->setY(barBg_->height() / 2 - button->height() / 2);
        bar_->addChild(button);
    }
    cancelButton_->setX(BAR_MARGIN);
    // In the bar's unscaled art units: a bar 600 wide puts the button at 600 - 16 - 110 = 474.
    switchButton_->setX(barBg_->width() - BAR_MARGIN - BUTTON_WIDTH);
    switchButton_->setVisible(false);
    addChild(bar_);

    sendOnClick(*shutter_, SHUTTER);
    sendOnClick(*cancelButton_, CANCEL);
    sendOnClick(*switchButton_, SWITCH);
}

void CameraScreen::sendOnClick(DisplayObject& control, const char* type) {
    // Only the pointer type is captured, so it must outlive the control; the constants passed here
    // do.
    control.addEventListener(platform::events::MouseEvent::CLICK, [this, type](Event&) {
        // A listener may close the screen.
        const std::shared_ptr<DisplayObject> keepAlive = weak_from_this().lock();
        dispatchEvent(Event(type));
    });
}

void CameraScreen::setSize(double width, double height) {
    // Comes first, since the layout below reads viewWidth() and viewHeight(), not the arguments.
    AbstractView::setSize(width, height);
    // The whole view takes the presses, so nothing under the screen is reached.
    background_->graphics().clear();
    background_->graphics().beginFill(BACKGROUND);
    background_->graphics().drawRect(0, 0, viewWidth(), viewHeight());
    // The bar keeps its art proportions at the dialogs' scale, and narrows on a small view.
    const double scale = DialogManager::scale();
    // At least 1, so a view narrower than both margins still gives a positive scale.
    const double room = std::max(1.0, viewWidth() - 2 * BAR_MARGIN);
    bar_->setScale(std::min(scale, room / barBg_->width()));
    // Uses the bar's scaled size, so it must follow setScale.
    bar_->setPosition((viewWidth() - bar_->width()) / 2, viewHeight() - bar_->height() - BAR_MARGIN);
    layoutPreview();
}

void CameraScreen::showFrame(raster::BitmapPtr frame) {
    preview_->setBitmapData(std::move(frame));
    // Fitted again for each frame, as another camera may deliver another size.
    layoutPreview();
}

void CameraScreen::setSwitchable(bool switchable) {
    switchButton_->setVisible(switchable);
}

// Fitted whole into the view, centred; the negative horizontal scale mirrors it in the display
// transform, so no pixel is copied.
void CameraScreen::layoutPreview() {
    const raster::BitmapPtr& frame = preview_->bitmapData();
    if (!frame || frame->width() <= 0 || frame->height() <= 0 || viewWidth() <= 0 || viewHeight() <= 0)
        return;
    // The smaller ratio wins, and may enlarge: 640 x 480 in a 1000 x 600 view gives min(1.5625,
    // 1.25) = 1.25, shown as 800 x 600.
    const double fit = std::min(static_cast<double>(viewWidth()) / frame->width(),
                                static_cast<double>(viewHeight()) / frame->height());
    const double shownWidth = frame->width() * fit;
    const double shownHeight = frame->height() * fit;
    preview_->setScaleX(-fit);
    preview_->setScaleY(fit);
    // Mirrored, the picture extends leftwards from its x, so x is its right edge: (1000 + 800) / 2
    // = 900, covering 100 to 900.
    preview_->setPosition((viewWidth() + shownWidth) / 2, (viewHeight() - shownHeight) / 2);
}

} // namespace lumeno::photos
