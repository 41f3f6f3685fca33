#include "platform/media/TPngReader.h"

#include <png.h>

#include <bit>

#include "platform/media/TDataFile.h"

namespace {

// Owns libpng's reading state; frees it on every way out.
class TPngImage {
public:
    TPngImage() {
        image_.version = PNG_IMAGE_VERSION;
        image_.opaque = nullptr;
    }
    ~TPngImage() { png_image_free(&image_); }
    TPngImage(const TPngImage&) = delete;
    TPngImage& operator=(const TPngImage&) = delete;

    png_image* operator->() { return &image_; }
    png_image* Get() { return &image_; }

private:
    png_image image_{};
};

// 0xAARRGGBB words laid out in memory, whatever the byte order.
constexpr png_uint_32 PixelFormat() {
    return std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
}

bool SensibleSize(png_uint_32 width, png_uint_32 height, int maxSide) {
    const auto side = static_cast<png_uint_32>(maxSide);
    return width > 0 && height > 0 && width <= side && height <= side &&
           static_cast<int64_t>(width) * height <= TPngReader::MAX_PIXELS;
}

// Deflate packs at most 1032 bytes into one, and every row of a picture holds
// at least a filter byte and a bit per pixel. A file smaller than that bound
// cannot hold the picture its header claims, however plain the picture, so it
// is refused before the pixels of the claim are allocated.
constexpr int64_t MOST_DEFLATE_RATIO = 1032;

bool CanHoldPixels(int64_t fileBytes, png_uint_32 width, png_uint_32 height) {
    const int64_t leastRowBytes = 1 + (static_cast<int64_t>(width) + 7) / 8;
    return fileBytes >= leastRowBytes * height / MOST_DEFLATE_RATIO;
}

// Deflate's own bound aside, no picture the game can use comes near this.
constexpr int64_t MAX_FILE_BYTES = 256LL * 1024 * 1024;

} // namespace

TPngReader::TBytes TPngReader::ReadFile(const std::string& path) {
    TDataFile file(path);
    if (!file.IsOpen()) {
        return nullptr;
    }
    auto bytes = file.ReadAll(MAX_FILE_BYTES);
    return bytes ? std::make_shared<const std::vector<uint8_t>>(std::move(*bytes)) : nullptr;
}

TPixmapPtr TPngReader::Read(const std::string& path, int maxSide) {
    const auto bytes = ReadFile(path);
    return bytes ? Decode(*bytes, maxSide) : nullptr;
}

bool TPngReader::AcceptsSize(int64_t fileBytes, uint32_t width, uint32_t height, int maxSide) {
    return SensibleSize(width, height, maxSide) && CanHoldPixels(fileBytes, width, height);
}

TPixmapPtr TPngReader::Decode(const std::vector<uint8_t>& bytes, int maxSide) {
    TPngImage png;
    if (!png_image_begin_read_from_memory(png.Get(), bytes.data(), bytes.size())) {
        return nullptr;
    }
    if (!AcceptsSize(static_cast<int64_t>(bytes.size()), png->width, png->height, maxSide)) {
        return nullptr;
    }
    png->format = PixelFormat();
    // Sixteen-bit files with no colour-space chunk are taken as sRGB, as the
    // painting programs that write them mean them: libpng's own guess, linear
    // light, turns every dark colour pale.
    png->flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    // Every pixel is written by the decoder.
    auto pixmap =
        TPixmap::CreateForOverwrite(static_cast<int>(png->width), static_cast<int>(png->height));
    const auto stride = static_cast<png_int_32>(png->width * 4);
    if (!png_image_finish_read(png.Get(), nullptr, pixmap->Pixels(), stride, nullptr)) {
        return nullptr;
    }
    return pixmap;
}
