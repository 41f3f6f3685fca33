#pragma once

// How the C library lays out the heap for the game's threads.
class THeapArenas {
public:
    // Lets every thread allocate from two heaps in all. Left alone, each thread
    // that allocates (the GL driver's, the picture workers, the sound mixer's)
    // reserves a heap of 64 MB of address space of its own: under a limit on
    // address space (ulimit -v) that alone took half of 500 MB, and the GL
    // driver's shader compiler crashes rather than fails when it finds none
    // left. Call before any thread starts.
    static void Share();
};
