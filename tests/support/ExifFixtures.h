#pragma once

#include <QByteArray>

#include <gtest/gtest.h>
#include <libexif/exif-data.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace exif_fixtures {

// EXIF blocks made with libexif, and read back from saved files, for the metadata tests.

struct ExifDataRelease {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};
using ExifDataPtr = std::unique_ptr<ExifData, ExifDataRelease>;

inline const QByteArray EXIF_HEADER("Exif\0\0", 6);

// What the camera fixture says of itself, and what a saved copy must still say.
inline constexpr const char* MAKE = "Fixture Camera Co";
inline constexpr const char* MODEL = "FX-1";
inline constexpr const char* TAKEN = "2024:05:17 09:41:07";
inline constexpr const char* ARTIST = "A. Photographer";
inline constexpr const char* COPYRIGHT = "Copyright A. Photographer";
inline constexpr int ISO = 200;

inline void put(ExifContent* content, ExifTag tag, ExifFormat format, unsigned long components,
                const void* value) {
    ExifEntry* entry = exif_entry_new();
    const unsigned int size = exif_format_get_size(format) * static_cast<unsigned int>(components);
    entry->data = static_cast<unsigned char*>(std::malloc(size));
    std::memcpy(entry->data, value, size);
    entry->size = size;
    entry->tag = tag;
    entry->format = format;
    entry->components = components;
    exif_content_add_entry(content, entry);
    exif_entry_unref(entry);
}

inline void putText(ExifContent* content, ExifTag tag, const char* text) {
    put(content, tag, EXIF_FORMAT_ASCII, std::strlen(text) + 1, text);
}

inline void putShort(ExifData* data, ExifIfd ifd, ExifTag tag, int value) {
    unsigned char bytes[2];
    exif_set_short(bytes, exif_data_get_byte_order(data), static_cast<ExifShort>(value));
    put(data->ifd[ifd], tag, EXIF_FORMAT_SHORT, 1, bytes);
}

inline void putRationals(ExifData* data, ExifIfd ifd, ExifTag tag,
                         std::initializer_list<ExifRational> values) {
    unsigned char bytes[8 * 3];
    unsigned long count = 0;
    for (const ExifRational& value : values)
        exif_set_rational(bytes + 8 * count++, exif_data_get_byte_order(data), value);
    put(data->ifd[ifd], tag, EXIF_FORMAT_RATIONAL, count, bytes);
}

// A phone's EXIF in byte order: what is kept (date taken, camera, exposure, artist, copyright)
// beside what must go (the GPS position, the body's serial number, the unedited thumbnail) and
// an orientation of 6, which a copy saved upright must not repeat. The APP1 payload, "Exif\0\0"
// and the TIFF stream.
inline QByteArray cameraExif(ExifByteOrder order = EXIF_BYTE_ORDER_INTEL) {
    ExifDataPtr data(exif_data_new());
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_set_byte_order(data.get(), order);
    putText(data->ifd[EXIF_IFD_0], EXIF_TAG_MAKE, MAKE);
    putText(data->ifd[EXIF_IFD_0], EXIF_TAG_MODEL, MODEL);
    putText(data->ifd[EXIF_IFD_0], EXIF_TAG_ARTIST, ARTIST);
    putText(data->ifd[EXIF_IFD_0], EXIF_TAG_COPYRIGHT, COPYRIGHT);
    putShort(data.get(), EXIF_IFD_0, EXIF_TAG_ORIENTATION, 6);
    putText(data->ifd[EXIF_IFD_EXIF], EXIF_TAG_DATE_TIME_ORIGINAL, TAKEN);
    putRationals(data.get(), EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME, {{1, 250}});
    putRationals(data.get(), EXIF_IFD_EXIF, EXIF_TAG_FNUMBER, {{28, 10}});
    putShort(data.get(), EXIF_IFD_EXIF, EXIF_TAG_ISO_SPEED_RATINGS, ISO);
    putShort(data.get(), EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION, 4032);
    putShort(data.get(), EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION, 3024);
    putText(data->ifd[EXIF_IFD_EXIF], EXIF_TAG_BODY_SERIAL_NUMBER, "SN-0042-SECRET");
    putText(data->ifd[EXIF_IFD_GPS], static_cast<ExifTag>(EXIF_TAG_GPS_LATITUDE_REF), "N");
    putRationals(data.get(), EXIF_IFD_GPS, static_cast<ExifTag>(EXIF_TAG_GPS_LATITUDE),
                 {{48, 1}, {51, 1}, {2924, 100}});
    putText(data->ifd[EXIF_IFD_GPS], static_cast<ExifTag>(EXIF_TAG_GPS_LONGITUDE_REF), "E");
    putRationals(data.get(), EXIF_IFD_GPS, static_cast<ExifTag>(EXIF_TAG_GPS_LONGITUDE),
                 {{2, 1}, {17, 1}, {4010, 100}});
    // A stand-in for the thumbnail: its bytes only need to be carried, not shown.
    static constexpr unsigned char THUMBNAIL[] = {0xFF, 0xD8, 0xFF, 0xD9};
    data->data = static_cast<unsigned char*>(std::malloc(sizeof THUMBNAIL));
    std::memcpy(data->data, THUMBNAIL, sizeof THUMBNAIL);
    data->size = sizeof THUMBNAIL;
    unsigned char* bytes = nullptr;
    unsigned int size = 0;
    exif_data_save_data(data.get(), &bytes, &size);
    QByteArray payload(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    std::free(bytes);
    return payload;
}

// The payload of a PNG's first eXIf chunk, found by walking the chunks; none without one.
inline std::optional<QByteArray> pngExifChunk(const QByteArray& png) {
    for (qsizetype at = 8; at + 12 <= png.size();) {
        std::uint32_t length = 0;
        for (qsizetype i = 0; i < 4; ++i)
            length = (length << 8) | static_cast<std::uint8_t>(png[at + i]);
        const QByteArray type = png.mid(at + 4, 4);
        if (type == "eXIf")
            return png.mid(at + 8, length);
        if (type == "IEND")
            break;
        at += 12 + static_cast<qsizetype>(length);
    }
    return std::nullopt;
}

// The EXIF of a saved JPEG (its APP1) or PNG (its eXIf chunk, the bare TIFF stream); null when
// the file carries none.
inline ExifDataPtr exifOfFile(const QByteArray& file) {
    QByteArray block;
    if (file.startsWith("\xFF\xD8")) {
        block = file;
    } else if (const std::optional<QByteArray> chunk = pngExifChunk(file)) {
        block = EXIF_HEADER + *chunk;
    } else {
        return nullptr;
    }
    ExifDataPtr data(exif_data_new());
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), reinterpret_cast<const unsigned char*>(block.constData()),
                        static_cast<unsigned int>(block.size()));
    return data;
}

// A tag's value as libexif shows it; none when the tag is missing.
inline std::optional<std::string> valueOf(ExifData* data, ExifIfd ifd, ExifTag tag) {
    ExifEntry* entry = exif_content_get_entry(data->ifd[ifd], tag);
    if (!entry)
        return std::nullopt;
    char text[256];
    exif_entry_get_value(entry, text, sizeof text);
    return std::string(text);
}

inline std::optional<long> numberOf(ExifData* data, ExifIfd ifd, ExifTag tag) {
    ExifEntry* entry = exif_content_get_entry(data->ifd[ifd], tag);
    if (!entry || !entry->data)
        return std::nullopt;
    const ExifByteOrder order = exif_data_get_byte_order(data);
    switch (entry->format) {
    case EXIF_FORMAT_SHORT:
        return exif_get_short(entry->data, order);
    case EXIF_FORMAT_LONG:
        return static_cast<long>(exif_get_long(entry->data, order));
    default:
        return std::nullopt;
    }
}

// Everything a shared copy must keep, and nothing it must not.
inline void expectKeptWithoutLocation(const QByteArray& saved, int width, int height) {
    const ExifDataPtr exif = exifOfFile(saved);
    ASSERT_TRUE(exif);
    EXPECT_EQ(valueOf(exif.get(), EXIF_IFD_0, EXIF_TAG_MAKE), MAKE);
    EXPECT_EQ(valueOf(exif.get(), EXIF_IFD_0, EXIF_TAG_MODEL), MODEL);
    EXPECT_EQ(valueOf(exif.get(), EXIF_IFD_0, EXIF_TAG_ARTIST), ARTIST);
    EXPECT_TRUE(valueOf(exif.get(), EXIF_IFD_0, EXIF_TAG_COPYRIGHT).value_or("").starts_with(COPYRIGHT));
    EXPECT_EQ(valueOf(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL), TAKEN);
    EXPECT_EQ(valueOf(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME), "1/250 sec.");
    EXPECT_EQ(valueOf(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_FNUMBER), "f/2.8");
    EXPECT_EQ(numberOf(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_ISO_SPEED_RATINGS), ISO);
    EXPECT_EQ(numberOf(exif.get(), EXIF_IFD_0, EXIF_TAG_ORIENTATION), 1);
    EXPECT_EQ(numberOf(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION), width);
    EXPECT_EQ(numberOf(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION), height);
    EXPECT_EQ(exif->ifd[EXIF_IFD_GPS]->count, 0u);
    EXPECT_EQ(exif->ifd[EXIF_IFD_1]->count, 0u);
    EXPECT_EQ(exif->size, 0u) << "a thumbnail of the unedited photo";
    EXPECT_FALSE(exif_content_get_entry(exif->ifd[EXIF_IFD_EXIF], EXIF_TAG_BODY_SERIAL_NUMBER));
    EXPECT_FALSE(saved.contains("SECRET"));
}

// The JPEG with an APP1 segment of that payload right after its start-of-image marker.
inline QByteArray withApp1(const QByteArray& jpeg, const QByteArray& payload) {
    const int length = static_cast<int>(payload.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment.append(static_cast<char>(length >> 8)).append(static_cast<char>(length & 0xFF)).append(payload);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

} // namespace exif_fixtures
