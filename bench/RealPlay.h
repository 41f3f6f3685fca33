#pragma once

#include "PixelCountingBackend.h"

class SteppedClockBackend;

// Real play: the first level, reached from the title with the keys a player
// presses, and played by a simple bot (fire held, steering left for a second,
// then right for a second, space once a second so a finished level goes on),
// each frame one pass of the game's own main loop. Keys reach the game as the
// system's key events. The game's clock moves a frame's share per pass and
// the random numbers are seeded, so every run plays the same game, whatever
// the machine's load; the rest of the pass (its sleep, and its wait for the
// display where one paces frames) takes real time as in the game.
class RealPlay {
public:
    struct Figures {
        bool reachedPlay = false;
        int timedFrames = 0;
        double cpuMs = 0.0;           // whole process, per timed frame
        double gameThreadCpuMs = 0.0; // the game's own thread, per timed frame
        // Timed frames a second, as fast as the machine makes them where the
        // display does not pace them (the offscreen one does not).
        double fps = 0.0;
        int countedFrames = 0;
        PixelCountingBackend::Counts pixels; // per counted frame
        // Where the bot got, read from the game when play ends.
        int score = 0;
        int level = 0;
        int kills = 0; // in the level being played
        int lives = 0;
    };

    static constexpr int FRAMES_PER_SECOND = 60;
    static constexpr int SECONDS_NOT_TIMED = 2;
    static constexpr int SECONDS_TIMED = 10;
    // One timed frame in this many is drawn once more, untimed, with its
    // pixels counted.
    static constexpr int COUNT_EVERY = 4;
    static constexpr int SEED = 21;

    explicit RealPlay(SteppedClockBackend& backend) : backend_(backend) {}

    // Starts from a fresh title, as after a game.
    Figures Play();

private:
    bool ReachPlay();
    // A second on the screen on show, then space, then passes until screen is up.
    bool PressSpaceFor(const char* screen);
    // One frame: the game's clock moves on and the game runs a pass.
    void Pass();
    // The bot's keys before frame (counted from the start of play).
    static void BotKeys(int frame);
    static void LetGo();
    // The frame on show drawn once more, counted and not shown.
    PixelCountingBackend::Counts Count();

    SteppedClockBackend& backend_;
};
