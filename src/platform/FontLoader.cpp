#include "platform/Fonts.h"

#include <cstddef>
#include <memory>

#include "platform/TPlatform.h"
#include "platform/media/FilePath.h"
#include "platform/media/TFontRasterizer.h"

// DejaVu Sans Mono, compiled into the program.
extern const unsigned char builtinFontData[];
extern const std::size_t builtinFontDataSize;

namespace {
constexpr int SMOOTH_STYLE = 4;
constexpr int BUILTIN_PIXEL_SIZE = 14;
// Characters rasterised a step: a few milliseconds' work at the game's size
// in a browser, under one on the desktop.
constexpr int CHARACTERS_PER_STEP = 16;
} // namespace

TImageFontPtr LoadImageFont(const std::string& path, int pixelSize, int style) {
    return TFontRasterizer::FromFile(ResolvePath(path), pixelSize, (style & SMOOTH_STYLE) != 0);
}

TFontLoadStep LoadImageFontInSteps(const std::string& path, int pixelSize, int style) {
    std::shared_ptr<TFontRasterizer> rasterizer =
        TFontRasterizer::Open(ResolvePath(path), pixelSize, (style & SMOOTH_STYLE) != 0);
    return [rasterizer](TImageFontPtr& font) {
        if (!rasterizer->Step(CHARACTERS_PER_STEP)) {
            return false;
        }
        font = rasterizer->Take();
        return true;
    };
}

TImageFontPtr BuiltinFont() {
    auto& platform = TPlatform::Instance();
    if (!platform.builtinFont) {
        platform.builtinFont = TFontRasterizer::FromMemory(builtinFontData, builtinFontDataSize,
                                                           BUILTIN_PIXEL_SIZE, true);
    }
    if (!platform.builtinFont) {
        // Only a broken build lacks the embedded font; text then measures but shows nothing.
        platform.builtinFont = std::make_shared<TImageFont>(BUILTIN_PIXEL_SIZE + 3, 8);
    }
    return platform.builtinFont;
}
