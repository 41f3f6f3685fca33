#include "Palette.h"

#include "PngFile.h"

#include <libimagequant.h>
#include <omp.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace datagen {

namespace {

constexpr std::size_t kMaxColours = 256;
// The slowest and most careful search for the palette: a picture is made once, at build time.
constexpr int kQuantizerSpeed = 1;

// How much a pixel counts when the palette is chosen: a pixel of a smooth gradient counts
// kPlainWeight, and a pixel that stands out from the mean of the (2 kAround + 1)-square
// around it counts kStandingOut more for each level it stands out by, up to 255. More
// weight on the details dulls fewer stars and leaves fewer entries, so coarser grain, for
// the gradients.
constexpr int kPlainWeight = 16;
constexpr int kStandingOut = 4;
constexpr int kAround = 4;

using Rgba = std::array<std::uint8_t, 4>;

struct AttrDeleter {
    void operator()(liq_attr* a) const { liq_attr_destroy(a); }
};
struct LiqImageDeleter {
    void operator()(liq_image* i) const { liq_image_destroy(i); }
};
struct ResultDeleter {
    void operator()(liq_result* r) const { liq_result_destroy(r); }
};

std::uint32_t packed(const Rgba& c) {
    return std::uint32_t{c[0]} << 24 | std::uint32_t{c[1]} << 16 | std::uint32_t{c[2]} << 8 | c[3];
}

Rgba unpacked(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

Rgba pixelAt(const Image& image, std::size_t i) {
    const std::uint8_t* p = &image.pixels[i * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Alpha plays no part: {0, 0, 0, 255} counts as transparent here, while {1, 0, 0, 0} is visible.
bool visible(const Rgba& c) {
    return c[0] != 0 || c[1] != 0 || c[2] != 0;
}

// Every colour of the picture once, in a fixed order.
std::vector<std::uint32_t> coloursOf(const Image& image) {
    std::vector<std::uint32_t> colours(image.pixels.size() / 4);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        colours[i] = packed(pixelAt(image, i));
    }
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    return colours;
}

// The quantizer reads colour and coverage apart (straight alpha); the picture keeps them
// multiplied. Undone here and redone on the palette, the colours it weighs are the ones stored.
Rgba straight(const Rgba& c) {
    const unsigned a = c[3];
    if (a == 0 || a == 255) {
        return c;
    }
    Rgba out{0, 0, 0, c[3]};
    for (int k = 0; k < 3; ++k) {
        out[k] = static_cast<std::uint8_t>(std::min(255u, (c[k] * 255u + a / 2) / a));
    }
    return out;
}

liq_color liqColour(const Rgba& c) {
    return {c[0], c[1], c[2], c[3]};
}

Rgba premultiplied(const liq_color& c) {
    const auto times = [a = c.a](unsigned v) {
        return static_cast<std::uint8_t>((v * a + 127) / 255);
    };
    return {times(c.r), times(c.g), times(c.b), c.a};
}

// A palette entry that visible pixels use never rounds to black: its strongest channel
// keeps one step.
Rgba keptVisible(const liq_color& c) {
    Rgba out = premultiplied(c);
    if (!visible(out)) {
        const std::uint8_t straightColour[3] = {c.r, c.g, c.b};
        out[std::size_t(std::max_element(straightColour, straightColour + 3) - straightColour)] = 1;
    }
    return out;
}

// The picture's extremes: for each side and corner of the colour cube, the visible colour
// that lies farthest towards it (as seen over black). Error diffusion only mixes colours
// that lie between palette entries: a palette without them dulls the brightest highlights
// and purest hues, and no grain brings them back (a white sun's core turns cream).
std::vector<Rgba> extremesOf(const std::vector<std::uint32_t>& colours) {
    std::vector<Rgba> extremes;
    for (int r = -1; r <= 1; ++r) {
        for (int g = -1; g <= 1; ++g) {
            for (int b = -1; b <= 1; ++b) {
                if ((r != 0) + (g != 0) + (b != 0) == 2 || (r == 0 && g == 0 && b == 0)) {
                    continue; // the sides' and corners' directions only, not the edges'
                }
                long best = std::numeric_limits<long>::min();
                Rgba farthest{};
                for (std::uint32_t packedColour : colours) {
                    const Rgba c = unpacked(packedColour);
                    const long reach = r * long{c[0]} + g * long{c[1]} + b * long{c[2]};
                    if (visible(c) && reach > best) {
                        best = reach;
                        farthest = c;
                    }
                }
                if (visible(farthest) &&
                    std::find(extremes.begin(), extremes.end(), farthest) == extremes.end()) {
                    extremes.push_back(farthest);
                }
            }
        }
    }
    return extremes;
}

// How much each pixel counts when the palette is chosen. Small details that stand out from
// what is around them (a star on the night sky, the lights of a ship) count more than a
// pixel of a wide gradient: else the few pixels of a warm star lose their colour to the
// many of the sky around them.
std::vector<unsigned char> importanceOf(const Image& image) {
    const int w = image.width, h = image.height;
    // Sums over every rectangle from the top left corner, channel by channel.
    const std::size_t stride = std::size_t(w) + 1;
    std::vector<std::array<std::uint64_t, 3>> sums(stride * (std::size_t(h) + 1));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = image.at(x, y);
            for (int k = 0; k < 3; ++k) {
                sums[(y + 1) * stride + x + 1][k] = p[k] + sums[y * stride + x + 1][k] +
                                                    sums[(y + 1) * stride + x][k] -
                                                    sums[y * stride + x][k];
            }
        }
    }
    std::vector<unsigned char> importance(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const int top = std::max(0, y - kAround), bottom = std::min(h, y + kAround + 1);
        for (int x = 0; x < w; ++x) {
            const int left = std::max(0, x - kAround), right = std::min(w, x + kAround + 1);
            if (!image.visible(x, y)) {
                continue; // transparent colours have entries of their own
            }
            const double area = double(bottom - top) * (right - left);
            const std::uint8_t* p = image.at(x, y);
            double standsOut = 0;
            for (int k = 0; k < 3; ++k) {
                const double sum = double(sums[bottom * stride + right][k]) -
                                   double(sums[top * stride + right][k]) -
                                   double(sums[bottom * stride + left][k]) +
                                   double(sums[top * stride + left][k]);
                standsOut = std::max(standsOut, std::fabs(p[k] - sum / area));
            }
            importance[std::size_t(y) * w + x] = static_cast<unsigned char>(
                std::min(255.0, kPlainWeight + kStandingOut * standsOut));
        }
    }
    return importance;
}

double distance(const Rgba& a, const Rgba& b) {
    double d = 0;
    for (int k = 0; k < 4; ++k) {
        const double e = double(a[k]) - double(b[k]);
        d += e * e;
    }
    return d;
}

// The nearest visible entry, for a visible pixel the quantizer gave a transparent one.
std::size_t nearestVisible(const std::vector<Rgba>& palette, const Rgba& c) {
    std::size_t best = palette.size();
    double bestDistance = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const double d = distance(palette[i], c);
        if (visible(palette[i]) && d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    if (best == palette.size()) {
        throw std::runtime_error("a picture quantized to no visible colour");
    }
    return best;
}

// A picture of few colours: every one of them, in order, and not a pixel moved.
IndexedImage exactly(const Image& image, const std::vector<std::uint32_t>& colours) {
    IndexedImage out{image.width, image.height, {}, {}};
    std::unordered_map<std::uint32_t, std::uint8_t> index;
    for (std::uint32_t c : colours) {
        index.emplace(c, static_cast<std::uint8_t>(out.palette.size()));
        out.palette.push_back(unpacked(c));
    }
    out.indices.resize(image.pixels.size() / 4);
    for (std::size_t i = 0; i < out.indices.size(); ++i) {
        out.indices[i] = index.at(packed(pixelAt(image, i)));
    }
    return out;
}

void check(liq_error error, const char* what) {
    if (error != LIQ_OK) {
        throw std::runtime_error(std::string("libimagequant: ") + what + " failed (" +
                                 std::to_string(int(error)) + ")");
    }
}

// The quantizer's palette and every pixel's entry. The reserved colours (premultiplied) keep
// entries of their own, exactly.
IndexedImage quantized(const Image& image, const std::vector<Rgba>& reserved, Diffusion diffusion) {
    std::vector<std::uint8_t> input(image.pixels.size());
    for (std::size_t i = 0; i < input.size() / 4; ++i) {
        const Rgba s = straight(pixelAt(image, i));
        std::copy(s.begin(), s.end(), &input[i * 4]);
    }
    const std::unique_ptr<liq_attr, AttrDeleter> attr(liq_attr_create());
    if (!attr) {
        throw std::runtime_error("libimagequant: out of memory");
    }
    check(liq_set_max_colors(attr.get(), int(kMaxColours)), "setting the colour count");
    check(liq_set_speed(attr.get(), kQuantizerSpeed), "setting the speed");
    const std::unique_ptr<liq_image, LiqImageDeleter> liqImage(
        liq_image_create_rgba(attr.get(), input.data(), image.width, image.height, 0));
    if (!liqImage) {
        throw std::runtime_error("libimagequant: cannot take the picture");
    }
    std::vector<unsigned char> importance = importanceOf(image);
    check(liq_image_set_importance_map(liqImage.get(), importance.data(), importance.size(),
                                       LIQ_COPY_PIXELS),
          "weighing the pixels");
    for (const Rgba& c : reserved) {
        check(liq_image_add_fixed_color(liqImage.get(), liqColour(straight(c))),
              "reserving a colour");
    }
    liq_result* raw = nullptr;
    check(liq_image_quantize(liqImage.get(), attr.get(), &raw), "quantizing");
    const std::unique_ptr<liq_result, ResultDeleter> result(raw);
    // Full error diffusion dissolves a gradient's steps into fine grain; none leaves each
    // pixel its nearest entry.
    check(liq_set_dithering_level(result.get(), diffusion == Diffusion::Full ? 1.0f : 0.0f),
          "setting the error diffusion");

    IndexedImage out{image.width, image.height, {}, {}};
    out.indices.resize(input.size() / 4);
    check(liq_write_remapped_image(result.get(), liqImage.get(), out.indices.data(),
                                   out.indices.size()),
          "remapping");
    // Read after remapping, which settles the palette on the pixels it was given.
    const liq_palette* palette = liq_get_palette(result.get());
    for (unsigned i = 0; i < palette->count; ++i) {
        const Rgba entry = premultiplied(palette->entries[i]);
        const bool transparent =
            !visible(entry) && std::find(reserved.begin(), reserved.end(), entry) != reserved.end();
        out.palette.push_back(transparent ? entry : keptVisible(palette->entries[i]));
    }
    return out;
}

// Transparent pixels take their own colour's entry exactly; a visible pixel the
// quantizer gave a transparent entry takes the nearest visible one.
void keepMask(const Image& image, IndexedImage& out) {
    std::unordered_map<std::uint32_t, std::uint8_t> mended;
    for (std::size_t i = 0; i < out.indices.size(); ++i) {
        const Rgba c = pixelAt(image, i);
        const Rgba& given = out.palette[out.indices[i]];
        if (visible(c) ? visible(given) : given == c) {
            continue;
        }
        auto it = mended.find(packed(c));
        if (it == mended.end()) {
            std::size_t index = 0;
            if (visible(c)) {
                index = nearestVisible(out.palette, c);
            } else {
                const auto exact = std::find(out.palette.begin(), out.palette.end(), c);
                if (exact == out.palette.end()) {
                    throw std::runtime_error("a transparent colour lost its entry");
                }
                index = std::size_t(exact - out.palette.begin());
            }
            it = mended.emplace(packed(c), static_cast<std::uint8_t>(index)).first;
        }
        out.indices[i] = it->second;
    }
}

} // namespace

Image IndexedImage::toImage() const {
    Image out(width, height);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // Indices are not range-checked: each must be below palette.size(). Pixel i fills bytes 4i
        // to 4i + 3.
        std::copy(palette[indices[i]].begin(), palette[indices[i]].end(), &out.pixels[i * 4]);
    }
    return out;
}

IndexedImage toPalette(const Image& image, Diffusion diffusion) {
    const std::vector<std::uint32_t> colours = coloursOf(image);
    if (colours.size() <= kMaxColours) {
        return exactly(image, colours);
    }
    std::vector<Rgba> reserved;
    for (std::uint32_t c : colours) {
        if (!visible(unpacked(c))) {
            reserved.push_back(unpacked(c));
        }
    }
    const std::vector<Rgba> extremes = extremesOf(colours);
    reserved.insert(reserved.end(), extremes.begin(), extremes.end());
    if (reserved.size() >= kMaxColours) {
        throw std::runtime_error("a picture with too many transparent colours");
    }
    // One thread: the quantizer's sums then add up in one order, and give the same palette
    // on every machine whatever its count of cores.
    omp_set_num_threads(1);
    IndexedImage out = quantized(image, reserved, diffusion);
    keepMask(image, out);
    return out;
}

// Only plain C state lives in this frame, so the longjmp of a libpng error is safe.
static bool encodeIndexed(png_structp png, png_infop info, const IndexedImage& image,
                          png_colorp colours, png_bytep alphas, int opaqueFrom, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    // Rows of indices pack best as they are.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours, static_cast<int>(image.palette.size()));
    if (opaqueFrom > 0) {
        png_set_tRNS(png, info, alphas, opaqueFrom, nullptr);
    }
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

void writeIndexedPng(const std::filesystem::path& path, const IndexedImage& image) {
    PngFile out(path, Packing::Tight);
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    int opaqueFrom = 0; // the alpha chunk ends after the last entry that is not opaque
    for (const Rgba& entry : image.palette) {
        colours.push_back({entry[0], entry[1], entry[2]});
        alphas.push_back(entry[3]);
        if (entry[3] != 255) {
            opaqueFrom = static_cast<int>(alphas.size());
        }
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(&image.indices[static_cast<std::size_t>(y) * image.width]);
    }
    out.finish(encodeIndexed(out.png(), out.info(), image, colours.data(), alphas.data(),
                             opaqueFrom, rows.data()));
}

} // namespace datagen
