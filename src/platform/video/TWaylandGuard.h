#pragma once

#include <SDL.h>

// On Wayland, a compositor that goes away (it crashed, or the session ended under
// the game) reaches the game only as a request to quit: SDL's connection fails and
// it asks the game to end. Ended that way, the game would say nothing and report
// success. Asked on every request to quit, this tells a broken connection from a
// player closing the window, and ends the game at once with a line of its own on
// standard error and status 1, as a lost X server does.
class TWaylandGuard {
public:
    // Ends the program when window's Wayland connection is broken; returns otherwise
    // (on X11, in a page, on Windows, or with the connection sound).
    static void EndIfLost(SDL_Window* window);
};
