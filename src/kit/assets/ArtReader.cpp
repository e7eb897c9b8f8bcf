/*
 * Turns the bytes of one SVG into a part tree and a renderer that agree on element ids. read()
 * parses the document, saves the art's ids in a separate attribute, gives the drawable elements
 * unique ones, and builds the renderer from the changed document. TreeBuilder then walks the same
 * document top down, chooses a kind for each element it keeps and asks the renderer for the bounds
 * of drawings. The renaming must come before the renderer is made, or the ids stored in the parts
 * would mean nothing to it.
 */
#include "kit/assets/ArtReader.h"

#include "kit/assets/SvgTransform.h"

#include <QColor>
#include <QDomDocument>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace assets {

namespace {

// The renderer finds elements by id, and part names repeat, so every drawable element gets a
// unique id of ours and keeps its art id here.
const QString NAME_ATTRIBUTE = QStringLiteral("data-lumeno-name");
const QString ID_PREFIX = QStringLiteral("lumeno-part-");

// Definitions are left out of the whole walk, so gradients, clip paths and the like keep the ids
// the art refers to them by, and nothing inside them becomes a part.
bool isDrawable(const QDomElement& element) {
    static const QStringList skipped = {"defs",           "title",          "desc",    "metadata", "style",
                                        "linearGradient", "radialGradient", "pattern", "clipPath", "mask",
                                        "symbol",         "filter",         "marker"};
    return !skipped.contains(element.tagName());
}

QList<QDomElement> drawableChildren(const QDomElement& element) {
    QList<QDomElement> result;
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (isDrawable(child))
            result.append(child);
    }
    return result;
}

QString partName(const QDomElement& element) {
    return element.attribute(NAME_ATTRIBUTE);
}

// The element's own name does not count, and unnamed wrappers are searched through, so a name
// several levels down is still found.
bool hasNamedDescendant(const QDomElement& element) {
    for (const QDomElement& child : drawableChildren(element)) {
        if (!partName(child).isEmpty() || hasNamedDescendant(child))
            return true;
    }
    return false;
}

// Numbers elements parent first; the counter is shared by reference so no number repeats across
// branches. The first child gets lumeno-part-0 and its own first child lumeno-part-1. QDomElement
// copies share their node, so the changes land in the document itself.
void renameParts(const QDomElement& element, int& counter) {
    for (QDomElement& child : drawableChildren(element)) {
        // The art's id has to be saved before the new one overwrites it.
        if (child.hasAttribute("id"))
            child.setAttribute(NAME_ATTRIBUTE, child.attribute("id"));
        child.setAttribute("id", ID_PREFIX + QString::number(counter++));
        renameParts(child, counter);
    }
}

// A presentation property from the element's style or attributes, or from its ancestors'.
QString inherited(const QDomElement& element, const QString& property) {
    // The nearest element wins, and on one element a style declaration beats the attribute. The
    // walk ends at the document node, which is not an element.
    for (QDomNode node = element; node.isElement(); node = node.parentNode()) {
        const QDomElement current = node.toElement();
        const QStringList declarations = current.attribute("style").split(';', Qt::SkipEmptyParts);
        for (const QString& declaration : declarations) {
            const int colon = declaration.indexOf(':');
            if (colon > 0 && declaration.left(colon).trimmed() == property)
                return declaration.mid(colon + 1).trimmed();
        }
        if (current.hasAttribute(property))
            return current.attribute(property).trimmed();
    }
    return {};
}

// Reads a plain number or one in px: "12" and "12px" both give 12. Empty text or another unit,
// such as "1.5em", gives the fallback.
double number(const QString& text, double fallback) {
    static const QRegularExpression units(QStringLiteral("(px)?$"));
    bool ok = false;
    const double value = QString(text).remove(units).toDouble(&ok);
    return ok ? value : fallback;
}

QMarginsF sliceOf(const QDomElement& element) {
    const QStringList values = element.attribute("data-slice").simplified().split(' ', Qt::SkipEmptyParts);
    if (values.isEmpty())
        return {};
    // CSS order: top, right, bottom, left; missing values repeat as in CSS.
    const double top = number(values.value(0), 0);
    const double right = number(values.value(1), top);
    const double bottom = number(values.value(2), top);
    const double left = number(values.value(3), right);
    // QMarginsF takes left first, unlike the attribute: "8 4" means top 8, right 4, bottom 8, left
    // 4 and is passed as 4, 8, 4, 8.
    return {left, top, right, bottom};
}

// The translation becomes the position and the matrix diagonal the scale. Graphics do not come
// through here, because their bounds already include their own transform.
void place(ArtPart& part, const QDomElement& element) {
    const QTransform transform = SvgTransform::parse(element.attribute("transform"));
    part.position = {transform.dx(), transform.dy()};
    part.scaleX = transform.m11();
    part.scaleY = transform.m22();
}

class TreeBuilder {
public:
    explicit TreeBuilder(const QSvgRenderer& renderer) : renderer_(renderer) {}

    // The svg element is not renamed, so it has no part name. A file without named parts becomes
    // one graphic whose empty elementId makes ArtSymbol::render draw the whole document over the
    // view box. Otherwise the root stays a Group with default placement.
    ArtPart root(const QDomElement& svg) const {
        ArtPart part;
        if (isClip(svg))
            return clip(svg);
        if (!hasNamedDescendant(svg)) {
            part.kind = ArtPartKind::Graphic;
            part.bounds = renderer_.viewBoxF();
            part.slice = sliceOf(svg);
            return part;
        }
        part.children = parts(svg);
        return part;
    }

private:
    // One matching child is enough. Numbers start at 1 without leading zeros, so frame0 and
    // frame01 are ordinary names.
    static bool isClip(const QDomElement& element) {
        static const QRegularExpression frameName(QStringLiteral("^frame[1-9][0-9]*$"));
        for (const QDomElement& child : drawableChildren(element)) {
            if (frameName.match(partName(child)).hasMatch())
                return true;
        }
        return false;
    }

    // Only up is required; a button may lack the other states.
    static bool isStateButton(const QDomElement& element) {
        for (const QDomElement& child : drawableChildren(element)) {
            if (partName(child) == "up")
                return true;
        }
        return false;
    }

    // The order of the tests settles mixed cases: an element holding both frame1 and up is a clip,
    // and an unnamed group holding up is a plain group, since a state button needs a name.
    ArtPart part(const QDomElement& element) const {
        if (element.tagName() == "text" && !partName(element).isEmpty())
            return textField(element);
        if (isClip(element))
            return clip(element);
        if (!partName(element).isEmpty() && isStateButton(element))
            return stateButton(element);
        if (hasNamedDescendant(element))
            return group(element);
        return graphic(element);
    }

    std::vector<ArtPart> parts(const QDomElement& element) const {
        std::vector<ArtPart> result;
        for (const QDomElement& child : drawableChildren(element))
            result.push_back(part(child));
        return result;
    }

    ArtPart group(const QDomElement& element) const {
        ArtPart result;
        result.kind = ArtPartKind::Group;
        result.name = partName(element);
        place(result, element);
        result.children = parts(element);
        return result;
    }

    ArtPart graphic(const QDomElement& element) const {
        ArtPart result;
        result.kind = ArtPartKind::Graphic;
        result.name = partName(element);
        // This is the unique id, not the art's name; the renderer finds the element by it here and
        // again in ArtSymbol::render.
        result.elementId = element.attribute("id");
        // Includes the element's own transform, not its parents'.
        result.bounds = renderer_.boundsOnElement(result.elementId);
        result.slice = sliceOf(element);
        return result;
    }

    ArtPart stateButton(const QDomElement& element) const {
        ArtPart result;
        result.kind = ArtPartKind::StateButton;
        result.name = partName(element);
        place(result, element);
        result.slice = sliceOf(element);
        // Each state goes through part(), so it can itself be a drawing, a group or a clip.
        // Children with another name, or none, are dropped.
        for (const QDomElement& child : drawableChildren(element)) {
            static const QStringList states = {"up", "over", "down", "hit"};
            if (states.contains(partName(child)))
                result.children.push_back(part(child));
        }
        return result;
    }

    ArtPart clip(const QDomElement& element) const {
        static const QRegularExpression frameName(QStringLiteral("^frame([1-9][0-9]*)$"));
        ArtPart result;
        result.kind = ArtPartKind::Clip;
        result.name = element.tagName() == "svg" ? QString() : partName(element);
        if (element.tagName() != "svg")
            place(result, element);
        for (const QDomElement& child : drawableChildren(element)) {
            const auto match = frameName.match(partName(child));
            if (!match.hasMatch())
                continue;
            // A missing frame number leaves an empty frame, so numbers keep their meaning.
            const std::size_t number = match.captured(1).toUInt();
            if (number > MAX_FRAMES)
                continue;
            // Frames may come in any order: frame3 first makes three entries, and a later frame1
            // fills the first. A repeated number keeps the later group's objects.
            if (result.frames.size() < number)
                result.frames.resize(number);
            result.frames[number - 1] = frameObjects(child);
        }
        return result;
    }

    // A frame's own group is not kept: its children become the clip's children while it shows.
    std::vector<ArtPart> frameObjects(const QDomElement& frame) const {
        if (!hasNamedDescendant(frame)) {
            ArtPart drawing = graphic(frame);
            // Without this, a search by name would find the frame's drawing as a part called
            // frameN.
            drawing.name.clear();
            return {drawing};
        }
        return parts(frame);
    }

    ArtPart textField(const QDomElement& element) const {
        ArtPart result;
        result.kind = ArtPartKind::TextField;
        result.name = partName(element);
        result.text = element.text().simplified();
        ArtTextStyle& style = result.textStyle;
        const QString family = inherited(element, "font-family").remove('"').remove('\'');
        if (!family.isEmpty())
            style.fontFamily = family.section(',', 0, 0).trimmed();
        style.fontSize = number(inherited(element, "font-size"), style.fontSize);
        const QString weight = inherited(element, "font-weight");
        // Other keywords, such as normal, are not numbers and count as 400, so they are not bold;
        // "600" is.
        style.bold = weight == "bold" || weight == "bolder" || number(weight, 400) >= 600;
        // A missing or unreadable fill leaves the style's default colour. QColor::rgb() holds
        // alpha in the top byte, which the mask removes.
        const QColor fill(inherited(element, "fill"));
        if (fill.isValid())
            style.color = fill.rgb() & 0xFFFFFF;
        style.opacity =
            number(inherited(element, "fill-opacity"), 1) * number(element.attribute("opacity"), 1);
        const QString anchor = inherited(element, "text-anchor");
        style.alignment = anchor == "middle" ? Qt::AlignHCenter
                          : anchor == "end"  ? Qt::AlignRight
                                             : Qt::AlignLeft;
        style.boxWidth = number(inherited(element, "inline-size"), 0);
        style.editable = element.attribute("class").split(' ').contains("input");
        // Comes last because the box is measured from the text, font and alignment set above.
        result.bounds = textBox(element, result);
        return result;
    }

    // Text fields draw their text 2 units inside the box, so the box starts 2 units before the
    // element's anchor (or ends 2 after it, or is centred on it) and the text lands where the
    // art puts it. A text with an inline-size has a box that wide; any other fits its text.
    // Vertically the text sits on the element's baseline.
    static QRectF textBox(const QDomElement& element, const ArtPart& field) {
        constexpr double gutter = 2;
        const ArtTextStyle& style = field.textStyle;
        QFont font(style.fontFamily);
        // QFont needs a whole, positive pixel size: 11.6 becomes 12, and anything that rounds
        // below 1 becomes 1.
        font.setPixelSize(std::max(1, qRound(style.fontSize)));
        font.setBold(style.bold);
        const QFontMetricsF metrics(font);
        const QTransform transform = SvgTransform::parse(element.attribute("transform"));
        const double anchorX = number(element.attribute("x"), 0) + transform.dx();
        const double baseline = number(element.attribute("y"), 0) + transform.dy();
        const double width =
            style.boxWidth > 0 ? style.boxWidth : metrics.horizontalAdvance(field.text) + 2 * gutter;
        // With the anchor at 100 and a width of 40, left alignment starts the box at 98, centring
        // at 80, and right alignment at 62, so that it ends at 102.
        double left = anchorX - gutter;
        if (style.alignment == Qt::AlignHCenter)
            left = anchorX - width / 2;
        else if (style.alignment == Qt::AlignRight)
            left = anchorX + gutter - width;
        // With a baseline of 50 and an ascent of 11 the top is 37; the gutter and the ascent then
        // lead back down to 50.
        return {left, baseline - metrics.ascent() - gutter, width, metrics.height() + 2 * gutter};
    }

    static constexpr std::size_t MAX_FRAMES = 1000;
    const QSvgRenderer& renderer_;
};

} // namespace

std::shared_ptr<const ArtSymbol> ArtReader::read(const QString& name, const QByteArray& svg, QString* error) {
    auto fail = [error](const QString& reason) -> std::shared_ptr<const ArtSymbol> {
        if (error)
            *error = reason;
        return nullptr;
    };
    QDomDocument document;
    QString message;
    int line = 0;
    if (!document.setContent(svg, &message, &line))
        return fail(QStringLiteral("%1: %2 (line %3)").arg(name, message).arg(line));
    QDomElement root = document.documentElement();
    if (root.tagName() != "svg")
        return fail(name + QStringLiteral(": not an SVG document"));
    int counter = 0;
    renameParts(root, counter);
    // Written out again after the renaming, so the renderer knows the elements by their new ids.
    auto renderer = std::make_unique<QSvgRenderer>(document.toByteArray());
    if (!renderer->isValid())
        return fail(name + QStringLiteral(": the SVG renderer refused it"));
    // The builder only borrows the renderer, so the tree is finished before ownership moves into
    // the symbol.
    ArtPart tree = TreeBuilder(*renderer).root(root);
    return std::make_shared<ArtSymbol>(name, std::move(tree), std::move(renderer));
}

} // namespace assets
