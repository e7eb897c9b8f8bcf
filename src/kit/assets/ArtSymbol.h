#pragma once

#include "kit/assets/ArtPart.h"

#include <QImage>
#include <QString>
#include <memory>

class QSvgRenderer;

namespace assets {

// One parsed art file: the tree of its parts and the renderer that draws its graphics. Shared,
// read-only, by every instance built from it.
class ArtSymbol {
public:
    // Drawing may reach beyond a graphic's bounds (half a stroke, anti-aliasing); rendered
    // pictures keep this much room, in art units, on every side.
    static constexpr double RENDER_MARGIN = 4;

    ArtSymbol(QString name, ArtPart root, std::unique_ptr<QSvgRenderer> renderer);
    ~ArtSymbol();

    const QString& name() const { return name_; }
    const ArtPart& root() const { return root_; }

    // New: the graphic drawn at scaleX × scaleY device pixels per art unit, premultiplied,
    // covering its bounds grown by RENDER_MARGIN. Null for a graphic with nothing to draw.
    QImage render(const ArtPart& graphic, double scaleX, double scaleY) const;

private:
    QString name_;
    ArtPart root_;
    std::unique_ptr<QSvgRenderer> renderer_;
};

} // namespace assets
