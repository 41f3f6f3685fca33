// The generator's pictures in 256 colours: smooth gradients stay smooth, small bright details
// keep their colour, and the mask stays where it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "tools/Palette.h"

namespace {

using datagen::Diffusion;
using datagen::Image;
using datagen::toPalette;

struct Colour {
    double r, g, b;
};

struct Light {
    double x, y, radius;
    Colour colour;
    double strength;
};

// Two soft lights of different hues overlapping on black, as the nebulae of the backdrops
// are: tens of thousands of colours, fading out into transparent black. Stored premultiplied
// with the coverage as alpha, and the faintest fringe turned transparent, as the generator's
// canvas stores them.
Image nebula(int width, int height, const std::array<Light, 2>& lights) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double colour[3] = {0, 0, 0};
            double clear = 1.0;
            for (const Light& light : lights) {
                const double d = std::hypot(x - light.x, y - light.y) / light.radius;
                const double a = d < 1.0 ? light.strength * (1.0 - d) * (1.0 - d) : 0.0;
                colour[0] += light.colour.r * a;
                colour[1] += light.colour.g * a;
                colour[2] += light.colour.b * a;
                clear *= 1.0 - a;
            }
            std::uint8_t* p = image.at(x, y);
            for (int k = 0; k < 3; ++k) {
                p[k] = static_cast<std::uint8_t>(std::lround(std::min(colour[k], 255.0)));
            }
            p[3] = static_cast<std::uint8_t>(std::lround(255.0 * (1.0 - clear)));
            if (!image.visible(x, y)) {
                p[3] = 0;
            }
        }
    }
    return image;
}

const std::array<Light, 2> kPinkAndTeal = {
    Light{120, 160, 140, {200, 40, 170}, 0.9},
    Light{230, 180, 140, {40, 190, 200}, 0.9},
};

// A wide, gentle sky: red rises across it and blue down it, each step between neighbours a
// fraction of a level. At full brightness (an evening sky) some eight thousand colours, at
// half (a night sky) two thousand.
Image sky(double brightness) {
    Image image(512, 256);
    const auto level = [brightness](double v) {
        return static_cast<std::uint8_t>(std::lround(v * brightness));
    };
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            std::uint8_t* p = image.at(x, y);
            p[0] = level(30 + 80.0 * x / (image.width - 1));
            p[1] = level(20 + 30.0 * (x + y) / (image.width + image.height - 2));
            p[2] = level(60 + 100.0 * y / (image.height - 1));
            p[3] = 255;
        }
    }
    return image;
}

// The mean of one channel over a square: what the eye takes in of fine grain.
double meanOf(const Image& image, int x0, int y0, int size, int channel) {
    double sum = 0;
    for (int y = y0; y < y0 + size; ++y) {
        for (int x = x0; x < x0 + size; ++x) {
            sum += image.at(x, y)[channel];
        }
    }
    return sum / (size * size);
}

// The largest difference, over every block of 8 by 8 pixels at least `margin` inside the
// picture and each channel, between the mean of the picture and that of what became of
// it. A band, or a region that took another colour, is wider than a block: its whole
// block moves.
double worstBlockShift(const Image& before, const Image& after, int margin) {
    constexpr int kBlock = 8;
    double worst = 0;
    for (int y = margin; y + kBlock <= before.height - margin; y += kBlock) {
        for (int x = margin; x + kBlock <= before.width - margin; x += kBlock) {
            for (int k = 0; k < 4; ++k) {
                worst = std::max(worst, std::fabs(meanOf(before, x, y, kBlock, k) -
                                                  meanOf(after, x, y, kBlock, k)));
            }
        }
    }
    return worst;
}

TEST(PaletteTest, SmoothGradientsShowNoBands) {
    const Image evening = sky(1.0);
    const Image shown = toPalette(evening, Diffusion::Full).toImage();
    ASSERT_EQ(shown.width, evening.width);
    ASSERT_EQ(shown.height, evening.height);
    // 256 entries space this sky's colours some six levels apart: drawn in patches of one
    // entry each, the patches' blocks move by up to half of that. Along the sky's rim, at
    // the edge of its colours, the grain has no colour beyond to lean on: left out.
    EXPECT_LE(worstBlockShift(evening, shown, 16), 1.5);
}

TEST(PaletteTest, DiffusionNeverMovesTheMask) {
    Image glow = nebula(352, 320, kPinkAndTeal);
    // Specks a hair above black, on a grid over the lights and the transparent black around
    // them: barely covered, faint, and dark but meant to be seen.
    const std::array<std::array<std::uint8_t, 4>, 3> specks = {
        {{1, 0, 0, 1}, {2, 1, 0, 3}, {1, 1, 1, 200}}};
    constexpr int kSpacing = 9;
    for (int y = 3; y < glow.height; y += kSpacing) {
        for (int x = 3; x < glow.width; x += kSpacing) {
            const auto& speck = specks[std::size_t(x / kSpacing + y / kSpacing) % specks.size()];
            std::copy(speck.begin(), speck.end(), glow.at(x, y));
        }
    }
    for (Diffusion diffusion : {Diffusion::None, Diffusion::Full}) {
        SCOPED_TRACE(diffusion == Diffusion::Full ? "diffused" : "not diffused");
        const Image shown = toPalette(glow, diffusion).toImage();
        int lostPixels = 0, strayPixels = 0;
        for (int y = 0; y < glow.height; ++y) {
            for (int x = 0; x < glow.width; ++x) {
                if (glow.visible(x, y)) {
                    lostPixels += shown.visible(x, y) ? 0 : 1;
                } else {
                    strayPixels +=
                        std::equal(glow.at(x, y), glow.at(x, y) + 4, shown.at(x, y)) ? 0 : 1;
                }
            }
        }
        EXPECT_EQ(lostPixels, 0) << "visible pixels turned transparent";
        EXPECT_EQ(strayPixels, 0) << "transparent pixels changed";
    }
}

// Warm and cool stars of a few pixels, and a sun whose core is nearly white, on a night sky.
struct Detail {
    const char* name;
    int x, y;
    Colour colour;
    int radius; // of the light around its centre
};

const Detail kDetails[] = {
    {"warm star", 40, 40, {222, 200, 186}, 1},    {"warm star", 300, 200, {222, 200, 186}, 1},
    {"warm star", 460, 210, {230, 190, 170}, 1},  {"cool star", 420, 30, {190, 205, 235}, 1},
    {"sun's core", 176, 90, {252, 242, 212}, 16},
};

Image starField() {
    Image image = sky(0.5);
    for (const Detail& d : kDetails) {
        for (int y = d.y - d.radius; y <= d.y + d.radius; ++y) {
            for (int x = d.x - d.radius; x <= d.x + d.radius; ++x) {
                const double t = std::max(0.0, 1.0 - std::hypot(x - d.x, y - d.y) / (d.radius + 1));
                std::uint8_t* p = image.at(x, y);
                const double c[3] = {d.colour.r, d.colour.g, d.colour.b};
                for (int k = 0; k < 3; ++k) {
                    p[k] = static_cast<std::uint8_t>(std::lround(p[k] + (c[k] - p[k]) * t));
                }
            }
        }
    }
    return image;
}

TEST(PaletteTest, SmallBrightDetailsKeepTheirColour) {
    const Image picture = starField();
    const Image shown = toPalette(picture, Diffusion::Full).toImage();
    for (const Detail& d : kDetails) {
        SCOPED_TRACE(std::string(d.name) + " at " + std::to_string(d.x) + "," +
                     std::to_string(d.y));
        // Its centre as the eye sees it, the 3 by 3 pixels around it, keeps its colour: a
        // palette chosen by pixel count alone turns stars' tints and dulls the white core,
        // by ten levels and more.
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(meanOf(shown, d.x - 1, d.y - 1, 3, k),
                        meanOf(picture, d.x - 1, d.y - 1, 3, k), 6.0)
                << "channel " << k;
        }
    }
}

} // namespace
