#pragma once

#include <cstdint>

#include "PixelCountingBackend.h"

// The real backend, counting pixels as PixelCountingBackend does, whose clock
// the benchmark may take over: once held, the game reads the time it is given
// instead of the machine's, so its logic steps, random numbers and sounds go
// the same way from run to run however busy the machine is. Frames are still
// paced, and the loop still sleeps, in real time.
class SteppedClockBackend : public PixelCountingBackend {
public:
    int64_t Now() override;

    // From here on the clock stands at the time it reads now and moves only by StepClock.
    void HoldClock();
    // Moves the held clock on by ms; fractions of a millisecond add up.
    void StepClock(double ms) { heldMs_ += ms; }

private:
    bool held_ = false;
    double heldMs_ = 0.0;
};
