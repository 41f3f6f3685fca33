#pragma once

#include <string>

// The web page around the game in a browser build: the browser runs the main loop,
// and what ends a desktop program ends the game on the page instead.
class TWebPage {
public:
    // Runs pass once per animation frame until it returns false, then ends the game. A
    // load in the pass whose file the page is still bringing in waits there for it, with
    // the page's progress showing. Does not come back.
    [[noreturn]] static void RunEachFrame(bool (*pass)());
    // Shows a message over the game.
    static void ShowMessage(const std::string& text);
    // Stops the game and shows the page's closing screen (status 0) or the message
    // already shown (any other status). Does not come back.
    [[noreturn]] static void End(int status);
};
