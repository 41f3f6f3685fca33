#include "HeadlessTest.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "PngFixture.h"
#include "platform/api/Fonts.h"
#include "platform/api/Images.h"

namespace {
// Ships with the system font package the build embeds its built-in font from.
const char* const PROPORTIONAL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int SMOOTH = 4;

uint32_t BigEndian32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        value = value << 8 | static_cast<uint8_t>(bytes.at(at + i));
    }
    return value;
}

std::string ReadFont() {
    std::ifstream in(PROPORTIONAL_FONT, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where the directory of a font's bytes lists the table tag, or npos.
size_t TableRecord(const std::string& bytes, const char* tag) {
    if (bytes.size() < 12) {
        return std::string::npos;
    }
    const size_t tables = static_cast<uint8_t>(bytes[4]) << 8 | static_cast<uint8_t>(bytes[5]);
    for (size_t i = 0; i < tables; ++i) {
        const size_t record = 12 + 16 * i;
        if (bytes.compare(record, 4, tag) == 0) {
            return record;
        }
    }
    return std::string::npos;
}

// A copy of a real font whose header claims a different em, so every outline
// scales to that many times its proper size. Returns false when the font has
// no header table.
bool WriteFontWithEm(const std::string& path, uint16_t unitsPerEm) {
    std::string bytes = ReadFont();
    const size_t record = TableRecord(bytes, "head");
    if (record == std::string::npos) {
        return false;
    }
    const size_t em = BigEndian32(bytes, record + 8) + 18;
    bytes.at(em) = static_cast<char>(unitsPerEm >> 8);
    bytes.at(em + 1) = static_cast<char>(unitsPerEm & 0xff);
    std::ofstream(path, std::ios::binary) << bytes;
    return true;
}

// A copy of a real font whose tables of character codes and of glyph names
// are hidden under other tags: every glyph is still there, but no character
// leads to one. Returns false when the font lacks either table.
bool WriteFontWithoutCharacters(const std::string& path) {
    std::string bytes = ReadFont();
    for (const char* tag : {"cmap", "post"}) {
        const size_t record = TableRecord(bytes, tag);
        if (record == std::string::npos) {
            return false;
        }
        bytes.replace(record, 4, "zzzz");
    }
    std::ofstream(path, std::ios::binary) << bytes;
    return true;
}
} // namespace

using FontLoaderTest = HeadlessTest;

TEST_F(FontLoaderTest, MissingOrNonFontFilesGiveNull) {
    TempFolder folder("brindlewick_bad_font");
    std::ofstream(folder.File("fake.ttf")) << "this is not a font";
    EXPECT_EQ(LoadImageFont(folder.File("missing.ttf"), 16, SMOOTH), nullptr);
    EXPECT_EQ(LoadImageFont(folder.File("fake.ttf"), 16, SMOOTH), nullptr);
    EXPECT_EQ(LoadImageFont(PROPORTIONAL_FONT, 0, SMOOTH), nullptr);
}

// The real font has 2048 units to the em. Claiming 1024 doubles every glyph,
// which is still lettering; claiming 16 makes them 128 times too big, as a
// damaged file can, and those are left out instead of rasterised, which
// leaves a font that cannot write a word: no font at all.
TEST_F(FontLoaderTest, GlyphsFarLargerThanTheTextAreLeftOut) {
    TempFolder folder("brindlewick_huge_glyphs");
    constexpr int pixelSize = 24;
    struct Case {
        uint16_t unitsPerEm;
        bool keepsA;
    };
    for (const Case& c : {Case{1024, true}, Case{16, false}}) {
        SCOPED_TRACE(c.unitsPerEm);
        const std::string path = folder.File("em" + std::to_string(c.unitsPerEm) + ".ttf");
        ASSERT_TRUE(WriteFontWithEm(path, c.unitsPerEm));
        auto font = LoadImageFont(path, pixelSize, SMOOTH);
        if (!c.keepsA) {
            EXPECT_EQ(font, nullptr);
            continue;
        }
        ASSERT_NE(font, nullptr);
        EXPECT_NE(font->Glyph('A').image, nullptr);
        for (const auto& [code, glyph] : font->Glyphs()) {
            if (glyph.image) {
                EXPECT_LE(glyph.image->Width(), 8 * pixelSize) << static_cast<int>(code);
                EXPECT_LE(glyph.image->Height(), 8 * pixelSize) << static_cast<int>(code);
            }
        }
    }
}

TEST_F(FontLoaderTest, GlyphsAreWhiteCoverageWithAdvancesThatMakeTheWidth) {
    auto font = LoadImageFont(PROPORTIONAL_FONT, 24, SMOOTH);
    ASSERT_NE(font, nullptr);
    SetImageFont(font);
    EXPECT_GE(TextHeight("A"), 24);
    EXPECT_LE(TextHeight("A"), 36);
    EXPECT_LT(TextWidth("iii"), TextWidth("WWW"));
    EXPECT_EQ(TextWidth("AW"), font->Glyph('A').advance + font->Glyph('W').advance);
    EXPECT_EQ(TextWidth(""), 0);

    // Latin-1 is there; a space has an advance but nothing to draw.
    EXPECT_NE(font->Glyph(U'é').image, nullptr);
    EXPECT_EQ(font->Glyph(' ').image, nullptr);
    EXPECT_GT(font->Glyph(' ').advance, 0);

    // Smoothed: white everywhere, with partial coverage on the edges of an O.
    auto pixels = LockImage(font->Glyph('O').image);
    bool partial = false;
    for (int y = 0; y < pixels->Height(); ++y) {
        for (int x = 0; x < pixels->Width(); ++x) {
            const uint32_t argb = pixels->ReadPixel(x, y);
            EXPECT_EQ(argb & 0xffffffu, 0xffffffu);
            partial = partial || ((argb >> 24) > 0 && (argb >> 24) < 255);
        }
    }
    EXPECT_TRUE(partial);
}

TEST_F(FontLoaderTest, UnsmoothedGlyphsHaveOnlyFullOrNoCoverage) {
    auto font = LoadImageFont(PROPORTIONAL_FONT, 24, 0);
    ASSERT_NE(font, nullptr);
    auto pixels = LockImage(font->Glyph('O').image);
    for (int y = 0; y < pixels->Height(); ++y) {
        for (int x = 0; x < pixels->Width(); ++x) {
            const uint32_t alpha = pixels->ReadPixel(x, y) >> 24;
            EXPECT_TRUE(alpha == 0 || alpha == 255) << x << "," << y;
        }
    }
}

TEST_F(FontLoaderTest, TheBuiltInFontIsAFixedWidthFontThatNeedsNoFiles) {
    SetImageFont(nullptr);
    const int advance = TextWidth("M");
    EXPECT_GT(advance, 4);
    EXPECT_EQ(TextWidth("iiii"), 4 * advance);
    EXPECT_EQ(TextWidth("WWWW"), 4 * advance);
    EXPECT_GE(TextHeight("M"), 14);
    EXPECT_NE(GetImageFont()->Glyph('M').image, nullptr);
}

// A font that has no glyph for the game's letters would draw every text
// invisible; it is no font, so the built-in one takes its place.
TEST_F(FontLoaderTest, AFontWithoutTheGamesLettersGivesNull) {
    TempFolder folder("brindlewick_no_letters");
    const std::string path = folder.File("symbols.ttf");
    ASSERT_TRUE(WriteFontWithoutCharacters(path));
    EXPECT_EQ(LoadImageFont(path, 24, SMOOTH), nullptr);
}

// A font rasterised ahead on a worker is what the load asked the same way gets; a
// load asked another way, or made after the preload was taken, rasterises its own.
TEST_F(FontLoaderTest, APreloadedFontIsTakenOnlyByTheLoadThatMatchesIt) {
    const auto lineOf = [](const TImageFontPtr& font) { return font ? font->LineHeight() : -1; };
    const auto fresh = LoadImageFont(PROPORTIONAL_FONT, 24, SMOOTH);
    const auto otherSize = LoadImageFont(PROPORTIONAL_FONT, 12, SMOOTH);
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(lineOf(fresh), lineOf(otherSize));

    PreloadImageFont(PROPORTIONAL_FONT, 24, SMOOTH);
    const auto taken = LoadImageFont(PROPORTIONAL_FONT, 24, SMOOTH);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(lineOf(taken), lineOf(fresh));
    EXPECT_EQ(taken->Glyphs().size(), fresh->Glyphs().size());
    const auto before = LockImage(fresh->Glyph('g').image);
    const auto after = LockImage(taken->Glyph('g').image);
    ASSERT_TRUE(before && after);
    ASSERT_EQ(after->Width(), before->Width());
    ASSERT_EQ(after->Height(), before->Height());
    for (int y = 0; y < before->Height(); ++y) {
        for (int x = 0; x < before->Width(); ++x) {
            ASSERT_EQ(after->ReadPixel(x, y), before->ReadPixel(x, y)) << x << "," << y;
        }
    }
    // Taken once: the same load again makes a font of its own.
    EXPECT_NE(LoadImageFont(PROPORTIONAL_FONT, 24, SMOOTH), taken);

    PreloadImageFont(PROPORTIONAL_FONT, 24, SMOOTH);
    EXPECT_EQ(lineOf(LoadImageFont(PROPORTIONAL_FONT, 12, SMOOTH)), lineOf(otherSize));

    TempFolder folder("brindlewick_preloaded_font");
    PreloadImageFont(folder.File("missing.ttf"), 24, SMOOTH);
    EXPECT_EQ(LoadImageFont(folder.File("missing.ttf"), 24, SMOOTH), nullptr);
}
