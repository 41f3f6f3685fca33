#pragma once

#include <cstdio>
#include <cstdlib>

#include "platform/media/TAudioData.h"

// Stops the run when a loader hands back something it promises never to: the
// fuzzer keeps the input that did it.
#define FUZZ_REQUIRE(condition)                                                                    \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #condition);   \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// What every sound decoder promises of the audio it hands back.
inline void RequireSoundAudio(const TAudioData& audio) {
    FUZZ_REQUIRE(audio.channels == 1 || audio.channels == 2);
    FUZZ_REQUIRE(audio.rate >= AudioLimits::MIN_RATE && audio.rate <= AudioLimits::MAX_RATE);
    FUZZ_REQUIRE(audio.Frames() > 0);
    FUZZ_REQUIRE(audio.samples.size() % static_cast<size_t>(audio.channels) == 0);
    FUZZ_REQUIRE(audio.samples.size() <= AudioLimits::MAX_SAMPLES);
}
