// Reads back everything the data generator wrote into Data/ and checks it.
#include <gtest/gtest.h>

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/api/Images.h"
#include "platform/api/Sound.h"
#include "platform/seam/TPlatform.h"

namespace {

namespace fs = std::filesystem;

// The picture and Ogg tables below name their files relative to this folder, the effects table
// relative to its Sound folder.
fs::path dataDir() {
    return fs::path(BRINDLEWICK_DATA_DIR) / "Data";
}

class DataFolder : public ::testing::Test {
protected:
    // Headless mode is switched on before any loader is called. A skip raised here also keeps the
    // test body from running, so a tree without generated data reports skipped tests rather than
    // failed ones.
    void SetUp() override {
        TPlatform::Instance().UseHeadless();
        if (!fs::is_directory(dataDir())) {
            GTEST_SKIP() << "no generated data at " << dataDir();
        }
    }
};

// ---- Pictures --------------------------------------------------------------------------

struct Rgba {
    int width = 0;
    int height = 0;
    // Four bytes per pixel in the order red, green, blue, alpha, row after row with no padding
    // between rows.
    std::vector<std::uint8_t> px;

    // Gives the first of the pixel's four bytes. In a picture 140 wide, (2, 1) is at (140 + 2) * 4
    // = 568. Nothing checks the range, so x and y must lie inside the picture.
    const std::uint8_t* at(int x, int y) const {
        return &px[(static_cast<std::size_t>(y) * width + x) * 4];
    }
    // Alpha plays no part: a pixel is hidden only when red, green and blue are all zero, so even
    // (0, 0, 1) counts as visible.
    bool visible(int x, int y) const {
        const std::uint8_t* p = at(x, y);
        return p[0] != 0 || p[1] != 0 || p[2] != 0;
    }
};

// The picture as the game's loader decodes it, unmasked: pure black stays black.
Rgba readPng(const fs::path& path) {
    Rgba out;
    const TImagePtr image = LoadImage(path.string(), 0);
    if (!image) {
        // The returned picture keeps a width of 0, and the tests that walk the picture table stop
        // on that before they divide by a size or read a pixel.
        ADD_FAILURE() << path << " does not load";
        return out;
    }
    // LoadImage does not cut the file, so cell 0 is the whole sheet. The reference is used only
    // while image is still in scope.
    const TPixmap& pixels = *image->Cell(0);
    out.width = pixels.Width();
    out.height = pixels.Height();
    out.px.reserve(static_cast<std::size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const std::uint32_t argb = pixels.ReadPixel(x, y);
            // Turns the packed ARGB value into the byte order of px: 0xff102030 becomes 10, 20,
            // 30, ff. The shift binds tighter than the mask, so each byte is moved down first and
            // then cut out.
            for (int shift : {16, 8, 0, 24}) {
                out.px.push_back(static_cast<std::uint8_t>(argb >> shift & 0xffu));
            }
        }
    }
    return out;
}

struct PictureCase {
    const char* file;
    // A width or height of 0 means that of the picture itself, for files whose size the table does
    // not fix.
    int cellW;
    int cellH;
    // Cells in use, counted in reading order; the sheet may have a few unused places after the
    // last one.
    int cells;
    bool sprite; // black is its transparent background
};

// Cell sizes and counts the game loads each picture with; singles give their own size.
const PictureCase kPictures[] = {
    {"tarnhollow.png", 1024, 768, 1, false},
    {"Images/title.png", 1024, 768, 1, false},
    {"Images/credits.png", 1024, 768, 1, false},
    {"Images/gameover.png", 1024, 768, 1, false},
    {"Images/background.png", 1024, 768, 1, false},
    {"Images/logo.png", 824, 323, 16, true},
    {"Images/gear.png", 200, 200, 5, true},
    {"Images/player.png", 140, 123, 8, true},
    {"Images/playerwhite.png", 140, 123, 1, true},
    {"Images/Alien1.png", 100, 100, 20, true},
    {"Images/Alien1White.png", 100, 100, 20, true},
    {"Images/Alien2.png", 168, 100, 20, true},
    {"Images/Alien2White.png", 168, 100, 20, true},
    {"Images/bullet1.png", 0, 0, 1, true},
    {"Images/bullet2.png", 0, 0, 1, true},
    {"Images/AlienBullet.png", 0, 0, 1, true},
    {"Images/AlienBullet2.png", 0, 0, 1, true},
    {"Images/turret.png", 0, 0, 1, true},
    {"Images/TurretWhite.png", 0, 0, 1, true},
    {"Images/pickup.png", 0, 0, 1, true},
    {"Images/win.png", 0, 0, 1, true},
    {"Images/explosion.png", 0, 0, 1, true},
    {"Images/particlering.png", 0, 0, 1, true},
    {"Images/particlering2.png", 0, 0, 1, true},
    {"Images/particle1.png", 0, 0, 1, true},
    {"Images/particle2.png", 0, 0, 1, true},
};

// A rectangle in sheet pixels: the top left corner and the size.
struct Cell {
    int x0, y0, w, h;
};

// Cells are read left to right, top to bottom.
Cell cellAt(const Rgba& image, int cellW, int cellH, int index) {
    // With cells of 140 by 123 in a sheet 700 wide there are 5 columns, so index 7 is column 2 of
    // row 1 and starts at (280, 123). The sheet must be at least one cell wide, or this gives 0
    // columns and the next line divides by zero.
    const int columns = image.width / cellW;
    return {(index % columns) * cellW, (index / columns) * cellH, cellW, cellH};
}

// The rectangle must lie wholly inside the picture, since each pixel in it is read without a range
// check.
int visibleCount(const Rgba& image, const Cell& c) {
    int n = 0;
    for (int y = c.y0; y < c.y0 + c.h; ++y) {
        for (int x = c.x0; x < c.x0 + c.w; ++x) {
            n += image.visible(x, y) ? 1 : 0;
        }
    }
    return n;
}

// Compares row by row because the rows of one cell are not adjacent in px: the rest of the sheet's
// row lies between them. Alpha is compared too. The size is taken from a, so b must be as large.
bool sameCell(const Rgba& image, const Cell& a, const Cell& b) {
    for (int y = 0; y < a.h; ++y) {
        if (std::memcmp(image.at(a.x0, a.y0 + y), image.at(b.x0, b.y0 + y),
                        static_cast<std::size_t>(a.w) * 4) != 0) {
            return false;
        }
    }
    return true;
}

TEST_F(DataFolder, EveryPictureHasItsCellsAndTransparentBorders) {
    for (const PictureCase& pc : kPictures) {
        SCOPED_TRACE(pc.file);
        const Rgba image = readPng(dataDir() / pc.file);
        ASSERT_GT(image.width, 0);
        const int cellW = pc.cellW > 0 ? pc.cellW : image.width;
        const int cellH = pc.cellH > 0 ? pc.cellH : image.height;
        // Without an exact fit the integer divisions below would drop the remainder, and the cells
        // would no longer line up with the picture.
        ASSERT_EQ(image.width % cellW, 0);
        ASSERT_EQ(image.height % cellH, 0);
        const int columns = image.width / cellW;
        const int slots = columns * (image.height / cellH);
        // Spare places are allowed only in the last row. For 16 cells in 3 columns, 6 rows give 18
        // places and 2 spare, which passes; 7 rows give 21 and 5 spare, which is a full row too
        // many.
        EXPECT_GE(slots, pc.cells);
        EXPECT_LT(slots - pc.cells, columns) << "a whole empty row of cells";
        EXPECT_LE(std::max(image.width, image.height), 8192) << "too big for one texture";

        for (int i = 0; i < pc.cells; ++i) {
            const Cell c = cellAt(image, cellW, cellH, i);
            // More than a fiftieth of the cell must show, so a cell of 100 by 100 needs over 200
            // visible pixels.
            EXPECT_GT(visibleCount(image, c), c.w * c.h / 50) << "cell " << i << " is empty";
            if (pc.sprite) {
                // The sprite stands on black: its corners are the transparent colour.
                for (auto [x, y] : {std::pair{c.x0, c.y0},
                                    {c.x0 + c.w - 1, c.y0},
                                    {c.x0, c.y0 + c.h - 1},
                                    {c.x0 + c.w - 1, c.y0 + c.h - 1}}) {
                    EXPECT_FALSE(image.visible(x, y))
                        << "cell " << i << " corner " << x << "," << y;
                }
            } else {
                EXPECT_EQ(visibleCount(image, c), c.w * c.h) << "holes of pure black";
            }
        }
        // The white sheets are left out, since poses with the same outline may look alike there.
        // Comparing with std::string matters: two plain char pointers would compare addresses, not
        // names.
        if (pc.cells > 1 && pc.file != std::string("Images/Alien1White.png") &&
            pc.file != std::string("Images/Alien2White.png")) {
            // Counts the neighbouring pairs that differ, so 5 cells must give 4. The last cell is
            // not compared with the first.
            int distinct = 0;
            for (int i = 1; i < pc.cells; ++i) {
                distinct += sameCell(image, cellAt(image, cellW, cellH, i - 1),
                                     cellAt(image, cellW, cellH, i))
                                ? 0
                                : 1;
            }
            EXPECT_EQ(distinct, pc.cells - 1) << "animation has repeated neighbouring cells";
        }
    }
}

// Loaded as the game loads it (flags -1, cut into its cells), every cell has
// its size, the count is right, and a pixel is see-through exactly where the
// picture is pure black, cell for cell in reading order.
TEST_F(DataFolder, EveryPictureLoadsIntoItsCellsWithBlackMaskedOut) {
    for (const PictureCase& pc : kPictures) {
        SCOPED_TRACE(pc.file);
        const std::string path = (dataDir() / pc.file).string();
        const Rgba raw = readPng(dataDir() / pc.file);
        ASSERT_GT(raw.width, 0);
        // A picture of one cell is loaded whole even when the table gives its size, as for
        // playerwhite.png; the size check below then covers the entire file.
        const bool cut = pc.cellW > 0 && pc.cells > 1;
        const TImagePtr image =
            cut ? LoadAnimImage(path, pc.cellW, pc.cellH, 0, pc.cells, -1) : LoadImage(path, -1);
        ASSERT_NE(image, nullptr);
        const int cellW = pc.cellW > 0 ? pc.cellW : raw.width;
        const int cellH = pc.cellH > 0 ? pc.cellH : raw.height;
        EXPECT_EQ(ImageWidth(image), cellW);
        EXPECT_EQ(ImageHeight(image), cellH);
        // Fatal, because the loop asks for each of these cells by index.
        ASSERT_EQ(CountFrames(image), pc.cells);
        for (int i = 0; i < pc.cells; ++i) {
            const Cell c = cellAt(raw, cellW, cellH, i);
            const TPixmap& cell = *image->Cell(i);
            // Mismatches are added up and checked once per cell, so a bad cell gives one failure
            // instead of thousands.
            int wrong = 0;
            for (int y = 0; y < c.h; ++y) {
                for (int x = 0; x < c.w; ++x) {
                    const bool opaque = (cell.ReadPixel(x, y) >> 24) != 0;
                    wrong += opaque != raw.visible(c.x0 + x, c.y0 + y) ? 1 : 0;
                }
            }
            EXPECT_EQ(wrong, 0) << "cell " << i;
        }
    }
}

TEST_F(DataFolder, SpritesFitTheirHitBoxes) {
    struct Box {
        const char* file;
        int x, y, w, h; // hit box in the picture (or in one cell)
        int cellW;      // 0 for a single picture
    };
    const Box boxes[] = {
        {"Images/bullet1.png", 12, 0, 15, 80, 0},
        {"Images/bullet2.png", 12, 0, 15, 80, 0},
        {"Images/turret.png", 2, 19, 75, 52, 0},
        {"Images/Alien1.png", 0, 0, 100, 70, 100},
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.file);
        const Rgba image = readPng(dataDir() / b.file);
        const int cellW = b.cellW > 0 ? b.cellW : image.width;
        // The height is taken from cellW as well, which fits the one sheet in the table: Alien1
        // has cells of 100 by 100.
        const int cellH = b.cellW > 0 ? b.cellW : image.height;
        // The box must end inside the cell before its pixels are counted; otherwise the count
        // would read the next cell or run past the picture.
        ASSERT_GE(cellW, b.x + b.w);
        ASSERT_GE(cellH, b.y + b.h);
        // Most of what can be seen lies inside the hit box: a shot hits where it shows.
        const Cell whole{0, 0, cellW, cellH};
        const Cell box{b.x, b.y, b.w, b.h};
        // Multiplying by 3 avoids a rounded division: more than a third of the visible pixels must
        // lie in the box. With 3000 visible in the cell, 1001 inside pass and 1000 do not.
        EXPECT_GT(visibleCount(image, box) * 3, visibleCount(image, whole))
            << "the hit box misses the visible body";
        // A bullet's box of 15 by 80 has 1200 pixels, so more than 400 of them must be visible.
        EXPECT_GT(visibleCount(image, box), b.w * b.h / 3) << "the hit box is mostly empty";
    }
}

TEST_F(DataFolder, WhiteVariantsAreSilhouettesOfTheirImages) {
    struct Pair {
        const char* image;
        const char* white;
        int cellW, cellH, cells; // cells compared; the white's cell i matches image cell i
    };
    const Pair pairs[] = {
        {"Images/player.png", "Images/playerwhite.png", 140, 123, 1},
        {"Images/Alien1.png", "Images/Alien1White.png", 100, 100, 20},
        {"Images/Alien2.png", "Images/Alien2White.png", 168, 100, 20},
        {"Images/turret.png", "Images/TurretWhite.png", 80, 72, 1},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.white);
        const Rgba image = readPng(dataDir() / p.image);
        const Rgba white = readPng(dataDir() / p.white);
        ASSERT_EQ(white.height % p.cellH, 0);
        for (int i = 0; i < p.cells; ++i) {
            const Cell ci = cellAt(image, p.cellW, p.cellH, i);
            const Cell cw = cellAt(white, p.cellW, p.cellH, i);
            int mismatches = 0, coloured = 0;
            for (int y = 0; y < p.cellH; ++y) {
                for (int x = 0; x < p.cellW; ++x) {
                    // Adds 1 wherever a pixel shows in one picture but not in the other, so 0
                    // means that both have the same outline.
                    mismatches +=
                        image.visible(ci.x0 + x, ci.y0 + y) != white.visible(cw.x0 + x, cw.y0 + y);
                    const std::uint8_t* w = white.at(cw.x0 + x, cw.y0 + y);
                    // Grey means equal red, green and blue. The black background meets this too,
                    // so only a tinted pixel is counted.
                    coloured += (w[0] != w[1] || w[1] != w[2]) ? 1 : 0;
                }
            }
            EXPECT_EQ(mismatches, 0) << "cell " << i;
            EXPECT_EQ(coloured, 0) << "cell " << i << " is not grey-scale";
        }
    }
    // The player's white variant is one picture of one cell.
    const Rgba playerWhite = readPng(dataDir() / "Images/playerwhite.png");
    EXPECT_EQ(playerWhite.width, 140);
    EXPECT_EQ(playerWhite.height, 123);
}

// ---- Sounds ----------------------------------------------------------------------------

struct Pcm {
    // Both readers fill this form, so the level and length checks work alike on WAV and Ogg. A
    // reader that fails early leaves ch empty, and callers check for that before they use channel
    // 0.
    int channels = 0;
    int rate = 0;
    std::vector<std::vector<float>> ch; // one vector per channel
    // Channel 0 gives the length for all channels. With no channels the result is 0 and the rate,
    // which may still be 0, is not divided by.
    double seconds() const { return ch.empty() ? 0.0 : double(ch[0].size()) / rate; }
};

// Reads up to four bytes with the lowest first: 44 AC 00 00 gives 0xAC44, which is 44100. The cast
// to unsigned char stops bytes from 0x80 up being sign-extended over the higher ones. The caller
// must make sure the bytes exist.
std::uint32_t le(const std::vector<char>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        v |= std::uint32_t(static_cast<unsigned char>(b[at + i])) << (8 * i);
    }
    return v;
}

// A plain RIFF/WAVE reader for 16-bit PCM; anything else fails the test.
Pcm readWav(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> b((std::istreambuf_iterator<char>(in)), {});
    Pcm pcm;
    // 44 bytes are the 12 of the RIFF header, 24 of a plain format chunk and 8 of the data chunk's
    // header. A file that cannot be opened gives no bytes and ends here too.
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        ADD_FAILURE() << path << " is not RIFF/WAVE";
        return pcm;
    }
    int bits = 0;
    // Chunks begin after the 12-byte RIFF header. Each has a 4-byte name and a 4-byte size, so the
    // loop stops once fewer than 8 bytes are left. Chunks with other names are stepped over.
    for (std::size_t pos = 12; pos + 8 <= b.size();) {
        const std::uint32_t size = le(b, pos + 4, 4);
        if (std::memcmp(b.data() + pos, "fmt ", 4) == 0) {
            EXPECT_EQ(le(b, pos + 8, 2), 1u) << path << " is not PCM";
            pcm.channels = static_cast<int>(le(b, pos + 10, 2));
            pcm.rate = static_cast<int>(le(b, pos + 12, 4));
            bits = static_cast<int>(le(b, pos + 22, 2));
        } else if (std::memcmp(b.data() + pos, "data", 4) == 0 && bits == 16 && pcm.channels > 0) {
            // Reached only after a 16-bit format chunk, since the channel count and sample size
            // are needed to split the data.
            pcm.ch.assign(static_cast<std::size_t>(pcm.channels), {});
            // A frame holds one 16-bit sample per channel: 400 bytes of stereo are 100 frames. An
            // incomplete frame at the end is dropped by the division.
            const std::size_t frames = size / (2u * pcm.channels);
            for (std::size_t f = 0; f < frames; ++f) {
                for (int c = 0; c < pcm.channels; ++c) {
                    const auto v =
                        static_cast<std::int16_t>(le(b, pos + 8 + (f * pcm.channels + c) * 2, 2));
                    // Scales to -1 up to just below 1: -32768 becomes -1.0. The cast to a signed
                    // 16-bit value above is what restores negative samples.
                    pcm.ch[static_cast<std::size_t>(c)].push_back(v / 32768.0f);
                }
            }
        }
        // Chunks are padded to an even length, and the padding byte is not part of the size: a
        // chunk of 5 bytes moves the position on by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    // Also fails when no format chunk was found, because bits is then still 0.
    EXPECT_EQ(bits, 16) << path;
    return pcm;
}

// Owns the decoder state and frees it on each way out of readOgg. Copying is disabled because two
// copies would clear the same state twice.
struct OggFile {
    OggVorbis_File vf;
    bool open = false;
    // ov_fopen returns 0 on success. Only then is there anything for the destructor to clear.
    explicit OggFile(const fs::path& path) { open = ov_fopen(path.c_str(), &vf) == 0; }
    ~OggFile() {
        if (open) {
            ov_clear(&vf);
        }
    }
    OggFile(const OggFile&) = delete;
    OggFile& operator=(const OggFile&) = delete;
};

Pcm readOgg(const fs::path& path) {
    Pcm pcm;
    OggFile file(path);
    if (!file.open) {
        ADD_FAILURE() << path << " does not decode as Ogg Vorbis";
        return pcm;
    }
    // -1 asks for the current logical stream. The info belongs to the open file, so its values are
    // copied out.
    const vorbis_info* info = ov_info(&file.vf, -1);
    pcm.channels = info->channels;
    pcm.rate = static_cast<int>(info->rate);
    pcm.ch.assign(static_cast<std::size_t>(pcm.channels), {});
    int section = 0;
    for (;;) {
        float** data = nullptr;
        // Returns the samples decoded per channel, often fewer than the 4096 asked for, so the
        // loop goes on until 0 at the end or a negative error code. The buffers belong to the
        // decoder and hold only until the next call, which is why they are appended to pcm at
        // once.
        const long n = ov_read_float(&file.vf, &data, 4096, &section);
        if (n <= 0) {
            EXPECT_EQ(n, 0) << path << " decode error";
            break;
        }
        for (int c = 0; c < pcm.channels; ++c) {
            pcm.ch[static_cast<std::size_t>(c)].insert(pcm.ch[static_cast<std::size_t>(c)].end(),
                                                       data[c], data[c] + n);
        }
    }
    return pcm;
}

// Full scale, 1.0, is 0 dB. The floor of 1e-12 turns pure silence into -240 dB instead of minus
// infinity.
double db(double amplitude) {
    return 20.0 * std::log10(std::max(amplitude, 1e-12));
}

// The loudest single sample of all channels, whatever its sign.
double peakDb(const Pcm& pcm) {
    float peak = 0.0f;
    for (const auto& c : pcm.ch) {
        for (float v : c) {
            peak = std::max(peak, std::fabs(v));
        }
    }
    return db(peak);
}

// The range must lie inside the channel and hold at least one sample, as the sum is divided by
// count. A steady level of 0.1 gives -20 dB.
double rmsDb(const std::vector<float>& c, std::size_t from, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = from; i < from + count; ++i) {
        sum += double(c[i]) * c[i];
    }
    return db(std::sqrt(sum / double(count)));
}

// The game's own sound loader reads the file, at its rate and to its last frame.
void expectGameLoads(const fs::path& path, const Pcm& pcm, int flags) {
    const TSoundPtr sound = LoadSound(path.string(), flags);
    // A fatal check here leaves only this helper; the calling test goes on with its own checks.
    ASSERT_NE(sound, nullptr) << path << " does not load";
    EXPECT_EQ(sound->Rate(), pcm.rate);
    ASSERT_FALSE(pcm.ch.empty());
    EXPECT_EQ(static_cast<std::size_t>(sound->Frames()), pcm.ch[0].size());
    // Flag value 1 is the one that must give a looping sound; with 0 it must play once.
    EXPECT_EQ(sound->Loops(), flags == 1);
}

struct SoundCase {
    const char* file;
    double minSeconds, maxSeconds;
};

const SoundCase kEffects[] = {
    {"AlienHit.wav", 0.03, 1.0},    {"AlienExplosion.wav", 0.2, 2.5},
    {"AlienShoot1.wav", 0.03, 1.0}, {"AlienShoot2.wav", 0.05, 1.5},
    {"PlayerHit.wav", 0.05, 1.5},   {"SpawnShoot.wav", 0.03, 1.0},
    {"blip.wav", 0.02, 0.5},        {"dead.wav", 0.5, 4.0},
    {"fire.wav", 0.02, 0.15},       {"hit.wav", 0.03, 1.0},
    {"start.wav", 0.2, 2.5},        {"pickup.wav", 0.05, 1.5},
    {"pickup2.wav", 0.05, 1.5},     {"success.wav", 0.3, 3.0},
    {"spawn.wav", 0.1, 2.0},        {"splashsound.wav", 0.5, 2.999},
    {"select.wav", 0.03, 1.0},
};

TEST_F(DataFolder, EffectsAreCleanSixteenBitPcm) {
    // Maps the samples of each first channel to the file they came from, so that two effects with
    // the same sound are noticed.
    std::map<std::vector<float>, std::string> seen;
    for (const SoundCase& sc : kEffects) {
        SCOPED_TRACE(sc.file);
        const Pcm pcm = readWav(dataDir() / "Sound" / sc.file);
        ASSERT_FALSE(pcm.ch.empty());
        expectGameLoads(dataDir() / "Sound" / sc.file, pcm, 0);
        EXPECT_EQ(pcm.rate, 44100);
        EXPECT_GE(pcm.seconds(), sc.minSeconds);
        EXPECT_LE(pcm.seconds(), sc.maxSeconds);
        // -1 dB is an amplitude of about 0.89, so no sample may come close to full scale.
        EXPECT_LT(peakDb(pcm), -1.0);
        const auto& c = pcm.ch[0];
        // -40 dB is a root mean square of 0.01, taken over the whole first channel.
        EXPECT_GT(rmsDb(c, 0, c.size()), -40.0) << "nearly silent";
        // No click: the sound starts and ends at rest.
        EXPECT_LT(std::fabs(c.front()), 0.01f);
        EXPECT_LT(std::fabs(c.back()), 0.01f);
        // emplace does not replace an existing entry: for a repeat, fresh is false and it points
        // to the earlier file, whose name goes into the message.
        const auto [it, fresh] = seen.emplace(c, sc.file);
        EXPECT_TRUE(fresh) << "same samples as " << it->second;
    }
}

struct MusicCase {
    const char* file;
    double minSeconds, maxSeconds;
    bool loops;
};

const MusicCase kOggs[] = {
    {"Music/title.ogg", 40.0, 90.0, true},   {"Music/game.ogg", 40.0, 90.0, true},
    {"Music/victory.ogg", 5.0, 15.0, false}, {"Music/gameover.ogg", 5.0, 15.0, false},
    {"Sound/logo.ogg", 0.3, 0.8, false},
};

TEST_F(DataFolder, OggFilesDecodeWithinLengthAndLevel) {
    for (const MusicCase& mc : kOggs) {
        SCOPED_TRACE(mc.file);
        const Pcm pcm = readOgg(dataDir() / mc.file);
        ASSERT_FALSE(pcm.ch.empty());
        // The game loads the looping tracks to loop.
        expectGameLoads(dataDir() / mc.file, pcm, mc.loops ? 1 : 0);
        EXPECT_EQ(pcm.rate, 44100);
        // Only the music has to be stereo; the logo sound may have another channel count.
        if (std::string(mc.file).starts_with("Music/")) {
            EXPECT_EQ(pcm.channels, 2);
        }
        EXPECT_GE(pcm.seconds(), mc.minSeconds);
        EXPECT_LE(pcm.seconds(), mc.maxSeconds);
        EXPECT_LT(peakDb(pcm), -1.0);
        // Measured on the first channel alone, over its whole length.
        EXPECT_GT(rmsDb(pcm.ch[0], 0, pcm.ch[0].size()), -35.0);
    }
}

// The game loops these tracks: the last sample must flow into the first with no gap.
TEST_F(DataFolder, LoopingTracksJoinEndToStart) {
    for (const MusicCase& mc : kOggs) {
        if (!mc.loops) {
            continue;
        }
        SCOPED_TRACE(mc.file);
        const Pcm pcm = readOgg(dataDir() / mc.file);
        ASSERT_FALSE(pcm.ch.empty());
        // Each channel is checked by itself, since a click on one side would be heard even if the
        // other side joins well.
        for (const auto& c : pcm.ch) {
            const std::size_t n = c.size();
            // Over one second at 44100, which leaves room for the 2048 steps and the 882-sample
            // windows at both ends.
            ASSERT_GT(n, 44100u);
            // The step across the seam is no bigger than the music's own steps nearby.
            float localStep = 0.0f;
            // Takes the largest step between neighbouring samples near the start and near the end.
            // Both samples of a pair come from the same end, so the seam itself does not raise its
            // own limit.
            for (std::size_t i = 1; i < 2048; ++i) {
                localStep = std::max(
                    {localStep, std::fabs(c[i] - c[i - 1]), std::fabs(c[n - i] - c[n - i - 1])});
            }
            // With a largest nearby step of 0.04 the seam may jump by 0.07. The added 0.01 leaves
            // some room when the music is almost still there.
            EXPECT_LE(std::fabs(c.front() - c.back()), 1.5f * localStep + 0.01f);
            // No silent gap and no jump in loudness on either side of the seam (20 ms).
            const std::size_t window = 882;
            const double tail = rmsDb(c, n - window, window);
            const double head = rmsDb(c, 0, window);
            EXPECT_GT(tail, -45.0);
            EXPECT_GT(head, -45.0);
            // 12 dB is about a factor of four in amplitude.
            EXPECT_LT(std::fabs(tail - head), 12.0);
        }
    }
}

TEST_F(DataFolder, GameFontIsTheVeraBoldCopy) {
    const fs::path copy = dataDir() / "Fonts/verabd.ttf";
    ASSERT_TRUE(fs::exists(copy));
    std::ifstream in(copy, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 4u);
    // The file begins with the bytes 00 01 00 00. TrueType stores numbers with the highest byte
    // first, so reading them lowest first gives 0x00000100.
    EXPECT_EQ(le(bytes, 0, 4), 0x00000100u) << "not a TrueType file";
    const fs::path system = "/usr/share/fonts/truetype/ttf-bitstream-vera/VeraBd.ttf";
    // The comparison needs an installed font and is passed over where there is none. It compares
    // the sizes, not the contents.
    if (fs::exists(system)) {
        EXPECT_EQ(fs::file_size(copy), fs::file_size(system));
    }
}

} // namespace
