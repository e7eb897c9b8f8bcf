#include "platform/services/photo/HeifDecoder.h"

#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <vector>

#include <libheif/heif.h>

namespace platform::services {

namespace {

// Channels of libheif's interleaved 8-bit RGBA rows.
constexpr int RGBA = 4;
// libheif needs at least this much to judge a file type box.
constexpr int FILE_TYPE_LENGTH = 12;
// Far more than any file type box, whose brands are all a file type check reads.
constexpr qsizetype FILE_TYPE_BOX_LIMIT = 4096;
// An EXIF block begins with the big-endian count of bytes between this field and the TIFF
// header.
constexpr std::size_t EXIF_OFFSET_BYTES = 4;

// heif_init() loads the codec plugins of builds that have them; it counts its calls and must not
// be mixed with use before it, so it is called once, before any decoder is made.
void initialiseOnce() {
    static const bool initialised = [] {
        heif_init(nullptr);
        return true;
    }();
    (void)initialised;
}

struct ContextFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleRelease {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageRelease {
    void operator()(heif_image* image) const { heif_image_release(image); }
};
struct OptionsFree {
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};
struct NclxFree {
    void operator()(heif_color_profile_nclx* nclx) const { heif_nclx_color_profile_free(nclx); }
};
using Image = std::unique_ptr<heif_image, ImageRelease>;
using Nclx = std::unique_ptr<heif_color_profile_nclx, NclxFree>;

QString describe(const heif_error& error) {
    if (error.code == heif_error_Memory_allocation_error)
        return QStringLiteral("not enough memory for the picture");
    if (error.subcode == heif_suberror_End_of_data)
        return QStringLiteral("the file ends before the picture does");
    return QStringLiteral("the HEIF file cannot be read (%1)")
        .arg(QString::fromUtf8(error.message).trimmed());
}

ColorProfile fromNclx(const heif_color_profile_nclx& nclx) {
    return ColorProfile::fromPrimaries({nclx.color_primary_red_x, nclx.color_primary_red_y,
                                        nclx.color_primary_green_x, nclx.color_primary_green_y,
                                        nclx.color_primary_blue_x, nclx.color_primary_blue_y,
                                        nclx.color_primary_white_x, nclx.color_primary_white_y},
                                       nclx.transfer_characteristics);
}

// libheif hands out the description it allocated even when it then refuses a value in it (colour
// primaries it does not know), so it is freed whatever the call returns.
template <typename Get> std::optional<ColorProfile> nclxProfile(Get get) {
    heif_color_profile_nclx* raw = nullptr;
    const heif_error error = get(&raw);
    const Nclx nclx(raw);
    if (error.code != heif_error_Ok || !nclx)
        return std::nullopt;
    return fromNclx(*nclx);
}

// The ICC profile the colr box holds, else its nclx description, else the one the coded
// picture carries (libheif reads an HEVC or AV1 stream's own colour description only as it
// decodes).
ColorProfile profileOf(const heif_image_handle* handle, heif_image* image) {
    if (const std::size_t size = heif_image_handle_get_raw_color_profile_size(handle); size > 0) {
        QByteArray icc(static_cast<qsizetype>(size), Qt::Uninitialized);
        if (heif_image_handle_get_raw_color_profile(handle, icc.data()).code == heif_error_Ok)
            return ColorProfile::fromIcc(std::move(icc));
    }
    const auto ofHandle = nclxProfile([handle](heif_color_profile_nclx** nclx) {
        return heif_image_handle_get_nclx_color_profile(handle, nclx);
    });
    if (ofHandle)
        return *ofHandle;
    const auto ofImage = nclxProfile(
        [image](heif_color_profile_nclx** nclx) { return heif_image_get_nclx_color_profile(image, nclx); });
    return ofImage.value_or(ColorProfile{});
}

// Sums of one target pixel's block: alpha, and each colour weighted by its alpha, so that a
// transparent pixel's colour adds nothing.
struct BlockSum {
    std::uint64_t red = 0, green = 0, blue = 0, alpha = 0;
    std::uint32_t pixels = 0;
};

std::uint32_t averageOf(const BlockSum& sum) {
    if (sum.alpha == 0)
        return 0;
    const auto channel = [&](std::uint64_t weighted) {
        return static_cast<std::uint32_t>(
            std::min<std::uint64_t>((weighted + sum.alpha / 2) / sum.alpha, 255));
    };
    const auto alpha = static_cast<std::uint32_t>((sum.alpha + sum.pixels / 2) / sum.pixels);
    return alpha << 24 | channel(sum.red) << 16 | channel(sum.green) << 8 | channel(sum.blue);
}

// The RGBA rows averaged in blocks of factor × factor (smaller along the right and bottom
// edges) into 0xAARRGGBB pixels. Premultiplied colours already carry their alpha's weight.
raster::BitmapPtr reduced(const std::uint8_t* rows, int stride, int width, int height, int factor,
                          bool premultiplied) {
    const int targetWidth = (width + factor - 1) / factor;
    const int targetHeight = (height + factor - 1) / factor;
    auto target = raster::BitmapData::forOverwrite(targetWidth, targetHeight, true);
    std::vector<BlockSum> sums(static_cast<std::size_t>(targetWidth));
    for (int ty = 0; ty < targetHeight; ++ty) {
        std::fill(sums.begin(), sums.end(), BlockSum{});
        const int lastRow = std::min(height, (ty + 1) * factor);
        for (int y = ty * factor; y < lastRow; ++y) {
            const std::uint8_t* pixel = rows + static_cast<std::ptrdiff_t>(y) * stride;
            for (int tx = 0, x = 0; tx < targetWidth; ++tx) {
                BlockSum& sum = sums[static_cast<std::size_t>(tx)];
                for (const int end = std::min(width, x + factor); x < end; ++x, pixel += RGBA) {
                    const std::uint32_t weight = premultiplied ? 255 : pixel[3];
                    sum.red += std::uint64_t(pixel[0]) * weight;
                    sum.green += std::uint64_t(pixel[1]) * weight;
                    sum.blue += std::uint64_t(pixel[2]) * weight;
                    sum.alpha += pixel[3];
                    ++sum.pixels;
                }
            }
        }
        std::uint32_t* out = target->row(ty);
        for (int tx = 0; tx < targetWidth; ++tx)
            out[tx] = averageOf(sums[static_cast<std::size_t>(tx)]);
    }
    target->markChanged();
    return target;
}

} // namespace

struct HeifDecoder::State {
    QByteArray bytes;
    std::unique_ptr<heif_context, ContextFree> context;
    std::unique_ptr<heif_image_handle, HandleRelease> handle;
};

HeifDecoder::HeifDecoder(const QByteArray& bytes) : state_(std::make_unique<State>()) {
    initialiseOnce();
    state_->bytes = bytes;
}

HeifDecoder::~HeifDecoder() = default;

bool HeifDecoder::isHeif(const QByteArray& head) {
    if (head.size() < FILE_TYPE_LENGTH)
        return false;
    const auto* data = reinterpret_cast<const std::uint8_t*>(head.constData());
    const int length = static_cast<int>(std::min<qsizetype>(head.size(), FILE_TYPE_BOX_LIMIT));
    const heif_filetype_result type = heif_check_filetype(data, length);
    if (type == heif_filetype_yes_supported || type == heif_filetype_yes_unsupported)
        return true;
    // libheif judges by the main brand alone, but many cameras name the plain image brand first
    // and the codec's brand among the compatible ones.
    for (const char* brand : {"mif1", "msf1"})
        if (heif_read_main_brand(data, length) == heif_fourcc_to_brand(brand) ||
            heif_has_compatible_brand(data, length, brand) == 1)
            return true;
    return false;
}

const QStringList& HeifDecoder::fileSuffixes() {
    static const QStringList suffixes{QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("avif")};
    return suffixes;
}

bool HeifDecoder::readHeader() {
    State& state = *state_;
    state.context.reset(heif_context_alloc());
    if (!state.context) {
        errorString_ = QStringLiteral("not enough memory for the picture");
        return false;
    }
    heif_error error = heif_context_read_from_memory_without_copy(
        state.context.get(), state.bytes.constData(), static_cast<std::size_t>(state.bytes.size()), nullptr);
    heif_image_handle* handle = nullptr;
    if (error.code == heif_error_Ok)
        error = heif_context_get_primary_image_handle(state.context.get(), &handle);
    state.handle.reset(handle);
    if (error.code != heif_error_Ok || !handle) {
        errorString_ = describe(error);
        return false;
    }
    // A grid states a size of its own, which libheif allocates before it decodes a tile and
    // which its API does not tell. Held to the longer side of the size the limits were checked
    // on, a grid cannot hold a larger picture: its pixels never exist.
    const int statedSide =
        std::max(heif_image_handle_get_ispe_width(handle), heif_image_handle_get_ispe_height(handle));
    if (statedSide > 0)
        heif_context_set_maximum_image_size_limit(state.context.get(), statedSide + 1);
    return true;
}

int HeifDecoder::width() const {
    return state_->handle ? heif_image_handle_get_width(state_->handle.get()) : 0;
}

int HeifDecoder::height() const {
    return state_->handle ? heif_image_handle_get_height(state_->handle.get()) : 0;
}

QByteArray HeifDecoder::exif(qsizetype maxBytes) const {
    const heif_image_handle* handle = state_->handle.get();
    heif_item_id id = 0;
    if (!handle || heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", &id, 1) < 1)
        return {};
    const std::size_t size = heif_image_handle_get_metadata_size(handle, id);
    if (size <= EXIF_OFFSET_BYTES || size - EXIF_OFFSET_BYTES > static_cast<std::size_t>(maxBytes))
        return {};
    QByteArray block(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (heif_image_handle_get_metadata(handle, id, block.data()).code != heif_error_Ok)
        return {};
    // The offset comes from the file: it is checked against the bytes that follow it before it
    // points anywhere, so no value of it reaches past the block.
    const auto offset = qFromBigEndian<std::uint32_t>(block.constData());
    if (offset >= size - EXIF_OFFSET_BYTES)
        return {};
    return block.mid(static_cast<qsizetype>(EXIF_OFFSET_BYTES + offset));
}

int HeifDecoder::reduction(int minWidth, int minHeight) const {
    const int w = width();
    const int h = height();
    int factor = 1;
    // The sizes ceil(w / f) only shrink as f grows, so the first that falls short ends it.
    while ((w + factor) / (factor + 1) >= minWidth && (h + factor) / (factor + 1) >= minHeight &&
           factor < std::max(w, h))
        ++factor;
    return factor;
}

raster::BitmapPtr HeifDecoder::read(int minWidth, int minHeight) {
    State& state = *state_;
    if (!state.handle)
        return nullptr;
    const std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
    if (!options) {
        errorString_ = QStringLiteral("not enough memory for the picture");
        return nullptr;
    }
    options->convert_hdr_to_8bit = 1;
    heif_image* decoded = nullptr;
    const heif_error error = heif_decode_image(state.handle.get(), &decoded, heif_colorspace_RGB,
                                               heif_chroma_interleaved_RGBA, options.get());
    // Held only until the reduced copy exists: the full-size picture goes at once.
    Image image(decoded);
    if (error.subcode == heif_suberror_Security_limit_exceeded) {
        errorString_ = QStringLiteral("the HEIF file is damaged (its picture is larger than it states)");
        return nullptr;
    }
    if (error.code != heif_error_Ok || !image) {
        errorString_ = describe(error);
        return nullptr;
    }
    int stride = 0;
    const std::uint8_t* rows = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    // The decoded picture must be the one the header described, or the import's sizes lie.
    if (!rows || width != this->width() || height != this->height()) {
        errorString_ = QStringLiteral("the HEIF file is damaged (its picture is not of the size it states)");
        return nullptr;
    }
    profile_ = profileOf(state.handle.get(), image.get());
    try {
        return reduced(rows, stride, width, height, reduction(minWidth, minHeight),
                       heif_image_is_premultiplied_alpha(image.get()) != 0);
    } catch (const std::bad_alloc&) {
        errorString_ = QStringLiteral("not enough memory for the picture");
        return nullptr;
    }
}

} // namespace platform::services
