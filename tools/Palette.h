// Pictures in at most 256 colours: the same picture, a fraction of the bytes.
#pragma once

#include "Image.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace datagen {

// A picture as indices into its own palette of RGBA entries (premultiplied, as Image is).
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::array<std::uint8_t, 4>> palette;
    std::vector<std::uint8_t> indices; // one a pixel, rows top to bottom

    Image toImage() const;
};

// How pixels are mapped to the palette: Full spreads each pixel's error over its
// neighbours, so that wide smooth gradients keep their smoothness and every region its
// colour on average, in fine grain; None gives each pixel its nearest entry.
enum class Diffusion { None, Full };

// Finds at most 256 colours that stand for the picture (libimagequant) and maps every pixel
// to them. The palette keeps the picture's extreme colours, and small details that stand
// out weigh more in its choice than their few pixels would. The mask never moves: a
// transparent (black) pixel keeps its exact value, and a visible one stays visible. A
// picture with 256 colours or fewer comes back unchanged. The same picture gives the same
// result on any machine.
IndexedImage toPalette(const Image& image, Diffusion diffusion);

// Writes an 8-bit palette PNG, its alpha in a tRNS chunk, with no varying chunk.
void writeIndexedPng(const std::filesystem::path& path, const IndexedImage& image);

} // namespace datagen
