#pragma once

#include <chrono>
#include <functional>

// Keeps frames to the display's rate when the driver will not wait for the
// vertical blank: after each shown frame it sleeps until the next one is due,
// so a quiet screen does not run flat out. A frame that took longer than its
// share starts the count afresh rather than hurrying the ones after it. The
// game's logic keeps its own fixed rate; only how often a frame is shown
// changes.
class TFramePacer {
public:
    using TClock = std::chrono::steady_clock;
    using TSleepUntil = std::function<void(TClock::time_point)>;
    using TNow = std::function<TClock::time_point()>;

    // The real clock, unless a test gives its own.
    explicit TFramePacer(TNow now = TClock::now, TSleepUntil sleepUntil = nullptr);

    // Frames a second; 0 or less means the display did not say: 60.
    void SetRate(int hertz);
    // Called once a frame is shown: waits until the next one is due.
    void Wait();

    static constexpr int UNKNOWN_RATE = 60;

private:
    TNow now_;
    TSleepUntil sleepUntil_;
    TClock::duration period_;
    TClock::time_point due_{};
};
