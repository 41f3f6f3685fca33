#pragma once

#include <string>

// A line on standard output.
int Print(const std::string& text);
// A message box (where there is a display), also printed to standard error.
int Notify(const std::string& text, int serious = 0);
// A fatal error: the message is printed to standard error and the program
// ends at once with a failure status.
[[noreturn]] void RuntimeError(const std::string& text);
// A fatal error that says itself in a line of its own: the line goes to
// standard error as it is, message (unless empty) to a message box as Notify
// shows it, and once the box is closed the program ends at once with a failure
// status, as after RuntimeError (work still running on other threads is not
// waited for).
[[noreturn]] void EndWithError(const std::string& line, const std::string& message = {});
// Ends the program at once with status 0; output is flushed, nothing else is
// released or torn down first.
[[noreturn]] void End();

#ifdef __EMSCRIPTEN__
// In a browser the page owns the loop: pass runs once per animation frame
// until it returns false, and the game then ends on the page. Does not come
// back. The page brings the data in while the game runs: before each pass,
// filesNeeded names the files that pass may need ("title" for the title
// screen's, "all" for every file, or nothing), and the pass waits, with the
// page's progress showing, until they are here.
[[noreturn]] void RunEachAnimationFrame(bool (*pass)(), const char* (*filesNeeded)());
#endif
