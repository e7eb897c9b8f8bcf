#pragma once

#include "lumeno/view/AbstractView.h"

#include <QString>
#include <memory>

namespace platform::display {
class TextField;
}

namespace lumeno::view {

// The small dark pill from the art symbol CompareLabelAssets that names the picture shown in
// place of the current one while the user compares. It takes no presses, so the press that
// holds the comparison keeps landing on the photo under it.
class CompareLabel : public AbstractView {
public:
    CompareLabel();

    QString text() const;
    void setText(const QString& text);

    const std::shared_ptr<platform::display::TextField>& labelText() const { return labelText_; }

private:
    std::shared_ptr<platform::display::DisplayObject> bg_;
    std::shared_ptr<platform::display::TextField> labelText_;
};

} // namespace lumeno::view
