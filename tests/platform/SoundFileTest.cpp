#include "HeadlessTest.h"

#include <functional>
#include <random>

#include "platform/SoundTestFiles.h"
#include "platform/api/Sound.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A tenth of a second at 22050 Hz is 2205 mono frames. At two bytes each behind a 44-byte header,
// the file is 4454 bytes long.
Bytes GoodWav() {
    return soundfiles::Wav(soundfiles::Tone(0.1, 22050), 1, 22050);
}

Bytes GoodOgg() {
    return soundfiles::Ogg(soundfiles::Tone(0.5, 22050), 1, 22050);
}

// Overwrites four bytes in place, lowest first, as RIFF and Ogg store their numbers: 4088 (0x0FF8)
// becomes F8 0F 00 00. Nothing is checked or grown, so at + 3 must lie inside bytes.
void PutU32At(Bytes& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

void PutU16At(Bytes& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// A size beyond the present length would pad with zeros instead of cutting, so callers must pass a
// smaller one.
Bytes Cut(Bytes bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

// The edit changes the copy taken by value, so the caller's file stays good for the next case.
Bytes Edited(Bytes bytes, const std::function<void(Bytes&)>& edit) {
    edit(bytes);
    return bytes;
}

// The fixed seed gives the same bytes on every run, so a failure can be repeated.
Bytes RandomBytes(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (auto& byte : bytes) {
        byte = static_cast<uint8_t>(random());
    }
    return bytes;
}

// Offsets in the header soundfiles::Wav writes.
constexpr size_t RIFF_SIZE = 4;
// The "fmt " chunk starts at 12, behind the RIFF header and the WAVE tag, and its size field
// follows its four-byte tag.
constexpr size_t FMT_SIZE = 16;
constexpr size_t FORMAT_CODE = 20;
constexpr size_t CHANNELS = 22;
constexpr size_t RATE = 24;
constexpr size_t BITS = 34;
// The 16-byte format body runs from 20 to 35, so the data chunk's tag and size take 36 to 43 and
// the samples begin at 44.
constexpr size_t DATA_TAG = 36;
constexpr size_t DATA_SIZE = 40;
constexpr size_t DATA = 44;

struct BrokenFile {
    const char* what;
    Bytes bytes;
};

std::vector<BrokenFile> BrokenFiles() {
    const Bytes wav = GoodWav();
    const Bytes ogg = GoodOgg();
    Bytes randomAfterOggTag = RandomBytes(4096, 2);
    std::copy_n("OggS", 4, randomAfterOggTag.begin());
    Bytes randomAfterWavTags = RandomBytes(4096, 3);
    std::copy_n("RIFF", 4, randomAfterWavTags.begin());
    std::copy_n("WAVE", 4, randomAfterWavTags.begin() + 8);
    // The RIFF size leaves out its own first 8 bytes, so 4096 - 8 = 4088 fits the file exactly.
    // That leaves the random chunks as the only thing to object to.
    PutU32At(randomAfterWavTags, RIFF_SIZE, 4088);
    return {
        {"empty", {}},
        {"random bytes", RandomBytes(4096, 1)},
        {"random bytes after an Ogg tag", randomAfterOggTag},
        {"random chunks in a WAVE file", randomAfterWavTags},
        {"wav header cut short", Cut(wav, 20)},
        {"wav without its data chunk", Cut(wav, DATA_TAG)},
        {"wav data cut short", Cut(wav, wav.size() - 100)},
        {"wav riff size past the end",
         Edited(wav, [](Bytes& b) { PutU32At(b, RIFF_SIZE, 1u << 30); })},
        {"wav data size past the end",
         Edited(wav, [](Bytes& b) { PutU32At(b, DATA_SIZE, 0xFFFFFFF0u); })},
        {"wav fmt size past the end",
         Edited(wav, [](Bytes& b) { PutU32At(b, FMT_SIZE, 0x7FFFFFFFu); })},
        {"wav fmt chunk too small", Edited(wav, [](Bytes& b) { PutU32At(b, FMT_SIZE, 8); })},
        {"wav with no sound in it", Edited(Cut(wav, DATA),
                                           [](Bytes& b) {
                                               // Both sizes are set to agree with the 44 bytes
                                               // left, so the file is whole apart from holding no
                                               // samples. The RIFF size becomes 44 - 8 = 36.
                                               PutU32At(b, DATA_SIZE, 0);
                                               PutU32At(b, RIFF_SIZE, DATA - 8);
                                           })},
        {"wav in a compressed format", Edited(wav, [](Bytes& b) { PutU16At(b, FORMAT_CODE, 2); })},
        {"wav in float format", Edited(wav, [](Bytes& b) { PutU16At(b, FORMAT_CODE, 3); })},
        {"wav with six channels", Edited(wav, [](Bytes& b) { PutU16At(b, CHANNELS, 6); })},
        {"wav with no channels", Edited(wav, [](Bytes& b) { PutU16At(b, CHANNELS, 0); })},
        {"wav with 24-bit samples", Edited(wav, [](Bytes& b) { PutU16At(b, BITS, 24); })},
        {"wav at rate 0", Edited(wav, [](Bytes& b) { PutU32At(b, RATE, 0); })},
        {"wav at an absurd rate", Edited(wav, [](Bytes& b) { PutU32At(b, RATE, 0xFFFFFFFFu); })},
        {"ogg header cut short", Cut(ogg, 60)},
        {"ogg cut in its headers", Cut(ogg, 400)},
        {"ogg data cut short", Cut(ogg, ogg.size() - 50)},
        {"ogg with its pages scrambled", Edited(ogg,
                                                [](Bytes& b) {
                                                    // The first 200 bytes stay intact, so the file still
                                                    // opens with a sound Ogg page. From there every
                                                    // seventh byte is changed, which spoils page
                                                    // contents and checksums alike.
                                                    for (size_t i = 200; i < b.size(); i += 7) {
                                                        b[i] ^= 0x5A;
                                                    }
                                                })},
    };
}

// A chained Ogg file: copies of one stream one after another, each under a
// serial number of its own, as a legal chain must be.
Bytes Chained(const Bytes& stream, int links) {
    // An Ogg page is a 27-byte header, then a table of segment lengths, then the body. Byte 26
    // gives the number of table entries, and their sum is the body's length, which is how the loop
    // finds the next page.
    constexpr size_t PAGE_HEADER = 27;
    constexpr size_t SERIAL = 14;
    Bytes chain;
    for (int link = 0; link < links; ++link) {
        for (size_t at = 0; at + PAGE_HEADER <= stream.size();) {
            const size_t segments = stream[at + 26];
            size_t body = 0;
            for (size_t i = 0; i < segments; ++i) {
                body += stream[at + PAGE_HEADER + i];
            }
            Bytes page(stream.begin() + static_cast<std::ptrdiff_t>(at),
                       stream.begin() +
                           static_cast<std::ptrdiff_t>(at + PAGE_HEADER + segments + body));
            // Pages of one copy share a serial and the next copy gets another: 1000, 1001 and so
            // on. With equal serials the copies would not count as separate streams.
            PutU32At(page, SERIAL, static_cast<uint32_t>(1000 + link));
            ogg_page view{page.data(), static_cast<long>(PAGE_HEADER + segments),
                          page.data() + PAGE_HEADER + segments, static_cast<long>(body)};
            // The checksum covers the header, so it must be set after the serial is changed or
            // libogg would drop the page. The view points into page, so the new checksum lands in
            // the bytes appended below.
            ogg_page_checksum_set(&view);
            chain.insert(chain.end(), page.begin(), page.end());
            at += page.size();
        }
    }
    return chain;
}

} // namespace

class SoundFileTest : public HeadlessTest {
protected:
    TempFolder files;
};

TEST_F(SoundFileTest, GoodFilesLoad) {
    auto wav = LoadSound(files.Write("good.wav", GoodWav()));
    ASSERT_NE(wav, nullptr);
    EXPECT_EQ(wav->Frames(), 2205);
    EXPECT_EQ(wav->Rate(), 22050);
    EXPECT_FALSE(wav->Loops());
    // Flag 1 asks for a looping sound. The wav above, loaded without flags, must not loop.
    auto ogg = LoadSound(files.Write("good.ogg", GoodOgg()), 1);
    ASSERT_NE(ogg, nullptr);
    EXPECT_EQ(ogg->Frames(), 11025);
    EXPECT_TRUE(ogg->Loops());
    EXPECT_FALSE(ogg->Streamed());
}

TEST_F(SoundFileTest, OggFilesStreamAndOthersLoadWhole) {
    auto ogg = StreamSound(files.Write("good.ogg", GoodOgg()), 1);
    ASSERT_NE(ogg, nullptr);
    EXPECT_TRUE(ogg->Streamed());
    EXPECT_EQ(ogg->Frames(), 11025);
    EXPECT_EQ(ogg->Rate(), 22050);
    EXPECT_EQ(ogg->Channels(), 1);
    EXPECT_TRUE(ogg->Loops());
    // A wav handed to StreamSound still gives a usable sound, only one that is loaded whole.
    auto wav = StreamSound(files.Write("good.wav", GoodWav()));
    ASSERT_NE(wav, nullptr);
    EXPECT_FALSE(wav->Streamed());
    EXPECT_EQ(wav->Frames(), 2205);
    EXPECT_FALSE(wav->Loops());
}

TEST_F(SoundFileTest, WavChunksBeforeTheFormatAndOddSizedChunksAreWalked) {
    Bytes wav = GoodWav();
    // An odd-sized chunk (padded to even) between the header and "fmt ".
    const Bytes extra = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 12 is just behind the WAVE tag. The chunk takes 8 + 3 + 1 = 12 bytes, though its size
    // field says 3, so a reader that forgets the padding byte looks for "fmt " one byte too early.
    wav.insert(wav.begin() + 12, extra.begin(), extra.end());
    PutU32At(wav, RIFF_SIZE, static_cast<uint32_t>(wav.size() - 8));
    auto sound = LoadSound(files.Write("list.wav", wav));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->Frames(), 2205);
}

// Both ways of loading turn the same files away.
struct Loader {
    const char* name;
    // Default arguments are lost through a function pointer, so every call through load has to
    // pass the flags.
    TSoundPtr (*load)(const std::string&, int);
};
constexpr Loader LOADERS[] = {{"LoadSound", LoadSound}, {"StreamSound", StreamSound}};

TEST_F(SoundFileTest, MissingFileGivesNull) {
    for (const Loader& loader : LOADERS) {
        EXPECT_EQ(loader.load((files.Path() / "nothing.ogg").string(), 0), nullptr) << loader.name;
        // The folder itself exists but is no sound file, so opening or reading it must fail
        // cleanly into null.
        EXPECT_EQ(loader.load(files.Path().string(), 0), nullptr) << loader.name;
    }
}

TEST_F(SoundFileTest, BrokenFilesGiveNull) {
    for (const auto& broken : BrokenFiles()) {
        // The same bytes go under both extensions, so a file must be refused whichever one its
        // name carries.
        for (const char* name : {"broken.wav", "broken.ogg"}) {
            const std::string path = files.Write(name, broken.bytes);
            for (const Loader& loader : LOADERS) {
                EXPECT_EQ(loader.load(path, 1), nullptr)
                    << broken.what << " as " << name << " by " << loader.name;
            }
        }
    }
}

// Files far past what the game's own sounds need are refused as broken ones
// are, and every refusal of a file that is there is named on standard error
// with its reason.
TEST_F(SoundFileTest, FilesPastTheCapsAreRefusedWithANoticeThatNamesThem) {
    struct Case {
        const char* name;
        Bytes bytes;
        uintmax_t size;      // stretched to this many bytes (a hole) when not 0
        const char* refusal; // nullptr: the file loads
    };
    // The low rate keeps the two-minute files small: 121 s of 16-bit mono is 1,936,000 bytes, far
    // under the size cap, so only the length can be the reason for refusal.
    constexpr int LOW_RATE = 8000;
    // The chains and the wavs come in pairs on either side of a limit, 16 and 17 streams, 119 and
    // 121 seconds, so a limit that shifts shows up as a failure.
    const Case cases[] = {
        {"chain16.ogg", Chained(GoodOgg(), 16), 0, nullptr},
        {"chain17.ogg", Chained(GoodOgg(), 17), 0, "chains more than 16 streams"},
        {"minutes2.wav", soundfiles::Wav(soundfiles::Tone(119.0, LOW_RATE), 1, LOW_RATE), 0,
         nullptr},
        {"minutes2plus.wav", soundfiles::Wav(soundfiles::Tone(121.0, LOW_RATE), 1, LOW_RATE), 0,
         "too long"},
        {"huge.ogg", GoodOgg(), 33u << 20, "larger than 32 MB"},
    };
    for (const Case& c : cases) {
        const auto path = files.Path() / c.name;
        if (c.bytes.size() > 0) {
            files.Write(c.name, c.bytes);
        }
        if (c.size > 0) {
            // Growing the file on disk spares the test from building 33 MB in memory. The good Ogg
            // data stays at the front, followed by zeros.
            std::filesystem::resize_file(path, c.size);
        }
        for (const Loader& loader : LOADERS) {
            SCOPED_TRACE(std::string(c.name) + " by " + loader.name);
            testing::internal::CaptureStderr();
            const auto sound = loader.load(path.string(), 0);
            // Googletest allows one stderr capture at a time, so this must run before the next
            // loader starts its own, and also before the continue below.
            const std::string notices = testing::internal::GetCapturedStderr();
            if (!c.refusal) {
                EXPECT_NE(sound, nullptr);
                EXPECT_EQ(notices, "");
                continue;
            }
            EXPECT_EQ(sound, nullptr);
            // Only the path and the start of the reason are looked for, so the notice may say more
            // around them.
            EXPECT_NE(notices.find(path.string() + ": " + c.refusal), std::string::npos) << notices;
        }
    }
    // A file that is not there is silence, without a word.
    for (const Loader& loader : LOADERS) {
        SCOPED_TRACE(loader.name);
        testing::internal::CaptureStderr();
        EXPECT_EQ(loader.load((files.Path() / "missing.ogg").string(), 0), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}
