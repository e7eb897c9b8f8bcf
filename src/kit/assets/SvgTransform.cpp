/*
 * Turns the text of an SVG transform attribute into one QTransform. parse() finds each name with
 * its bracketed arguments, splits these into numbers and lets step() build the matrix, which it
 * folds into the running result.
 */
#include "kit/assets/SvgTransform.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <vector>

namespace assets {

namespace {

QTransform step(const QString& kind, const std::vector<double>& v) {
    const std::size_t n = v.size();
    if (kind == "matrix" && n == 6)
        return {v[0], v[1], v[2], v[3], v[4], v[5]};
    // A lone argument means no vertical move here, but the same factor for both axes in scale.
    if (kind == "translate" && (n == 1 || n == 2))
        return QTransform::fromTranslate(v[0], n == 2 ? v[1] : 0);
    if (kind == "scale" && (n == 1 || n == 2))
        return QTransform::fromScale(v[0], n == 2 ? v[1] : v[0]);
    if (kind == "rotate" && (n == 1 || n == 3)) {
        const double cx = n == 3 ? v[1] : 0;
        const double cy = n == 3 ? v[2] : 0;
        // Qt applies the left factor first: for rotate(90 10 0) the point (10, 0) goes to the
        // origin, stays there in the turn and returns to (10, 0).
        return QTransform::fromTranslate(-cx, -cy) * QTransform().rotate(v[0]) *
               QTransform::fromTranslate(cx, cy);
    }
    if (kind == "skewX" && n == 1)
        return QTransform().shear(std::tan(v[0] * M_PI / 180), 0);
    if (kind == "skewY" && n == 1)
        return QTransform().shear(0, std::tan(v[0] * M_PI / 180));
    return {};
}

} // namespace

QTransform SvgTransform::parse(const QString& text) {
    static const QRegularExpression item(QStringLiteral("\\s*,?\\s*([a-zA-Z]+)\\s*\\(([^)]*)\\)"));
    static const QRegularExpression separator(QStringLiteral("[\\s,]+"));
    QTransform result;
    // "translate(10) scale(2)" gives scale * translate, so x = 1 becomes 2 and then 12.
    for (auto match = item.globalMatch(text); match.hasNext();) {
        const auto found = match.next();
        std::vector<double> values;
        for (const QString& value : found.captured(2).split(separator, Qt::SkipEmptyParts))
            values.push_back(value.toDouble());
        // SVG lists read left to right as outer to inner; Qt multiplies row vectors, so the
        // inner step comes first.
        result = step(found.captured(1), values) * result;
    }
    return result;
}

} // namespace assets
