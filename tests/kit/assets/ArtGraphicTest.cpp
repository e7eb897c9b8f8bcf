#include "kit/assets/ArtGraphic.h"
#include "kit/assets/ArtBuilder.h"
#include "kit/assets/ArtReader.h"
#include "platform/display/Container.h"
#include "platform/host/OffscreenRenderer.h"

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
};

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
