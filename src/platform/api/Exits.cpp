#include "platform/api/Exits.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "platform/api/ErrorLine.h"
#include "platform/seam/TPlatform.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/TWebPage.h"
#endif

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Ends the program at once: what was printed goes out, nothing is released or
// torn down (the game writes no files, and a window or a sound device left open
// is the system's to close). Sanitized builds still check for leaks first.
[[noreturn]] void EndNow(int status) {
    std::cout << std::flush;
    std::cerr << std::flush;
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
#ifdef __EMSCRIPTEN__
    // The page stays: it shows its closing screen, or the message already on it.
    TWebPage::End(status);
#endif
    _exit(status);
}

} // namespace

int Print(const std::string& text) {
    std::cout << text << '\n' << std::flush;
    return 0;
}

int Notify(const std::string& text, int serious) {
    PrintError(text);
    TPlatform::Instance().Backend().ShowMessage(text, serious != 0);
    return 0;
}

void RuntimeError(const std::string& text) {
    PrintError("Runtime error: " + text);
#ifdef __EMSCRIPTEN__
    // A page cannot close: the message stays on it.
    TWebPage::ShowMessage(text);
#endif
    EndNow(EXIT_FAILURE);
}

void EndWithError(const std::string& line, const std::string& message) {
    PrintError(line);
    if (!message.empty()) {
        Notify(message, 1);
    }
    EndNow(EXIT_FAILURE);
}

void End() {
    EndNow(EXIT_SUCCESS);
}
