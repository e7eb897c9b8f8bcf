#include "platform/services/photo/PhotoDecoder.h"
#include "platform/services/photo/PhotoMetadata.h"

#include <QByteArray>
#include <QGuiApplication>

#include <cstdlib>

using platform::services::DecodedPhoto;
using platform::services::PhotoDecoder;

namespace {

// The stage of the desktop window the application opens first.
constexpr int STAGE_WIDTH = 1280;
constexpr int STAGE_HEIGHT = 800;

// Qt's codecs warn about every damaged input; the fuzzer reports only what breaks.
void dropQtMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

void expect(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

// Qt's image plugins and the SVG plugin's fonts need a GUI application; none of it needs a
// display.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qInstallMessageHandler(dropQtMessage);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgumentCount = 1;
    static QGuiApplication application(qtArgumentCount, *argv);
    (void)argc;
    return 0;
}

// The import as the application runs it: the EXIF a save will carry, then decode for the stage,
// take the upright copy and sharpen it. Whatever the bytes, a photo that opens keeps the
// promised sizes and limits, and the EXIF made for a save fits a JPEG segment.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const platform::services::PhotoMetadata metadata = platform::services::PhotoMetadata::read(bytes);
    expect(metadata.app1For(2600, 2600).size() <= 0xFFFF - 2);
    DecodedPhoto decoded = PhotoDecoder::decode(bytes, STAGE_WIDTH, STAGE_HEIGHT);
    if (!decoded.isValid())
        return 0;
    expect(static_cast<long long>(decoded.width()) * decoded.height() <= PhotoDecoder::MAX_PIXELS);
    expect(decoded.orientation() >= 1 && decoded.orientation() <= 8);
    expect(decoded.scale() > 0 && decoded.scale() <= 1);
    const raster::BitmapPtr photo = decoded.takeUpright();
    if (!photo)
        return 0;
    expect(photo->width() == decoded.uprightWidth() && photo->height() == decoded.uprightHeight());
    PhotoDecoder::sharpen(*photo, decoded.originalScale());
    return 0;
}
