// Draws the test photo: a portrait landscape at sunset, 1200 × 1600 upright, stored turned a
// quarter anticlockwise with EXIF orientation 6, so opening it runs the import's turning path.

#include "platform/services/photo/ExifOrientation.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>
#include <QTransform>

#include <cstdio>

namespace {

// Every coordinate below is on the upright canvas, with y growing downwards; the turn for storage
// comes only after drawing.
constexpr int WIDTH = 1200;
constexpr int HEIGHT = 1600;
constexpr int HORIZON = 1010;
constexpr int JPEG_QUALITY = 90;
// Must match the quarter turn main() gives the pixels: change one without the other and the photo
// opens lying on its side.
constexpr int STORED_ORIENTATION = 6;

void drawSky(QPainter& painter) {
    QLinearGradient sky(0, 0, 0, HORIZON);
    sky.setColorAt(0.0, QColor(0x1B, 0x2F, 0x5E));
    sky.setColorAt(0.45, QColor(0x4F, 0x78, 0xB4));
    sky.setColorAt(0.8, QColor(0xE8, 0x9F, 0x8A));
    sky.setColorAt(1.0, QColor(0xF8, 0xC2, 0x6A));
    // Reaches 40 pixels past the horizon, where the gradient keeps its last colour; the mountains
    // later cover that strip.
    painter.fillRect(0, 0, WIDTH, HORIZON + 40, sky);
}

void drawSun(QPainter& painter) {
    const QPointF centre(790, 840);
    QRadialGradient glow(centre, 340);
    // The glow's alpha falls to 0 exactly at the ellipse's radius of 340, so no rim shows against
    // the sky.
    glow.setColorAt(0.0, QColor(255, 244, 205, 230));
    glow.setColorAt(0.25, QColor(255, 214, 140, 120));
    glow.setColorAt(1.0, QColor(255, 190, 120, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, 340, 340);
    painter.setBrush(QColor(0xFF, 0xF3, 0xD0));
    painter.drawEllipse(centre, 72, 72);
}

void drawClouds(QPainter& painter) {
    painter.setPen(Qt::NoPen);
    const struct {
        double x, y, width, height;
    } puffs[] = {{270, 330, 170, 42}, {350, 305, 130, 46}, {440, 335, 150, 34}, {850, 480, 180, 36},
                 {930, 455, 120, 40}, {300, 660, 220, 20}, {560, 690, 160, 16}};
    // Each puff is a unit circle stretched by its own scale, so width and height are half-extents:
    // the first spans x 100 to 440 and y 288 to 372.
    for (const auto& puff : puffs) {
        // A soft edge: opaque white in the middle fading out at the rim.
        QRadialGradient soft(QPointF(0, 0), 1);
        soft.setColorAt(0.0, QColor(255, 244, 240, 170));
        soft.setColorAt(0.6, QColor(255, 236, 230, 110));
        soft.setColorAt(1.0, QColor(255, 230, 225, 0));
        painter.save();
        // Moving before scaling keeps the centre in canvas pixels; save and restore stop one
        // puff's transform from carrying over to the next.
        painter.translate(puff.x, puff.y);
        painter.scale(puff.width, puff.height);
        painter.setBrush(soft);
        painter.drawEllipse(QPointF(0, 0), 1, 1);
        painter.restore();
    }
}

// left, peak and right are heights (y), not x positions. The ridge starts at right and ends 60
// higher; left and peak only pull the curve as control points, so it need not reach them. With
// 980, 1060, 1090 it runs from (0, 1090) through (510, 1030) to (1200, 1030).
void drawHill(QPainter& painter, double left, double peak, double right, const QColor& top,
              const QColor& bottom) {
    QPainterPath hill;
    hill.moveTo(0, right);
    hill.cubicTo(WIDTH * 0.25, left, WIDTH * 0.55, peak, WIDTH, right - 60);
    hill.lineTo(WIDTH, HEIGHT);
    hill.lineTo(0, HEIGHT);
    hill.closeSubpath();
    // Ridge parts above peak take the plain top colour, since the gradient only starts there.
    QLinearGradient shade(0, peak, 0, HEIGHT);
    shade.setColorAt(0.0, top);
    shade.setColorAt(1.0, bottom);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawPath(hill);
}

void drawMountains(QPainter& painter) {
    QPainterPath range;
    range.moveTo(0, HORIZON);
    const QPointF peaks[] = {{0, 880},   {150, 760}, {300, 860},  {430, 720}, {600, 900},
                             {760, 820}, {900, 930}, {1050, 790}, {1200, 880}};
    for (const QPointF& point : peaks)
        range.lineTo(point);
    // Filled down to the canvas's bottom, so no sky shows between the ridge and the hills painted
    // over it.
    range.lineTo(WIDTH, HEIGHT);
    range.lineTo(0, HEIGHT);
    range.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x6A, 0x6F, 0x9C));
    painter.drawPath(range);
}

// Traces the left edge upwards, crosses the narrow far end and returns down the right edge. The
// width shrinks from 240 at the bottom to 60 at y 1260 and 16 at the top, which gives the depth.
void drawPath(QPainter& painter) {
    QPainterPath path;
    path.moveTo(520, HEIGHT);
    path.cubicTo(520, 1450, 760, 1390, 640, 1260);
    path.cubicTo(580, 1200, 640, 1160, 700, 1130);
    path.lineTo(716, 1134);
    path.cubicTo(670, 1170, 640, 1210, 700, 1260);
    path.cubicTo(860, 1400, 700, 1480, 760, HEIGHT);
    path.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xD9, 0xC0, 0x8C));
    painter.drawPath(path);
}

// ground is the y of the trunk's foot and size the trunk's height; the crown rises to 1.7 times
// size. A tree of 170 on ground 1330 therefore tops out at 1041.
void drawTree(QPainter& painter, double x, double ground, double size) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x5A, 0x3B, 0x22));
    painter.drawRect(QRectF(x - size * 0.08, ground - size, size * 0.16, size));
    painter.setBrush(QColor(0x24, 0x4D, 0x2A));
    painter.drawEllipse(QPointF(x, ground - size * 1.15), size * 0.45, size * 0.55);
    painter.setBrush(QColor(0x2F, 0x63, 0x35));
    painter.drawEllipse(QPointF(x - size * 0.12, ground - size * 1.3), size * 0.25, size * 0.3);
}

void drawCabin(QPainter& painter) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xEE, 0xE4, 0xD2));
    painter.drawRect(QRectF(300, 1100, 120, 80));
    QPainterPath roof;
    // The eaves stand out 12 pixels on each side and overlap the wall by 2, so no gap shows
    // between them.
    roof.moveTo(288, 1102);
    roof.lineTo(360, 1050);
    roof.lineTo(432, 1102);
    roof.closeSubpath();
    painter.setBrush(QColor(0xB0, 0x3A, 0x2E));
    painter.drawPath(roof);
    painter.setBrush(QColor(0xF6, 0xC8, 0x5F));
    painter.drawRect(QRectF(322, 1122, 26, 24));
}

void drawBirds(QPainter& painter) {
    painter.setPen(QPen(QColor(0x2A, 0x26, 0x33), 4, Qt::SolidLine, Qt::RoundCap));
    // drawPath also fills open paths, so without this the wings would be filled with the brush an
    // earlier step left on the shared painter.
    painter.setBrush(Qt::NoBrush);
    const QPointF birds[] = {{380, 520}, {440, 560}, {500, 505}, {950, 300}};
    for (const QPointF& bird : birds) {
        // Each point is where the two wings meet; the tips lie 22 pixels to either side and 8
        // above.
        QPainterPath wings;
        wings.moveTo(bird + QPointF(-22, -8));
        wings.quadTo(bird + QPointF(-10, -14), bird);
        wings.quadTo(bird + QPointF(10, -14), bird + QPointF(22, -8));
        painter.drawPath(wings);
    }
}

// Paints from back to front, so the order of calls decides what hides what: the cabin stands on
// the first hill, and the last hill covers the near end of the path.
QImage drawScene() {
    QImage scene(WIDTH, HEIGHT, QImage::Format_RGB32);
    // A new QImage starts with uninitialised pixels.
    scene.fill(QColor(0x1B, 0x2F, 0x5E));
    QPainter painter(&scene);
    painter.setRenderHint(QPainter::Antialiasing);
    drawSky(painter);
    drawSun(painter);
    drawClouds(painter);
    drawBirds(painter);
    drawMountains(painter);
    drawHill(painter, 980, 1060, 1090, QColor(0x6F, 0x9A, 0x55), QColor(0x3F, 0x6A, 0x37));
    drawCabin(painter);
    drawHill(painter, 1300, 1150, 1240, QColor(0x4C, 0x7E, 0x3C), QColor(0x2C, 0x52, 0x25));
    drawPath(painter);
    drawTree(painter, 180, 1330, 170);
    drawTree(painter, 930, 1190, 110);
    drawTree(painter, 1090, 1420, 210);
    drawHill(painter, 1560, 1480, 1500, QColor(0x2F, 0x5A, 0x2A), QColor(0x1C, 0x38, 0x1A));
    return scene;
}

// Returns an empty array when encoding fails, which main() takes as its sign to write nothing.
QByteArray encodeJpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(JPEG_QUALITY);
    return writer.write(image) ? bytes : QByteArray();
}

} // namespace

int main(int argc, char* argv[]) {
    // Qt finds its JPEG plugin through the application object.
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-test-image OUTPUT.jpg\n");
        return 2;
    }
    // Stored turned anticlockwise, so orientation 6's clockwise turn stands it upright.
    const QImage stored = drawScene().transformed(QTransform().rotate(-90));
    const QByteArray jpeg = encodeJpeg(stored);
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    // The checks run in order and stop at the first failure. QSaveFile replaces the target only on
    // commit, so a failed run leaves an earlier picture as it was.
    if (jpeg.isEmpty() || !file.open(QIODevice::WriteOnly) ||
        file.write(platform::services::ExifOrientation::embed(jpeg, STORED_ORIENTATION)) < 0 ||
        !file.commit()) {
        std::fprintf(stderr, "make-test-image: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
