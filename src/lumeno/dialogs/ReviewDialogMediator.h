#pragma once

#include "lumeno/Mediator.h"
#include "lumeno/dialogs/ReviewDialog.h"

namespace lumeno::dialogs {

// Turns the review prompt's agreement into the bus request "openReviewLink". Each prompt shown
// gets its own mediator, discarded when the prompt closes.
class ReviewDialogMediator : public MediatorOf<ReviewDialog> {
public:
    using MediatorOf::MediatorOf;
    // Also has the model remember that the prompt was shown, so it is asked only once even
    // when the prompt is shown by a way that forgot to say so.
    void onRegister() override;
};

} // namespace lumeno::dialogs
