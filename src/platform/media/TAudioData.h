#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Decoded sound: interleaved signed 16-bit samples, one or two channels.
struct TAudioData {
    std::vector<int16_t> samples;
    int channels = 0;
    int rate = 0;

    int Frames() const {
        return channels > 0 ? static_cast<int>(samples.size() / static_cast<size_t>(channels)) : 0;
    }
};

// Limits every decoder keeps to, so a hostile file cannot make it hang or
// allocate without bound.
namespace AudioLimits {
constexpr int MIN_RATE = 1000;
constexpr int MAX_RATE = 192000;
// Longest sound decoded whole, and the most samples it may hold (two
// minutes of stereo at 48 kHz, 23 MB). Sound effects are decoded whole as
// they load, a level's at its start: the game's longest effect is the splash
// sound at 2.4 seconds and its longest track, which checks of the data load
// whole too, lasts 55 seconds. An effect of many minutes would hold the
// level's start for seconds and take gigabytes over all its effects.
constexpr int MAX_DECODED_SECONDS = 120;
constexpr size_t MAX_SAMPLES = size_t{48000} * 2 * MAX_DECODED_SECONDS;
// Largest sound or music file read into memory. The game's largest is its
// in-game track, 0.7 MB; 32 MB of Vorbis is over half an hour of music.
constexpr int64_t MAX_FILE_BYTES = 32LL * 1024 * 1024;
// Most streams chained one after another in an Ogg file. Each of the game's
// files is one stream; the decoder sets up tables for every link when it
// opens the file, so thousands of tiny links take hundreds of megabytes and
// seconds before the first sample.
constexpr size_t MAX_OGG_LINKS = 16;

// Most frames a decoded sound of this rate and channel count may hold.
inline size_t MostFrames(int rate, int channels) {
    const size_t bySamples = MAX_SAMPLES / static_cast<size_t>(channels > 0 ? channels : 1);
    const size_t bySeconds =
        static_cast<size_t>(rate > 0 ? rate : 0) * static_cast<size_t>(MAX_DECODED_SECONDS);
    return bySamples < bySeconds ? bySamples : bySeconds;
}
// The reason a sound too long to decode whole gives.
inline std::string TooLong() {
    return "too long (over " + std::to_string(MAX_DECODED_SECONDS / 60) +
           " minutes, or as many samples)";
}
} // namespace AudioLimits
