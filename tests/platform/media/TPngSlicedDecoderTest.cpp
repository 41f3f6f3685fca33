/*
 * Checks TPngSlicedDecoder against TPngReader, whose pixels are taken as the right answer. Encode
 * writes a small PNG in memory from a PngKind, DecodeInSlices feeds it to the decoder in chunks of
 * a given size, and SameAsWhole compares the two pictures. The same path is then used on cut and
 * altered bytes and on the game's own pictures, and a last test compares cells cut during decoding
 * with the same areas of the whole picture.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/TPngReader.h"
#include "platform/media/TPngSlicedDecoder.h"

namespace {

// A PNG file the test writes itself, of any kind libpng writes.
struct PngKind {
    const char* name;
    int colourType;
    // Bits per sample, not per pixel: 8-bit RGBA takes 32 bits a pixel.
    int depth;
    bool interlaced = false;
    bool transparentColour = false; // a tRNS chunk
    // In libpng's fixed point, where 100000 is 1.0, so 45455 means 0.45455.
    png_fixed_point gamma = 0;      // a gAMA chunk when not 0
    bool sRGB = false;              // an sRGB chunk
    // An odd width leaves unused bits at the end of a row in the low depths: 13 pixels of 1 bit
    // take two bytes with three bits over.
    png_uint_32 width = 13;
    png_uint_32 height = 11;
};

// libpng's write callback. The io pointer is the vector Encode passed to png_set_write_fn, which
// has to live until writing ends.
void Append(png_structp png, png_bytep data, size_t size) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// Memory needs no flushing, but a null callback would make libpng fall back to its stdio flush,
// which takes the io pointer for a FILE.
void Flush(png_structp /*png*/) {}

int Channels(int colourType) {
    switch (colourType) {
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    // Grey and palette pictures have one sample a pixel, a level or an index.
    default:
        return 1;
    }
}

// Samples of every value the depth holds, in no tidy order, so filters,
// palettes and transparency all have work to do.
std::vector<png_byte> Rows(const PngKind& kind) {
    // Rows are padded up to whole bytes: 13 pixels of one 4-bit sample are 52 bits, and (52 + 7) /
    // 8 gives 7 bytes.
    const size_t rowBytes =
        (static_cast<size_t>(kind.width) * Channels(kind.colourType) * kind.depth + 7) / 8;
    std::vector<png_byte> rows(rowBytes * kind.height);
    // A fixed seed gives the same picture in every run, so a failure can be repeated.
    uint32_t seed = 12345;
    for (size_t i = 0; i < rows.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        // Runs of zeros too, which is what pictures with black in them have.
        rows[i] = (i / 17) % 3 == 0 ? 0 : static_cast<png_byte>(seed >> 16);
    }
    return rows;
}

void Describe(png_structp png, png_infop info, const PngKind& kind) {
    png_set_IHDR(png, info, kind.width, kind.height, kind.depth, kind.colourType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (kind.colourType == PNG_COLOR_TYPE_PALETTE) {
        // One entry for each index the depth can hold, so no sample from Rows points past the
        // palette: 4 bits give 16 entries.
        std::vector<png_color> palette(size_t{1} << kind.depth);
        std::vector<png_byte> alpha(palette.size());
        for (size_t i = 0; i < palette.size(); ++i) {
            // The casts wrap modulo 256: for entry 7, 7 * 37 = 259 becomes 3.
            palette[i] = {static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i),
                          static_cast<png_byte>(i * 11)};
            if (i % 5 == 1) {
                palette[i] = {0, 0, 0}; // black, for masks to find
            }
            alpha[i] = static_cast<png_byte>(i * 97);
        }
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        if (kind.transparentColour) {
            // Only the first half of the entries gets an alpha value, 128 of 256 for instance. PNG
            // treats the entries left out as opaque.
            png_set_tRNS(png, info, alpha.data(), static_cast<int>(alpha.size()) / 2, nullptr);
        }
    } else if (kind.transparentColour) {
        // All the samples are zero, so black is the transparent colour for RGB as well as grey,
        // and the zero runs from Rows supply pixels that match it.
        png_color_16 colour{};
        colour.gray = 0;
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    if (kind.gamma != 0) {
        png_set_gAMA_fixed(png, info, kind.gamma);
    }
    if (kind.sRGB) {
        png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    }
}

std::vector<uint8_t> Encode(const PngKind& kind) {
    std::vector<uint8_t> bytes;
    // rowPointers point into this buffer, so it must not be resized or freed before the image is
    // written.
    std::vector<png_byte> rows = Rows(kind);
    std::vector<png_bytep> rowPointers(kind.height);
    for (png_uint_32 y = 0; y < kind.height; ++y) {
        rowPointers[y] = rows.data() + y * (rows.size() / kind.height);
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here with a value other than 0, which leads to the
    // else branch. The empty result tells the caller that encoding failed.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &bytes, Append, Flush);
        Describe(png, info, kind);
        png_write_info(png, info);
        // Goes through all the Adam7 passes by itself when the picture is interlaced.
        png_write_image(png, rowPointers.data());
        png_write_end(png, info);
    } else {
        bytes.clear();
    }
    png_destroy_write_struct(&png, &info);
    return bytes;
}

TPngReader::TBytes Shared(std::vector<uint8_t> bytes) {
    return std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

struct TSlicedResult {
    TPixmapPtr pixmap;
    bool whole = false;
    int feeds = 0;
};

TSlicedResult DecodeInSlices(const TPngReader::TBytes& bytes, size_t chunk) {
    TPngSlicedDecoder decoder(bytes);
    TSlicedResult result;
    // Feed returns true when it wants no more calls, and that last call is not counted in feeds.
    while (!decoder.Feed(chunk)) {
        ++result.feeds;
    }
    // DecodedWhole is asked after Finish, when it is settled which reader made the picture. Finish
    // does not depend on Feed having run: other tests call it straight away.
    result.pixmap = decoder.Finish();
    result.whole = decoder.DecodedWhole();
    return result;
}

// Empty for the same files, and the same bytes where there is a picture.
testing::AssertionResult SameAsWhole(const TPixmapPtr& sliced, const TPixmapPtr& whole) {
    // Two empty results count as the same, which lets the tests with damaged files use this check
    // too.
    if (!sliced || !whole) {
        if (!sliced && !whole) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure()
               << (sliced ? "only the whole reader failed" : "only the sliced decoder failed");
    }
    if (sliced->Width() != whole->Width() || sliced->Height() != whole->Height()) {
        return testing::AssertionFailure() << "sizes differ";
    }
    const size_t count = static_cast<size_t>(whole->Width()) * whole->Height();
    // Both pictures are compared as one run of pixels, row after row, so pixel 30 of a 13-wide
    // picture is row 2, column 4, counted from 0.
    const auto mismatch =
        std::mismatch(sliced->Pixels(), sliced->Pixels() + count, whole->Pixels());
    if (mismatch.first != sliced->Pixels() + count) {
        return testing::AssertionFailure()
               << "pixel " << (mismatch.first - sliced->Pixels()) << ": " << std::hex
               << *mismatch.first << " instead of " << *mismatch.second;
    }
    return testing::AssertionSuccess();
}

constexpr size_t WHOLE_FILE = 1 << 30;
// One byte at a time splits every field of the file, and 7 makes the cuts drift through PNG's
// four-byte fields. The last size is larger than these files, so a single feed can offer
// everything.
constexpr size_t CHUNKS[] = {1, 7, WHOLE_FILE};

// 1/2.2 as libpng writes it: the screen's own gamma.
constexpr png_fixed_point SCREEN_GAMMA = 45455;

// Later tests pick entries by index, so a new kind goes at the end. Inserting one earlier would
// silently change what those tests cover.
const PngKind KINDS[] = {
    {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8},
    {"rgb", PNG_COLOR_TYPE_RGB, 8},
    {"rgb, a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, true},
    {"palette", PNG_COLOR_TYPE_PALETTE, 8},
    {"palette with alpha", PNG_COLOR_TYPE_PALETTE, 8, false, true},
    {"palette, 4-bit, with alpha", PNG_COLOR_TYPE_PALETTE, 4, false, true},
    {"grey", PNG_COLOR_TYPE_GRAY, 8},
    {"grey, a transparent level", PNG_COLOR_TYPE_GRAY, 8, false, true},
    {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
    {"grey, 1-bit", PNG_COLOR_TYPE_GRAY, 1},
    {"grey, 2-bit", PNG_COLOR_TYPE_GRAY, 2},
    {"grey, 4-bit", PNG_COLOR_TYPE_GRAY, 4},
    {"palette, 1-bit", PNG_COLOR_TYPE_PALETTE, 1},
    {"rgba, interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
    {"palette, 2-bit, interlaced", PNG_COLOR_TYPE_PALETTE, 2, true, true},
    {"grey, interlaced, one row", PNG_COLOR_TYPE_GRAY, 8, true, false, 0, false, 9, 1},
    {"rgb, interlaced, one column", PNG_COLOR_TYPE_RGB, 8, true, false, 0, false, 1, 9},
    {"rgba, the screen's gamma", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, SCREEN_GAMMA},
    {"rgb, sRGB", PNG_COLOR_TYPE_RGB, 8, false, false, 0, true},
};

// Left to the whole reader.
const PngKind WHOLE_KINDS[] = {
    {"rgba, 16-bit", PNG_COLOR_TYPE_RGB_ALPHA, 16},
    {"grey, 16-bit, interlaced", PNG_COLOR_TYPE_GRAY, 16, true},
    {"rgb, linear gamma", PNG_COLOR_TYPE_RGB, 8, false, false, PNG_FP_1},
    {"palette, gamma 1.8", PNG_COLOR_TYPE_PALETTE, 8, false, true, 55555},
};

} // namespace

namespace {

// Each kind, fed in every chunk size, gives the whole reader's pixels; handedOn
// says whether the whole reader is the one that made them.
void ExpectSameInAnySlices(const std::vector<PngKind>& kinds, bool handedOn) {
    for (const auto& kind : kinds) {
        const auto bytes = Shared(Encode(kind));
        ASSERT_FALSE(bytes->empty()) << kind.name;
        const auto whole = TPngReader::Decode(*bytes);
        // A fatal assertion leaves only this function, so the kinds after a failing one are not
        // tried.
        ASSERT_TRUE(whole) << kind.name;
        for (const size_t chunk : CHUNKS) {
            SCOPED_TRACE(std::string(kind.name) + ", chunks of " + std::to_string(chunk));
            const auto sliced = DecodeInSlices(bytes, chunk);
            EXPECT_TRUE(SameAsWhole(sliced.pixmap, whole));
            EXPECT_EQ(sliced.whole, handedOn);
            // Keeps a decoder from passing by reading the whole file at its first feed.
            if (chunk == 1 && !handedOn) {
                EXPECT_GT(sliced.feeds, 10) << "a byte at a time takes many feeds";
            }
        }
    }
}

} // namespace

TEST(TPngSlicedDecoder, MakesWhatTheWholeReaderMakesInAnySlices) {
    ExpectSameInAnySlices(std::vector<PngKind>(std::begin(KINDS), std::end(KINDS)), false);
}

TEST(TPngSlicedDecoder, HandsWhatItCannotMatchToTheWholeReader) {
    ExpectSameInAnySlices(std::vector<PngKind>(std::begin(WHOLE_KINDS), std::end(WHOLE_KINDS)),
                          true);
}

TEST(TPngSlicedDecoder, BrokenAndShortFilesFailWhereTheWholeReaderFails) {
    for (const auto& kind : {KINDS[0], KINDS[5], KINDS[13]}) {
        const auto good = Encode(kind);
        for (const size_t chunk : {size_t{7}, WHOLE_FILE}) {
            SCOPED_TRACE(std::string(kind.name) + ", chunks of " + std::to_string(chunk));
            // Starts with an empty file and stops one byte short of the full one. No failure is
            // demanded: whatever the whole reader makes of the same bytes is the expected result.
            for (size_t length = 0; length < good.size(); ++length) {
                const std::vector<uint8_t> cut(good.begin(), good.begin() + length);
                EXPECT_TRUE(
                    SameAsWhole(DecodeInSlices(Shared(cut), chunk).pixmap, TPngReader::Decode(cut)))
                    << "cut to " << length << " bytes";
            }
            for (size_t at = 0; at < good.size(); ++at) {
                auto broken = good;
                // Flips four of the eight bits, so the byte differs whatever it was: 0x00 becomes
                // 0x55.
                broken[at] ^= 0x55;
                EXPECT_TRUE(SameAsWhole(DecodeInSlices(Shared(broken), chunk).pixmap,
                                        TPngReader::Decode(broken)))
                    << "byte " << at << " changed";
            }
        }
    }
    // With no bytes at all, Finish still returns, with an empty picture.
    EXPECT_FALSE(TPngSlicedDecoder(nullptr).Finish());
}

TEST(TPngSlicedDecoder, RefusesPicturesPastTheSizeBound) {
    const auto bytes =
        Shared(Encode({"wide", PNG_COLOR_TYPE_GRAY, 1, false, false, 0, false, 600, 1}));
    EXPECT_TRUE(TPngSlicedDecoder(bytes).Finish());
    // One less than the picture's width of 600, while the default bound above lets the same bytes
    // through.
    TPngSlicedDecoder narrow(bytes, 599);
    EXPECT_FALSE(narrow.Finish());
    // Handing the file on would let a picture that is too large be decoded after all.
    EXPECT_FALSE(narrow.DecodedWhole()) << "refused at the header";
}

TEST(TPngSlicedDecoder, DecodesEveryPictureOfTheGameInSlices) {
    const std::filesystem::path data = std::filesystem::path(BRINDLEWICK_DATA_DIR) / "Data";
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
        if (entry.path().extension() != ".png") {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        const auto bytes = TPngReader::ReadFile(entry.path().string());
        ASSERT_TRUE(bytes);
        const auto whole = TPngReader::Decode(*bytes);
        for (const size_t chunk : {size_t{509}, WHOLE_FILE}) {
            const auto sliced = DecodeInSlices(bytes, chunk);
            EXPECT_TRUE(SameAsWhole(sliced.pixmap, whole));
            EXPECT_FALSE(sliced.whole) << "the game's own pictures are never handed on";
        }
        ++pictures;
    }
    // Keeps the test from passing with nothing checked when the folder holds no pictures.
    EXPECT_GE(pictures, 25);
}

// Cells cut as the rows come (widened from a palette on the way, where the file
// has one) are the whole picture's cells, with pure black made transparent when
// the cut asks for it.
TEST(TPngSlicedDecoder, CutsCellsAsTheWholePictureCutAndMaskedWould) {
    constexpr int CELL_WIDTH = 4;
    constexpr int CELL_HEIGHT = 3;
    constexpr int COLUMNS = 3; // of 13 pixels across, one left over
    // A 13 by 11 picture holds three rows of three whole cells, numbered 0 to 8. Taking seven from
    // cell 1 leaves out the first and the last, so the cut has to skip cells at both ends.
    constexpr int FIRST = 1;
    constexpr int COUNT = 7;
    int blacks = 0;
    for (const auto& kind : {KINDS[0], KINDS[3], KINDS[4], KINDS[5], KINDS[12], KINDS[7]}) {
        const auto bytes = Shared(Encode(kind));
        const auto whole = TPngReader::Decode(*bytes);
        ASSERT_TRUE(whole) << kind.name;
        for (const bool mask : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (mask ? ", masked" : ""));
            TPngSlicedDecoder decoder(bytes, {CELL_WIDTH, CELL_HEIGHT, FIRST, COUNT, mask});
            // Finish still has to run before TakeCells, since it carries the decoding to its end
            // even though it returns no picture.
            EXPECT_FALSE(decoder.Finish()) << "no whole picture is made";
            const auto cells = decoder.TakeCells();
            ASSERT_EQ(cells.size(), static_cast<size_t>(COUNT));
            for (int i = 0; i < COUNT; ++i) {
                // Cells are numbered along a row first: for i = 4 the cell is 5, in column 2 and
                // row 1, so its corner is at 8, 3.
                const int left = (FIRST + i) % COLUMNS * CELL_WIDTH;
                const int top = (FIRST + i) / COLUMNS * CELL_HEIGHT;
                for (int y = 0; y < CELL_HEIGHT; ++y) {
                    for (int x = 0; x < CELL_WIDTH; ++x) {
                        uint32_t expected = whole->ReadPixel(left + x, top + y);
                        // Alpha is left out of the comparison, so black of any opacity counts:
                        // 0xff000000 becomes 0 under the mask.
                        const bool black = (expected & 0x00ffffffu) == 0;
                        blacks += black ? 1 : 0;
                        if (mask && black) {
                            expected = 0;
                        }
                        ASSERT_EQ(cells[static_cast<size_t>(i)]->ReadPixel(x, y), expected)
                            << "cell " << i << " at " << x << "," << y;
                    }
                }
            }
        }
    }
    // Without a black pixel the masked and unmasked runs would expect the same, and the mask would
    // go untested.
    EXPECT_GT(blacks, 0) << "the pictures have black for the mask to find";
}
