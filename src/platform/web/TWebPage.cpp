#ifdef __EMSCRIPTEN__

#include "platform/web/TWebPage.h"

#include <emscripten.h>

#include <cstdio>

namespace {
bool (*framePass)() = nullptr;

void RunFramePass() {
    if (!framePass()) {
        TWebPage::End(0);
    }
}
} // namespace

void TWebPage::RunEachFrame(bool (*pass)()) {
    framePass = pass;
    // No frame rate of our own: the browser calls once per animation frame.
    emscripten_set_main_loop(RunFramePass, 0, 1);
    // The call above hands the loop to the browser and does not come back.
    emscripten_unwind_to_js_event_loop();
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
    emscripten_unwind_to_js_event_loop();
}

#endif
