#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "CpuTime.h"
#include "CrowdedScene.h"
#include "FillProbe.h"
#include "PixelCountingBackend.h"
#include "RealPlay.h"
#include "SteppedClockBackend.h"
#include "core/Entry.h"
#include "core/Globals.h"
#include "gameplay/TProfile.h"
#include "platform/api/Graphics.h"
#include "platform/api/Input.h"
#include "platform/api/Random.h"
#include "platform/headless/THeadlessBackend.h"
#include "platform/seam/TPlatform.h"
#include "platform/video/TSdlBackend.h"
#include "screens/TGameScreen.h"
#include "screens/TIntroScreen.h"
#include "screens/TMapScreen.h"
#include "screens/TTitleScreen.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

constexpr int CROWDED_FRAMES = 60;
constexpr int PASSES_AFTER_CHANGE = 30;

// The game as a player starts it, drawing off screen, run from the build
// folder so it finds the generated Data/ folder.
class RealGame {
public:
    RealGame() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ok_ = chdir(BRINDLEWICK_DATA_DIR) == 0;
        auto real = std::make_unique<SteppedClockBackend>();
        backend_ = real.get();
        TPlatform::Instance().SetBackend(std::move(real));
    }
    ~RealGame() {
        if (game) {
            game->StopMusic();
        }
        CrowdedScene::EndGame();
        TPlatform::Instance().UseHeadless();
    }
    RealGame(const RealGame&) = delete;
    RealGame& operator=(const RealGame&) = delete;

    bool InDataFolder() const { return ok_; }
    SteppedClockBackend& Backend() { return *backend_; }

private:
    SteppedClockBackend* backend_ = nullptr;
    bool ok_ = false;
};

struct StartUpFigures {
    double firstFrameMs = 0.0;
    // The longest pass while the splash shows.
    double longestSplashPassMs = 0.0;
    // The pass that changes to the title, and the longest of it and the
    // passes just after.
    double titleChangePassMs = 0.0;
    double titleLongestMs = 0.0;
    bool reachedTitle = false;
};

bool OnScreen(const char* name) {
    return game->currentScreen && game->currentScreen->name == name;
}

// Start-up as the game does it: the data loaded, the splash's first frame,
// then the title when the splash ends, three seconds in.
StartUpFigures MeasureStartUp() {
    constexpr int MOST_SPLASH_PASSES = 3000;
    StartUpFigures figures;
    const auto start = Clock::now();
    StartUp();
    LoadData();
    game->AddScreenToStack(TIntroScreen::Create());
    MainLoopPass();
    figures.firstFrameMs = MsSince(start);
    AfterFirstFrame();
    for (int pass = 0; pass < MOST_SPLASH_PASSES && OnScreen("Intro"); ++pass) {
        const auto passStart = Clock::now();
        MainLoopPass();
        const double ms = MsSince(passStart);
        if (OnScreen("Intro")) {
            figures.longestSplashPassMs = std::max(figures.longestSplashPassMs, ms);
        } else {
            figures.titleChangePassMs = ms;
        }
    }
    figures.reachedTitle = OnScreen("Title");
    figures.titleLongestMs = figures.titleChangePassMs;
    for (int pass = 0; pass < PASSES_AFTER_CHANGE; ++pass) {
        const auto passStart = Clock::now();
        MainLoopPass();
        figures.titleLongestMs = std::max(figures.titleLongestMs, MsSince(passStart));
    }
    return figures;
}

struct FrameFigures {
    double fps = 0.0;
    double cpuMs = 0.0;
    double gameThreadCpuMs = 0.0;
    int drawCalls = 0;
    PixelCountingBackend::Counts pixels; // of one frame
};

// The crowded scene of a level 20 game screen drawn and flipped, frame after frame.
FrameFigures MeasureCrowdedFrames(PixelCountingBackend& backend) {
    profile = TProfile::Create();
    profile->level = CrowdedScene::LEVEL;
    game->ChangeScreen(TGameScreen::Create());
    CrowdedScene scene;
    scene.TopUp();
    FrameFigures figures;
    const auto start = Clock::now();
    const double cpuStart = ProcessCpuMs();
    const double threadStart = GameThreadCpuMs();
    for (int frame = 0; frame < CROWDED_FRAMES; ++frame) {
        game->Draw();
        // Each frame finished before it is shown, as the game's main loop
        // does. Without it, frames drawn straight into the offscreen driver's
        // window pile up unfinished (its swap does not make GL draw), and
        // llvmpipe leaves out what a later frame's clear covers: most frames
        // would never be drawn, and a frame would seem to cost half what it does.
        GrabPixmap(1, 1, 1, 1);
        Flip(0);
        figures.drawCalls = backend.Renderer()->LastFrameDrawCalls();
    }
    figures.cpuMs = (ProcessCpuMs() - cpuStart) / CROWDED_FRAMES;
    figures.gameThreadCpuMs = (GameThreadCpuMs() - threadStart) / CROWDED_FRAMES;
    figures.fps = CROWDED_FRAMES / (MsSince(start) / 1000.0);
    // The frame once more, untimed, with its pixels counted.
    backend.StartCounting();
    game->Draw();
    backend.StopCounting();
    figures.pixels = backend.Counted();
    return figures;
}

// ---- The floor: what a frame's pixels cost at the least ------------------------------

constexpr int FILL_REPEATS = 40;
constexpr double SCREEN_PIXELS = 1024.0 * 768.0;

// What filling the screen costs, measured by the fill probe on the same
// display in the same run; nothing when the probe cannot draw.
std::optional<FillProbe::Costs> MeasureFill(benchmark::State& state,
                                            PixelCountingBackend& backend) {
    FillProbe probe(1024, 768);
    if (!probe.Valid()) {
        state.counters["floor_probe_failed"] = 1;
        return std::nullopt;
    }
    const auto costs = probe.Measure(backend.Window(), FILL_REPEATS);
    state.counters["fill_opaque_copy_ms"] = costs.opaqueCopyMs;
    state.counters["fill_blended_layer_ms"] = costs.blendedLayerMs;
    state.counters["fill_clear_swap_ms"] = costs.clearAndSwapMs;
    return costs;
}

// A frame's pixels, in full screens' worth, and its cost read against the
// floor for them: one clear and swap, an opaque copy for each full-screen
// opaque picture, and blending for only the sprite, text and bar pixels that
// show (the texels that are not fully transparent, times the scale, as
// PixelCountingBackend counts them).
void ReportAgainstFloor(benchmark::State& state, const std::string& scene, double cpuMs,
                        const PixelCountingBackend::Counts& pixels,
                        const std::optional<FillProbe::Costs>& fill) {
    const double opaqueScreens = pixels.opaquePicturePixels / SCREEN_PIXELS;
    const double shownScreens = pixels.shownPixels / SCREEN_PIXELS;
    state.counters[scene + "_quad_screens"] = pixels.quadPixels / SCREEN_PIXELS;
    state.counters[scene + "_shown_screens"] = shownScreens;
    state.counters[scene + "_opaque_screens"] = opaqueScreens;
    if (!fill) {
        return;
    }
    const double floorMs = fill->FloorMs(opaqueScreens, shownScreens);
    state.counters[scene + "_floor_ms"] = floorMs;
    state.counters[scene + "_x_floor"] = cpuMs / floorMs;
}

// Real play of the first level, and where the bot got in it.
void ReportPlay(benchmark::State& state, const RealPlay::Figures& play,
                const std::optional<FillProbe::Costs>& fill) {
    state.counters["play_cpu_ms"] = play.cpuMs;
    state.counters["play_game_thread_cpu_ms"] = play.gameThreadCpuMs;
    state.counters["play_fps"] = play.fps;
    ReportAgainstFloor(state, "play", play.cpuMs, play.pixels, fill);
    state.counters["play_counted_frames"] = play.countedFrames;
    state.counters["play_score"] = play.score;
    state.counters["play_level"] = play.level;
    state.counters["play_kills"] = play.kills;
    state.counters["play_lives"] = play.lives;
}

struct ChangeFigures {
    double changeMs = 0.0; // the pass that changes screen and loads its music
    // The longest of it, the passes the old screen stays on show while the new
    // one gets ready, and the passes after the new one shows.
    double longestMs = 0.0;
    int waitPasses = 0;
};

// The pass that changes screen (as a key press in the old screen's logic
// would), the passes until the new screen shows, and the passes after it.
template <class Make> ChangeFigures FramesAcrossChange(Make make) {
    constexpr int MOST_WAIT_PASSES = 600;
    ChangeFigures figures;
    const auto changing = Clock::now();
    const auto screen = make();
    game->ChangeScreen(screen);
    MainLoopPass();
    figures.changeMs = MsSince(changing);
    figures.longestMs = figures.changeMs;
    const auto timedPass = [&figures] {
        const auto start = Clock::now();
        MainLoopPass();
        figures.longestMs = std::max(figures.longestMs, MsSince(start));
    };
    while (game->currentScreen != screen && figures.waitPasses < MOST_WAIT_PASSES) {
        timedPass();
        ++figures.waitPasses;
    }
    for (int pass = 0; pass < PASSES_AFTER_CHANGE; ++pass) {
        timedPass();
    }
    return figures;
}

void ReportChange(benchmark::State& state, const std::string& name, const ChangeFigures& figures) {
    state.counters[name + "_ms"] = figures.longestMs;
    state.counters[name + "_change_pass_ms"] = figures.changeMs;
    state.counters[name + "_wait_passes"] = figures.waitPasses;
}

// ---- The machine's own stalls ----------------------------------------------------------

constexpr double STALL_PROBE_MS = 2000.0;
constexpr double STALL_MS = 20.0;

struct StallFigures {
    double perSecond = 0.0;
    double worstMs = 0.0;
};

// A thread that does nothing but read the clock still misses stretches of
// time when the virtual machine's host runs something else. Those stalls land
// in any frame, so the frame times above are read against them.
StallFigures MachineStalls() {
    StallFigures figures;
    const auto start = Clock::now();
    auto last = start;
    int stalls = 0;
    while (MsSince(start) < STALL_PROBE_MS) {
        const auto now = Clock::now();
        const double gap = std::chrono::duration<double, std::milli>(now - last).count();
        figures.worstMs = std::max(figures.worstMs, gap);
        stalls += gap > STALL_MS ? 1 : 0;
        last = now;
    }
    figures.perSecond = stalls / (STALL_PROBE_MS / 1000.0);
    return figures;
}

// ---- Peak memory of a play-through, in a fresh process of its own ----------------------

constexpr const char* PLAY_THROUGH_ENV = "BRINDLEWICK_BENCH_PLAY_THROUGH";
constexpr int PLAY_THROUGH_MINUTES = 10;
constexpr int FRAME_MS = 16;
constexpr int KEY_Z = 90;
constexpr int KEY_X = 88;

// A bot plays headless for ten minutes of game time: Space now and then to
// get past every screen that waits for it, steering at random, firing all
// the time and launching turrets; several games end and start again.
struct PlayThroughLog {
    int passesInPlay = 0;
    int screenChanges = 0;
};

PlayThroughLog PlayThrough() {
    PlayThroughLog log;
    auto& backend = TPlatform::Instance().UseHeadless();
    if (chdir(BRINDLEWICK_DATA_DIR) != 0) {
        std::_Exit(2);
    }
    StartUp();
    LoadData();
    game->AddScreenToStack(TIntroScreen::Create());
    SeedRnd(7);
    const int passes = PLAY_THROUGH_MINUTES * 60 * 1000 / FRAME_MS;
    int steer = Key::LEFT;
    for (int pass = 0; pass < passes; ++pass) {
        if (pass % 125 == 0) {
            backend.QueueKeyPress(Key::SPACE);
        }
        if (pass % 40 == 0) {
            backend.QueueKeyUp(steer);
            steer = Rand(0, 1) ? Key::LEFT : Key::RIGHT;
            backend.QueueKeyDown(steer);
            backend.QueueKeyDown(KEY_Z);
        }
        if (pass % 300 == 150) {
            backend.QueueKeyPress(KEY_X);
        }
        const auto before = game->currentScreen;
        if (!MainLoopPass()) {
            break;
        }
        log.screenChanges += game->currentScreen != before ? 1 : 0;
        log.passesInPlay += game->currentScreen && game->currentScreen->name == "Game" ? 1 : 0;
        backend.AdvanceTime(FRAME_MS - 1);
    }
    CrowdedScene::EndGame();
    return log;
}

// Peak resident memory of this process's own image, in kilobytes.
long OwnPeakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

struct PeakMemory {
    double ruMaxRssMb = -1.0;
    double ownPeakMb = -1.0;
    double parentAtForkMb = -1.0;
    double minutesInPlay = -1.0;
    int screenChanges = -1;
};

// Runs this program again on the play-through alone. Its ru_maxrss counts
// at least what this process held when it forked, so that is reported too.
PeakMemory PlayThroughPeak() {
    PeakMemory peak;
    const std::string report = "/tmp/brindlewick_bench_peak_" + std::to_string(getpid());
    {
        std::ifstream statm("/proc/self/statm");
        long pages = 0, resident = 0;
        statm >> pages >> resident;
        peak.parentAtForkMb = static_cast<double>(resident) * sysconf(_SC_PAGESIZE) / 1048576.0;
    }
    const pid_t child = fork();
    if (child == 0) {
        setenv(PLAY_THROUGH_ENV, report.c_str(), 1);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execl("/proc/self/exe", "brindlewick_bench", "--benchmark_filter=^BM_PlayThroughPeakMemory",
              static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return peak;
    }
    peak.ruMaxRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::ifstream in(report);
    long ownKb = -1;
    int passesInPlay = 0;
    if (in >> ownKb >> passesInPlay >> peak.screenChanges) {
        peak.ownPeakMb = static_cast<double>(ownKb) / 1024.0;
        peak.minutesInPlay = passesInPlay * FRAME_MS / 60000.0;
    }
    std::remove(report.c_str());
    return peak;
}

// ---- The figures, side by side in one run ----------------------------------------------

void BM_RealBackendFigures(benchmark::State& state) {
    // First, while this process is still small.
    const auto peak = PlayThroughPeak();
    state.counters["playthrough_ru_maxrss_mb"] = peak.ruMaxRssMb;
    state.counters["playthrough_own_peak_mb"] = peak.ownPeakMb;
    state.counters["bench_rss_at_fork_mb"] = peak.parentAtForkMb;
    state.counters["playthrough_minutes_in_play"] = peak.minutesInPlay;
    state.counters["playthrough_screen_changes"] = peak.screenChanges;
    const auto stalls = MachineStalls();
    state.counters["machine_stalls_over_20ms_per_s"] = stalls.perSecond;
    state.counters["machine_worst_stall_ms"] = stalls.worstMs;
    for (auto _ : state) {
        RealGame real;
        if (!real.InDataFolder()) {
            state.SkipWithError("no build folder with Data/");
            return;
        }
        const auto start = MeasureStartUp();
        if (real.Backend().Renderer() == nullptr) {
            state.SkipWithError("no OpenGL display");
            return;
        }
        if (!start.reachedTitle) {
            state.SkipWithError("the splash never went on to the title");
            return;
        }
        state.counters["startup_first_frame_ms"] = start.firstFrameMs;
        state.counters["splash_longest_pass_ms"] = start.longestSplashPassMs;
        // The title as a player first sees it, after the splash.
        state.counters["change_to_title_ms"] = start.titleLongestMs;
        state.counters["change_to_title_change_pass_ms"] = start.titleChangePassMs;
        const auto frames = MeasureCrowdedFrames(real.Backend());
        state.counters["crowded_fps"] = frames.fps;
        state.counters["crowded_cpu_ms"] = frames.cpuMs;
        state.counters["crowded_game_thread_cpu_ms"] = frames.gameThreadCpuMs;
        state.counters["crowded_gl_draw_calls"] = frames.drawCalls;
        const auto fill = MeasureFill(state, real.Backend());
        ReportAgainstFloor(state, "crowded", frames.cpuMs, frames.pixels, fill);
        ReportChange(state, "change_to_map",
                     FramesAcrossChange([] { return TMapScreen::Create(); }));
        ReportChange(state, "change_to_game",
                     FramesAcrossChange([] { return TGameScreen::Create(); }));
        // The title again, as after a game: its picture and GL's first use
        // of its drawing are behind it.
        ReportChange(state, "change_to_title_again",
                     FramesAcrossChange([] { return TTitleScreen::Create(); }));
        const auto play = RealPlay(real.Backend()).Play();
        if (!play.reachedPlay) {
            state.SkipWithError("the bot never got from the title into play");
            return;
        }
        ReportPlay(state, play, fill);
    }
}
BENCHMARK(BM_RealBackendFigures)->Iterations(1)->Unit(benchmark::kMillisecond);

// Only does work in the copy of the program started for it, and leaves its
// peak memory in the file that copy was given.
void BM_PlayThroughPeakMemory(benchmark::State& state) {
    const char* report = std::getenv(PLAY_THROUGH_ENV);
    PlayThroughLog log;
    for (auto _ : state) {
        if (report != nullptr) {
            log = PlayThrough();
        }
    }
    if (report != nullptr) {
        std::ofstream(report) << OwnPeakKb() << " " << log.passesInPlay << " " << log.screenChanges
                              << "\n";
    }
}
BENCHMARK(BM_PlayThroughPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
