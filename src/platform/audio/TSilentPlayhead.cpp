#include "platform/audio/TSilentPlayhead.h"

TSilentPlayhead::TSilentPlayhead(int frames, int rate, bool loops)
    : frames_(frames > 0 ? frames : 0), rate_(rate > 0 ? rate : 0), loops_(loops) {}

bool TSilentPlayhead::Playing(int nowMs) {
    Advance(nowMs);
    return state_ != TState::Stopped;
}

void TSilentPlayhead::SetRate(float rate, int nowMs) {
    if (rate > 0.0f) {
        Advance(nowMs);
        speed_ = rate;
    }
}

void TSilentPlayhead::Resume(int nowMs) {
    if (state_ == TState::Cued) {
        state_ = TState::Playing;
        anchorMs_ = nowMs;
        Advance(nowMs);
    }
}

void TSilentPlayhead::Stop() {
    state_ = TState::Stopped;
}

void TSilentPlayhead::Advance(int nowMs) {
    if (state_ != TState::Playing) {
        return;
    }
    // Unsigned difference: a wrapping clock still gives the true gap; a clock
    // set back gives a negative one, and the sound holds its place.
    const int elapsed =
        static_cast<int>(static_cast<unsigned>(nowMs) - static_cast<unsigned>(anchorMs_));
    anchorMs_ = nowMs;
    if (elapsed > 0 && !loops_) {
        played_ += static_cast<double>(elapsed) * rate_ * speed_;
    }
    if (!loops_ && played_ >= frames_ * 1000.0) {
        state_ = TState::Stopped;
    }
}
