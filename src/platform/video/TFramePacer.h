#pragma once

#include <chrono>
#include <functional>
#include <utility>

// Keeps frames to the display's rate when the driver will not wait for the
// vertical blank: after each shown frame it sleeps until the next one is due,
// so a quiet screen does not run flat out. A frame that took longer than its
// share starts the count afresh rather than hurrying the ones after it. The
// game's logic keeps its own fixed rate; only how often a frame is shown
// changes. Time a frame would spend waiting may go to spare work instead
// (pictures loading for later screens when no worker thread could start).
class TFramePacer {
public:
    using TClock = std::chrono::steady_clock;
    using TSleepUntil = std::function<void(TClock::time_point)>;
    using TNow = std::function<TClock::time_point()>;
    // Work that fits in the time until deadline.
    using TSpareWork = std::function<void(TClock::time_point deadline)>;

    // The real clock, unless a test gives its own.
    explicit TFramePacer(TNow now = TClock::now, TSleepUntil sleepUntil = nullptr);

    // Frames a second; 0 or less means the display did not say: 60.
    void SetRate(int hertz);
    // Called once a frame is shown: gives the time until the next one is due
    // to the spare work, then waits for the rest of it.
    void Wait();
    void SetSpareWork(TSpareWork work) { spareWork_ = std::move(work); }
    // Called before a swap that waits for the display's vertical blank: gives
    // the spare work a quarter of a frame, which the wait leaves unused.
    void WorkBeforeBlank();

    static constexpr int UNKNOWN_RATE = 60;

private:
    TNow now_;
    TSleepUntil sleepUntil_;
    TSpareWork spareWork_;
    TClock::duration period_;
    TClock::time_point due_{};
};
