#pragma once

#include <SDL.h>

// Xlib's own answers to a broken X connection and to a refused request print
// a raw error and call exit(), whose clean-up then waits for ever on the dead
// connection. These handlers end the game at once with a line of its own on
// standard error and touch the connection no more:
// - the connection broken (the X server gone, the client killed): status 1;
// - a request refused while the display opens (no usable GL, indirect GLX):
//   "cannot open its display", status 1;
// - the game's window destroyed from outside: a clean end, status 0;
// - any other refused request: status 1.
class TXDisplayGuard {
public:
    // Takes Xlib's error handlers over, for every connection of the process
    // (the message box opens its own). Call once the video is up, so the
    // handlers replace the library's rather than run after them.
    static void Install();
    // A refused request from now on means the display cannot be opened.
    static void BeginOpening();
    // The display is open in window: waits until the X server has answered
    // everything asked of it so far (a late refusal still counts as failing
    // to open), then watches for the window being destroyed from outside.
    static void EndOpening(SDL_Window* window);
};
