/*
 * Reads and writes the orientation tag through libexif. read() parses a block of data and accepts
 * the tag only when its format, size and value all hold up. embed() has libexif serialise a fresh
 * EXIF block with that single tag, then wraps it in an APP1 segment behind the JPEG's first two
 * bytes.
 */
#include "platform/services/photo/ExifOrientation.h"

#include <libexif/exif-data.h>

#include <cstdlib>
#include <memory>

namespace platform::services {

namespace {

struct ExifDataRelease {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};
using ExifDataPtr = std::unique_ptr<ExifData, ExifDataRelease>;

constexpr unsigned char START_OF_IMAGE[] = {0xFF, 0xD8};
constexpr int APP1 = 0xE1;
// A segment's length field counts itself and must fit in 16 bits.
constexpr unsigned int MAX_SEGMENT_PAYLOAD = 0xFFFF - 2;

bool startsLikeJpeg(const QByteArray& data) {
    return data.size() >= 2 && static_cast<unsigned char>(data[0]) == START_OF_IMAGE[0] &&
           static_cast<unsigned char>(data[1]) == START_OF_IMAGE[1];
}

// The TIFF payload of an APP1 segment ("Exif\0\0" and the IFDs) holding only the orientation.
QByteArray orientationPayload(int orientation) {
    ExifDataPtr exif(exif_data_new());
    if (!exif)
        return {};
    exif_data_set_byte_order(exif.get(), EXIF_BYTE_ORDER_INTEL);
    ExifEntry* entry = exif_entry_new();
    if (!entry)
        return {};
    // The entry must join the IFD before it is initialised: libexif finds the byte order through
    // the entry's parent and does nothing without one. Initialising also allocates the two data
    // bytes written next.
    exif_content_add_entry(exif->ifd[EXIF_IFD_0], entry);
    exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
    exif_set_short(entry->data, EXIF_BYTE_ORDER_INTEL, static_cast<ExifShort>(orientation));
    // The IFD holds its own reference, so this drops only the one from exif_entry_new().
    exif_entry_unref(entry);
    unsigned char* bytes = nullptr;
    unsigned int size = 0;
    exif_data_save_data(exif.get(), &bytes, &size);
    QByteArray payload(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    std::free(bytes);
    return payload;
}

} // namespace

std::optional<int> ExifOrientation::read(const QByteArray& data) {
    if (data.isEmpty())
        return std::nullopt;
    ExifDataPtr exif(exif_data_new_from_data(reinterpret_cast<const unsigned char*>(data.constData()),
                                             static_cast<unsigned int>(data.size())));
    if (!exif)
        return std::nullopt;
    const ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    // The file chooses format and size, so both are checked before two bytes are read as a short.
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || !entry->data ||
        entry->size < 2)
        return std::nullopt;
    // The bytes 00 06 mean 6 in Motorola order but 1536 in Intel order, so the file's own order is
    // used.
    const int value = exif_get_short(entry->data, exif_data_get_byte_order(exif.get()));
    if (value < 1 || value > 8)
        return std::nullopt;
    return value;
}

QByteArray ExifOrientation::embed(const QByteArray& jpeg, int orientation) {
    if (!startsLikeJpeg(jpeg))
        return jpeg;
    const QByteArray payload = orientationPayload(orientation);
    // An empty payload means libexif could not build one; the JPEG then comes back without the
    // tag.
    if (payload.isEmpty() || static_cast<unsigned int>(payload.size()) > MAX_SEGMENT_PAYLOAD)
        return jpeg;
    // Counts the two length bytes but not the FF E1 marker. A payload of 32 bytes gives 34, stored
    // high byte first as 00 22, and the file grows by 36.
    const int length = static_cast<int>(payload.size()) + 2;
    QByteArray result;
    result.reserve(jpeg.size() + length + 2);
    result.append(jpeg.left(2));
    result.append(char(0xFF));
    result.append(char(APP1));
    result.append(char(length >> 8));
    result.append(char(length & 0xFF));
    result.append(payload);
    result.append(jpeg.mid(2));
    return result;
}

} // namespace platform::services
