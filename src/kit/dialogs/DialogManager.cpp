/*
 * Keeps one overlay and at most one dialog on a root container, all in static state. init() sets
 * the root and builds the overlay; showDialog() clears the previous dialog, adds the overlay and
 * then the dialog, sizes and centres them and listens for the cancel event. That event, an overlay
 * click and a replacement all close through removeDialogs(). The root is a raw pointer paired with
 * a lifetime token, so it is reached through root(), which gives nullptr once the token has
 * expired.
 */
#include "kit/dialogs/DialogManager.h"

#include "platform/events/MouseEvent.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace dialogs {

namespace {

// Half the room left, rounded towards minus infinity after cutting the room to a whole number.
double centredOffset(double room) {
    // Converting a double outside the int32 range is undefined, so it is clamped first. A room of
    // 7 gives 3 and one of -7 gives -4.
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(room, low, high)) >> 1;
}

} // namespace

void DialogManager::init(platform::display::Container& root) {
    if (DialogManager::root())
        removeDialogs();
    root_ = &root;
    rootAlive_ = root.lifetime();
    dialog_.reset();
    locked_ = false;
    viewWidth_ = 0;
    viewHeight_ = 0;
    scale_ = 1;
    buildOverlay();
}

void DialogManager::release(const platform::display::Container& root) {
    // A root that init() has already replaced must not tear down its successor's dialogs.
    if (root_ != &root)
        return;
    removeDialogs();
    dialog_.reset();
    overlay_.reset();
    root_ = nullptr;
    rootAlive_.reset();
    locked_ = false;
}

std::shared_ptr<platform::display::DisplayObject>
DialogManager::showDialog(std::shared_ptr<platform::display::DisplayObject> dialog, bool lock) {
    platform::display::Container* root = DialogManager::root();
    if (!root || !dialog)
        return nullptr;
    // This must run while dialog_ still names the old dialog, whose listener and place in the root
    // it clears.
    removeDialogs();
    // Measured before overlay and dialog join it, so neither counts as the root's own size.
    const double rootWidth = root->width();
    const double rootHeight = root->height();
    overlay_->setAlpha(OVERLAY_ALPHA);
    root->addChild(overlay_);
    locked_ = lock;
    dialog_ = std::move(dialog);
    // Scaled before setSize() below, because centring measures the dialog.
    dialog_->setScale(scale_);
    root->addChild(dialog_);
    // Without a view size the root's own is used, cut to whole numbers; setSize() stores it, so a
    // positive one is reused by later dialogs.
    if (viewWidth_ > 0)
        setSize(viewWidth_, viewHeight_);
    else
        setSize(static_cast<int>(rootWidth), static_cast<int>(rootHeight));
    cancelListener_ = dialog_->addEventListener(CANCEL, [](platform::events::Event&) { removeDialogs(); });
    listening_ = true;
    return dialog_;
}

void DialogManager::removeDialogs() {
    // A dialog taken out by someone else must not close the next one with its "cancel".
    stopListening();
    platform::display::Container* root = DialogManager::root();
    if (!root)
        return;
    // Someone else may have moved the dialog to another parent, and then it is left there.
    if (dialog_ && dialog_->parent() == root)
        root->removeChild(*dialog_);
    if (overlay_ && overlay_->parent() == root)
        root->removeChild(*overlay_);
}

void DialogManager::setOverlayAlpha(double alpha) {
    if (overlay_)
        overlay_->setAlpha(alpha);
}

void DialogManager::setSize(int width, int height) {
    viewWidth_ = width;
    viewHeight_ = height;
    if (overlay_) {
        overlay_->setScaleX(width / OVERLAY_SIZE);
        overlay_->setScaleY(height / OVERLAY_SIZE);
    }
    centreDialog();
}

bool DialogManager::isShowing() {
    platform::display::Container* root = DialogManager::root();
    return root && dialog_ && dialog_->parent() == root;
}

platform::display::Container* DialogManager::root() {
    return rootAlive_.expired() ? nullptr : root_;
}

void DialogManager::buildOverlay() {
    overlay_ = std::make_shared<platform::display::Shape>();
    overlay_->setName("overlay");
    overlay_->graphics().beginFill(OVERLAY_COLOR);
    overlay_->graphics().drawRect(0, 0, OVERLAY_SIZE, OVERLAY_SIZE);
    overlay_->graphics().endFill();
    overlay_->setAlpha(OVERLAY_ALPHA);
    overlay_->addEventListener(platform::events::MouseEvent::CLICK, [](platform::events::Event&) {
        // locked_ is read at the click, so one listener serves every dialog shown over this
        // overlay.
        if (!locked_)
            removeDialogs();
    });
}

void DialogManager::centreDialog() {
    if (!dialog_ || !overlay_)
        return;
    dialog_->setPosition(centredOffset(overlay_->width() - dialog_->width()),
                         centredOffset(overlay_->height() - dialog_->height()));
}

void DialogManager::stopListening() {
    if (listening_ && dialog_)
        dialog_->removeEventListener(cancelListener_);
    listening_ = false;
}

} // namespace dialogs
