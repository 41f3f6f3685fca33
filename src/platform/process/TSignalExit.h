#pragma once

// How the game answers the system's signals. A request to quit (SIGTERM,
// SIGINT, SIGHUP) ends it at once with status 0, whatever it is doing: in the
// middle of play, inside a message box that blocks in its own loop, or while
// it waits for a picture to decode. The game writes no files and keeps no
// state, so ending from the handler itself loses nothing, and unlike a flag
// for the main loop to notice it cannot be stuck behind a wait. A process the
// game forks (the message box runs in one) is asked to quit when the game
// ends, so no box outlives it. A refused write past the file size limit
// (SIGXFSZ) becomes an error for the writer to handle instead of the end.
class TSignalExit {
public:
    // Installs the handlers; call before the display and sound open, so the
    // libraries see handlers of ours and keep theirs out.
    static void Install();
};
