// Pictures in at most 256 colours: the same picture, a fraction of the bytes.
#pragma once

#include "Image.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace datagen {

// A picture as indices into its own palette of RGBA entries.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::array<std::uint8_t, 4>> palette;
    std::vector<std::uint8_t> indices; // one a pixel, rows top to bottom

    Image toImage() const;
};

// Finds at most 256 colours that stand for the picture and maps every pixel to the nearest.
// The mask never moves: a transparent (black) pixel keeps its exact value, and a visible one
// stays visible. A picture with 256 colours or fewer comes back unchanged.
IndexedImage toPalette(const Image& image);

// Writes an 8-bit palette PNG, its alpha in a tRNS chunk, with no varying chunk.
void writeIndexedPng(const std::filesystem::path& path, const IndexedImage& image);

} // namespace datagen
