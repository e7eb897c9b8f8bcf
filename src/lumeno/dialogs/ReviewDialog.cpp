#include "lumeno/dialogs/ReviewDialog.h"

#include "kit/assets/Assets.h"
#include "kit/dialogs/DialogManager.h"
#include "kit/lib/dialogs/events/DialogEvent.h"
#include "lumeno/components/LabelButton.h"
#include "lumeno/dialogs/ButtonRow.h"

namespace lumeno::dialogs {

// The kit names its modules as the application does; a leading :: picks the kit's.
using ::dialogs::DialogManager;
using lib::dialogs::events::DialogEvent;

ReviewDialog::ReviewDialog() {
    art_ = assets::Assets::create("ReviewDialogAssets");
    // Without its art the prompt still offers its buttons, rather than failing to show.
    if (!art_)
        art_ = std::make_shared<platform::display::Container>();
    art_->setName("art");
    addChild(art_);
    buttonRow_ = std::make_shared<ButtonRow>(
        BUTTON_WIDTH, [this](const components::LabelButton& button) { clickButton(button.label()); });
    buttonRow_->setName("buttonRow");
    buttonRow_->setButtons({QString::fromUtf8(SURE), QString::fromUtf8(NO_THANKS)});
    addChild(buttonRow_);
    placeButtonRow();
    AbstractView::setSize(art_->width(), art_->height());
}

void ReviewDialog::placeButtonRow() {
    buttonRow_->setX(art_->width() / 2 - buttonRow_->width() / 2 - ROW_SHIFT);
    buttonRow_->setY(art_->height() - buttonRow_->height() - ROW_BOTTOM_MARGIN);
}

void ReviewDialog::clickButton(const QString& label) {
    // A listener of the agreement may show another dialog, which lets this one go.
    const std::shared_ptr<DisplayObject> keepAlive = weak_from_this().lock();
    // Every button but the refusal is an agreement.
    if (label != QString::fromUtf8(NO_THANKS))
        dispatchEvent(DialogEvent(DialogEvent::CONFIRM));
    dispatchEvent(platform::events::Event(DialogManager::CANCEL));
}

} // namespace lumeno::dialogs
