#pragma once

#include "platform/api/Sound.h"
#include "platform/headless/THeadlessBackend.h"

// How long a sound of half a second lasts, by the rate of its file and the
// rate it is played at: the same whether it is heard or only timed.
struct TimedPlay {
    int fileRate;
    float rate;
    int expectedMs;
};
inline constexpr TimedPlay HALF_SECOND_PLAYS[] = {
    {44100, 1.0f, 500}, {44100, 2.0f, 250}, {22050, 1.0f, 500}, {44100, 0.5f, 1000}};

// Milliseconds until channel stops playing, stepping the virtual clock 1 ms
// at a time; limitMs when it is still playing then.
inline int MsUntilSilent(THeadlessBackend& backend, const TChannelPtr& channel, int limitMs) {
    int ms = 0;
    while (ChannelPlaying(channel) && ms < limitMs) {
        backend.AdvanceTime(1);
        ++ms;
    }
    return ms;
}
