#pragma once

#include <SDL.h>

// Logging off or shutting down Windows ends the game as closing its window
// does, with status 0: the session's end comes to the window as a message SDL
// passes over, so the window is watched for it. Nothing to do elsewhere.
class TSessionEnd {
public:
    // Watches window from now on; call each time a window is made.
    static void Watch(SDL_Window* window);
};
