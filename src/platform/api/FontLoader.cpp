#include "platform/api/Fonts.h"

#include <cstddef>
#include <future>
#include <memory>
#include <system_error>

#include "platform/media/FilePath.h"
#include "platform/media/TFontRasterizer.h"
#include "platform/process/TAddressSpace.h"
#include "platform/seam/TPlatform.h"

// DejaVu Sans Mono, compiled into the program.
extern const unsigned char builtinFontData[];
extern const std::size_t builtinFontDataSize;

namespace {
constexpr int SMOOTH_STYLE = 4;
constexpr int BUILTIN_PIXEL_SIZE = 14;

// A font being rasterised ahead of the load that will ask for it.
struct TFontPreload {
    std::string path; // as resolved
    int pixelSize = 0;
    bool smooth = false;
    std::future<TImageFontPtr> font;
};

TFontPreload& Preload() {
    static TFontPreload preload;
    return preload;
}
} // namespace

TImageFontPtr LoadImageFont(const std::string& path, int pixelSize, int style) {
    const auto resolved = ResolvePath(path);
    const bool smooth = (style & SMOOTH_STYLE) != 0;
    auto& preload = Preload();
    if (preload.font.valid() && preload.path == resolved && preload.pixelSize == pixelSize &&
        preload.smooth == smooth) {
        // Memory running out on the worker is met here, as if made here.
        return preload.font.get();
    }
    return TFontRasterizer::FromFile(resolved, pixelSize, smooth);
}

void PreloadImageFont(const std::string& path, int pixelSize, int style) {
#ifndef __EMSCRIPTEN__
    auto& preload = Preload();
    preload = TFontPreload{ResolvePath(path), pixelSize, (style & SMOOTH_STYLE) != 0, {}};
    if (TAddressSpace::Shares().font == 0) {
        // No room for its thread: the load rasterises it itself.
        return;
    }
    try {
        preload.font = std::async(std::launch::async, TFontRasterizer::FromFile, preload.path,
                                  pixelSize, preload.smooth);
    } catch (const std::system_error&) {
        // No thread to be had: the load rasterises it itself.
    }
#else
    static_cast<void>(path);
    static_cast<void>(pixelSize);
    static_cast<void>(style);
#endif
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
