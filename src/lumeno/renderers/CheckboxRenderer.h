#pragma once

#include "lumeno/view/AbstractView.h"
#include "raster/BitmapData.h"

#include <QString>
#include <memory>

namespace components {
class Checkbox;
class Image;
} // namespace components

namespace platform::motion {
class FrameClock;
}

namespace lumeno::renderers {

// The kit's components; inside lumeno, `components` names lumeno::components.
using ::components::Checkbox;
using ::components::Image;

// One row of the effects list: a checkbox labelled with the effect, a thumbnail over the
// checkbox's toggle once a picture is given, and a dark band that is nearly opaque while
// checked. The whole row is one tap target. A tap inverts the checkbox at once and, a moment
// later (after the click has been handled), raises a bubbling ChangeEvent "changed" whose
// newValue is the new checked state (a bool).
class CheckboxRenderer : public view::AbstractView {
public:
    static constexpr double WIDTH = 340;
    static constexpr double CHECKBOX_X = 10;
    static constexpr double CHECKBOX_Y = 10;
    static constexpr double THUMBNAIL_X = 7;
    static constexpr double THUMBNAIL_Y = 5;
    static constexpr double THUMBNAIL_WIDTH = 70;
    static constexpr double THUMBNAIL_HEIGHT = 48;
    // How far the label moves right at least when the thumbnail comes, and the space it keeps
    // from the thumbnail's right edge.
    static constexpr double LABEL_SHIFT = 25;
    static constexpr double LABEL_GAP = 10;
    static constexpr double CHANGE_DELAY_MS = 1;

    explicit CheckboxRenderer(platform::motion::FrameClock& clock);

    QString label() const;
    // An empty text keeps the label as it was.
    void setLabel(const QString& label);
    bool isChecked() const;

    // The thumbnail's picture, or nullptr before the first one.
    raster::BitmapPtr picture() const;
    // Shows the picture filling the thumbnail box; the first one makes the thumbnail.
    void setPicture(raster::BitmapPtr picture);

    // The checkbox's height + 30: the band's height, and the spacing of rows in a list.
    double rowHeight() const;
    // Redraws the band and the separator; only the width matters.
    void setSize(double width = 0, double height = 0) override;

    const std::shared_ptr<Checkbox>& checkbox() const { return checkbox_; }
    // nullptr before the first picture.
    const std::shared_ptr<Image>& thumbnail() const { return thumbnail_; }

private:
    void moveLabelClearOfThumbnail();
    void toggleByClick();
    void draw();

    platform::motion::FrameClock& clock_;
    std::shared_ptr<Checkbox> checkbox_;
    std::shared_ptr<Image> thumbnail_;
};

} // namespace lumeno::renderers
