#include "platform/video/TWaylandGuard.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(SDL_VIDEO_DRIVER_WAYLAND)

#include <SDL_syswm.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>

#include "platform/api/ErrorLine.h"
#include "platform/seam/TPlatform.h"

namespace {

// Wayland's client library is SDL's to load: it is asked for only once SDL has it
// in the process, so the program never needs it to start.
using TDisplayError = int (*)(wl_display*);

TDisplayError DisplayErrorFunction() {
    void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!library) {
        return nullptr;
    }
    auto function = reinterpret_cast<TDisplayError>(dlsym(library, "wl_display_get_error"));
    dlclose(library); // SDL still holds it
    return function;
}

} // namespace

void TWaylandGuard::EndIfLost(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) {
        return;
    }
    const TDisplayError displayError = DisplayErrorFunction();
    if (displayError && info.info.wl.display && displayError(info.info.wl.display) != 0) {
        std::fflush(stdout);
        PrintError(TPlatform::Instance().Name() +
                   " lost its display: the connection to the Wayland compositor is broken");
        _exit(1);
    }
}

#else

// Without SDL's Wayland video there is no such connection to lose.
void TWaylandGuard::EndIfLost(SDL_Window*) {}

#endif
