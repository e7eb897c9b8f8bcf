#pragma once

#include "platform/display/Container.h"
#include "platform/display/StateButton.h"
#include "platform/display/TextField.h"

#include <QString>
#include <memory>

namespace lumeno::components {

// A push button with a text label, from the art symbol LabelButtonAssets: the face is a state
// button and the label lies over it, letting the pointer through. Listeners attach to the
// LabelButton and hear the click that bubbles up from the face; rows tell buttons apart by label.
class LabelButton : public platform::display::Container {
public:
    static constexpr double DISABLED_ALPHA = 0.5;

    explicit LabelButton(const QString& label = {});

    QString label() const;
    void setLabel(const QString& label);
    // Sets the width of the face and of the label's box; the label keeps the art's alignment
    // in it. Reading width gives the displayed width as for any display object.
    void setWidth(double width) override;
    bool isEnabled() const { return enabled_; }
    // A disabled button is drawn at half opacity and lets every pointer event through.
    void setEnabled(bool enabled);

    const std::shared_ptr<platform::display::StateButton>& button() const { return button_; }
    const std::shared_ptr<platform::display::TextField>& titleText() const { return titleText_; }

private:
    std::shared_ptr<platform::display::StateButton> button_;
    std::shared_ptr<platform::display::TextField> titleText_;
    bool enabled_ = true;
};

} // namespace lumeno::components
