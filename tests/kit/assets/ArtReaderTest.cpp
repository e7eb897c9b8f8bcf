/*
 * Feeds small SVG documents written in place to ArtReader and checks the tree of parts that comes
 * back: kinds, positions, text styles, slices, frames and errors. svg() wraps a body in a
 * document, readOrFail() turns it into a symbol, and the tests then look parts up by id from the
 * symbol's root. Two tests also render a part, to check that the tree still leads to the right
 * drawing. SvgTransform needs no document and is tested by itself at the end.
 */
#include "kit/assets/ArtReader.h"
#include "kit/assets/SvgTransform.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace assets {
namespace {

// The sizes are passed as text because they go unchanged into both the size attributes and the
// viewBox. With the two equal, one unit of the body is one unit of the symbol, so expected values
// can be read straight from the body. The body is pasted in unescaped and must be valid markup.
QByteArray svg(const char* width, const char* height, const QByteArray& body) {
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"") + width + "\" height=\"" +
           height + "\" viewBox=\"0 0 " + width + " " + height + "\">" + body + "</svg>";
}

// One part of each kind, two of them inside a moved group.
const QByteArray KINDS = svg("200", "100", R"svg(
  <g id="bg"><rect width="200" height="100" fill="#1E1F22"/></g>
  <g id="panel" transform="translate(20,10)">
    <g id="icon"><rect x="5" y="6" width="10" height="8" fill="#fff"/></g>
    <g id="button" transform="translate(50,0) scale(2)">
      <g id="up"><rect width="20" height="10" fill="#f00"/></g>
      <g id="over"><rect width="20" height="10" fill="#0f0"/></g>
      <g id="down"><rect width="20" height="10" fill="#00f"/></g>
      <g id="hit"><rect width="30" height="10"/></g>
    </g>
  </g>
  <g id="spinner">
    <g id="frame1"><circle r="4" fill="#fff"/></g>
    <g id="frame2"><circle r="5" fill="#fff"/></g>
    <g id="frame3"><circle r="6" fill="#fff"/></g>
  </g>
  <text id="label" x="10" y="90" font-family="DejaVu Sans" font-size="14" fill="#639AD2">Hello</text>
)svg");

// A refused document is recorded with the reader's own message, but the test goes on and null is
// returned. Callers therefore assert on the result before they use it.
std::shared_ptr<const ArtSymbol> readOrFail(const QByteArray& bytes) {
    QString error;
    auto symbol = ArtReader::read("Fixture", bytes, &error);
    EXPECT_NE(symbol, nullptr) << error.toStdString();
    return symbol;
}

// The kind follows from what a group holds: only shapes make a Graphic, named parts a Group,
// up/over/down/hit a StateButton, and frame1 to frame3 a Clip. A text with an id is a TextField.
TEST(ArtReader, TellsEachKindOfPartApart) {
    const auto symbol = readOrFail(KINDS);
    ASSERT_NE(symbol, nullptr);
    const ArtPart& root = symbol->root();
    EXPECT_EQ(root.kind, ArtPartKind::Group);
    struct Case {
        const char* name;
        ArtPartKind kind;
    };
    for (const Case& c : {Case{"bg", ArtPartKind::Graphic}, Case{"panel", ArtPartKind::Group},
                          Case{"icon", ArtPartKind::Graphic}, Case{"button", ArtPartKind::StateButton},
                          Case{"spinner", ArtPartKind::Clip}, Case{"label", ArtPartKind::TextField}}) {
        // "icon" and "button" lie inside "panel", yet are looked up from the root: find() searches
        // below the first level.
        const ArtPart* part = root.find(c.name);
        ASSERT_NE(part, nullptr) << c.name;
        EXPECT_EQ(part->kind, c.kind) << c.name;
    }
    const ArtPart* button = root.find("button");
    // Asserted, not expected, because the next line indexes the fourth child.
    ASSERT_EQ(button->children.size(), 4u);
    EXPECT_EQ(button->children[3].name, "hit");
    EXPECT_EQ(root.find("spinner")->frames.size(), 3u);
}

TEST(ArtReader, PlacesPartsInTheirParentsFrame) {
    const auto symbol = readOrFail(KINDS);
    ASSERT_NE(symbol, nullptr);
    const ArtPart* panel = symbol->root().find("panel");
    EXPECT_EQ(panel->position, QPointF(20, 10));
    // A graphic's bounds are in its parent's frame: the panel's move is not in them.
    EXPECT_EQ(symbol->root().find("icon")->bounds, QRectF(5, 6, 10, 8));
    const ArtPart* button = symbol->root().find("button");
    // Relative to the panel, so (50, 0) and not (70, 10), which would include the panel's own
    // move.
    EXPECT_EQ(button->position, QPointF(50, 0));
    // The single number in scale(2) counts for both axes.
    EXPECT_DOUBLE_EQ(button->scaleX, 2);
    EXPECT_DOUBLE_EQ(button->scaleY, 2);
}

TEST(ArtReader, TakesTextStyleFromTheTextElement) {
    struct Case {
        const char* attributes;
        Qt::Alignment alignment;
        bool bold;
        std::uint32_t color;
        double boxWidth;
        bool editable;
    };
    // Each row leaves something out to pin a default: without inline-size the box width is 0,
    // without text-anchor the text is left-aligned, and without the class "input" it is not
    // editable. The last row gives size and fill through the style attribute, and that fill wins
    // over the enclosing group's.
    const Case cases[] = {
        {R"(font-size="14" fill="#639AD2")", Qt::AlignLeft, false, 0x639AD2, 0, false},
        {R"(font-size="14" fill="#FFFFFF" text-anchor="middle" inline-size="100")", Qt::AlignHCenter, false,
         0xFFFFFF, 100, false},
        {R"(font-size="14" text-anchor="end" font-weight="bold")", Qt::AlignRight, true, 0x102030, 0, false},
        {R"(style="font-size:14px;fill:#00ff00" class="input" inline-size="70")", Qt::AlignLeft, false,
         0x00FF00, 70, true},
    };
    for (const Case& c : cases) {
        // The fill of the third case comes from the enclosing group.
        const QByteArray body = QByteArray(R"(<g fill="#102030"><text id="field" x="100" y="50" )") +
                                c.attributes + ">Some text</text></g>";
        const auto symbol = readOrFail(svg("200", "100", body));
        ASSERT_NE(symbol, nullptr) << c.attributes;
        const ArtPart* field = symbol->root().find("field");
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->kind, ArtPartKind::TextField);
        EXPECT_EQ(field->text, "Some text");
        EXPECT_DOUBLE_EQ(field->textStyle.fontSize, 14) << c.attributes;
        // Neither the rows nor the group name a font, so this is the family the reader falls back
        // to.
        EXPECT_EQ(field->textStyle.fontFamily, "DejaVu Sans");
        EXPECT_EQ(field->textStyle.alignment, c.alignment) << c.attributes;
        EXPECT_EQ(field->textStyle.bold, c.bold) << c.attributes;
        EXPECT_EQ(field->textStyle.color, c.color) << c.attributes;
        EXPECT_DOUBLE_EQ(field->textStyle.boxWidth, c.boxWidth) << c.attributes;
        EXPECT_EQ(field->textStyle.editable, c.editable) << c.attributes;
        // The box sits above the baseline and around the anchor as the alignment says.
        EXPECT_LT(field->bounds.top(), 50);
        EXPECT_GT(field->bounds.bottom(), 50);
        // Text fields draw 2 units inside their box.
        const double gutter = 2;
        // Undoes the alignment to get back the x="100" of the element. Left-aligned, the box
        // starts at 98 and the text at 98 + 2 = 100; right-aligned, the box ends at 102; centred,
        // its middle is at 100.
        const double anchorX = c.alignment == Qt::AlignLeft    ? field->bounds.left() + gutter
                               : c.alignment == Qt::AlignRight ? field->bounds.right() - gutter
                                                               : field->bounds.center().x();
        EXPECT_NEAR(anchorX, 100, 1e-9) << c.attributes;
    }
}

TEST(ArtReader, KeepsRepeatedPartNamesApart) {
    // Both buttons have an "up"; each must draw its own.
    const auto symbol = readOrFail(svg("40", "10", R"svg(
      <g id="red"><g id="up"><rect width="10" height="10" fill="#ff0000"/></g></g>
      <g id="blue" transform="translate(20,0)"><g id="up"><rect width="10" height="10" fill="#0000ff"/></g></g>
    )svg"));
    ASSERT_NE(symbol, nullptr);
    for (const auto& [button, color] : {std::pair{"red", 0xFFFF0000u}, std::pair{"blue", 0xFF0000FFu}}) {
        // The lookup starts at each button, since "up" alone would not say which of the two is
        // meant.
        const ArtPart* up = symbol->root().find(button)->child("up");
        ASSERT_NE(up, nullptr);
        const QImage image = symbol->render(*up, 1, 1);
        // The rendered image has a margin around the part. Past it, 5 is the middle of the 10-unit
        // square at scale 1, well away from smoothed edges.
        const int centre = static_cast<int>(ArtSymbol::RENDER_MARGIN) + 5;
        EXPECT_EQ(image.pixel(centre, centre), color) << button;
    }
}

// The number in the id decides a frame's place, not the order in the document: frame3 comes first
// but lands at index 2. No frame2 exists, so index 1 is there but empty. The root itself becomes
// the Clip, as the frames are its direct children.
TEST(ArtReader, NumbersFramesAndLeavesGapsEmpty) {
    const auto symbol = readOrFail(svg("20", "20", R"(
      <g id="frame3"><circle cx="10" cy="10" r="3"/></g>
      <g id="frame1"><g id="dot"><circle cx="10" cy="10" r="5"/></g><circle cx="2" cy="2" r="1"/></g>
    )"));
    ASSERT_NE(symbol, nullptr);
    const ArtPart& clip = symbol->root();
    EXPECT_EQ(clip.kind, ArtPartKind::Clip);
    ASSERT_EQ(clip.frames.size(), 3u);
    // A frame's group is dropped: its parts become the frame's objects.
    ASSERT_EQ(clip.frames[0].size(), 2u);
    EXPECT_EQ(clip.frames[0][0].name, "dot");
    EXPECT_TRUE(clip.frames[1].empty());
    EXPECT_EQ(clip.frames[2].size(), 1u);
}

// CSS lists top, right, bottom, left, while QMarginsF takes left, top, right, bottom. So "24 24 16
// 40" becomes {40, 24, 24, 16}. One value counts for all sides; in "0 6" the first is top and
// bottom, the second left and right.
TEST(ArtReader, ReadsSlicesInCssOrder) {
    struct Case {
        const char* slice;
        QMarginsF margins;
    };
    for (const Case& c :
         {Case{"16", {16, 16, 16, 16}}, Case{"24 24 16 40", {40, 24, 24, 16}}, Case{"0 6", {6, 0, 6, 0}}}) {
        const QByteArray body =
            QByteArray(R"(<g id="bg" data-slice=")") + c.slice + R"("><rect width="50" height="50"/></g>)";
        const auto symbol = readOrFail(svg("50", "50", body));
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->root().find("bg")->slice, c.margins) << c.slice;
    }
}

// With no id in the document there is nothing to split off, so the root holds the drawing itself
// and can be rendered directly.
TEST(ArtReader, TakesAFileWithoutPartsAsOneGraphic) {
    const auto symbol = readOrFail(svg("30", "20", R"(<rect width="30" height="20" fill="#fff"/>)"));
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->root().kind, ArtPartKind::Graphic);
    EXPECT_EQ(symbol->root().bounds, QRectF(0, 0, 30, 20));
    EXPECT_FALSE(symbol->render(symbol->root(), 2, 2).isNull());
}

// The inputs fail in different ways: empty, not XML, well-formed XML with another root element,
// and an svg with an unclosed group. The message must begin with the symbol name given to read(),
// so that it tells which art is broken.
TEST(ArtReader, RefusesWhatIsNotSvg) {
    for (const char* bytes : {"", "not xml at all", "<html><body/></html>", "<svg><g></svg>"}) {
        QString error;
        EXPECT_EQ(ArtReader::read("Broken", bytes, &error), nullptr) << bytes;
        EXPECT_TRUE(error.startsWith("Broken")) << error.toStdString();
    }
}

// The rightmost step acts on the point first. For "translate(10, 20) scale(2)", (3, 4) becomes (6,
// 8) and then (16, 28); with the steps swapped it becomes (13, 24) and then (26, 48). A missing
// second number of translate counts as 0, and an unknown step is skipped without losing those
// after it.
TEST(SvgTransform, ComposesStepsOutermostFirst) {
    struct Case {
        const char* text;
        QPointF point;
        QPointF expected;
    };
    const Case cases[] = {
        {"", {3, 4}, {3, 4}},
        {"translate(10)", {3, 4}, {13, 4}},
        {"translate(10, 20) scale(2)", {3, 4}, {16, 28}},
        {"scale(2) translate(10,20)", {3, 4}, {26, 48}},
        {"scale(2,3)", {1, 1}, {2, 3}},
        {"matrix(1 0 0 1 5 6)", {0, 0}, {5, 6}},
        {"rotate(90 10 10)", {20, 10}, {10, 20}},
        {"nonsense(1) translate(1,1)", {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        const QPointF mapped = SvgTransform::parse(c.text).map(c.point);
        // Compared with a tolerance because rotation goes through sines and cosines. For rotate(90
        // 10 10), (20, 10) is 10 to the right of the centre and turns to 10 below it, (10, 20).
        EXPECT_NEAR(mapped.x(), c.expected.x(), 1e-9) << c.text;
        EXPECT_NEAR(mapped.y(), c.expected.y(), 1e-9) << c.text;
    }
}

} // namespace
} // namespace assets
