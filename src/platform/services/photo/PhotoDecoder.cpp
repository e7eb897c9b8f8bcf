#include "platform/services/photo/PhotoDecoder.h"

#include "picture/tools/ImportScaling.h"
#include "platform/services/photo/ExifOrientation.h"
#include "platform/services/photo/ImageReaderDecoder.h"
#include "platform/services/photo/JpegDecoder.h"

#include <QFile>

#include <algorithm>
#include <functional>
#include <new>
#include <optional>

namespace platform::services {

namespace {

using tools::ImportScaling;

constexpr int JPEG_SIGNATURE_LENGTH = 3;

bool tooLarge(int width, int height) {
    return static_cast<long long>(width) * height > PhotoDecoder::MAX_PIXELS;
}

DecodedPhoto tooLargeFailure() {
    return DecodedPhoto::failure(QStringLiteral("the photo has more than 100 megapixels"));
}

// The import's scale for a photo of the given stored size.
using ScaleRule = std::function<double(int width, int height)>;

ScaleRule fittedToStage(int stageWidth, int stageHeight) {
    return [maxPx = ImportScaling::maxPx(stageWidth, stageHeight)](int width, int height) {
        return ImportScaling::scaleFor(width, height, maxPx);
    };
}

// None when libjpeg cannot give RGB pixels (CMYK and YCCK files): Qt, which knows their
// inverted channels, reads those.
std::optional<DecodedPhoto> decodeJpeg(JpegDecoder& decoder, const ScaleRule& scaleFor) {
    if (!decoder.readHeader())
        return DecodedPhoto::failure(decoder.errorString());
    if (!decoder.hasRgbOutput())
        return std::nullopt;
    const int width = decoder.width();
    const int height = decoder.height();
    if (tooLarge(width, height))
        return tooLargeFailure();
    const double scale = scaleFor(width, height);
    raster::BitmapPtr decoded =
        decoder.read(static_cast<int>(width * scale), static_cast<int>(height * scale));
    if (!decoded)
        return DecodedPhoto::failure(decoder.errorString());
    const int orientation = ExifOrientation::read(decoder.exif()).value_or(ExifOrientation::UPRIGHT);
    return DecodedPhoto(std::move(decoded), width, height, orientation, scale);
}

DecodedPhoto decodeOther(const QByteArray& bytes, const ScaleRule& scaleFor) {
    ImageReaderDecoder decoder(bytes);
    if (!decoder.readHeader())
        return DecodedPhoto::failure(decoder.errorString());
    if (tooLarge(decoder.width(), decoder.height()))
        return tooLargeFailure();
    raster::BitmapPtr decoded = decoder.read();
    if (!decoded)
        return DecodedPhoto::failure(decoder.errorString());
    const int width = decoded->width();
    const int height = decoded->height();
    // Some formats tell their size only by decoding.
    if (tooLarge(width, height))
        return tooLargeFailure();
    const int orientation = ExifOrientation::read(bytes).value_or(ExifOrientation::UPRIGHT);
    return {std::move(decoded), width, height, orientation, scaleFor(width, height)};
}

DecodedPhoto outOfMemory() {
    return DecodedPhoto::failure(QStringLiteral("not enough memory for the photo"));
}

DecodedPhoto decodeFile(const QString& path, const ScaleRule& scaleFor) {
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return DecodedPhoto::failure(file.errorString());
        if (JpegDecoder::isJpeg(file.read(JPEG_SIGNATURE_LENGTH))) {
            JpegDecoder decoder(path);
            if (std::optional<DecodedPhoto> photo = decodeJpeg(decoder, scaleFor))
                return std::move(*photo);
        }
        file.seek(0);
        return decodeOther(file.readAll(), scaleFor);
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
}

} // namespace

DecodedPhoto PhotoDecoder::decode(const QString& path, int stageWidth, int stageHeight) {
    return decodeFile(path, fittedToStage(stageWidth, stageHeight));
}

DecodedPhoto PhotoDecoder::decode(const QByteArray& bytes, int stageWidth, int stageHeight) {
    try {
        const ScaleRule scaleFor = fittedToStage(stageWidth, stageHeight);
        if (JpegDecoder::isJpeg(bytes)) {
            JpegDecoder decoder(bytes);
            if (std::optional<DecodedPhoto> photo = decodeJpeg(decoder, scaleFor))
                return std::move(*photo);
        }
        return decodeOther(bytes, scaleFor);
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
}

DecodedPhoto PhotoDecoder::decodeAtScale(const QString& path, double scale) {
    return decodeFile(path, [scale](int, int) { return std::min(scale, 1.0); });
}

void PhotoDecoder::sharpen(raster::BitmapData& photo, double originalScale) {
    ImportScaling::sharpen(photo, originalScale);
}

} // namespace platform::services
