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
