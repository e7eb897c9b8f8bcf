#pragma once

#include "lumeno/view/AbstractView.h"
#include "platform/display/TextField.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace lumeno::dialogs {

// The message dialog, from the art symbol SimpleDialogAssets: a panel with a text and a centred
// row of labelled buttons ("Ok" and "Cancel" until setButtons). A click on a button sends
// DialogEvent "buttonClicked" with its label and then closes the dialog through the dialog
// manager.
class SimpleDialog : public view::AbstractView {
public:
    static constexpr int DEFAULT_BUTTON_WIDTH = 100;
    static constexpr double BUTTON_SPACING = 10;
    // The panel is widened to leave at least this much beside the row, both sides together.
    static constexpr double ROW_ROOM = 50;
    static constexpr double ROW_BOTTOM_MARGIN = 20;

    SimpleDialog();

    // Callers set its text; it keeps its art left edge and grows downwards.
    const std::shared_ptr<platform::display::TextField>& message() const { return message_; }
    int buttonWidth() const { return buttonWidth_; }
    // For the buttons made by the next setButtons.
    void setButtonWidth(int width) { buttonWidth_ = width; }
    // One button per label, in order, replacing the row; widens the panel to hold the row.
    void setButtons(const QStringList& labels);
    // Sizes the panel and the message; the panel is not widened for the row here.
    void setSize(double width = 0, double height = 0) override;

    const std::shared_ptr<platform::display::DisplayObject>& background() const { return bg_; }
    const std::shared_ptr<platform::display::Container>& buttonRow() const { return buttonRow_; }

private:
    void placeButtonRow();
    void clickButton(const QString& label);

    std::shared_ptr<platform::display::DisplayObject> bg_;
    std::shared_ptr<platform::display::TextField> message_;
    std::shared_ptr<platform::display::Container> buttonRow_;
    int buttonWidth_ = DEFAULT_BUTTON_WIDTH;
};

} // namespace lumeno::dialogs
