#pragma once

#include "platform/services/photo/ExifOrientation.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

#include <libheif/heif.h>

namespace heif_fixtures {

// HEIF files written with libheif's encoder, for what no command-line tool of Debian's libheif
// makes: transform properties for each orientation, colr boxes with an ICC profile or an nclx
// description, and EXIF blocks: their orientation the reader must leave alone, their tags a save
// carries.

enum class Codec { HEVC, AV1 };

inline const char* nameOf(Codec codec) {
    return codec == Codec::HEVC ? "HEVC" : "AV1";
}

// The nclx codes of ITU-T H.273 a file can carry.
struct Nclx {
    int primaries;
    int transfer;
};
constexpr Nclx DISPLAY_P3_NCLX{12, 13};
constexpr Nclx SRGB_NCLX{1, 13};

struct HeifOptions {
    Codec codec = Codec::HEVC;
    // How the stored picture is to be turned to be seen, with EXIF's values; libheif writes the
    // irot and imir boxes for it.
    int orientation = 1;
    // An ICC profile for a colr box, when not empty.
    QByteArray icc;
    std::optional<Nclx> nclx;
    // An EXIF block carrying this orientation, when not 0.
    int exifOrientation = 0;
    // An EXIF payload ("Exif\0\0" and the TIFF stream, or the bare stream) that libheif stores
    // with the offset to its TIFF header in front, as phones store theirs; when not empty, in
    // place of exifOrientation's.
    QByteArray exif;
    // A whole EXIF block, its offset field included, stored as it is, when not empty: a block
    // whose offset says anything at all.
    QByteArray exifBlock;
    int quality = 95;
};

// A picture stored upright, its colours described by a profile, an nclx description or both.
inline HeifOptions describedBy(Codec codec, QByteArray icc, std::optional<Nclx> nclx = std::nullopt) {
    HeifOptions options;
    options.codec = codec;
    options.icc = std::move(icc);
    options.nclx = nclx;
    return options;
}

// Stored turned as orientation says, with an EXIF block saying exifOrientation.
inline HeifOptions turned(Codec codec, int orientation, int exifOrientation) {
    HeifOptions options;
    options.codec = codec;
    options.orientation = orientation;
    options.exifOrientation = exifOrientation;
    return options;
}

inline heif_compression_format formatOf(Codec codec) {
    return codec == Codec::HEVC ? heif_compression_HEVC : heif_compression_AV1;
}

inline bool canEncode(Codec codec) {
    return heif_have_encoder_for_format(formatOf(codec)) != 0;
}

// Stored upright, with that EXIF payload in a block as libheif writes it.
inline HeifOptions withExif(QByteArray payload) {
    HeifOptions options;
    options.exif = std::move(payload);
    return options;
}

// An EXIF block: the big-endian offset, then the bytes it skips and the rest.
inline QByteArray exifBlock(std::uint32_t offset, const QByteArray& rest) {
    QByteArray block(4, '\0');
    for (int i = 0; i < 4; ++i)
        block[i] = static_cast<char>((offset >> (24 - 8 * i)) & 0xFF);
    return block + rest;
}

// The EXIF APP1 payload ("Exif\0\0" and the TIFF data) the JPEG helper writes for an orientation.
inline QByteArray exifPayload(int orientation) {
    const QByteArray bare("\xFF\xD8\xFF\xD9", 4);
    const QByteArray jpeg = platform::services::ExifOrientation::embed(bare, orientation);
    const int length = (static_cast<unsigned char>(jpeg[4]) << 8) | static_cast<unsigned char>(jpeg[5]);
    return jpeg.mid(6, length - 2);
}

inline heif_error appendTo(heif_context*, const void* data, std::size_t size, void* userdata) {
    static_cast<QByteArray*>(userdata)->append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    return {heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

// The picture as a HEIF file's primary image, or empty when this libheif has no encoder for
// the codec or the encoder fails.
inline QByteArray encodeHeif(const QImage& picture, const HeifOptions& options = {}) {
    if (!canEncode(options.codec))
        return {};
    const std::unique_ptr<heif_context, void (*)(heif_context*)> context(heif_context_alloc(),
                                                                         heif_context_free);
    heif_encoder* encoderPointer = nullptr;
    if (heif_context_get_encoder_for_format(context.get(), formatOf(options.codec), &encoderPointer).code)
        return {};
    const std::unique_ptr<heif_encoder, void (*)(heif_encoder*)> encoder(encoderPointer,
                                                                         heif_encoder_release);
    heif_encoder_set_lossy_quality(encoder.get(), options.quality);

    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    heif_image* imagePointer = nullptr;
    if (heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                          &imagePointer)
            .code)
        return {};
    const std::unique_ptr<heif_image, void (*)(const heif_image*)> image(imagePointer, heif_image_release);
    heif_image_add_plane(image.get(), heif_channel_interleaved, rgb.width(), rgb.height(), 8);
    int stride = 0;
    std::uint8_t* rows = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(rows + static_cast<std::ptrdiff_t>(y) * stride, rgb.constScanLine(y),
                    static_cast<std::size_t>(rgb.width()) * 3);
    if (!options.icc.isEmpty())
        heif_image_set_raw_color_profile(image.get(), "prof", options.icc.constData(),
                                         static_cast<std::size_t>(options.icc.size()));
    if (options.nclx) {
        const std::unique_ptr<heif_color_profile_nclx, void (*)(heif_color_profile_nclx*)> nclx(
            heif_nclx_color_profile_alloc(), heif_nclx_color_profile_free);
        heif_nclx_color_profile_set_color_primaries(nclx.get(),
                                                    static_cast<std::uint16_t>(options.nclx->primaries));
        heif_nclx_color_profile_set_transfer_characteristics(
            nclx.get(), static_cast<std::uint16_t>(options.nclx->transfer));
        heif_nclx_color_profile_set_matrix_coefficients(nclx.get(), 6);
        nclx->full_range_flag = 1;
        heif_image_set_nclx_color_profile(image.get(), nclx.get());
    }

    const std::unique_ptr<heif_encoding_options, void (*)(heif_encoding_options*)> encoding(
        heif_encoding_options_alloc(), heif_encoding_options_free);
    encoding->image_orientation = static_cast<heif_orientation>(options.orientation);
    // Both boxes when both are given, as a phone writes them; and the nclx box, which libheif
    // leaves out by default for Apple's readers.
    encoding->save_two_colr_boxes_when_ICC_and_nclx_available = 1;
    encoding->macOS_compatibility_workaround_no_nclx_profile = 0;
    heif_image_handle* handle = nullptr;
    if (heif_context_encode_image(context.get(), image.get(), encoder.get(), encoding.get(), &handle).code)
        return {};
    const QByteArray exif = !options.exif.isEmpty()        ? options.exif
                            : options.exifOrientation != 0 ? exifPayload(options.exifOrientation)
                                                           : QByteArray();
    if (!exif.isEmpty())
        heif_context_add_exif_metadata(context.get(), handle, exif.constData(),
                                       static_cast<int>(exif.size()));
    if (!options.exifBlock.isEmpty())
        heif_context_add_generic_metadata(context.get(), handle, options.exifBlock.constData(),
                                          static_cast<int>(options.exifBlock.size()), "Exif", nullptr);
    heif_image_handle_release(handle);
    QByteArray bytes;
    heif_writer writer{1, appendTo};
    if (heif_context_write(context.get(), &writer, &bytes).code)
        return {};
    return bytes;
}

// The file with the size its grid states replaced, its ispe boxes and its tile left as they were:
// the grid libheif's encoder wraps each picture in, whose description the item data box holds.
inline QByteArray withGridSize(QByteArray heif, std::uint16_t width, std::uint16_t height) {
    // The box type, a version, flags that say 16-bit sizes, the rows and columns less one, then
    // the width and height.
    const qsizetype at = heif.indexOf("idat");
    if (at >= 0 && heif.size() >= at + 12 && (heif[at + 5] & 1) == 0) {
        heif[at + 8] = static_cast<char>(width >> 8);
        heif[at + 9] = static_cast<char>(width & 0xFF);
        heif[at + 10] = static_cast<char>(height >> 8);
        heif[at + 11] = static_cast<char>(height & 0xFF);
    }
    return heif;
}

// The file with the size its ispe boxes state replaced, the coded picture left as it was. libheif
// wraps each picture in a grid of one tile, as Apple's readers want, so there are two: the
// tile's and the grid's.
inline QByteArray withStatedSize(QByteArray heif, int width, int height) {
    // Box size and type, then a version and flags word, then width and height.
    for (qsizetype at = heif.indexOf("ispe"); at >= 0; at = heif.indexOf("ispe", at + 4)) {
        for (int i = 0; i < 4; ++i) {
            heif[at + 8 + i] = char((width >> (24 - 8 * i)) & 0xFF);
            heif[at + 12 + i] = char((height >> (24 - 8 * i)) & 0xFF);
        }
    }
    return heif;
}

// Where an nclx colr box's 16-bit codes stand after its "nclx" type.
enum class NclxField { Primaries = 0, Transfer = 2, Matrix = 4 };

// The file with one code of its nclx colr box replaced, as damage or a newer writer might leave
// it: libheif refuses a code H.273 does not define.
inline QByteArray withNclxCode(QByteArray heif, NclxField field, std::uint16_t code) {
    const qsizetype at = heif.indexOf("colrnclx");
    if (at < 0)
        return {};
    const qsizetype codeAt = at + 8 + static_cast<qsizetype>(field);
    heif[codeAt] = char(code >> 8);
    heif[codeAt + 1] = char(code & 0xFF);
    return heif;
}

// The file with the widths its iloc box gives its offset and length fields replaced (each 0, 4 or
// 8 bytes in a sound file), the fields themselves left as they were: every extent read after it
// lands on other bytes.
inline QByteArray withItemFieldWidths(QByteArray heif, int offsetBytes, int lengthBytes) {
    const qsizetype at = heif.indexOf("iloc");
    if (at < 0)
        return {};
    // The type, then a version and flags word, then the two widths in one byte.
    heif[at + 8] = char(offsetBytes << 4 | lengthBytes);
    return heif;
}

} // namespace heif_fixtures
