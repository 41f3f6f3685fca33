#include "TBot.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "ResidentMemory.h"
#include "core/Entry.h"
#include "core/Globals.h"
#include "platform/api/Input.h"
#include "platform/api/Random.h"
#include "platform/headless/THeadlessBackend.h"
#include "platform/seam/TPlatform.h"
#include "screens/TIntroScreen.h"

namespace {
constexpr int KEY_P = 80;
constexpr int KEY_X = 88;
constexpr int KEY_Z = 90;
// 1000 / 200 = 5 ms, so a clock reading of 32 ms counts as step 6.
constexpr int MS_PER_STEP = 1000 / TBot::STEPS_PER_SECOND;
constexpr int REPORTS = 10;
// Backing out to the title takes a handful of frames; far more means the game is stuck.
constexpr int WIND_DOWN_FRAME_LIMIT = 4000;
// ReleaseAll lets go of these keys alone; a key that a subclass holds but that is missing here
// would stay down while winding down.
constexpr int HELD_KEYS[] = {Key::LEFT, Key::RIGHT, KEY_Z, KEY_X};

// Drops any part of a second and leaves the hours unpadded: 720000 steps are 3600 s, shown as
// 1:00:00.
std::string GameTime(int64_t steps) {
    int64_t seconds = steps / TBot::STEPS_PER_SECOND;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}
} // namespace

TBot::TBot(const Options& options) : options_(options) {
    // At least 1, since fewer than ten steps would give an interval of 0 and the catch-up loop in
    // Checkpoints would never end.
    nextReport_ = options_.reportEverySteps > 0 ? options_.reportEverySteps
                                                : std::max<int64_t>(1, options_.steps / REPORTS);
}

void TBot::Run() {
    if (chdir(options_.dataFolder.c_str()) != 0) {
        Fail("cannot enter the data folder " + options_.dataFolder);
    }
    backend_ = &TPlatform::Instance().UseHeadless();
    backend_->SetTime(0);
    // Hooked up before StartUp, so a frame presented during loading also arrives in OnFrame;
    // TrackScreen therefore copes with there being no game yet.
    backend_->onPresent = [this](THeadlessBackend&) { OnFrame(); };
    wallStart_ = std::chrono::steady_clock::now();
    std::cout << "bot: seed " << options_.seed << ", " << options_.steps << " logic steps ("
              << GameTime(options_.steps) << " of game time), " << options_.frameMs
              << " ms per frame" << std::endl;
    StartUp();
    SeedRnd(static_cast<int>(options_.seed));
    LoadData();
    game->AddScreenToStack(TIntroScreen::Create());
    while (MainLoopPass()) {
    }
    Leave();
}

void TBot::OnFrame() {
    // The main loop's own Delay(1) adds the last millisecond of the frame.
    backend_->AdvanceTime(options_.frameMs - 1);
    // Comes before any decision so that Play and WindDown see this frame's screen, with ScreenMs
    // at 0 when it is new.
    TrackScreen();
    int64_t steps = NowMs() / MS_PER_STEP;
    if (!windingDown_) {
        Checkpoints(steps);
        if (steps >= options_.steps) {
            FinalReport(steps);
        } else {
            Play();
        }
    }
    // Not an else: the report or a StopPlaying inside Play may just have set the flag, and backing
    // out then begins in this same frame.
    if (windingDown_) {
        WindDown();
    }
}

void TBot::TrackScreen() {
    const TScreen* current = game && game->currentScreen ? game->currentScreen.get() : nullptr;
    if (current == screen_) {
        return;
    }
    // The pointer is kept for comparison and never dereferenced later; the copied name is what the
    // reports use.
    screen_ = current;
    screenName_ = current ? current->name : std::string();
    screenSinceMs_ = NowMs();
    ++visits_[screenName_];
    ScreenEntered(screenName_);
}

void TBot::Checkpoints(int64_t steps) {
    // Negative means not taken yet. A frame spans several steps, so the test is for reaching the
    // baseline, not for hitting it exactly.
    if (baselineKb_ < 0 && steps >= options_.baselineSteps) {
        baselineKb_ = ResidentKilobytes();
        baselinePeakKb_ = ResidentKilobytes("VmHWM");
        std::cout << "bot: memory after " << GameTime(steps) << " of game time: " << baselineKb_
                  << " kB (peak " << baselinePeakKb_ << " kB)" << std::endl;
    }
    if (steps >= nextReport_) {
        Progress(steps);
        // Skips every report point this frame has passed, so a short interval still gives one line
        // per frame.
        while (nextReport_ <= steps) {
            nextReport_ += options_.reportEverySteps > 0
                               ? options_.reportEverySteps
                               : std::max<int64_t>(1, options_.steps / REPORTS);
        }
    }
}

// Games are counted as visits to Map. The lookup uses count and at because operator[] may insert
// and cannot be called on a const map.
void TBot::Progress(int64_t steps) const {
    std::cout << "bot: " << steps << " steps (" << GameTime(steps) << "), wall " << WallSeconds()
              << " s, rss " << ResidentKilobytes() << " kB, games "
              << (visits_.count("Map") ? visits_.at("Map") : 0) << ", screen " << screenName_
              << std::endl;
}

void TBot::FinalReport(int64_t steps) {
    // Both callers test this flag first, which keeps the report to a single run.
    windingDown_ = true;
    int64_t endKb = ResidentKilobytes();
    int64_t endPeakKb = ResidentKilobytes("VmHWM");
    std::cout << "bot: steps run " << steps << " (" << GameTime(steps) << " of game time)\n"
              << "bot: wall time " << WallSeconds() << " s\n";
    if (baselineKb_ >= 0) {
        std::cout << "bot: memory after " << GameTime(options_.baselineSteps) << ": " << baselineKb_
                  << " kB (peak " << baselinePeakKb_ << " kB)\n";
    } else {
        std::cout << "bot: memory after " << GameTime(options_.baselineSteps) << ": not reached\n";
    }
    std::cout << "bot: memory at the end: " << endKb << " kB (peak " << endPeakKb << " kB)\n";
    for (const auto& [name, count] : visits_) {
        std::cout << "bot: screen " << (name.empty() ? "(none)" : name) << " shown " << count
                  << " times\n";
    }
    std::cout << "bot: main font " << (mainFont ? "loaded" : "built-in") << std::endl;
    // A limit of 0 still checks, and then any growth fails.
    if (options_.maxGrowthPercent >= 0.0) {
        CheckGrowth(endKb, endPeakKb);
    }
}

// Only records the verdict; Leave acts on it after the game has quit. Missing figures, such as a
// baseline that was never reached, count as a failure.
void TBot::CheckGrowth(int64_t endKb, int64_t endPeakKb) {
    if (baselinePeakKb_ <= 0 || endPeakKb <= 0) {
        growthFailed_ = true;
        std::cout << "bot: no memory figures to compare" << std::endl;
        return;
    }
    // The resident figure is the one checked; the peak is shown beside it, as
    // a screen change can leave a short spike behind in it.
    auto percent = [](int64_t from, int64_t to) {
        // From 50000 to 55000 kB gives 10; shrinking gives a negative figure.
        return 100.0 * static_cast<double>(to - from) / static_cast<double>(from);
    };
    double growth = percent(baselineKb_, endKb);
    std::cout << "bot: resident memory change " << percent(baselineKb_, endKb) << "%, peak change "
              << growth << "% (limit " << options_.maxGrowthPercent << "%)" << std::endl;
    growthFailed_ = growth > options_.maxGrowthPercent;
}

void TBot::StopPlaying() {
    if (!windingDown_) {
        FinalReport(NowMs() / MS_PER_STEP);
    }
}

void TBot::WindDown() {
    // Counts frames since play ended, so a game that never quits fails instead of looping forever.
    if (++windDownFrames_ > WIND_DOWN_FRAME_LIMIT) {
        Fail("could not get back to the title to quit (stuck on " + screenName_ + ")");
    }
    ReleaseAll();
    // Pausing is tracked apart from the screen name, so it is tested first; the screen's own key
    // waits for a later frame.
    if (Paused()) {
        Press(KEY_P);
    } else if (screenName_ == "Intro") {
        Press(Key::SPACE);
    } else {
        // Everywhere else Esc leads back towards the title, and on the title it quits.
        Press(Key::ESCAPE);
    }
}

void TBot::Leave() {
    // The main loop ended although the bot had not begun to quit, which counts as a failure even
    // if nothing else went wrong.
    if (!windingDown_) {
        Fail("the game ended on its own on " + screenName_);
    }
    if (growthFailed_) {
        std::cout << "bot: FAILED: memory grew more than allowed" << std::endl;
        std::fflush(stdout);
        std::exit(EXIT_FAILURE);
    }
    std::cout << "bot: done" << std::endl;
    // Leave is declared noreturn, so Finish has to end the program.
    Finish();
}

void TBot::Fail(const std::string& why) {
    std::cout << "bot: FAILED: " << why << std::endl;
    std::fflush(stdout);
    std::exit(EXIT_FAILURE);
}

double TBot::WallSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
}

int64_t TBot::ScreenMs() const {
    return NowMs() - screenSinceMs_;
}

int64_t TBot::NowMs() const {
    // Reads 0 until Run has set the backend.
    return backend_ ? backend_->Now() : 0;
}

bool TBot::Paused() const {
    return game && game->paused != 0;
}

void TBot::Hold(int key, bool down) {
    // KeyDown's result is reduced to a bool first, so any nonzero value counts as down.
    if (down == (KeyDown(key) != 0)) {
        return;
    }
    if (down) {
        backend_->QueueKeyDown(key);
    } else {
        backend_->QueueKeyUp(key);
    }
}

void TBot::ReleaseAll() {
    for (int key : HELD_KEYS) {
        Hold(key, false);
    }
}

void TBot::Press(int key) {
    // Unlike Hold, this queues a press on every call, whatever state the key is in.
    backend_->QueueKeyPress(key);
}
