#include "Palette.h"

#include "PngFile.h"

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
// Rounds of moving each colour to its nearest entry and each entry to the middle of its
// colours: the first cut is rough, these settle it.
constexpr int kSettlingRounds = 4;

using Rgba = std::array<std::uint8_t, 4>;

struct Colour {
    Rgba value;
    std::uint64_t count;
};

std::uint32_t packed(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

Rgba unpacked(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

bool visible(const Rgba& c) {
    return c[0] != 0 || c[1] != 0 || c[2] != 0;
}

// The eye tells dark shades apart far better than bright ones, and the glows fade through
// the dark ones: colours are compared and averaged on a square-root scale, so the dim
// fringes get their fair share of the entries and show no steps.
const std::array<double, 256>& perceivedScale() {
    static const std::array<double, 256> scale = [] {
        std::array<double, 256> out{};
        for (int v = 0; v < 256; ++v) {
            out[std::size_t(v)] = std::sqrt(v / 255.0) * 255.0;
        }
        return out;
    }();
    return scale;
}

double perceived(std::uint8_t v) {
    return perceivedScale()[v];
}

std::uint8_t linear(double perceivedValue) {
    const double v = std::clamp(perceivedValue / 255.0, 0.0, 1.0);
    return static_cast<std::uint8_t>(v * v * 255.0 + 0.5);
}

// Every colour of the picture with how often it appears, in a fixed order.
std::vector<Colour> coloursOf(const Image& image) {
    std::unordered_map<std::uint32_t, std::uint64_t> counts;
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        ++counts[packed(&image.pixels[i])];
    }
    std::vector<std::pair<std::uint32_t, std::uint64_t>> sorted(counts.begin(), counts.end());
    std::sort(sorted.begin(), sorted.end());
    std::vector<Colour> out;
    out.reserve(sorted.size());
    for (const auto& [value, count] : sorted) {
        out.push_back({unpacked(value), count});
    }
    return out;
}

struct Mean {
    std::array<double, 4> sum{};
    std::uint64_t count = 0;

    void add(const Colour& c) {
        for (int k = 0; k < 4; ++k) {
            sum[k] += perceived(c.value[k]) * double(c.count);
        }
        count += c.count;
    }
    // The entry for these colours; a visible one never rounds to black.
    Rgba entry() const {
        Rgba out{};
        int brightest = 0;
        for (int k = 0; k < 4; ++k) {
            out[k] = linear(sum[k] / double(count));
            if (k < 3 && sum[k] > sum[brightest]) {
                brightest = k;
            }
        }
        if (!visible(out)) {
            out[brightest] = 1;
        }
        return out;
    }
};

// The count-weighted spread of a run of colours along one channel.
double spread(const std::vector<Colour>& colours, std::size_t begin, std::size_t end, int k) {
    double sum = 0, squares = 0, count = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const double v = perceived(colours[i].value[k]), w = double(colours[i].count);
        sum += v * w;
        squares += v * v * w;
        count += w;
    }
    return squares - sum * sum / count;
}

struct Box {
    std::size_t begin, end;
    double error;
    int channel;
};

Box measured(const std::vector<Colour>& colours, std::size_t begin, std::size_t end) {
    Box box{begin, end, 0.0, 0};
    for (int k = 0; k < 4; ++k) {
        const double s = spread(colours, begin, end, k);
        box.error += s;
        if (s > spread(colours, begin, end, box.channel)) {
            box.channel = k;
        }
    }
    return box;
}

// Median cut: the box with the most error splits at the weighted middle of its widest channel.
std::vector<Rgba> medianCut(std::vector<Colour> colours, std::size_t entries) {
    std::vector<Box> boxes{measured(colours, 0, colours.size())};
    while (boxes.size() < entries) {
        auto worst = std::max_element(boxes.begin(), boxes.end(),
                                      [](const Box& a, const Box& b) { return a.error < b.error; });
        if (worst->end - worst->begin < 2 || worst->error <= 0) {
            break;
        }
        const Box box = *worst;
        const auto first = colours.begin() + std::ptrdiff_t(box.begin);
        const auto last = colours.begin() + std::ptrdiff_t(box.end);
        std::stable_sort(first, last, [k = box.channel](const Colour& a, const Colour& b) {
            return a.value[k] < b.value[k];
        });
        std::uint64_t total = 0;
        for (auto it = first; it != last; ++it) {
            total += it->count;
        }
        std::uint64_t below = 0;
        std::size_t cut = box.begin;
        while (cut < box.end - 1 && below + colours[cut].count <= total / 2) {
            below += colours[cut++].count;
        }
        cut = std::max(cut, box.begin + 1);
        *worst = measured(colours, box.begin, cut);
        boxes.push_back(measured(colours, cut, box.end));
    }
    std::vector<Rgba> palette;
    for (const Box& box : boxes) {
        Mean mean;
        for (std::size_t i = box.begin; i < box.end; ++i) {
            mean.add(colours[i]);
        }
        palette.push_back(mean.entry());
    }
    return palette;
}

double distance(const Rgba& a, const Rgba& b) {
    double d = 0;
    for (int k = 0; k < 4; ++k) {
        const double e = perceived(a[k]) - perceived(b[k]);
        d += e * e;
    }
    return d;
}

std::size_t nearest(const std::vector<Rgba>& palette, const Rgba& c) {
    std::size_t best = 0;
    double bestDistance = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const double d = distance(palette[i], c);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Moves each entry to the middle of the colours nearest to it.
void settle(std::vector<Rgba>& palette, const std::vector<Colour>& colours) {
    for (int round = 0; round < kSettlingRounds; ++round) {
        std::vector<Mean> means(palette.size());
        for (const Colour& c : colours) {
            means[nearest(palette, c.value)].add(c);
        }
        for (std::size_t i = 0; i < palette.size(); ++i) {
            if (means[i].count > 0) {
                palette[i] = means[i].entry();
            }
        }
    }
}

} // namespace

Image IndexedImage::toImage() const {
    Image out(width, height);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        std::copy(palette[indices[i]].begin(), palette[indices[i]].end(), &out.pixels[i * 4]);
    }
    return out;
}

IndexedImage toPalette(const Image& image) {
    const std::vector<Colour> all = coloursOf(image);
    // Transparent colours keep entries of their own, exactly as they are.
    std::vector<Rgba> palette;
    std::vector<Colour> shown;
    for (const Colour& c : all) {
        if (all.size() <= kMaxColours || !visible(c.value)) {
            palette.push_back(c.value);
        } else {
            shown.push_back(c);
        }
    }
    const std::size_t fixed = palette.size();
    if (!shown.empty()) {
        std::vector<Rgba> found = medianCut(shown, kMaxColours - fixed);
        settle(found, shown);
        palette.insert(palette.end(), found.begin(), found.end());
    }
    if (palette.size() > kMaxColours) {
        throw std::runtime_error("a picture with more than 256 transparent colours");
    }

    IndexedImage out;
    out.width = image.width;
    out.height = image.height;
    out.palette = palette;
    out.indices.resize(static_cast<std::size_t>(image.width) * image.height);
    std::unordered_map<std::uint32_t, std::uint8_t> chosen;
    const std::vector<Rgba> found(palette.begin() + std::ptrdiff_t(fixed), palette.end());
    for (std::size_t i = 0; i < out.indices.size(); ++i) {
        const std::uint32_t key = packed(&image.pixels[i * 4]);
        auto it = chosen.find(key);
        if (it == chosen.end()) {
            const Rgba c = unpacked(key);
            std::size_t index = 0;
            if (fixed == palette.size() || !visible(c)) {
                index = std::size_t(
                    std::find(palette.begin(), palette.begin() + std::ptrdiff_t(fixed), c) -
                    palette.begin());
            } else {
                index = fixed + nearest(found, c);
            }
            it = chosen.emplace(key, static_cast<std::uint8_t>(index)).first;
        }
        out.indices[i] = it->second;
    }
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
