#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/events/KeyboardEvent.h"

#include <QFont>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QFontMetricsF;

namespace platform::display {

// A box of text, one or more lines ("\n" breaks a line). With auto-size (the default) the box
// fits the text, growing to the right from its left edge, or downwards when words wrap at a set
// width. width and height are the box's, not a scale. Text is drawn 2 units inside the box.
//
// However small its screen scale draws it, the font is at least MINIMUM_SCREEN_PIXELS stage
// pixels high: the field takes a larger font in its own units, and lays itself out again. A box
// of set size grows to hold the larger text, downwards and, by the alignment, to the right,
// both ways or to the left, so the text stays where it was put.
//
// An editable field takes the keyboard focus when pressed. Typed characters go in at the caret,
// which setText() puts at the end; Left, Right, Home and End move it; Backspace removes the
// character before it and Delete the one after it; Return ends editing by giving up the focus.
// The key filter sees every key first and may refuse it. After each change of the text the field
// sends "change".
class TextField : public DisplayObject {
public:
    static constexpr const char* DEFAULT_FONT_FAMILY = "DejaVu Sans";
    static constexpr double GUTTER = 2;
    static constexpr double MINIMUM_SCREEN_PIXELS = 11;

    TextField();
    explicit TextField(QString text);

    const QString& text() const { return text_; }
    void setText(QString text);

    const QString& fontFamily() const { return fontFamily_; }
    void setFontFamily(QString family);
    // In pixels.
    double fontSize() const { return fontSize_; }
    void setFontSize(double size);
    bool isBold() const { return bold_; }
    void setBold(bool bold);
    std::uint32_t textColor() const { return textColor_; }
    void setTextColor(std::uint32_t rgb);
    // An opaque box behind the text, or none.
    const std::optional<std::uint32_t>& backgroundColor() const { return background_; }
    void setBackgroundColor(std::optional<std::uint32_t> rgb);
    // Horizontal alignment of the lines inside the box: Qt::AlignLeft, AlignHCenter or AlignRight.
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment);
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool wrap);

    bool isEditable() const { return editable_; }
    void setEditable(bool editable);
    // Returns false to refuse the key before the field sees it.
    void setKeyFilter(std::function<bool(const events::KeyboardEvent&)> filter);
    // Edits the text for a key pressed while the field has the focus; the stage calls it.
    void typeKey(const events::KeyboardEvent& event);

    // The font the text is drawn in: fontSize(), or larger where the screen scale needs it.
    QFont font() const;
    int pixelSize() const;
    void screenScaleChanged(double screenScale) override;
    // The size the text itself takes, without the gutter, as the last layout measured it.
    double textWidth() const;
    double textHeight() const;

    double width() const override;
    double height() const override;
    void setWidth(double width) override;
    void setHeight(double height) override;

    QRectF contentBounds() const override;
    bool hitsContent(QPointF local) const override;
    QPainterPath contentShape() const override;
    void paintContent(TreePainter& painter) const override;

private:
    // Measures the text again and fits the box to it.
    void layout();
    // Laying text out is the dearest part of a field: bounds and paints of every frame ask for
    // its size, so it is measured only when the text, the font or the wrap width change.
    QSizeF measureText() const;
    // The box grown to hold the text, where a set size is too small for it.
    QRectF box() const;
    QRectF textRect() const;
    int textFlags() const;
    bool hasFocus() const;
    // Whether the key moved the caret.
    bool moveCaret(int key);
    // Whether the key changed the text.
    bool editText(const events::KeyboardEvent& event);
    double caretX(const QFontMetricsF& metrics) const;

    QString text_;
    QString fontFamily_ = DEFAULT_FONT_FAMILY;
    double fontSize_ = 12;
    bool bold_ = false;
    std::uint32_t textColor_ = 0x000000;
    std::optional<std::uint32_t> background_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    bool autoSize_ = true;
    bool wordWrap_ = false;
    bool editable_ = false;
    std::function<bool(const events::KeyboardEvent&)> keyFilter_;
    double boxWidth_ = 100;
    double boxHeight_ = 100;
    qsizetype caret_ = 0;
    double screenScale_ = 1;
    QSizeF textSize_;
};

} // namespace platform::display
