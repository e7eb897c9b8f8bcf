#pragma once

#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/display/TextField.h"

#include <QString>
#include <memory>

namespace components {

// A toggle with a label, from the art symbol CheckboxAssets. A click anywhere on it inverts it
// and then sends a ChangeEvent "changed" with the new state as newValue, on the checkbox only.
class Checkbox : public platform::display::Container {
public:
    static constexpr int UNCHECKED_FRAME = 1;
    static constexpr int CHECKED_FRAME = 2;

    Checkbox();

    bool isChecked() const;
    // Sends no event.
    void setChecked(bool checked);
    QString label() const;
    // An empty text keeps the label as it was.
    void setLabel(const QString& label);

    // Public so that a container may move it.
    const std::shared_ptr<platform::display::TextField>& labelText() const { return labelText_; }
    const std::shared_ptr<platform::display::Clip>& toggle() const { return toggle_; }

private:
    void toggleByClick();

    std::shared_ptr<platform::display::Clip> toggle_;
    std::shared_ptr<platform::display::TextField> labelText_;
};

} // namespace components
