#include "platform/media/OggDecoder.h"

#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/media/TVorbisReader.h"

namespace {

// Why a whole stream that opens cannot be played.
constexpr const char* NOT_PLAYABLE = "damaged, or not mono or stereo Vorbis";

// Frames decoded per call while reading a whole stream.
constexpr long CHUNK_FRAMES = 4096;

bool DecodeAll(TVorbisReader& reader, TAudioData& audio, std::string& failure) {
    const size_t maxSamples =
        AudioLimits::MostFrames(audio.rate, audio.channels) * static_cast<size_t>(audio.channels);
    std::vector<int16_t> chunk(static_cast<size_t>(CHUNK_FRAMES) * 2);
    for (;;) {
        const long got = reader.Read(chunk.data(), CHUNK_FRAMES);
        if (got == 0) {
            return true;
        }
        if (got < 0) {
            return false;
        }
        const size_t samples = static_cast<size_t>(got) * static_cast<size_t>(audio.channels);
        if (audio.samples.size() + samples > maxSamples) {
            failure = AudioLimits::TooLong();
            return false;
        }
        audio.samples.insert(audio.samples.end(), chunk.begin(),
                             chunk.begin() + static_cast<std::ptrdiff_t>(samples));
    }
}

constexpr size_t PAGE_HEADER = 27;
constexpr uint8_t BEGINNING_OF_STREAM = 0x02;
constexpr uint8_t END_OF_STREAM = 0x04;

// The length of the page whose header starts at at (its header, segment
// table and body), or 0 when the data ends before the page does.
size_t PageLength(std::span<const uint8_t> bytes, size_t at) {
    if (at + PAGE_HEADER > bytes.size()) {
        return 0;
    }
    const size_t segments = bytes[at + 26];
    if (at + PAGE_HEADER + segments > bytes.size()) {
        return 0;
    }
    size_t length = PAGE_HEADER + segments;
    for (size_t i = 0; i < segments; ++i) {
        length += bytes[at + PAGE_HEADER + i];
    }
    return at + length <= bytes.size() ? length : 0;
}

// Whether the data ends with a whole page that closes the stream: a file cut
// short anywhere ends with a partial page or one without the end mark.
bool EndsWithFinalPage(std::span<const uint8_t> bytes) {
    constexpr size_t MAX_PAGE = PAGE_HEADER + 255 + 255 * 255;
    const size_t size = bytes.size();
    const size_t lowest = size > MAX_PAGE ? size - MAX_PAGE : 0;
    for (size_t at = size >= PAGE_HEADER ? size - PAGE_HEADER + 1 : 0; at-- > lowest;) {
        if (std::memcmp(bytes.data() + at, "OggS", 4) != 0) {
            continue;
        }
        const size_t length = PageLength(bytes, at);
        if (length != 0 && at + length == size) {
            return (bytes[at + 5] & END_OF_STREAM) != 0;
        }
    }
    return false;
}

// The streams that begin in the data, counted up to one past most: each
// begins with a page marked as its first. Pages are walked by their lengths,
// and damage is stepped over to the next page.
size_t CountStreams(std::span<const uint8_t> bytes, size_t most) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    size_t streams = 0;
    for (size_t at = text.find("OggS"); at != std::string_view::npos && streams <= most;) {
        const size_t length = PageLength(bytes, at);
        if (length == 0) {
            at = text.find("OggS", at + 1);
            continue;
        }
        if (bytes[at + 5] & BEGINNING_OF_STREAM) {
            ++streams;
        }
        at += length;
        if (text.compare(at, 4, "OggS") != 0) {
            at = text.find("OggS", at);
        }
    }
    return streams;
}

// Whether the data is a whole Ogg file of few enough streams to open; failure
// says why not.
bool Openable(std::span<const uint8_t> bytes, std::string& failure) {
    if (!LooksLikeOgg(bytes) || !EndsWithFinalPage(bytes)) {
        failure = "cut short or damaged";
        return false;
    }
    if (CountStreams(bytes, AudioLimits::MAX_OGG_LINKS) > AudioLimits::MAX_OGG_LINKS) {
        failure = "chains more than " + std::to_string(AudioLimits::MAX_OGG_LINKS) + " streams";
        return false;
    }
    return true;
}

// A reader over a stream that passed the checks and opens, or null with the
// reason in why.
std::unique_ptr<TVorbisReader> OpenUsable(std::span<const uint8_t> bytes, std::string& why) {
    if (!Openable(bytes, why)) {
        return nullptr;
    }
    why = NOT_PLAYABLE;
    auto reader = std::make_unique<TVorbisReader>(bytes);
    if (!reader->Usable()) {
        return nullptr;
    }
    return reader;
}

} // namespace

bool LooksLikeOgg(std::span<const uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

std::optional<TAudioData> DecodeOgg(std::span<const uint8_t> bytes, std::string* failure) {
    std::string ignored;
    std::string& why = failure ? *failure : ignored;
    const auto reader = OpenUsable(bytes, why);
    if (!reader) {
        return std::nullopt;
    }
    TAudioData audio;
    audio.channels = reader->Channels();
    audio.rate = reader->Rate();
    if (!DecodeAll(*reader, audio, why) || audio.Frames() == 0) {
        return std::nullopt;
    }
    return audio;
}

std::optional<TOggInfo> ProbeOgg(std::span<const uint8_t> bytes, std::string* failure) {
    std::string ignored;
    std::string& why = failure ? *failure : ignored;
    const auto reader = OpenUsable(bytes, why);
    if (!reader) {
        return std::nullopt;
    }
    TOggInfo info{reader->Channels(), reader->Rate(), reader->TotalFrames()};
    // The first moments must decode: headers alone do not make a sound.
    constexpr long FIRST_FRAMES = 1024;
    std::vector<int16_t> first(static_cast<size_t>(FIRST_FRAMES) * 2);
    if (info.frames <= 0 || reader->Read(first.data(), FIRST_FRAMES) <= 0) {
        return std::nullopt;
    }
    return info;
}
