/*
 * Gives the workspace tests a running application on a harness whose clock and pointer they
 * control, with short ways to the main view's parts. A test usually calls showMenus() first, then
 * addPhoto(), then taps or drags. Each test gets its own fixture object and so its own harness,
 * and the accessors return references into it that must not outlive the test.
 */
#pragma once

#include "lumeno/view/ImageView.h"
#include "lumeno/view/MainView.h"
#include "lumeno/view/SaveMenu.h"
#include "lumeno/view/ToolsMenu.h"
#include "support/AppHarness.h"
#include "support/PixelHelpers.h"
#include "support/StageHelpers.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cstring>
#include <gtest/gtest.h>

namespace workspace {

// A photo-like picture: a sky-to-field gradient with a sun, hills and a lake.
inline raster::BitmapPtr landscape(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(0x2E, 0x5C, 0x9A));
    sky.setColorAt(0.55, QColor(0xF2, 0xB8, 0x7A));
    sky.setColorAt(1, QColor(0x4E, 0x7A, 0x3A));
    // A new QImage holds undefined pixels; this opaque fill sets them all, so the shapes drawn
    // afterwards blend over known colours and the result stays opaque.
    painter.fillRect(image.rect(), sky);
    QRadialGradient sun(width * 0.7, height * 0.35, height * 0.18);
    sun.setColorAt(0, QColor(0xFF, 0xF4, 0xC8));
    // Alpha 0 at the rim lets the sun fade into the sky without a visible edge.
    sun.setColorAt(1, QColor(0xFF, 0xC0, 0x60, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sun);
    painter.drawEllipse(QPointF(width * 0.7, height * 0.35), height * 0.18, height * 0.18);
    painter.setBrush(QColor(0x3B, 0x5E, 0x2B));
    // The centre lies near the lower edge, so only the top shows as a hill: at height 600 it is
    // centred at 570 with radius 210 and rises to 360.
    painter.drawEllipse(QPointF(width * 0.25, height * 0.95), width * 0.45, height * 0.35);
    painter.setBrush(QColor(0x2F, 0x4F, 0x24));
    painter.drawEllipse(QPointF(width * 0.85, height), width * 0.4, height * 0.3);
    painter.setBrush(QColor(0x5A, 0x9A, 0xC8, 200));
    painter.drawEllipse(QPointF(width * 0.5, height * 0.86), width * 0.18, height * 0.05);
    // Painting must be finished before the pixels are read from the image.
    painter.end();
    auto bitmap = std::make_shared<raster::BitmapData>(width, height, false);
    // Rows are copied one by one, since the two bitmaps need not space their rows alike. Both hold
    // four bytes per pixel.
    for (int y = 0; y < height; ++y)
        std::memcpy(bitmap->row(y), image.constScanLine(y), static_cast<std::size_t>(width) * 4);
    // Writing through row() bypasses the bitmap's own setters, so the change is announced by hand.
    bitmap->markChanged();
    return bitmap;
}

using fixtures::samePixels;
using stage_helpers::centreOf;
using stage_helpers::clickAnimations;

// The real application, its menus slid in; a photo once addPhoto() ran.
class Workspace : public testing::Test {
protected:
    explicit Workspace(int width = 1024, int height = 768, double dpi = 160) : h(width, height, dpi) {}

    void showMenus() { h.clock.advance(1000 + 700); }
    // Returns the very bitmap handed to the model, so a test can compare against it later.
    raster::BitmapPtr addPhoto(int width = 800, int height = 600) {
        raster::BitmapPtr photo = landscape(width, height);
        h.model().addBitmap(photo);
        return photo;
    }
    void tap(const platform::display::DisplayObject& object) { h.tap(centreOf(object)); }
    void tap(QPointF point) { h.tap(point); }
    void drag(QPointF from, QPointF to) { stage_helpers::drag(*h.stage, h.clock, from, to); }

    lumeno::view::MainView& mainView() { return h.mainView(); }
    lumeno::view::ToolsMenu& toolsMenu() { return *h.mainView().toolsMenu(); }
    lumeno::view::SaveMenu& saveMenu() { return *h.mainView().saveMenu(); }
    lumeno::view::ImageView& imageView() { return *h.mainView().imageView(); }
    // This is the live list, which grows as the application reports; copy it to keep an earlier
    // state.
    std::vector<std::string>& reports() { return h.analytics->reports; }

    AppHarness h;
};

} // namespace workspace
