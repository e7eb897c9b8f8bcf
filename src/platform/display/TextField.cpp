/*
 * Measures, draws and edits one text inside a box in the field's own frame. Changes to text, font,
 * alignment or wrapping go through layout(), which measures again, resizes an auto-sized box and
 * invalidates; colour changes only invalidate. box() serves as bounds, hit area and outline, and
 * textRect() insets it by the gutter for drawing. Measuring and drawing share font() and
 * textFlags(), which must stay so for the text to fit its box. Keys enter through typeKey(), which
 * tries the filter, Return, caret moves and edits in that order.
 */
#include "platform/display/TextField.h"

#include "platform/display/Stage.h"
#include "platform/display/TreePainter.h"
#include "platform/events/DisplayEvents.h"

#include <QFontMetricsF>
#include <cmath>

namespace platform::display {

namespace {

// Stands for "no limit" when measuring: as the height in every case, and as the width when the
// text does not wrap.
constexpr double UNBOUNDED = 1e6;
// Drawn smaller than this, a field is shrinking out of sight or is a miniature, not text meant
// to be read; its font would only grow without bound.
constexpr double SMALLEST_READ_SCALE = 0.1;

QColor opaque(std::uint32_t rgb) {
    return QColor::fromRgb(rgb & 0xFFFFFF);
}

} // namespace

TextField::TextField() {
    layout();
}

TextField::TextField(QString text) : text_(std::move(text)), caret_(text_.size()) {
    layout();
}

void TextField::setText(QString text) {
    if (text_ == text)
        return;
    text_ = std::move(text);
    // The caret goes to the end, which keeps it inside the new text. Setting an equal text returns
    // earlier and leaves the caret alone.
    caret_ = text_.size();
    layout();
}

void TextField::setFontFamily(QString family) {
    fontFamily_ = std::move(family);
    layout();
}

void TextField::setFontSize(double size) {
    fontSize_ = size;
    layout();
}

void TextField::setBold(bool bold) {
    bold_ = bold;
    layout();
}

void TextField::setTextColor(std::uint32_t rgb) {
    textColor_ = rgb;
    invalidate();
}

void TextField::setBackgroundColor(std::optional<std::uint32_t> rgb) {
    background_ = rgb;
    invalidate();
}

void TextField::setAlignment(Qt::Alignment alignment) {
    // Vertical flags are dropped because textFlags() adds top alignment itself.
    alignment_ = alignment & Qt::AlignHorizontal_Mask;
    layout();
}

void TextField::setAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    layout();
}

void TextField::setWordWrap(bool wrap) {
    wordWrap_ = wrap;
    layout();
}

void TextField::setEditable(bool editable) {
    editable_ = editable;
    if (!editable && hasFocus())
        stage()->setFocus(nullptr);
    invalidate();
}

void TextField::setKeyFilter(std::function<bool(const events::KeyboardEvent&)> filter) {
    keyFilter_ = std::move(filter);
}

void TextField::typeKey(const events::KeyboardEvent& event) {
    // The filter sees every key of an editable field, so refusing one also blocks Return and the
    // caret keys.
    if (!editable_ || (keyFilter_ && !keyFilter_(event)))
        return;
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        if (stage())
            stage()->setFocus(nullptr);
        return;
    }
    if (moveCaret(event.key())) {
        invalidate();
        return;
    }
    if (!editText(event))
        return;
    // Layout comes first so that change listeners read the new text sizes. Caret moves and refused
    // edits do not get this far.
    layout();
    dispatchEvent(events::Event(events::DisplayEvents::CHANGE));
}

bool TextField::moveCaret(int key) {
    switch (key) {
    case Qt::Key_Left:
        // Clamped to the range from 0 to the text length. At either end the key still counts as
        // handled, so it is not tried as an edit.
        caret_ = std::max<qsizetype>(0, caret_ - 1);
        return true;
    case Qt::Key_Right:
        caret_ = std::min(text_.size(), caret_ + 1);
        return true;
    case Qt::Key_Home:
        caret_ = 0;
        return true;
    case Qt::Key_End:
        caret_ = text_.size();
        return true;
    default:
        return false;
    }
}

bool TextField::editText(const events::KeyboardEvent& event) {
    if (event.key() == Qt::Key_Backspace) {
        if (caret_ == 0)
            return false;
        // Steps back first, then removes: in "abc" with the caret at 2, "b" goes and the caret
        // ends at 1.
        text_.remove(--caret_, 1);
    } else if (event.key() == Qt::Key_Delete) {
        if (caret_ == text_.size())
            return false;
        text_.remove(caret_, 1);
    } else if (!event.text().isEmpty() && event.text().at(0).isPrint()) {
        // One key event may carry several characters; only the first is tested, all are inserted
        // and the caret moves past them.
        text_.insert(caret_, event.text());
        caret_ += event.text().size();
    } else {
        return false;
    }
    return true;
}

QFont TextField::font() const {
    QFont font(fontFamily_);
    font.setPixelSize(pixelSize());
    font.setBold(bold_);
    return font;
}

int TextField::pixelSize() const {
    const int own = std::max(1, static_cast<int>(std::lround(fontSize_)));
    // Returning here also keeps the division below away from a zero scale.
    if (screenScale_ < SMALLEST_READ_SCALE)
        return own;
    // A hair under a whole size is that size: 11 / 0.55 must give 20, not 21.
    const int readable = static_cast<int>(std::ceil(MINIMUM_SCREEN_PIXELS / screenScale_ - 1e-9));
    // The readable size only raises the font: with a minimum of 11 pixels at scale 0.55, a size of
    // 12 becomes 20 while 24 stays 24.
    return std::max(own, readable);
}

void TextField::screenScaleChanged(double screenScale) {
    if (screenScale == screenScale_)
        return;
    const int before = pixelSize();
    screenScale_ = screenScale;
    // Different scales often round to the same font size. The new scale is kept, but layout and
    // the event are needed only when that size changes.
    if (pixelSize() == before)
        return;
    layout();
    dispatchEvent(events::Event(events::DisplayEvents::TEXT_RESIZE));
}

double TextField::textWidth() const {
    return textSize_.width();
}

double TextField::textHeight() const {
    return textSize_.height();
}

QSizeF TextField::measureText() const {
    QFontMetricsF metrics(font());
    // An empty text still measures one line high, so the box does not collapse and the caret has
    // room.
    if (text_.isEmpty())
        return QSizeF(0, metrics.height());
    const double wrapWidth = wordWrap_ ? std::max(1.0, boxWidth_ - 2 * GUTTER) : UNBOUNDED;
    return metrics.boundingRect(QRectF(0, 0, wrapWidth, UNBOUNDED), textFlags(), text_).size();
}

double TextField::width() const {
    return box().width() * scaleX();
}

double TextField::height() const {
    return box().height() * scaleY();
}

void TextField::setWidth(double width) {
    // The box is stored unscaled: a width of 100 at scaleX 2 is kept as 50, and width() multiplies
    // it back. A zero scale cannot be divided by, so the value is taken as it is.
    boxWidth_ = scaleX() != 0 ? width / scaleX() : width;
    // Line breaks depend on the box width only when wrapping; otherwise the measured text stays
    // valid.
    if (wordWrap_)
        layout();
    invalidate();
}

void TextField::setHeight(double height) {
    boxHeight_ = scaleY() != 0 ? height / scaleY() : height;
    invalidate();
}

QRectF TextField::contentBounds() const {
    return box();
}

bool TextField::hitsContent(QPointF local) const {
    return contentBounds().contains(local);
}

QPainterPath TextField::contentShape() const {
    QPainterPath path;
    path.addRect(contentBounds());
    return path;
}

void TextField::paintContent(TreePainter& painter) const {
    QPainter& p = painter.painter();
    if (background_)
        p.fillRect(box(), opaque(*background_));
    p.setFont(font());
    p.setPen(opaque(textColor_));
    p.drawText(textRect(), textFlags(), text_);
    if (editable_ && hasFocus()) {
        QFontMetricsF metrics(font());
        // Newlines before the caret give its line: in "ab\ncd" with the caret at 4 there is one,
        // so the caret is drawn one line spacing down.
        const double top = GUTTER + text_.left(caret_).count('\n') * metrics.lineSpacing();
        p.fillRect(QRectF(caretX(metrics), top, 1, metrics.height()), opaque(textColor_));
    }
}

double TextField::caretX(const QFontMetricsF& metrics) const {
    // The caret's line, and how far into it the caret stands.
    const qsizetype lineStart = caret_ == 0 ? 0 : text_.lastIndexOf('\n', caret_ - 1) + 1;
    // In "ab\ncd" with the caret at 4, lineStart is 3 and no later newline is found, so the line
    // is "cd" and one character precedes the caret. Caret 0 is handled separately above because a
    // search position of -1 would mean the end of the text.
    const qsizetype lineEnd = text_.indexOf('\n', caret_);
    const QString line = text_.mid(lineStart, lineEnd < 0 ? -1 : lineEnd - lineStart);
    const double lineWidth = metrics.horizontalAdvance(line);
    const double before = metrics.horizontalAdvance(line.left(caret_ - lineStart));
    const QRectF shown = box();
    if (alignment_ & Qt::AlignHCenter)
        return shown.left() + (shown.width() - lineWidth) / 2 + before;
    if (alignment_ & Qt::AlignRight)
        return shown.right() - GUTTER - lineWidth + before;
    return GUTTER + before;
}

void TextField::layout() {
    textSize_ = measureText();
    if (autoSize_) {
        // A wrapped field keeps its given width and grows only in height; taking the measured
        // width would narrow the wrap on each layout.
        if (!wordWrap_)
            boxWidth_ = std::ceil(textWidth()) + 2 * GUTTER;
        boxHeight_ = std::ceil(textHeight()) + 2 * GUTTER;
    }
    invalidate();
}

QRectF TextField::box() const {
    if (autoSize_)
        return QRectF(0, 0, boxWidth_, boxHeight_);
    // A fixed box still grows to hold its text, and the alignment decides which way. A box of 50
    // whose text needs 80 grows by 30: left stays at 0 when left-aligned, becomes -15 when centred
    // and -30 when right-aligned.
    const double width = wordWrap_ ? boxWidth_ : std::max(boxWidth_, std::ceil(textWidth()) + 2 * GUTTER);
    const double height = std::max(boxHeight_, std::ceil(textHeight()) + 2 * GUTTER);
    const double grown = width - boxWidth_;
    double left = 0;
    if (alignment_ & Qt::AlignHCenter)
        left = -grown / 2;
    else if (alignment_ & Qt::AlignRight)
        left = -grown;
    return QRectF(left, 0, width, height);
}

QRectF TextField::textRect() const {
    const QRectF shown = box();
    // A box narrower than two gutters would give a negative size, so it is held at zero.
    return QRectF(shown.left() + GUTTER, GUTTER, std::max(0.0, shown.width() - 2 * GUTTER),
                  std::max(0.0, shown.height() - 2 * GUTTER));
}

int TextField::textFlags() const {
    return static_cast<int>(alignment_) | Qt::AlignTop | (wordWrap_ ? Qt::TextWordWrap : 0);
}

bool TextField::hasFocus() const {
    return stage() && stage()->focus() == this;
}

} // namespace platform::display
