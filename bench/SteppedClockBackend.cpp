/*
 * Reads the real clock until held, then a stored time truncated to whole milliseconds.
 */
#include "SteppedClockBackend.h"

int64_t SteppedClockBackend::Now() {
    if (!held_) {
        return TSdlBackend::Now();
    }
    return static_cast<int64_t>(heldMs_);
}

void SteppedClockBackend::HoldClock() {
    heldMs_ = static_cast<double>(TSdlBackend::Now());
    held_ = true;
}
