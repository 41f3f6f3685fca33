#include "Image.h"

#include "PngFile.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace datagen {

namespace {
// Glow pixels dimmer than this (on 0..255) are dropped to transparent black.
constexpr int kFaintest = 6;
} // namespace

// The context needs the surface, so surface_ must stay declared before context_; that order also
// destroys the context first. Creating the context before the status check works because Cairo
// returns an error object, not null, for a failed surface.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      context_(cairo_create(surface_.get())) {
    if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot create a drawing surface");
    }
    cairo_set_antialias(cr(), CAIRO_ANTIALIAS_BEST);
}

Image Canvas::toImage() const {
    cairo_surface_flush(surface_.get());
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    Image out(width_, height_);
    for (int y = 0; y < height_; ++y) {
        // Rows are found through the stride, which may exceed width * 4. Each pixel is one
        // native-endian 32-bit word, so the shifts below pick the channels on any byte order.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t argb = row[x];
            std::uint8_t* p = out.at(x, y);
            // Premultiplied colour is exactly the colour laid over black.
            p[0] = static_cast<std::uint8_t>((argb >> 16) & 0xFF);
            p[1] = static_cast<std::uint8_t>((argb >> 8) & 0xFF);
            p[2] = static_cast<std::uint8_t>(argb & 0xFF);
            const auto alpha = static_cast<std::uint8_t>(argb >> 24);
            p[3] = alpha;
            const int brightest = std::max({p[0], p[1], p[2]});
            // Coverage of 96 splits two cases. Black at alpha 200 becomes (1, 1, 1), since pure
            // black would read as transparent; white at alpha 5 has brightness 5 and is cleared,
            // while at alpha 40 it stays. Black painted with alpha below 96 vanishes as well.
            if (alpha >= 96 && brightest == 0) {
                p[0] = p[1] = p[2] = 1; // dark but meant to be seen
            } else if (alpha < 96 && brightest < kFaintest) {
                p[0] = p[1] = p[2] = p[3] = 0; // the faint end of a glow: transparent
            }
        }
    }
    return out;
}

// Replaces whole rows, alpha included, without blending or clipping; the source must fit inside
// the destination at (dx, dy).
static void blit(Image& dst, const Image& src, int dx, int dy) {
    for (int y = 0; y < src.height; ++y) {
        std::memcpy(dst.at(dx, dy + y), src.at(0, y), static_cast<std::size_t>(src.width) * 4);
    }
}

Image paintCells(int cellW, int cellH, int count, int columns, const CellPainter& paint) {
    // Rounds up, so 10 cells in 4 columns take 3 rows and the last two places stay transparent
    // black. The column count must be above zero.
    const int rows = (count + columns - 1) / columns;
    Image grid(cellW * columns, cellH * rows);
    for (int cell = 0; cell < count; ++cell) {
        // A new canvas for each cell keeps clips, transforms and overspill from reaching its
        // neighbours.
        Canvas canvas(cellW, cellH);
        paint(canvas.cr(), cell);
        blit(grid, canvas.toImage(), (cell % columns) * cellW, (cell / columns) * cellH);
    }
    return grid;
}

Image cellOf(const Image& grid, int cellW, int cellH, int cell) {
    // The column count is recovered from the grid's width, so cellW must be the width the grid was
    // made with. In a grid 256 wide with cells of 64 there are 4 columns, and cell 6 starts at x =
    // 128 in the second row. The cell must lie within the grid, as the copy checks no bounds.
    const int columns = grid.width / cellW;
    const int x0 = (cell % columns) * cellW;
    const int y0 = (cell / columns) * cellH;
    Image out(cellW, cellH);
    for (int y = 0; y < cellH; ++y) {
        std::memcpy(out.at(0, y), grid.at(x0, y0 + y), static_cast<std::size_t>(cellW) * 4);
    }
    return out;
}

Image whiteSilhouette(const Image& image) {
    Image out(image.width, image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Premultiplied like every sprite: white inside, grey along soft edges.
            const std::uint8_t v =
                image.visible(x, y) ? std::max<std::uint8_t>(image.at(x, y)[3], 1) : 0;
            std::uint8_t* p = out.at(x, y);
            p[0] = p[1] = p[2] = p[3] = v;
        }
    }
    return out;
}

// Only plain C state lives in this frame, so the longjmp of a libpng error is safe.
static bool encodePng(png_structp png, png_infop info, int width, int height, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

void writePng(const std::filesystem::path& path, const Image& image, Packing packing) {
    PngFile out(path, packing);
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(image.at(0, y));
    }
    out.finish(encodePng(out.png(), out.info(), image.width, image.height, rows.data()));
}

SurfacePtr surfaceFromImage(const Image& image) {
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height));
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.at(x, y);
            // Clearing alpha on black makes the whole word zero. Other pixels are packed as they
            // are, since sprite colours are already premultiplied as Cairo expects: (10, 20, 30)
            // at alpha 200 becomes 0xC80A141E. An image with straight alpha, such as an icon, does
            // not meet that requirement.
            const std::uint32_t a = image.visible(x, y) ? p[3] : 0u;
            row[x] = (a << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        }
    }
    // Cairo has to be told that the pixels were changed behind its back, or it may go on using
    // what it had cached.
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

} // namespace datagen
