#include "lumeno/dialogs/ReviewDialogMediator.h"

#include "kit/lib/dialogs/events/DialogEvent.h"
#include "lumeno/events/CommandEvent.h"

namespace lumeno::dialogs {

void ReviewDialogMediator::onRegister() {
    model().reviewPrompt = true;
    listenToView<lib::dialogs::events::DialogEvent>(
        lib::dialogs::events::DialogEvent::CONFIRM, [this](lib::dialogs::events::DialogEvent&) {
            sendOnBus(events::CommandEvent(events::CommandEvent::REVIEW_APP));
        });
}

} // namespace lumeno::dialogs
