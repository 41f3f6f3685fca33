#include "RealPlay.h"

#include <SDL.h>

#include <chrono>

#include "CpuTime.h"
#include "SteppedClockBackend.h"
#include "core/Entry.h"
#include "core/Globals.h"
#include "gameplay/TPlayer.h"
#include "gameplay/TProfile.h"
#include "platform/api/Clock.h"
#include "platform/api/Random.h"
#include "screens/TTitleScreen.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double FRAME_MS = 1000.0 / RealPlay::FRAMES_PER_SECOND;
// Passes a screen on the way into play may take to come up.
constexpr int MOST_PASSES_TO_CHANGE = 120;

struct BotKey {
    SDL_Keycode key;
    SDL_Scancode scancode;
};

constexpr BotKey SPACE{SDLK_SPACE, SDL_SCANCODE_SPACE};
constexpr BotKey FIRE{SDLK_z, SDL_SCANCODE_Z};
constexpr BotKey LEFT{SDLK_LEFT, SDL_SCANCODE_LEFT};
constexpr BotKey RIGHT{SDLK_RIGHT, SDL_SCANCODE_RIGHT};

void Push(Uint32 type, const BotKey& key) {
    // Zeroed so that the fields not set below, such as repeat and modifiers, are 0. SDL copies the
    // event into its queue, so a local is enough.
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key.key;
    event.key.keysym.scancode = key.scancode;
    SDL_PushEvent(&event);
}

void Down(const BotKey& key) {
    Push(SDL_KEYDOWN, key);
}

void Up(const BotKey& key) {
    Push(SDL_KEYUP, key);
}

void Press(const BotKey& key) {
    Down(key);
    Up(key);
}

bool Showing(const char* screen) {
    return game->currentScreen && game->currentScreen->name == screen;
}

} // namespace

RealPlay::Figures RealPlay::Play() {
    Figures figures;
    // From a fresh title on, everything the game does follows from the seed
    // and the keys.
    backend_.HoldClock();
    // Read after the clock is held, so lastTime comes from the same clock that Pass steps.
    game->lastTime = MilliSecs();
    SeedRnd(SEED);
    game->ChangeScreen(TTitleScreen::Create());
    if (!ReachPlay()) {
        return figures;
    }
    figures.reachedPlay = true;
    constexpr int UNTIMED = SECONDS_NOT_TIMED * FRAMES_PER_SECOND;
    for (int frame = 0; frame < UNTIMED; ++frame) {
        BotKeys(frame);
        Pass();
    }
    figures.timedFrames = SECONDS_TIMED * FRAMES_PER_SECOND;
    PixelCountingBackend::Counts counted;
    double countingCpuMs = 0.0;
    double framesWallMs = 0.0;
    const double cpuStart = ProcessCpuMs();
    const double threadStart = GameThreadCpuMs();
    for (int frame = 0; frame < figures.timedFrames; ++frame) {
        const auto frameStart = Clock::now();
        // Numbering carries on from the warm-up: the first timed frame is 120, so fire is not
        // pressed again and right gives way to left.
        BotKeys(UNTIMED + frame);
        Pass();
        // Only the keys and the pass are summed here, so the wall time needs no correction for
        // counting. The CPU totals span the whole loop and have countingCpuMs taken off.
        framesWallMs +=
            std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
        // Of 600 timed frames, 0, 4, 8 and so on to 596 are counted, 150 in all.
        if (frame % COUNT_EVERY == 0) {
            // Counting draws nothing, so its cost is the game thread's alone.
            const double countStart = GameThreadCpuMs();
            counted += Count();
            ++figures.countedFrames;
            countingCpuMs += GameThreadCpuMs() - countStart;
        }
    }
    figures.cpuMs = (ProcessCpuMs() - cpuStart - countingCpuMs) / figures.timedFrames;
    figures.gameThreadCpuMs =
        (GameThreadCpuMs() - threadStart - countingCpuMs) / figures.timedFrames;
    figures.fps = figures.timedFrames / (framesWallMs / 1000.0);
    figures.pixels = counted.PerFrame(figures.countedFrames);
    LetGo();
    if (profile) {
        figures.score = profile->score;
        figures.level = profile->level;
        figures.lives = profile->lives;
    }
    if (player) {
        figures.kills = player->kills;
    }
    return figures;
}

// Space on the title, then space on the instructions.
bool RealPlay::ReachPlay() {
    return PressSpaceFor("Map") && PressSpaceFor("Game");
}

bool RealPlay::PressSpaceFor(const char* screen) {
    for (int pass = 0; pass < FRAMES_PER_SECOND; ++pass) {
        Pass();
    }
    Press(SPACE);
    for (int pass = 0; pass < MOST_PASSES_TO_CHANGE && !Showing(screen); ++pass) {
        Pass();
    }
    return Showing(screen);
}

void RealPlay::Pass() {
    backend_.StepClock(FRAME_MS);
    MainLoopPass();
}

// Fire is held throughout; at each second space is pressed and the ship
// turns: left for the first second, right for the next, and so on.
void RealPlay::BotKeys(int frame) {
    if (frame == 0) {
        Down(FIRE);
    }
    if (frame % FRAMES_PER_SECOND != 0) {
        return;
    }
    // Frames 0 and 120 give left, 60 and 180 give right; the opposite key is released first, so
    // both are never held.
    const bool left = (frame / FRAMES_PER_SECOND) % 2 == 0;
    if (frame > 0) {
        Up(left ? RIGHT : LEFT);
    }
    Press(SPACE);
    Down(left ? LEFT : RIGHT);
}

// Releases both directions, so it need not know which one the last frame left held.
void RealPlay::LetGo() {
    Up(FIRE);
    Up(LEFT);
    Up(RIGHT);
}

PixelCountingBackend::Counts RealPlay::Count() {
    backend_.StartCounting();
    game->Draw();
    backend_.StopCounting();
    return backend_.Counted();
}
