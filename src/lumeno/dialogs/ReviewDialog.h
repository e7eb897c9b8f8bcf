#pragma once

#include "lumeno/view/AbstractView.h"

#include <QString>
#include <memory>

namespace lumeno::dialogs {

class ButtonRow;

// The prompt that asks the user, once, to review the application in the store: the art symbol
// ReviewDialogAssets, whose texts are part of the art, over a row of two buttons. "Sure" sends
// lib::dialogs::events::DialogEvent "confirm" and then the plain "cancel"; "No Thanks" sends only
// "cancel". The dialog manager closes the prompt on its "cancel"; the prompt closes nothing
// itself and touches no model.
//
// The export shows it after a completed save, by class and without the lock, so that each
// showing is a new prompt with a new ReviewDialogMediator: the kit's
// DialogManager::showDialog<lumeno::dialogs::ReviewDialog>().
class ReviewDialog : public view::AbstractView {
public:
    static constexpr const char* SURE = "Sure";
    static constexpr const char* NO_THANKS = "No Thanks";
    static constexpr double BUTTON_WIDTH = 150;
    // The row sits this much left of the art's centre, as in every dialog's button row.
    static constexpr double ROW_SHIFT = 3;
    static constexpr double ROW_BOTTOM_MARGIN = 20;

    // Its view size is the art's size.
    ReviewDialog();

    const std::shared_ptr<platform::display::DisplayObject>& art() const { return art_; }
    const std::shared_ptr<ButtonRow>& buttonRow() const { return buttonRow_; }

private:
    void placeButtonRow();
    void clickButton(const QString& label);

    std::shared_ptr<platform::display::DisplayObject> art_;
    std::shared_ptr<ButtonRow> buttonRow_;
};

} // namespace lumeno::dialogs
