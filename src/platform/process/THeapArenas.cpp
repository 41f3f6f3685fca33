#include "platform/process/THeapArenas.h"

#include <cstdlib> // names the C library

#ifdef __GLIBC__
#include <malloc.h>

namespace {
// One for the game thread, one for all the others: they allocate little once
// started, so they hardly ever wait on each other.
constexpr int ARENAS = 2;
} // namespace
#endif

void THeapArenas::Share() {
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, ARENAS);
#endif
}
