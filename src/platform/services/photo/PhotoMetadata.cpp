#include "platform/services/photo/PhotoMetadata.h"

#include "platform/services/photo/HeifDecoder.h"
#include "platform/services/photo/JpegDecoder.h"
#include "platform/services/photo/PngChunks.h"

#include <libexif/exif-data.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform::services {

namespace {

struct ExifDataRelease {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};
using ExifDataPtr = std::unique_ptr<ExifData, ExifDataRelease>;

const QByteArray EXIF_HEADER("Exif\0\0", 6);
// A JPEG segment's length counts itself and fits in 16 bits; the PNG copy keeps to it too.
constexpr qsizetype MAX_APP1_PAYLOAD = 0xFFFF - 2;
// A HEIF's Exif item is not held to a segment and may carry a large maker note; the few tags
// kept from it are small whatever its size.
constexpr qsizetype MAX_EXIF_READ = 1024 * 1024;

struct KeptTag {
    ExifIfd ifd;
    ExifTag tag;
};

// What a shared copy may tell: when, with what and by whom the photo was taken.
constexpr KeptTag KEPT_TAGS[] = {
    {EXIF_IFD_0, EXIF_TAG_MAKE},
    {EXIF_IFD_0, EXIF_TAG_MODEL},
    {EXIF_IFD_0, EXIF_TAG_ARTIST},
    {EXIF_IFD_0, EXIF_TAG_COPYRIGHT},
    {EXIF_IFD_EXIF, EXIF_TAG_EXIF_VERSION},
    {EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL},
    {EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_DIGITIZED},
    {EXIF_IFD_EXIF, EXIF_TAG_OFFSET_TIME_ORIGINAL},
    {EXIF_IFD_EXIF, EXIF_TAG_OFFSET_TIME_DIGITIZED},
    {EXIF_IFD_EXIF, EXIF_TAG_SUB_SEC_TIME_ORIGINAL},
    {EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME},
    {EXIF_IFD_EXIF, EXIF_TAG_FNUMBER},
    {EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_PROGRAM},
    {EXIF_IFD_EXIF, EXIF_TAG_ISO_SPEED_RATINGS},
    {EXIF_IFD_EXIF, EXIF_TAG_SHUTTER_SPEED_VALUE},
    {EXIF_IFD_EXIF, EXIF_TAG_APERTURE_VALUE},
    {EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_BIAS_VALUE},
    {EXIF_IFD_EXIF, EXIF_TAG_MAX_APERTURE_VALUE},
    {EXIF_IFD_EXIF, EXIF_TAG_METERING_MODE},
    {EXIF_IFD_EXIF, EXIF_TAG_LIGHT_SOURCE},
    {EXIF_IFD_EXIF, EXIF_TAG_FLASH},
    {EXIF_IFD_EXIF, EXIF_TAG_FOCAL_LENGTH},
    {EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_MODE},
    {EXIF_IFD_EXIF, EXIF_TAG_WHITE_BALANCE},
    {EXIF_IFD_EXIF, EXIF_TAG_FOCAL_LENGTH_IN_35MM_FILM},
};

// An ExifData that loads and saves only what it is given: by default libexif adds the tags it
// holds mandatory, the current time among them.
ExifDataPtr plainExifData() {
    ExifDataPtr data(exif_data_new());
    if (data) {
        exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
        exif_data_set_option(data.get(), EXIF_DATA_OPTION_DONT_CHANGE_MAKER_NOTE);
    }
    return data;
}

ExifDataPtr load(const QByteArray& withHeader) {
    ExifDataPtr data = plainExifData();
    if (!data)
        return nullptr;
    exif_data_load_data(data.get(), reinterpret_cast<const unsigned char*>(withHeader.constData()),
                        static_cast<unsigned int>(withHeader.size()));
    return data;
}

QByteArray save(ExifData* data) {
    unsigned char* bytes = nullptr;
    unsigned int size = 0;
    exif_data_save_data(data, &bytes, &size);
    QByteArray saved(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    std::free(bytes);
    return saved;
}

// A value whose size is what its format and count say, and of a camera's length.
bool isSound(const ExifEntry& entry) {
    const unsigned int unit = exif_format_get_size(entry.format);
    return entry.data && unit > 0 && entry.components > 0 && entry.size <= PhotoMetadata::MAX_VALUE_BYTES &&
           entry.size == unit * entry.components;
}

// Puts a fresh entry of that tag in content, replacing one that is there.
void put(ExifContent* content, ExifTag tag, ExifFormat format, unsigned long components,
         const unsigned char* value) {
    if (ExifEntry* old = exif_content_get_entry(content, tag))
        exif_content_remove_entry(content, old);
    ExifMem* mem = exif_mem_new_default();
    ExifEntry* entry = exif_entry_new_mem(mem);
    const unsigned int size = exif_format_get_size(format) * static_cast<unsigned int>(components);
    void* data = entry ? exif_mem_alloc(mem, size) : nullptr;
    exif_mem_unref(mem);
    if (!data) {
        if (entry)
            exif_entry_unref(entry);
        return;
    }
    std::memcpy(data, value, size);
    entry->tag = tag;
    entry->format = format;
    entry->components = components;
    entry->data = static_cast<unsigned char*>(data);
    entry->size = size;
    exif_content_add_entry(content, entry);
    exif_entry_unref(entry);
}

void putShort(ExifData* data, ExifIfd ifd, ExifTag tag, int value) {
    unsigned char bytes[2];
    exif_set_short(bytes, exif_data_get_byte_order(data), static_cast<ExifShort>(value));
    put(data->ifd[ifd], tag, EXIF_FORMAT_SHORT, 1, bytes);
}

void putLong(ExifData* data, ExifIfd ifd, ExifTag tag, int value) {
    unsigned char bytes[4];
    exif_set_long(bytes, exif_data_get_byte_order(data), static_cast<ExifLong>(value));
    put(data->ifd[ifd], tag, EXIF_FORMAT_LONG, 1, bytes);
}

void putRational(ExifData* data, ExifIfd ifd, ExifTag tag, ExifRational value) {
    unsigned char bytes[8];
    exif_set_rational(bytes, exif_data_get_byte_order(data), value);
    put(data->ifd[ifd], tag, EXIF_FORMAT_RATIONAL, 1, bytes);
}

void putUndefined(ExifData* data, ExifIfd ifd, ExifTag tag, const char (&value)[5]) {
    put(data->ifd[ifd], tag, EXIF_FORMAT_UNDEFINED, 4, reinterpret_cast<const unsigned char*>(value));
}

// The tags the EXIF standard requires of every file, which readers that check it (exiftool's
// validation) miss otherwise; their values say nothing of the photo.
void putRequired(ExifData* data) {
    putRational(data, EXIF_IFD_0, EXIF_TAG_X_RESOLUTION, {72, 1});
    putRational(data, EXIF_IFD_0, EXIF_TAG_Y_RESOLUTION, {72, 1});
    // Inches.
    putShort(data, EXIF_IFD_0, EXIF_TAG_RESOLUTION_UNIT, 2);
    // Centred, libjpeg's chroma siting.
    putShort(data, EXIF_IFD_0, EXIF_TAG_YCBCR_POSITIONING, 1);
    if (!exif_content_get_entry(data->ifd[EXIF_IFD_EXIF], EXIF_TAG_EXIF_VERSION))
        putUndefined(data, EXIF_IFD_EXIF, EXIF_TAG_EXIF_VERSION, "0232");
    putUndefined(data, EXIF_IFD_EXIF, EXIF_TAG_FLASH_PIX_VERSION, "0100");
    // Y, Cb, Cr.
    putUndefined(data, EXIF_IFD_EXIF, EXIF_TAG_COMPONENTS_CONFIGURATION, "\x01\x02\x03\x00");
}

// The payload of the first eXIf chunk of a PNG whose chunks all fit; empty otherwise.
QByteArray pngExif(const QByteArray& png) {
    if (!PngChunks::lengthsFit(png))
        return {};
    for (qsizetype at = 8; png.size() - at >= 12;) {
        std::uint32_t length = 0;
        for (qsizetype i = 0; i < 4; ++i)
            length = (length << 8) | static_cast<std::uint8_t>(png[at + i]);
        const QByteArray type = png.mid(at + 4, 4);
        if (type == "IEND")
            return {};
        if (type == "eXIf")
            return png.mid(at + 8, static_cast<qsizetype>(length));
        at += 12 + static_cast<qsizetype>(length);
    }
    return {};
}

QByteArray fileExif(const QByteArray& file) {
    if (JpegDecoder::isJpeg(file)) {
        JpegDecoder decoder(file);
        return decoder.readHeader() ? decoder.exif() : QByteArray();
    }
    if (PngChunks::isPng(file))
        return pngExif(file);
    if (HeifDecoder::isHeif(file)) {
        HeifDecoder decoder(file);
        return decoder.readHeader() ? decoder.exif(MAX_EXIF_READ) : QByteArray();
    }
    return {};
}

} // namespace

PhotoMetadata PhotoMetadata::read(const QByteArray& file) {
    const QByteArray exif = fileExif(file);
    return exif.isEmpty() ? PhotoMetadata() : fromExif(exif);
}

PhotoMetadata PhotoMetadata::fromExif(const QByteArray& exif) {
    if (exif.isEmpty() || exif.size() > MAX_EXIF_READ)
        return {};
    const ExifDataPtr source = load(exif.startsWith(EXIF_HEADER) ? exif : EXIF_HEADER + exif);
    ExifDataPtr kept = plainExifData();
    if (!source || !kept)
        return {};
    exif_data_set_byte_order(kept.get(), exif_data_get_byte_order(source.get()));
    bool any = false;
    for (const KeptTag& wanted : KEPT_TAGS) {
        const ExifEntry* entry = exif_content_get_entry(source->ifd[wanted.ifd], wanted.tag);
        if (!entry || !isSound(*entry))
            continue;
        put(kept->ifd[wanted.ifd], wanted.tag, entry->format, entry->components, entry->data);
        // The version alone says nothing of the photo.
        any = any || wanted.tag != EXIF_TAG_EXIF_VERSION;
    }
    return any ? PhotoMetadata(save(kept.get())) : PhotoMetadata();
}

QByteArray PhotoMetadata::app1For(int width, int height) const {
    if (isEmpty())
        return {};
    const ExifDataPtr data = load(kept_);
    if (!data)
        return {};
    putShort(data.get(), EXIF_IFD_0, EXIF_TAG_ORIENTATION, 1);
    putRequired(data.get());
    putLong(data.get(), EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION, width);
    putLong(data.get(), EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION, height);
    putShort(data.get(), EXIF_IFD_EXIF, EXIF_TAG_COLOR_SPACE, 1);
    const QByteArray saved = save(data.get());
    return saved.startsWith(EXIF_HEADER) && saved.size() <= MAX_APP1_PAYLOAD ? saved : QByteArray();
}

QByteArray PhotoMetadata::tiffFor(int width, int height) const {
    return app1For(width, height).mid(EXIF_HEADER.size());
}

} // namespace platform::services
