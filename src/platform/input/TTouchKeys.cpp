#include "platform/input/TTouchKeys.h"

#include <SDL.h>

bool TTouchKeys::Press(const char* name, bool down) {
    const SDL_Scancode scancode = SDL_GetScancodeFromName(name);
    if (scancode == SDL_SCANCODE_UNKNOWN) {
        return false;
    }
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = 0;
    SDL_Window* focus = SDL_GetKeyboardFocus();
    event.key.windowID = focus != nullptr ? SDL_GetWindowID(focus) : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    return SDL_PushEvent(&event) == 1;
}
