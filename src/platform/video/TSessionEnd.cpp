#include "platform/video/TSessionEnd.h"

#ifdef _WIN32

#include <SDL_syswm.h>
#include <windows.h>

#include "platform/api/Exits.h"

namespace {

// SDL's own handling of the window's messages, which the watch passes every
// message on to.
WNDPROC sdlWindowProc = nullptr;

LRESULT CALLBACK WatchSession(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The session is ending for certain (wParam is false when it was called off):
    // once this message is answered Windows may end the game at any moment.
    if (message == WM_ENDSESSION && wParam) {
        End();
    }
    return CallWindowProcW(sdlWindowProc, window, message, wParam, lParam);
}

} // namespace

void TSessionEnd::Watch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) {
        return;
    }
    const auto previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        info.info.win.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchSession)));
    if (previous != &WatchSession) {
        sdlWindowProc = previous;
    }
}

#else

void TSessionEnd::Watch(SDL_Window*) {}

#endif
