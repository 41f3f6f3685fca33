#pragma once

#include <ctime>

// CPU time of a clock (CLOCK_PROCESS_CPUTIME_ID, CLOCK_THREAD_CPUTIME_ID) in milliseconds.
inline double CpuMs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Every thread of the process: llvmpipe rasterises on threads of its own.
inline double ProcessCpuMs() {
    return CpuMs(CLOCK_PROCESS_CPUTIME_ID);
}

// The calling thread only: in the game, its own thread.
inline double GameThreadCpuMs() {
    return CpuMs(CLOCK_THREAD_CPUTIME_ID);
}
