#include "platform/services/photo/PhotoDecoder.h"

#include "picture/tools/ImportScaling.h"
#include "platform/services/photo/ColorProfile.h"
#include "platform/services/photo/ExifOrientation.h"
#include "platform/services/photo/HeifDecoder.h"
#include "platform/services/photo/ImageReaderDecoder.h"
#include "platform/services/photo/JpegDecoder.h"
#include "platform/services/photo/PhotoFile.h"
#include "platform/services/photo/PngChunks.h"
#include "platform/services/photo/PngRowDecoder.h"

#include <QSize>

#include <algorithm>
#include <new>
#include <optional>

namespace platform::services {

namespace {

using tools::ImportScaling;

// What a caller wants of the stored picture: the import's copy for a stage, or, with no stage, a
// copy at a fixed scale of the stored size (1: the picture as stored), turned or not.
struct Target {
    // The stage the photo is fitted to; none for a fixed scale.
    std::optional<QSize> stage;
    // The scale without a stage: 1 keeps the stored size.
    double fixedScale = 1;
    // Whether the EXIF orientation is read (the picture as stored otherwise).
    bool oriented = true;

    double scaleFor(int width, int height) const {
        if (!stage)
            return std::min(fixedScale, 1.0);
        return ImportScaling::scaleFor(width, height, ImportScaling::maxPx(stage->width(), stage->height()));
    }
    int orientationFrom(const QByteArray& exif) const {
        if (!oriented)
            return ExifOrientation::UPRIGHT;
        return ExifOrientation::read(exif).value_or(ExifOrientation::UPRIGHT);
    }
};

bool tooLarge(int width, int height) {
    return static_cast<long long>(width) * height > PhotoDecoder::MAX_PIXELS;
}

DecodedPhoto tooLargeFailure() {
    return DecodedPhoto::failure(QStringLiteral("the photo has more than 100 megapixels"));
}

// The header, the size check, and the decode at the target's scale that JPEG and HEIF share;
// finish converts the colours and names the orientation, each format in its own way.
template <class Decoder, class Finish>
DecodedPhoto decodeScaled(Decoder& decoder, const Target& target, Finish finish) {
    if (!decoder.readHeader())
        return DecodedPhoto::failure(decoder.errorString());
    const int width = decoder.width();
    const int height = decoder.height();
    if (tooLarge(width, height))
        return tooLargeFailure();
    const double scale = target.scaleFor(width, height);
    raster::BitmapPtr decoded =
        decoder.read(static_cast<int>(width * scale), static_cast<int>(height * scale));
    if (!decoded)
        return DecodedPhoto::failure(decoder.errorString());
    const int orientation = finish(*decoded);
    return {std::move(decoded), width, height, orientation, scale};
}

DecodedPhoto decodeJpeg(const QByteArray& bytes, const Target& target) {
    JpegDecoder decoder(bytes);
    return decodeScaled(decoder, target, [&](raster::BitmapData& decoded) {
        ColorProfile::fromIcc(decoder.iccProfile()).convertToSrgb(decoded);
        return target.orientationFrom(decoder.exif());
    });
}

DecodedPhoto decodeHeif(const QByteArray& bytes, const Target& target) {
    HeifDecoder decoder(bytes);
    return decodeScaled(decoder, target, [&](raster::BitmapData& decoded) {
        decoder.colorProfile().convertToSrgb(decoded);
        // libheif has turned the picture already, and an EXIF orientation inside a HEIF is not
        // read: the picture is upright as it comes, whatever the caller asked.
        return ExifOrientation::UPRIGHT;
    });
}

// Shrunk while it decodes, unless interlaced.
DecodedPhoto decodePng(const QByteArray& bytes, const Target& target) {
    PngRowDecoder decoder(bytes);
    return decodeScaled(decoder, target, [&](raster::BitmapData& decoded) {
        ColorProfile::fromIcc(decoder.iccProfile()).convertToSrgb(decoded);
        return target.orientationFrom(bytes);
    });
}

DecodedPhoto decodeOther(const QByteArray& bytes, const Target& target) {
    ImageReaderDecoder decoder(bytes, PhotoDecoder::MAX_PIXELS);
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
    return {std::move(decoded), width, height, target.orientationFrom(bytes), target.scaleFor(width, height)};
}

DecodedPhoto decodeBytes(const QByteArray& bytes, const Target& target) {
    try {
        if (JpegDecoder::isJpeg(bytes))
            return decodeJpeg(bytes, target);
        if (HeifDecoder::isHeif(bytes))
            return decodeHeif(bytes, target);
        if (PngChunks::isPng(bytes))
            return decodePng(bytes, target);
        return decodeOther(bytes, target);
    } catch (const std::bad_alloc&) {
        return DecodedPhoto::failure(QStringLiteral("not enough memory for the photo"));
    }
}

DecodedPhoto decodeFile(const QString& path, const Target& target) {
    const PhotoFile file = PhotoFile::read(path);
    if (!file.isValid())
        return DecodedPhoto::failure(file.errorString());
    return decodeBytes(file.bytes(), target);
}

} // namespace

DecodedPhoto PhotoDecoder::decode(const QString& path, int stageWidth, int stageHeight) {
    return decodeFile(path, {QSize(stageWidth, stageHeight)});
}

DecodedPhoto PhotoDecoder::decode(const QByteArray& bytes, int stageWidth, int stageHeight) {
    return decodeBytes(bytes, {QSize(stageWidth, stageHeight)});
}

DecodedPhoto PhotoDecoder::fromBitmap(raster::BitmapPtr picture, int stageWidth, int stageHeight) {
    if (!picture || picture->width() <= 0 || picture->height() <= 0)
        return DecodedPhoto::failure(QStringLiteral("the camera gave no picture"));
    const int width = picture->width();
    const int height = picture->height();
    if (tooLarge(width, height))
        return tooLargeFailure();
    const double scale = Target{QSize(stageWidth, stageHeight)}.scaleFor(width, height);
    return {std::move(picture), width, height, ExifOrientation::UPRIGHT, scale};
}

DecodedPhoto PhotoDecoder::decodeAtScale(const QString& path, double scale) {
    return decodeFile(path, {std::nullopt, scale, true});
}

DecodedPhoto PhotoDecoder::decodeAtScale(const QByteArray& bytes, double scale) {
    return decodeBytes(bytes, {std::nullopt, scale, true});
}

DecodedPhoto PhotoDecoder::decodeAsStored(const QString& path) {
    return decodeFile(path, {std::nullopt, 1, false});
}

void PhotoDecoder::sharpen(raster::BitmapData& photo, double originalScale) {
    ImportScaling::sharpen(photo, originalScale);
}

} // namespace platform::services
