/*
 * Records vector drawing as a list of items, each a path with the fill and pen that were active
 * when it was opened, and replays that list for painting, bounds and hit tests. Drawing calls get
 * their item from current(), which opens one when needed. Calls that change the style only close
 * the open item, so earlier shapes keep their look. Adding visible geometry or clearing makes the
 * owner repaint.
 */
#include "platform/display/Graphics.h"

#include "platform/display/DisplayObject.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <algorithm>

namespace platform::display {

namespace {

// Splits 0xRRGGBB into its bytes: 0xFF8000 becomes 255, 128, 0.
QColor colorOf(std::uint32_t rgb, double alpha) {
    QColor color(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                 static_cast<int>(rgb & 0xFF));
    color.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return color;
}

} // namespace

Graphics::Graphics(DisplayObject& owner) : owner_(owner) {}

// Drops the fill and line style as well, so shapes drawn afterwards are ignored until a style is
// set again.
void Graphics::clear() {
    items_.clear();
    fill_.reset();
    pen_.reset();
    itemOpen_ = false;
    changed();
}

void Graphics::beginFill(std::uint32_t color, double alpha) {
    fill_ = QBrush(colorOf(color, alpha));
    itemOpen_ = false;
}

void Graphics::beginRadialGradientFill(QPointF centre, double radius,
                                       const std::vector<GradientStop>& stops) {
    QRadialGradient gradient(centre, radius);
    gradient.setSpread(QGradient::PadSpread);
    // Positions are clamped because Qt accepts gradient stops only from 0 to 1.
    for (const GradientStop& stop : stops)
        gradient.setColorAt(std::clamp(stop.position, 0.0, 1.0), colorOf(stop.color, stop.alpha));
    fill_ = QBrush(gradient);
    itemOpen_ = false;
}

void Graphics::endFill() {
    fill_.reset();
    itemOpen_ = false;
}

void Graphics::setLineStyle(double thickness, std::uint32_t color, double alpha) {
    if (thickness > 0) {
        QPen pen(colorOf(color, alpha), thickness);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        pen_ = pen;
    } else {
        pen_.reset();
    }
    // The fill stays active, but later shapes go into a new path and no longer cut holes in those
    // drawn before the change.
    itemOpen_ = false;
}

void Graphics::drawRect(double x, double y, double width, double height) {
    if (Item* item = current()) {
        item->path.addRect(x, y, width, height);
        changed();
    }
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             double ellipseHeight) {
    if (Item* item = current()) {
        // Qt takes radii where the caller gives full ellipse sizes, hence the halves: 4 becomes a
        // radius of 2.
        item->path.addRoundedRect(x, y, width, height, ellipseWidth / 2, ellipseHeight / 2);
        changed();
    }
}

void Graphics::drawCircle(double centreX, double centreY, double radius) {
    drawEllipse(centreX - radius, centreY - radius, 2 * radius, 2 * radius);
}

void Graphics::drawEllipse(double x, double y, double width, double height) {
    if (Item* item = current()) {
        item->path.addEllipse(x, y, width, height);
        changed();
    }
}

// Asks for no repaint, since moving the pen point alone shows nothing.
void Graphics::moveTo(double x, double y) {
    if (Item* item = current())
        item->path.moveTo(x, y);
}

void Graphics::lineTo(double x, double y) {
    if (Item* item = current()) {
        item->path.lineTo(x, y);
        changed();
    }
}

QRectF Graphics::bounds() const {
    QRectF result;
    for (const Item& item : items_) {
        QRectF box = item.path.boundingRect();
        if (item.pen) {
            // A stroke is centred on its path, so half of it lies outside: a pen 6 wide adds 3 on
            // each side.
            const double half = item.pen->widthF() / 2;
            box.adjust(-half, -half, half, half);
        }
        result |= box;
    }
    return result;
}

// A brush counts whatever its alpha, so an invisible fill is still hit. Strokes are turned into
// outlines first, because a path itself only tests its enclosed area.
bool Graphics::contains(QPointF point) const {
    for (const Item& item : items_) {
        if (item.brush && item.path.contains(point))
            return true;
        if (item.pen) {
            QPainterPathStroker stroker(*item.pen);
            if (stroker.createStroke(item.path).contains(point))
                return true;
        }
    }
    return false;
}

QPainterPath Graphics::shape() const {
    QPainterPath result;
    for (const Item& item : items_) {
        if (item.brush)
            result = result.united(item.path);
        if (item.pen)
            result = result.united(QPainterPathStroker(*item.pen).createStroke(item.path));
    }
    return result;
}

void Graphics::paint(QPainter& painter) const {
    // Later items cover earlier ones, and within an item the stroke goes over the fill.
    for (const Item& item : items_) {
        if (item.brush)
            painter.fillPath(item.path, *item.brush);
        if (item.pen)
            painter.strokePath(item.path, *item.pen);
    }
}

// The item copies the styles once, when it is opened, so each style change must reset itemOpen_.
// The pointer is good only until the next item is added, which may move the vector's storage.
Graphics::Item* Graphics::current() {
    if (!fill_ && !pen_)
        return nullptr;
    if (!itemOpen_) {
        items_.push_back(Item{QPainterPath(), fill_, pen_});
        items_.back().path.setFillRule(Qt::OddEvenFill);
        itemOpen_ = true;
    }
    return &items_.back();
}

void Graphics::changed() {
    owner_.invalidate();
}

} // namespace platform::display
