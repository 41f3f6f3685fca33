/*
 * Turns the bytes of a RIFF WAVE file into signed 16-bit samples. DecodeWav checks the outer
 * header, then walks the chunks: "fmt " goes through ParseFormat, and the first "data" chunk after
 * it goes to ConvertSamples, which ends the walk. Sizes are checked against the end of the RIFF
 * before a chunk is read, since the small read helpers check nothing themselves.
 */
#include "platform/media/WavDecoder.h"

#include <cstring>
#include <string_view>

namespace {

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
constexpr size_t FMT_MIN_SIZE = 16;
// Offset of the sub-format code inside an extensible format chunk.
constexpr size_t EXTENSIBLE_SUBFORMAT_OFFSET = 24;

struct Format {
    int channels = 0;
    int rate = 0;
    int bits = 0;
};

// Little-endian whatever the host: bytes 0x44 0xAC give 0xAC44, which is 44100. The caller must
// know that at + 1 is inside bytes.
uint16_t ReadU16(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

uint32_t ReadU32(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// False when fewer than four bytes are left at that place; tag must hold at least four characters.
bool TagIs(std::span<const uint8_t> bytes, size_t at, std::string_view tag) {
    return bytes.size() >= at + 4 && std::memcmp(bytes.data() + at, tag.data(), 4) == 0;
}

std::optional<Format> ParseFormat(std::span<const uint8_t> chunk) {
    if (chunk.size() < FMT_MIN_SIZE) {
        return std::nullopt;
    }
    uint16_t code = ReadU16(chunk, 0);
    // An extensible chunk keeps its real code further in. One too short to hold it keeps the
    // extensible code and is refused below.
    if (code == FORMAT_EXTENSIBLE && chunk.size() >= EXTENSIBLE_SUBFORMAT_OFFSET + 2) {
        code = ReadU16(chunk, EXTENSIBLE_SUBFORMAT_OFFSET);
    }
    Format format{ReadU16(chunk, 2), static_cast<int>(ReadU32(chunk, 4)), ReadU16(chunk, 14)};
    const int blockAlign = ReadU16(chunk, 12);
    // The block size must agree with the other fields, as ConvertSamples works out its frame size
    // from channels and bits: 16-bit stereo needs 2 * 16 / 8 = 4.
    const bool valid =
        code == FORMAT_PCM && (format.channels == 1 || format.channels == 2) &&
        (format.bits == 8 || format.bits == 16) && format.rate >= AudioLimits::MIN_RATE &&
        format.rate <= AudioLimits::MAX_RATE && blockAlign == format.channels * format.bits / 8;
    return valid ? std::optional<Format>(format) : std::nullopt;
}

std::optional<TAudioData> ConvertSamples(const Format& format, std::span<const uint8_t> data,
                                         std::string& failure) {
    const size_t bytesPerSample = static_cast<size_t>(format.bits / 8);
    const size_t frameBytes = bytesPerSample * static_cast<size_t>(format.channels);
    // Bytes after the last whole frame are dropped: 10 bytes of 4-byte frames make 2 frames.
    const size_t frames = data.size() / frameBytes;
    if (frames == 0) {
        failure = "holds no sound";
        return std::nullopt;
    }
    // Checked before the samples are allocated, so an overlong sound costs no memory.
    if (frames > AudioLimits::MostFrames(format.rate, format.channels)) {
        failure = AudioLimits::TooLong();
        return std::nullopt;
    }
    TAudioData audio;
    audio.channels = format.channels;
    audio.rate = format.rate;
    const size_t count = frames * static_cast<size_t>(format.channels);
    audio.samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        if (format.bits == 8) {
            // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and
            // 255 becomes 32512.
            audio.samples[i] = static_cast<int16_t>((data[i] - 128) * 256);
        } else {
            audio.samples[i] = static_cast<int16_t>(ReadU16(data, i * 2));
        }
    }
    return audio;
}

} // namespace

bool LooksLikeWav(std::span<const uint8_t> bytes) {
    return TagIs(bytes, 0, "RIFF") && TagIs(bytes, 8, "WAVE");
}

std::optional<TAudioData> DecodeWav(std::span<const uint8_t> bytes, std::string* failure) {
    std::string ignored;
    std::string& why = failure ? *failure : ignored;
    // The reason for every refusal that sets none of its own. It is also left in place on success,
    // so failure means something only when nothing is returned.
    why = "damaged, or not 8 or 16-bit PCM";
    constexpr size_t HEADER = 12;
    constexpr size_t CHUNK_HEADER = 8;
    if (!LooksLikeWav(bytes)) {
        return std::nullopt;
    }
    // The RIFF size must fit in the file: a shorter file has been cut off.
    const uint64_t riffEnd = uint64_t{ReadU32(bytes, 4)} + 8;
    // Bytes past the RIFF's end are allowed and left unread.
    if (riffEnd > bytes.size()) {
        return std::nullopt;
    }
    std::optional<Format> format;
    // Positions are 64-bit so that adding a 32-bit chunk size cannot wrap round and pass the check
    // against riffEnd.
    for (uint64_t at = HEADER; at + CHUNK_HEADER <= riffEnd;) {
        const uint64_t size = ReadU32(bytes, at + 4);
        const uint64_t body = at + CHUNK_HEADER;
        if (body + size > riffEnd) {
            return std::nullopt;
        }
        auto chunk = bytes.subspan(body, size);
        if (TagIs(bytes, at, "fmt ")) {
            format = ParseFormat(chunk);
            if (!format) {
                return std::nullopt;
            }
        } else if (TagIs(bytes, at, "data")) {
            // The format must come first; sound without one cannot be read.
            return format ? ConvertSamples(*format, chunk, why) : std::nullopt;
        }
        // Chunks start at even offsets, so an odd one is followed by a pad byte: a body of 5 bytes
        // moves on by 6. Unknown chunks are skipped this way too.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}
