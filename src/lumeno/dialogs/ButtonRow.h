#pragma once

#include "platform/display/Container.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace lumeno::components {
class LabelButton;
}

namespace lumeno::dialogs {

// The row of labelled buttons at the foot of a tool: every button equally wide, left to right in
// list order, GAP apart. Buttons are told apart by their label.
class ButtonRow : public platform::display::Container {
public:
    static constexpr double GAP = 10;
    using ClickHandler = std::function<void(components::LabelButton&)>;

    ButtonRow(double buttonWidth, ClickHandler onClick);

    double buttonWidth() const { return buttonWidth_; }
    // Replaces every button of the row with one per label.
    void setButtons(const QStringList& labels);
    const std::vector<std::shared_ptr<components::LabelButton>>& buttons() const { return buttons_; }
    // The first button with that label, or nullptr.
    std::shared_ptr<components::LabelButton> button(const QString& label) const;
    // Stands the buttons side by side again, after one of them was resized.
    void arrange();

private:
    void listenTo(const std::shared_ptr<components::LabelButton>& button);

    double buttonWidth_;
    ClickHandler onClick_;
    std::vector<std::shared_ptr<components::LabelButton>> buttons_;
};

} // namespace lumeno::dialogs
