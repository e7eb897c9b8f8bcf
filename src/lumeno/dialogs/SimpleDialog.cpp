#include "lumeno/dialogs/SimpleDialog.h"

#include "kit/assets/Assets.h"
#include "kit/components/TakeArtPart.h"
#include "kit/dialogs/DialogManager.h"
#include "lumeno/components/LabelButton.h"
#include "lumeno/events/DialogEvent.h"
#include "platform/events/MouseEvent.h"

#include <algorithm>

namespace lumeno::dialogs {

// The kit names its modules as the application does; a leading :: picks the kit's.
using ::components::takeArtPart;
using ::dialogs::DialogManager;

namespace {

// The row sits this much left of the panel's centre, as the art of every dialog row does.
constexpr double ROW_SHIFT = 3;

} // namespace

SimpleDialog::SimpleDialog() {
    const auto art = assets::Assets::create("SimpleDialogAssets");
    bg_ = takeArtPart<platform::display::DisplayObject>(art.get(), "bg");
    message_ = takeArtPart<platform::display::TextField>(art.get(), "message");
    message_->setText({});
    addChild(bg_);
    addChild(message_);
    setButtons({QStringLiteral("Ok"), QStringLiteral("Cancel")});
}

void SimpleDialog::setButtons(const QStringList& labels) {
    if (!buttonRow_) {
        buttonRow_ = std::make_shared<platform::display::Container>();
        buttonRow_->setName("buttonRow");
        addChild(buttonRow_);
    }
    buttonRow_->removeAllChildren();
    for (qsizetype i = 0; i < labels.size(); ++i) {
        auto button = std::make_shared<components::LabelButton>(labels[i]);
        button->setWidth(buttonWidth_);
        button->setX(i * (buttonWidth_ + BUTTON_SPACING));
        // The listener lives on the button, so the button outlives every call of it.
        components::LabelButton* clicked = button.get();
        button->addEventListener(
            platform::events::MouseEvent::CLICK,
            [this, clicked](platform::events::Event&) { clickButton(clicked->label()); });
        buttonRow_->addChild(std::move(button));
    }
    bg_->setWidth(std::max(bg_->width(), buttonRow_->width() + ROW_ROOM));
    placeButtonRow();
}

void SimpleDialog::setSize(double width, double height) {
    AbstractView::setSize(width, height);
    bg_->setWidth(viewWidth());
    bg_->setHeight(viewHeight());
    message_->setWidth(viewWidth() - 2 * message_->x());
    placeButtonRow();
}

void SimpleDialog::placeButtonRow() {
    buttonRow_->setX(bg_->width() / 2 - buttonRow_->width() / 2 - ROW_SHIFT);
    buttonRow_->setY(bg_->height() - buttonRow_->height() - ROW_BOTTOM_MARGIN);
}

void SimpleDialog::clickButton(const QString& label) {
    dispatchEvent(events::DialogEvent(events::DialogEvent::BUTTON_CLICKED, label.toStdString()));
    DialogManager::removeDialogs();
}

} // namespace lumeno::dialogs
