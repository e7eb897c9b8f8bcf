#pragma once

#include <QBrush>
#include <QPainterPath>
#include <QPen>
#include <cstdint>
#include <optional>
#include <vector>

class QPainter;

namespace platform::display {

class DisplayObject;

// A colour stop of a gradient: position 0 (centre) to 1 (edge), colour 0xRRGGBB, alpha 0 to 1.
struct GradientStop {
    double position;
    std::uint32_t color;
    double alpha = 1.0;
};

// Vector drawing of a shape or container, in its owner's frame. Shapes drawn between a fill
// call and endFill() (or the next fill call) form one path filled even-odd, so a shape drawn
// inside another of the same fill cuts a hole. An active line style strokes every shape drawn.
// Colours are 0xRRGGBB with a separate alpha 0 to 1; a fill of alpha 0 is invisible but still
// hit by the pointer.
class Graphics {
public:
    explicit Graphics(DisplayObject& owner);

    void clear();
    void beginFill(std::uint32_t color, double alpha = 1.0);
    // A radial gradient around centre, padded with the end colours beyond radius.
    void beginRadialGradientFill(QPointF centre, double radius, const std::vector<GradientStop>& stops);
    void endFill();
    // A thickness of 0 or less stops stroking.
    void setLineStyle(double thickness, std::uint32_t color = 0x000000, double alpha = 1.0);

    void drawRect(double x, double y, double width, double height);
    // Corners rounded with ellipses of that size.
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight);
    void drawRoundRect(double x, double y, double width, double height, double ellipseSize) {
        drawRoundRect(x, y, width, height, ellipseSize, ellipseSize);
    }
    void drawCircle(double centreX, double centreY, double radius);
    void drawEllipse(double x, double y, double width, double height);
    void moveTo(double x, double y);
    void lineTo(double x, double y);

    bool isEmpty() const { return items_.empty(); }
    // The drawn area, strokes included, in the owner's frame.
    QRectF bounds() const;
    bool contains(QPointF point) const;
    QPainterPath shape() const;
    void paint(QPainter& painter) const;

private:
    struct Item {
        QPainterPath path;
        std::optional<QBrush> brush;
        std::optional<QPen> pen;
    };

    // The item that drawing adds to, or nullptr with neither fill nor line style.
    Item* current();
    void changed();

    DisplayObject& owner_;
    std::vector<Item> items_;
    std::optional<QBrush> fill_;
    std::optional<QPen> pen_;
    bool itemOpen_ = false;
};

} // namespace platform::display
