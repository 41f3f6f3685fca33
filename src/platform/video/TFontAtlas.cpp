#include "platform/video/TFontAtlas.h"

#include <algorithm>
#include <vector>

#include "platform/api/Images.h"
#include "platform/video/TGlContext.h"
#include "platform/video/TImageTexture.h"

namespace {

constexpr int ATLAS_WIDTH = 1024;

struct TPlacement {
    TImage* image;
    int x;
    int y;
};

// Shelf packing in glyph order: rows of glyphs, a new row when one is full.
std::vector<TPlacement> Pack(const TImageFont& font, int width, int maxHeight, int& height) {
    std::vector<TPlacement> placed;
    int x = 0;
    int y = 0;
    int shelf = 0;
    for (const auto& [code, glyph] : font.Glyphs()) {
        TImage* image = glyph.image.get();
        if (!image || image->CellCount() == 0) {
            continue;
        }
        // One texel of border on each side, so neighbours do not bleed into a smoothed glyph.
        const int w = image->Width() + 2;
        const int h = image->Height() + 2;
        // On a 1024-wide page, glyphs 20 wide take 22 each: 46 reach 1012, and the 47th would end
        // at 1034, so it starts a new shelf below the tallest glyph of this one.
        if (x + w > width) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        if (w > width || y + h > maxHeight) {
            continue; // drawn from a texture of its own
        }
        placed.push_back({image, x, y});
        x += w;
        shelf = std::max(shelf, h);
    }
    height = y + shelf;
    return placed;
}

} // namespace

void TFontAtlas::Prepare(TImageFont& font) {
    const unsigned generation = TGlContext::Current();
    auto* known = dynamic_cast<TFontAtlas*>(font.backendData.get());
    if (generation == 0 || (known && known->generation_ == generation)) {
        return;
    }
    // Set before packing, so a font with nothing to pack is not tried again on each text drawn.
    font.backendData = std::make_shared<TFontAtlas>(generation);
    const int maxSide = std::max(64, TGlContext::MaxTextureSize());
    const int width = std::min(ATLAS_WIDTH, maxSide);
    int height = 0;
    const auto placed = Pack(font, width, maxSide, height);
    if (placed.empty()) {
        return;
    }
    auto page = std::make_shared<TGlTexture>(width, height, true);
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    for (const auto& [image, x, y] : placed) {
        const auto cell = image->Cell(0);
        TImageTexture::UploadPadded(*page, x, y, *cell, cell->Width(), cell->Height());
        // The region leaves the border out: a glyph 20 wide placed at x 0 spans 1/1024 to 21/1024.
        TTextureRegion region{page, static_cast<float>(x + 1) / w, static_cast<float>(y + 1) / h,
                              static_cast<float>(x + 1 + cell->Width()) / w,
                              static_cast<float>(y + 1 + cell->Height()) / h};
        image->backendData =
            std::make_shared<TImageTexture>(generation, image->version, TImageTexture::TPages{page},
                                            std::vector<TTextureRegion>{region});
    }
}
