#include "platform/video/TFramePacer.h"

#include <thread>
#include <utility>

namespace {
// Spare work stops this long before the next frame is due, since its last
// step may run past its deadline.
constexpr std::chrono::milliseconds SPARE_MARGIN{1};
} // namespace

TFramePacer::TFramePacer(TNow now, TSleepUntil sleepUntil)
    : now_(std::move(now)), sleepUntil_(std::move(sleepUntil)) {
    if (!sleepUntil_) {
        sleepUntil_ = [](TClock::time_point until) { std::this_thread::sleep_until(until); };
    }
    SetRate(UNKNOWN_RATE);
}

void TFramePacer::SetRate(int hertz) {
    const int rate = hertz > 0 ? hertz : UNKNOWN_RATE;
    period_ = std::chrono::duration_cast<TClock::duration>(std::chrono::seconds(1)) / rate;
}

void TFramePacer::Wait() {
#ifdef __EMSCRIPTEN__
    // In a browser each frame is an animation frame the browser paces itself:
    // waiting here would only stall the page.
    return;
#endif
    const TClock::time_point now = now_();
    if (due_ > now) {
        if (spareWork_) {
            spareWork_(due_ - SPARE_MARGIN);
        }
        sleepUntil_(due_);
        due_ += period_;
        return;
    }
    // Late, or the first frame: the next one is due a period from now.
    due_ = now + period_;
}

void TFramePacer::WorkBeforeBlank() {
#ifdef __EMSCRIPTEN__
    // The page gives spare work its own slice of each animation frame.
    return;
#endif
    if (spareWork_) {
        spareWork_(now_() + period_ / 4);
    }
}
