/*
 * Builds a one-button message dialog, hands it to the dialog manager and returns it to the caller.
 */
#include "lumeno/photos/OkMessage.h"

#include "kit/dialogs/DialogManager.h"
#include "lumeno/dialogs/SimpleDialog.h"

namespace lumeno::photos {

using ::dialogs::DialogManager;

std::shared_ptr<dialogs::SimpleDialog> OkMessage::show(const char* text, int width, int height) {
    auto dialog = std::make_shared<dialogs::SimpleDialog>();
    dialog->setButtonWidth(BUTTON_WIDTH);
    // Any height not above 0 falls back to that of the dialog's background.
    dialog->setSize(width, height > 0 ? height : dialog->background()->height());
    dialog->setButtons({QString::fromLatin1(OK)});
    dialog->message()->setText(QString::fromUtf8(text));
    DialogManager::showDialog(dialog);
    return dialog;
}

} // namespace lumeno::photos
