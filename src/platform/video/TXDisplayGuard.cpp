#include "platform/video/TXDisplayGuard.h"

#if defined(__EMSCRIPTEN__) || defined(_WIN32)

// A page, or Windows, has no X server: there is nothing to guard.
void TXDisplayGuard::Install() {}
void TXDisplayGuard::BeginOpening() {}
void TXDisplayGuard::EndOpening(SDL_Window*) {}

#else

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/api/ErrorLine.h"
#include "platform/seam/TPlatform.h"

namespace {

bool opening = false;
Window gameWindow = 0;

[[noreturn]] void EndWith(const std::string& line, int status) {
    std::fflush(stdout);
    PrintError(TPlatform::Instance().Name() + ' ' + line);
    _exit(status);
}

int ConnectionBroken(Display* display) {
    EndWith(std::string("lost its display: the connection to X server \"") +
                DisplayString(display) + "\" is broken",
            1);
}

int RequestRefused(Display* display, XErrorEvent* error) {
    // The window's own errors once it is gone: the core ones, or an
    // extension's (GLX's bad drawable, from a swap that raced the window's
    // destruction) naming the window.
    constexpr int FIRST_EXTENSION_ERROR = 128;
    const bool windowGone = error->error_code == BadWindow || error->error_code == BadDrawable ||
                            error->error_code >= FIRST_EXTENSION_ERROR;
    if (!opening && gameWindow != 0 && windowGone && error->resourceid == gameWindow) {
        EndWith("ends: its window was destroyed", 0);
    }
    // Looked up in Xlib's own tables; no request goes to the server.
    char text[256] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    const std::string what = std::string("the X server refused a request (") + text + ", request " +
                             std::to_string(error->request_code) + "." +
                             std::to_string(error->minor_code) + ")";
    EndWith((opening ? "cannot open its display: " : "lost its display: ") + what, 1);
}

} // namespace

void TXDisplayGuard::Install() {
    XSetIOErrorHandler(ConnectionBroken);
    XSetErrorHandler(RequestRefused);
}

void TXDisplayGuard::BeginOpening() {
    opening = true;
    gameWindow = 0;
}

void TXDisplayGuard::EndOpening(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XSync(info.info.x11.display, False);
        gameWindow = info.info.x11.window;
    }
    opening = false;
}

#endif
