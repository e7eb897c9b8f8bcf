/*
 * Registering sets the model's flag before any button is clicked, so a refusal counts too; the
 * view's confirm becomes a bus command.
 */
#include "lumeno/dialogs/ReviewDialogMediator.h"

#include "kit/lib/dialogs/events/DialogEvent.h"
#include "lumeno/events/CommandEvent.h"

namespace lumeno::dialogs {

using lib::dialogs::events::DialogEvent;

void ReviewDialogMediator::onRegister() {
    model().reviewPrompt = true;
    listenToView<DialogEvent>(DialogEvent::CONFIRM, [this](DialogEvent&) {
        sendOnBus(events::CommandEvent(events::CommandEvent::REVIEW_APP));
    });
}

} // namespace lumeno::dialogs
