#include "platform/media/TFontRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

#include "platform/api/Images.h"
#include "platform/media/TDataFile.h"

namespace {

// FreeType works in 26.6 fixed point.
int Pixels26_6(FT_Pos value) {
    return static_cast<int>((value + 32) >> 6);
}

int CeilPixels26_6(FT_Pos value) {
    return static_cast<int>((value + 63) >> 6);
}

class TFreeTypeLibrary {
public:
    TFreeTypeLibrary() {
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
        }
    }
    ~TFreeTypeLibrary() {
        if (library_) {
            FT_Done_FreeType(library_);
        }
    }
    TFreeTypeLibrary(const TFreeTypeLibrary&) = delete;
    TFreeTypeLibrary& operator=(const TFreeTypeLibrary&) = delete;

    FT_Library Get() const { return library_; }

private:
    FT_Library library_ = nullptr;
};

class TFreeTypeFace {
public:
    explicit TFreeTypeFace(FT_Face face) : face_(face) {}
    ~TFreeTypeFace() {
        if (face_) {
            FT_Done_Face(face_);
        }
    }
    TFreeTypeFace(const TFreeTypeFace&) = delete;
    TFreeTypeFace& operator=(const TFreeTypeFace&) = delete;

    FT_Face Get() const { return face_; }

private:
    FT_Face face_;
};

// The characters every font gets: printable ASCII and Latin-1.
std::vector<char32_t> WantedCharacters() {
    std::vector<char32_t> codes;
    for (char32_t code = 32; code < 127; ++code) {
        codes.push_back(code);
    }
    for (char32_t code = 160; code < 256; ++code) {
        codes.push_back(code);
    }
    return codes;
}

uint8_t Coverage(const FT_Bitmap& bitmap, unsigned x, unsigned y) {
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        return (row[x / 8] & (0x80u >> (x % 8))) ? 255 : 0;
    }
    return row[x];
}

// White pixels carrying the coverage as alpha.
TImagePtr GlyphImage(const FT_Bitmap& bitmap) {
    if (bitmap.width == 0 || bitmap.rows == 0) {
        return nullptr;
    }
    auto image = std::make_shared<TImage>(static_cast<int>(bitmap.width),
                                          static_cast<int>(bitmap.rows), 1, ImageFlag::FILTERED);
    auto pixels = image->Cell(0);
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        for (unsigned x = 0; x < bitmap.width; ++x) {
            const uint32_t alpha = Coverage(bitmap, x, y);
            pixels->WritePixel(static_cast<int>(x), static_cast<int>(y), alpha << 24 | 0xffffffu);
        }
    }
    return image;
}

// A real character fits in a few ems. A damaged font can give one glyph an
// outline thousands of pixels across, and rasterising that would stall the
// game's start for seconds and take hundreds of megabytes, so such a glyph is
// left out like a character the font does not have.
int LargestGlyphSide(int pixelSize) {
    return 4 * pixelSize + 16;
}

bool FitsOnScreen(FT_GlyphSlot slot, int pixelSize) {
    const int limit = LargestGlyphSide(pixelSize);
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) {
        // A picture the font carries ready-made.
        return slot->bitmap.width <= static_cast<unsigned>(limit) &&
               slot->bitmap.rows <= static_cast<unsigned>(limit);
    }
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    const FT_Pos limit26_6 = static_cast<FT_Pos>(limit) * 64;
    return box.xMax - box.xMin <= limit26_6 && box.yMax - box.yMin <= limit26_6;
}

bool RenderGlyph(FT_Face face, char32_t code, int pixelSize, bool smooth) {
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0) {
        return false;
    }
    const FT_Int32 load = smooth ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
    if (FT_Load_Glyph(face, index, load) != 0 || !FitsOnScreen(face->glyph, pixelSize)) {
        return false;
    }
    return FT_Render_Glyph(face->glyph, smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0;
}

TGlyph MakeGlyph(FT_GlyphSlot slot, int ascender) {
    TGlyph glyph;
    glyph.image = GlyphImage(slot->bitmap);
    glyph.offsetX = slot->bitmap_left;
    glyph.offsetY = ascender - slot->bitmap_top;
    glyph.advance = Pixels26_6(slot->advance.x);
    return glyph;
}

// Sizes beyond this are not text any more; refused rather than rasterised.
constexpr int MAX_PIXEL_SIZE = 1024;

bool SensibleSize(int pixelSize) {
    return pixelSize > 0 && pixelSize <= MAX_PIXEL_SIZE;
}

// The game writes its text in plain letters and digits. A font with no glyph
// for one of them (a symbol font, a font for another script) would leave
// words with holes or no text at all, so it counts as no font.
bool DrawsGameText(const TImageFont& font) {
    for (const auto& [first, last] : {std::pair{U'0', U'9'}, {U'A', U'Z'}, {U'a', U'z'}}) {
        for (char32_t code = first; code <= last; ++code) {
            const auto it = font.Glyphs().find(code);
            if (it == font.Glyphs().end() || !it->second.image) {
                return false;
            }
        }
    }
    return true;
}

// Font files are read whole. The game's font is 58 KB and its built-in one
// 0.3 MB; fonts that cover whole alphabets of other scripts run to a few
// megabytes.
constexpr int64_t MAX_FONT_BYTES = 16LL * 1024 * 1024;

} // namespace

// A font being rasterised. FreeType reads the face's bytes for as long as the
// face is open.
struct TFontRasterizer::TState {
    TFreeTypeLibrary library;
    std::unique_ptr<TFreeTypeFace> face;
    int pixelSize = 0;
    bool smooth = false;
    int ascender = 0;
    TImageFontPtr font;

    bool Open(const unsigned char* data, std::size_t size);
    // Every wanted character; empty when the font cannot draw the game's text.
    TImageFontPtr RasteriseAll();
};

bool TFontRasterizer::TState::Open(const unsigned char* data, std::size_t size) {
    if (!library.Get() || !SensibleSize(pixelSize) || !data || size == 0) {
        return false;
    }
    FT_Face raw = nullptr;
    if (FT_New_Memory_Face(library.Get(), data, static_cast<FT_Long>(size), 0, &raw) != 0) {
        return false;
    }
    face = std::make_unique<TFreeTypeFace>(raw);
    if (FT_Set_Pixel_Sizes(raw, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        return false;
    }
    const auto& metrics = raw->size->metrics;
    ascender = CeilPixels26_6(metrics.ascender);
    const int lineHeight = std::max(1, CeilPixels26_6(metrics.height));
    const int fallbackAdvance = std::max(1, Pixels26_6(metrics.max_advance) / 2);
    font = std::make_shared<TImageFont>(lineHeight, fallbackAdvance);
    return true;
}

TImageFontPtr TFontRasterizer::TState::RasteriseAll() {
    FT_Face raw = face->Get();
    for (const char32_t code : WantedCharacters()) {
        if (RenderGlyph(raw, code, pixelSize, smooth)) {
            font->SetGlyph(code, MakeGlyph(raw->glyph, ascender));
        }
    }
    return DrawsGameText(*font) ? std::move(font) : nullptr;
}

TImageFontPtr TFontRasterizer::FromFile(const std::string& path, int pixelSize, bool smooth) {
    TDataFile file(path);
    const auto bytes = file.ReadAll(MAX_FONT_BYTES);
    return bytes ? FromMemory(bytes->data(), bytes->size(), pixelSize, smooth) : nullptr;
}

TImageFontPtr TFontRasterizer::FromMemory(const unsigned char* data, std::size_t size,
                                          int pixelSize, bool smooth) {
    TState state;
    state.pixelSize = pixelSize;
    state.smooth = smooth;
    return state.Open(data, size) ? state.RasteriseAll() : nullptr;
}
