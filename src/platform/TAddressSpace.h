#pragma once

#include <optional>

// The address space the process may map (ulimit -v), and how many threads fit
// in it. Every thread reserves a stack (RLIMIT_STACK, 8 MB by default) and
// allocates besides, and both count against the limit: the pools that start a
// thread a core (the picture workers, Mesa's software renderer) would take a
// many-core machine's limited address space for themselves, and the software
// renderer hangs for ever when it cannot start one of its threads.
class TAddressSpace {
public:
    // GL drivers map hundreds of megabytes of address space (software GL with
    // its shader compiler about 320 MB), and some crash rather than fail when
    // they find too little: this much is kept for them.
    static constexpr long long FOR_GL = 384LL << 20;
    // What each thread of such a pool may take of what is left above FOR_GL.
    static constexpr long long PER_THREAD = 48LL << 20;

    // The limit in bytes; nothing when there is none, or none to ask about
    // (Windows, a browser).
    static std::optional<long long> Limit();
    // How many threads a pool that would start one a core may start: one a
    // core, unless the address space is limited; then one for each
    // PER_THREAD the limit leaves above FOR_GL, never more than the cores
    // nor fewer than one.
    static unsigned ThreadsPerPool();
    static unsigned ThreadsPerPool(std::optional<long long> limit, unsigned cores);
};
