#include "kit/assets/ArtGraphic.h"

#include "platform/display/TreePainter.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace assets {

namespace {

// A picture rendered within this fraction of the wanted resolution is drawn as it is.
constexpr double RESOLUTION_TOLERANCE = 0.01;

bool close(double have, double want) {
    return std::abs(have / want - 1) < RESOLUTION_TOLERANCE;
}

QImage tinted(QImage image, std::uint32_t rgb) {
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), QColor::fromRgb(rgb));
    return image;
}

// Splits [start, end) of an axis into the edge, middle and edge spans of a slice: the edges
// keep (margin + edge) / stretch local units, and shrink together when they do not fit.
struct Spans {
    double cuts[4];
};

Spans targetSpans(double start, double end, double low, double high, double margin, double stretch) {
    double lowEdge = low / stretch;
    double highEdge = high / stretch;
    const double length = end - start;
    if (lowEdge + highEdge > length && lowEdge + highEdge > 0) {
        const double fit = length / (lowEdge + highEdge);
        lowEdge *= fit;
        highEdge *= fit;
    }
    return {{start - margin / stretch, start + lowEdge, end - highEdge, end + margin / stretch}};
}

Spans sourceSpans(double length, double low, double high, double margin, double pixelsPerUnit, int pixels) {
    return {{0, (margin + low) * pixelsPerUnit, (margin + length - high) * pixelsPerUnit, double(pixels)}};
}

} // namespace

ArtGraphic::ArtGraphic(std::shared_ptr<const ArtSymbol> symbol, const ArtPart& part)
    : symbol_(std::move(symbol)), part_(part) {
    setName(part.name.toStdString());
}

void ArtGraphic::setStretchOwner(std::weak_ptr<const platform::display::DisplayObject> owner) {
    stretchOwner_ = std::move(owner);
    invalidate();
}

void ArtGraphic::setTint(std::optional<std::uint32_t> rgb) {
    if (tint_ == rgb)
        return;
    tint_ = rgb;
    picture_ = {};
    invalidate();
}

QRectF ArtGraphic::contentBounds() const {
    return part_.bounds;
}

// The whole drawn area counts, not only its opaque pixels: icons and thin lines are easier to
// touch that way, and a transparent rectangle in the art makes a hit area.
bool ArtGraphic::hitsContent(QPointF local) const {
    return part_.bounds.contains(local);
}

QPainterPath ArtGraphic::contentShape() const {
    QPainterPath path;
    path.addRect(part_.bounds);
    return path;
}

ArtGraphic::Stretch ArtGraphic::stretch() const {
    Stretch result{std::abs(scaleX()), std::abs(scaleY())};
    const auto owner = stretchOwner_.lock();
    if (owner && owner.get() != this) {
        result.x *= std::abs(owner->scaleX());
        result.y *= std::abs(owner->scaleY());
    }
    return result;
}

const QImage& ArtGraphic::picture(double scaleX, double scaleY) const {
    if (picture_.isNull() || !close(pictureScaleX_, scaleX) || !close(pictureScaleY_, scaleY)) {
        picture_ = symbol_->render(part_, scaleX, scaleY);
        if (tint_ && !picture_.isNull())
            picture_ = tinted(std::move(picture_), *tint_);
        pictureScaleX_ = scaleX;
        pictureScaleY_ = scaleY;
    }
    return picture_;
}

void ArtGraphic::paintContent(platform::display::TreePainter& treePainter) const {
    QPainter& painter = treePainter.painter();
    // Measured in the device's own pixels: on a high-density screen the world transform is in
    // device-independent ones, and a picture made at that size would be shown enlarged.
    const QTransform device = painter.deviceTransform();
    const double deviceX = std::hypot(device.m11(), device.m12());
    const double deviceY = std::hypot(device.m21(), device.m22());
    if (deviceX < 1e-6 || deviceY < 1e-6)
        return;
    painter.save();
    painter.setOpacity(treePainter.opacity());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (part_.slice.isNull()) {
        const QImage& image = picture(deviceX, deviceY);
        const double m = ArtSymbol::RENDER_MARGIN;
        painter.drawImage(part_.bounds.adjusted(-m, -m, m, m), image);
    } else {
        // Rendered unstretched, at the resolution the rest of the tree is shown at.
        const Stretch k = stretch();
        if (k.x > 1e-6 && k.y > 1e-6) {
            const double scaleX = deviceX / k.x;
            const double scaleY = deviceY / k.y;
            paintSliced(painter, picture(scaleX, scaleY), scaleX, scaleY, k);
        }
    }
    painter.restore();
}

void ArtGraphic::paintSliced(QPainter& painter, const QImage& image, double scaleX, double scaleY,
                             Stretch stretch) const {
    if (image.isNull())
        return;
    const QRectF& b = part_.bounds;
    const QMarginsF& s = part_.slice;
    const double m = ArtSymbol::RENDER_MARGIN;
    const Spans toX = targetSpans(b.left(), b.right(), s.left(), s.right(), m, stretch.x);
    const Spans toY = targetSpans(b.top(), b.bottom(), s.top(), s.bottom(), m, stretch.y);
    const Spans fromX = sourceSpans(b.width(), s.left(), s.right(), m, scaleX, image.width());
    const Spans fromY = sourceSpans(b.height(), s.top(), s.bottom(), m, scaleY, image.height());
    // The nine pieces meet on whole device pixels, so no seam shows where two edges would
    // otherwise both be blended half way. The display tree only moves and scales, so device x
    // depends on local x alone.
    const QTransform device = painter.deviceTransform();
    double deviceX[4];
    double deviceY[4];
    for (int i = 0; i < 4; ++i) {
        deviceX[i] = std::round(device.map(QPointF(toX.cuts[i], 0)).x());
        deviceY[i] = std::round(device.map(QPointF(0, toY.cuts[i])).y());
    }
    const double ratio = painter.device()->devicePixelRatioF();
    painter.setTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRectF target(QPointF(deviceX[column], deviceY[row]),
                                QPointF(deviceX[column + 1], deviceY[row + 1]));
            const QRectF source(QPointF(fromX.cuts[column], fromY.cuts[row]),
                                QPointF(fromX.cuts[column + 1], fromY.cuts[row + 1]));
            if (target.width() > 0 && target.height() > 0 && source.width() > 0 && source.height() > 0)
                painter.drawImage(target, image, source);
        }
    }
}

} // namespace assets
