#pragma once

// The buttons a touch screen shows press the keys they stand for: each press and
// release goes into the same queue as the keyboard's, so the game reads a held button
// as a held key and a tap as one key press.
class TTouchKeys {
public:
    // Presses (down) or lets go of the key SDL calls name ("Left", "Z", "Space",
    // "Escape"). False, and nothing sent, for a name SDL does not know.
    static bool Press(const char* name, bool down);
};
