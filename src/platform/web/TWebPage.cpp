#ifdef __EMSCRIPTEN__

#include "platform/web/TWebPage.h"

#include <emscripten.h>

#include <chrono>
#include <cstdio>

#include "platform/api/Sound.h"
#include "platform/input/TTouchKeys.h"
#include "platform/media/FilePath.h"
#include "platform/media/TImagePreloader.h"

namespace {
bool (*framePass)() = nullptr;
// Set while the game's own pass runs: only there may a load wait for its file.
bool inPass = false;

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

// Whether the page is still bringing this file in.
bool FileStillComing(const std::string& path) {
    // clang-format off
    return EM_ASM_INT({
        return Module.fileComing ? (Module.fileComing(UTF8ToString($0)) ? 1 : 0) : 0;
    }, path.c_str()) != 0;
    // clang-format on
}

// Comes back once the page has the file in the game's file system. The page puts it
// first in line and shows its progress over the last frame meanwhile; the browser
// goes on with its own work, the keys pressed meanwhile queue up for the game, and the
// page calls brindlewick_while_waiting each animation frame.
// clang-format off
EM_ASYNC_JS(void, AwaitFileFromPage, (const char* path), {
    await Module.fileArrives(UTF8ToString(path));
});
// clang-format on

// A load in the game's pass that finds its file still on the way waits for it there,
// as a load waits for a slow disk, and the step goes on from it once the file is in.
// Loads outside the pass (start-up's pictures made as their files arrive) never find
// a file still coming: they pass such a file over.
void WaitForArrival(const std::string& path) {
    if (inPass && FileStillComing(path)) {
        // What the page runs meanwhile (brindlewick_while_waiting) is not the pass.
        inPass = false;
        AwaitFileFromPage(path.c_str());
        inPass = true;
    }
}

void RunFramePass() {
    const double started = emscripten_get_now();
    inPass = true;
    const bool going = framePass();
    inPass = false;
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

// While a load waits for its file, the page calls here each animation frame: the
// music on show keeps streaming, and the pictures of the batch whose files are in are
// made meanwhile (the one waiting is passed over: its file is still coming).
extern "C" EMSCRIPTEN_KEEPALIVE void brindlewick_while_waiting() {
    UpdateSoundMix();
    TImagePreloader::Instance().Work(TImagePreloader::TClock::now() + PRELOAD_SLICE);
}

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

void TWebPage::RunEachFrame(bool (*pass)()) {
    framePass = pass;
    TImagePreloader::Instance().SetStillComing(FileStillComing);
    SetArrivalWait(WaitForArrival);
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
