#pragma once

#include "platform/input/TInputEvent.h"

// SDL's event, kept to the source: the page's side includes this header without SDL.
union SDL_Event;

// The buttons a touch screen shows press the keys they stand for: each press and
// release goes into the same queue as the keyboard's, marked as a touch, so the game
// reads a held button as a held key and a tap as one key press (TInputState keeps a
// quick tap down until the game has seen it, and a held button held through a flush).
class TTouchKeys {
public:
    // Presses (down) or lets go of the key SDL calls name ("Left", "Z", "Space",
    // "Escape"). False, and nothing sent, for a name SDL does not know or a key the
    // game has no code for.
    static bool Press(const char* name, bool down);
    // Fills in the game's event for an event Press sent; false for any other.
    static bool Read(const SDL_Event& event, TInputEvent& into);
};
