#pragma once

#include <string>

// The web page around the game in a browser build: the browser runs the main loop,
// and what ends a desktop program ends the game on the page instead.
class TWebPage {
public:
    // Runs pass once per animation frame until it returns false, then ends the game.
    // Before each pass filesNeeded names the files it may need; while the page is still
    // bringing them in, the pass waits and the page shows its progress. Does not come back.
    [[noreturn]] static void RunEachFrame(bool (*pass)(), const char* (*filesNeeded)());
    // Shows a message over the game.
    static void ShowMessage(const std::string& text);
    // Stops the game and shows the page's closing screen (status 0) or the message
    // already shown (any other status). Does not come back.
    [[noreturn]] static void End(int status);
};
