#pragma once

// Where a sound would be if it were heard. With no sound output nothing is
// mixed, yet a channel still plays for as long as its sound lasts at its rate
// on the game's clock, so the game sees channels start and end as they would
// with speakers, at no cost but a little arithmetic.
class TSilentPlayhead {
public:
    // A sound of frames at rate frames a second; a looping one plays until it
    // is stopped.
    TSilentPlayhead(int frames, int rate, bool loops);

    // True from the cue until the sound has ended or been stopped.
    bool Playing(int nowMs);
    // Speed factor from now on, 1.0 the sound's own.
    void SetRate(float rate, int nowMs);
    // Starts a cued sound; a playing or stopped one is left as it is.
    void Resume(int nowMs);
    void Stop();

private:
    enum class TState { Cued, Playing, Stopped };

    // Moves the position on to nowMs at the present rate.
    void Advance(int nowMs);

    TState state_ = TState::Cued;
    double frames_;
    int rate_;
    bool loops_;
    float speed_ = 1.0f;
    // Frames played so far, times 1000: whole milliseconds at whole rates add
    // up exactly, so a sound ends on the millisecond it should.
    double played_ = 0.0;
    int anchorMs_ = 0;
};
