#pragma once

#include <optional>

// The address space the process may map (ulimit -v), and how the threads that
// start-up starts share what it has room for. Every thread reserves a stack
// (RLIMIT_STACK, 8 MB by default) and allocates besides, and both count
// against the limit: the pools that start a thread a core (the picture
// workers, Mesa's software renderer) would take a many-core machine's limited
// address space for themselves, and the software renderer hangs for ever when
// it cannot start one of its threads.
class TAddressSpace {
public:
    // GL drivers map hundreds of megabytes of address space (software GL with
    // its shader compiler about 320 MB), and some crash rather than fail when
    // they find too little: this much is kept for them.
    static constexpr long long FOR_GL = 384LL << 20;
    // What each thread may take of what is left above FOR_GL.
    static constexpr long long PER_THREAD = 48LL << 20;

    // The threads each part of start-up may start. Each does its work on the
    // game thread instead when it gets none: the font is rasterised by the load
    // that asks for it, the sound device opens at the first sound, the
    // pictures are made in slices, and the software renderer draws on the
    // thread that draws.
    struct TShares {
        unsigned font = 0;
        unsigned sound = 0;
        unsigned pictures = 0;
        unsigned renderer = 0;

        unsigned Total() const { return font + sound + pictures + renderer; }
        bool operator==(const TShares&) const = default;
    };

    // The limit in bytes; nothing when there is none, or none to ask about
    // (Windows, a browser).
    static std::optional<long long> Limit();
    // With no limit, a thread each for the font and the sound device and one a
    // core for each pool. Under a limit every thread comes out of one budget,
    // one thread for each PER_THREAD it leaves above FOR_GL: first the font's
    // and the sound device's (each spares the game thread a wait of its own),
    // then the two pools share what is left, the pictures taking the odd one,
    // neither more than the cores.
    static TShares Shares();
    static TShares Shares(std::optional<long long> limit, unsigned cores);
};
