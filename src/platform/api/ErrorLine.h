#pragma once

#include <string>

// A line on standard error, written in one piece: what other threads write
// there meanwhile (the sound library's notices) never lands inside it.
int PrintError(const std::string& text);
