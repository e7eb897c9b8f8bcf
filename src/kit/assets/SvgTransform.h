#pragma once

#include <QString>
#include <QTransform>

namespace assets {

// The transform attribute of SVG: a list of matrix, translate, scale, rotate, skewX and skewY,
// outermost first. A step it cannot read counts as the identity, and so does an empty text.
class SvgTransform {
public:
    static QTransform parse(const QString& text);
};

} // namespace assets
