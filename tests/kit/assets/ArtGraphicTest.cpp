#include "kit/assets/ArtGraphic.h"
#include "kit/assets/ArtBuilder.h"
#include "kit/assets/ArtReader.h"
#include "platform/display/Container.h"
#include "platform/display/TreePainter.h"
#include "platform/host/OffscreenRenderer.h"

#include <QPainter>
#include <string>

#include <gtest/gtest.h>

namespace assets {
namespace {

using platform::display::Container;
using platform::host::OffscreenRenderer;

// A 40 × 40 square, red with a 10 × 10 green corner at the top left, whose 10-unit edges are
// kept when stretched.
const QByteArray SQUARE_ART =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40">
  <g id="square" data-slice="10">
    <rect width="40" height="40" fill="#ff0000"/>
    <rect width="10" height="10" fill="#00ff00"/>
  </g>
  <g id="plain"><rect width="40" height="40" fill="#ff0000" fill-opacity="0.5"/></g>
  <g id="stripes"><rect width="12" height="12" fill="#000000"/>
    <rect x="1" width="1" height="12" fill="#ffffff"/><rect x="3" width="1" height="12" fill="#ffffff"/>
    <rect x="5" width="1" height="12" fill="#ffffff"/><rect x="7" width="1" height="12" fill="#ffffff"/>
  </g>
</svg>)svg";

struct Fixture {
    std::shared_ptr<Container> holder = std::make_shared<Container>();
    std::shared_ptr<ArtGraphic> graphic;

    explicit Fixture(const char* part) {
        const auto symbol = ArtReader::read("Square", SQUARE_ART);
        graphic =
            std::dynamic_pointer_cast<ArtGraphic>(ArtBuilder::build(symbol, *symbol->root().find(part)));
        holder->addChild(graphic);
    }
    // Unpremultiplied, to read colours and opacity apart.
    QImage render() const {
        return OffscreenRenderer::render(*holder).convertToFormat(QImage::Format_ARGB32);
    }
    // As the window paints it on a screen of that device pixel ratio: the painter in
    // device-independent pixels, the picture in the device's.
    QImage renderOnScreen(double ratio) const {
        const QRect area = holder->clippedBounds().toAlignedRect();
        QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        const QTransform toScreen =
            QTransform::fromTranslate(-area.x(), -area.y()) * QTransform::fromScale(1 / ratio, 1 / ratio);
        platform::display::TreePainter(painter, *holder, toScreen).paint();
        painter.end();
        image.setDevicePixelRatio(1);
        return image.convertToFormat(QImage::Format_ARGB32);
    }
};

// The largest difference of one channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            for (int shift : {0, 8, 16, 24})
                largest = std::max(largest, std::abs(int((a.pixel(x, y) >> shift) & 0xFF) -
                                                     int((b.pixel(x, y) >> shift) & 0xFF)));
    return largest;
}

// One unit of art is one device pixel whatever the screen's ratio; drawn at the ratio's fewer
// device-independent pixels and enlarged, the one-unit stripes would run together into grey.
TEST(ArtGraphic, IsDrawnAtTheScreensOwnResolution) {
    const struct {
        const char* part;
        double width;
        double height;
    } parts[] = {{"stripes", 12, 12}, {"square", 120, 20}};
    for (const auto& part : parts) {
        Fixture fixture(part.part);
        fixture.graphic->setWidth(part.width);
        fixture.graphic->setHeight(part.height);
        fixture.graphic->setPosition(3, 2);
        const QImage physical = fixture.render();
        for (double ratio : {1.5, 2.0, 3.0}) {
            SCOPED_TRACE(std::string(part.part) + " at ratio " + std::to_string(ratio));
            const QImage onScreen = fixture.renderOnScreen(ratio);
            ASSERT_EQ(onScreen.size(), physical.size());
            EXPECT_LE(largestDifference(onScreen, physical), 2);
        }
    }
}

TEST(ArtGraphic, StretchedSliceKeepsItsEdgesAtTheirDrawnSize) {
    Fixture fixture("square");
    ASSERT_NE(fixture.graphic, nullptr);
    fixture.graphic->setWidth(120);
    fixture.graphic->setHeight(20);
    EXPECT_DOUBLE_EQ(fixture.graphic->width(), 120);
    const QImage image = fixture.render();
    ASSERT_EQ(image.size(), QSize(120, 20));
    // The green corner stays 10 × 10 although the square became 120 × 20.
    EXPECT_EQ(image.pixel(5, 5), 0xFF00FF00u);
    EXPECT_EQ(image.pixel(8, 8), 0xFF00FF00u);
    EXPECT_EQ(image.pixel(12, 5), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(5, 12), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(115, 15), 0xFFFF0000u);
}

TEST(ArtGraphic, SqueezedSliceShrinksItsEdgesTogether) {
    Fixture fixture("square");
    fixture.graphic->setWidth(10);
    fixture.graphic->setHeight(10);
    const QImage image = fixture.render();
    ASSERT_EQ(image.size(), QSize(10, 10));
    // Two 10-unit edges share 10 units: the corner takes half.
    EXPECT_EQ(image.pixel(2, 2), 0xFF00FF00u);
    EXPECT_EQ(image.pixel(7, 7), 0xFFFF0000u);
}

TEST(ArtGraphic, TintReplacesTheColourAndKeepsTheOpacity) {
    Fixture fixture("plain");
    fixture.graphic->setTint(0x639AD2);
    const QColor tinted = QColor::fromRgba(fixture.render().pixel(20, 20));
    EXPECT_NEAR(tinted.alpha(), 128, 1);
    EXPECT_NEAR(tinted.red(), 0x63, 2);
    EXPECT_NEAR(tinted.green(), 0x9A, 2);
    EXPECT_NEAR(tinted.blue(), 0xD2, 2);
    fixture.graphic->setTint(std::nullopt);
    EXPECT_NEAR(QColor::fromRgba(fixture.render().pixel(20, 20)).red(), 255, 1);
}

TEST(ArtGraphic, IsHitAnywhereInItsDrawnArea) {
    Fixture fixture("plain");
    EXPECT_TRUE(fixture.graphic->hitsContent({1, 39}));
    EXPECT_FALSE(fixture.graphic->hitsContent({41, 20}));
    EXPECT_EQ(fixture.graphic->width(), 40);
}

} // namespace
} // namespace assets
