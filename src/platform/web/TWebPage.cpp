#ifdef __EMSCRIPTEN__

#include "platform/web/TWebPage.h"

#include <emscripten.h>

#include <chrono>
#include <cstdio>

#include "platform/api/Sound.h"
#include "platform/input/TTouchKeys.h"
#include "platform/media/TImagePreloader.h"

namespace {
bool (*framePass)() = nullptr;
const char* (*filesNeeded)() = nullptr;
bool waitingForFiles = false;

// Each animation frame gives this long to the pictures loading for later
// screens: the frame stays short, and the pictures are made long before the
// screens that show them.
constexpr std::chrono::milliseconds PRELOAD_SLICE{5};

// Leaves the C++ code for the browser's event loop for good, as the browser's main
// loop does: what called in is never returned to.
[[noreturn]] void UnwindToBrowser() {
    emscripten_throw_string("unwind");
    __builtin_unreachable();
}

// Tells the page how long each pass took on the game's side, when it asks (a
// measuring script sets Module.onFramePass): the longest pass is what a player
// feels as a stall.
void ReportPass(double started, double passEnded) {
    // clang-format off
    EM_ASM({
        if (Module.onFramePass) Module.onFramePass($0, $1, $2);
    }, started, passEnded - started, emscripten_get_now() - passEnded);
    // clang-format on
}

// Whether the page has brought in these files (page.js knows which they are). A page
// with nothing to bring in has them all.
bool FilesHere(const char* files) {
    // clang-format off
    return EM_ASM_INT({
        return Module.filesHere ? (Module.filesHere(UTF8ToString($0)) ? 1 : 0) : 1;
    }, files) != 0;
    // clang-format on
}

// Whether the page is still bringing this file in.
bool FileStillComing(const std::string& path) {
    // clang-format off
    return EM_ASM_INT({
        return Module.fileComing ? (Module.fileComing(UTF8ToString($0)) ? 1 : 0) : 0;
    }, path.c_str()) != 0;
    // clang-format on
}

// The page shows its progress over the game while the game waits for files.
void ShowWaiting(bool waiting) {
    if (waiting == waitingForFiles) {
        return;
    }
    waitingForFiles = waiting;
    // clang-format off
    EM_ASM({
        if (Module.onWaitForFiles) Module.onWaitForFiles($0 !== 0);
    }, waiting ? 1 : 0);
    // clang-format on
}

// A pass that may need files the page has not brought in yet is held back, whole, until
// they are here: the game never finds a picture or a sound missing on the way.
bool MustWaitForFiles() {
    const char* files = filesNeeded ? filesNeeded() : nullptr;
    const bool wait = files != nullptr && !FilesHere(files);
    ShowWaiting(wait);
    return wait;
}

void RunFramePass() {
    if (MustWaitForFiles()) {
        // The screen on show keeps its music going while the next one's files come.
        UpdateSoundMix();
        return;
    }
    const double started = emscripten_get_now();
    const bool going = framePass();
    const double passEnded = emscripten_get_now();
    if (going) {
        TImagePreloader::Instance().Work(TImagePreloader::TClock::now() + PRELOAD_SLICE);
    }
    ReportPass(started, passEnded);
    if (!going) {
        TWebPage::End(0);
    }
}
} // namespace

// Before the game starts, the page calls here as start-up's files arrive: the pictures
// start-up will load are made from them, a slice of at most milliseconds at a time, in
// start-up's order, so start-up finds them made. 2: more can be made now; 1: the next
// picture's file is still on its way; 0: nothing is left to make.
extern "C" EMSCRIPTEN_KEEPALIVE int brindlewick_make_pictures(int milliseconds) {
    auto& preloader = TImagePreloader::Instance();
    preloader.SetStillComing(FileStillComing);
    if (!preloader.Work(TImagePreloader::TClock::now() + std::chrono::milliseconds(milliseconds))) {
        return 0;
    }
    return preloader.WaitsForAFile() ? 1 : 2;
}

// The page's touch buttons press keys through here (page.js).
extern "C" EMSCRIPTEN_KEEPALIVE int brindlewick_touch_key(const char* name, int down) {
    return TTouchKeys::Press(name, down != 0) ? 1 : 0;
}

void TWebPage::RunEachFrame(bool (*pass)(), const char* (*needed)()) {
    framePass = pass;
    filesNeeded = needed;
    TImagePreloader::Instance().SetStillComing(FileStillComing);
    // No frame rate of our own: the browser calls once per animation frame.
    emscripten_set_main_loop(RunFramePass, 0, 1);
    // The call above hands the loop to the browser and does not come back.
    UnwindToBrowser();
}

void TWebPage::ShowMessage(const std::string& text) {
    // clang-format off
    EM_ASM({
        if (Module.onGameMessage) Module.onGameMessage(UTF8ToString($0));
    }, text.c_str());
    // clang-format on
}

void TWebPage::End(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    emscripten_cancel_main_loop();
    // clang-format off
    EM_ASM({
        if (Module.onGameEnd) Module.onGameEnd($0);
    }, status);
    // clang-format on
    UnwindToBrowser();
}

#endif
