// Writes the photo fuzzer's first corpus into a folder: one small file of each kind the import
// meets, so the fuzzer starts from inputs every decoder already accepts.

#include "ColorFixtures.h"
#include "HeifFixtures.h"
#include "JpegFixtures.h"
#include "PhotoFixtures.h"
#include "support/ExifFixtures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

namespace {

using namespace color_fixtures;
using namespace heif_fixtures;
using namespace jpeg_fixtures;
using namespace photo_fixtures;

// A 1 x 1 GIF: Qt reads GIF but writes none.
constexpr unsigned char GIF[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x21, 0xF9, 0x04,
                                 0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

// The raw string opens directly with the svg tag, so no blank line precedes it. The text element
// makes a renderer look up a font, which the plain shapes would not.
constexpr char SVG[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="24" viewBox="0 0 48 24">
<rect width="48" height="24" fill="#639AD2"/><circle cx="12" cy="12" r="8" fill="white"/>
<text x="22" y="18" font-family="DejaVu Sans" font-size="14">Hi</text></svg>
)";

// Draws the four-colour picture and replaces its top row with a ramp of rising alpha.
QImage translucent(int width, int height) {
    // The conversion comes before the loop because setPixel can keep an alpha value only in a
    // format that has an alpha channel.
    QImage image = quarters(width, height, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF)
                       .convertToFormat(QImage::Format_ARGB32);
    // Multiplying before dividing keeps the integer ramp from collapsing to 0. At width 16 the
    // alpha runs from 0 at x = 0 to 239 at x = 15, so it stays below 255.
    for (int x = 0; x < width; ++x)
        image.setPixel(x, 0, qRgba(200, 100, 50, x * 255 / width));
    return image;
}

} // namespace

// Returns 2 for a wrong call, 1 when the folder or a seed cannot be made, and 0 otherwise. It
// stops at the first failure and leaves the files already written.
int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: photo-seeds FOLDER\n");
        return 2;
    }
    // Created after the argument check, so a wrong call gets its usage line without starting Qt's
    // GUI platform.
    QGuiApplication application(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // The path "." stands for the folder itself; mkpath also creates missing parents and succeeds
    // if the folder already exists.
    if (!folder.mkpath("."))
        return 1;
    // The sides differ, so orientation 6 in turned.jpg visibly swaps 32 × 24 to 24 × 32.
    const QImage colour = quarters(32, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF);
    QImage withText = translucent(16, 12);
    // Set before encoding, so that the PNG writer can store the text beside the pixels.
    withText.setText("Comment", "seed");
    // All seeds are encoded here, before the first file is written. The GIF is given its size
    // because it contains zero bytes, while the SVG is read up to its terminating zero.
    const struct {
        const char* name;
        QByteArray bytes;
    } seeds[] = {
        {"turned.jpg", jpegWithOrientation(colour, 6)},
        // A phone's EXIF, GPS and thumbnail too, for the reading of what a save keeps.
        {"camera.jpg", exif_fixtures::withApp1(jpeg(colour), exif_fixtures::cameraExif())},
        {"progressive.jpg", platform::services::ExifOrientation::embed(writeJpeg(colour, progressive()), 3)},
        {"grey.jpg", jpeg(colour.convertToFormat(QImage::Format_Grayscale8))},
        {"cmyk.jpg", writeJpeg(colour, storedAs(JCS_CMYK))},
        {"ycck.jpg", writeJpeg(colour, storedAs(JCS_YCCK))},
        {"translucent.png", encode(withText, "png")},
        {"palette.png", encode(colour.convertToFormat(QImage::Format_Indexed8), "png")},
        {"grey16.png", encode(colour.convertToFormat(QImage::Format_Grayscale16), "png")},
        {"colour.bmp", encode(colour, "bmp")},
        {"colour.ppm", encode(colour, "ppm")},
        {"grey.pgm", encode(colour, "pgm")},
        {"mono.pbm", encode(colour, "pbm")},
        {"icon.xpm", encode(colour.convertToFormat(QImage::Format_Indexed8), "xpm")},
        {"mono.xbm", encode(colour, "xbm")},
        {"icon.ico", encode(translucent(16, 16), "ico")},
        {"dot.gif", QByteArray(reinterpret_cast<const char*>(GIF), sizeof GIF)},
        {"label.svg", QByteArray(SVG)},
        {"display-p3.jpg", writeJpeg(colour, jpeg_fixtures::withIcc(displayP3(), 90))},
        {"adobe-rgb.png", color_fixtures::withIcc(encode(colour, "png"), adobeRgb())},
        // Empty, and left out, where this libheif has no encoder for the codec.
        {"turned.heic", encodeHeif(colour, turned(Codec::HEVC, 6, 8))},
        // A phone's EXIF in a HEIF's Exif block, behind the offset to its TIFF header.
        {"camera.heic", encodeHeif(colour, withExif(exif_fixtures::cameraExif()))},
        {"display-p3.heic", encodeHeif(colour, describedBy(Codec::HEVC, displayP3(), DISPLAY_P3_NCLX))},
        {"display-p3.avif", encodeHeif(colour, describedBy(Codec::AV1, {}, DISPLAY_P3_NCLX))},
    };
    for (const auto& seed : seeds) {
        // The suffix alone decides whether empty bytes are tolerated: an empty turned.heic is
        // skipped, an empty icon.ico ends the run with an error.
        const bool heif = QByteArray(seed.name).endsWith(".heic") || QByteArray(seed.name).endsWith(".avif");
        if (heif && seed.bytes.isEmpty())
            continue;
        QFile file(folder.filePath(seed.name));
        // Emptiness is tested first, so a failed encoding neither creates a file nor truncates one
        // from an earlier run. A short write counts as a failure too.
        if (seed.bytes.isEmpty() || !file.open(QIODevice::WriteOnly) ||
            file.write(seed.bytes) != seed.bytes.size()) {
            std::fprintf(stderr, "photo-seeds: cannot write %s\n", seed.name);
            return 1;
        }
    }
    return 0;
}
