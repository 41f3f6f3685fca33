#include "platform/input/TTouchKeys.h"

#include <SDL.h>

#include "platform/input/TKeyMap.h"

namespace {
// Two event kinds of our own, the first a press and the second a release; 0 until
// the first press (SDL hands out no kind at 0).
Uint32 firstKind = 0;

Uint32 Kinds() {
    if (firstKind == 0) {
        const Uint32 given = SDL_RegisterEvents(2);
        firstKind = given == static_cast<Uint32>(-1) ? 0 : given;
    }
    return firstKind;
}
} // namespace

bool TTouchKeys::Press(const char* name, bool down) {
    const SDL_Scancode scancode = SDL_GetScancodeFromName(name);
    if (scancode == SDL_SCANCODE_UNKNOWN) {
        return false;
    }
    const int key = TKeyMap::VirtualKey(SDL_GetKeyFromScancode(scancode), scancode);
    const Uint32 kinds = Kinds();
    if (key == 0 || kinds == 0) {
        return false;
    }
    SDL_Event event{};
    event.type = down ? kinds : kinds + 1;
    event.user.code = key;
    return SDL_PushEvent(&event) == 1;
}

bool TTouchKeys::Read(const SDL_Event& event, TInputEvent& into) {
    if (firstKind == 0 || (event.type != firstKind && event.type != firstKind + 1)) {
        return false;
    }
    into = TInputEvent{event.type == firstKind ? TInputEventKind::KeyDown : TInputEventKind::KeyUp,
                       event.user.code};
    into.touch = true;
    return true;
}
