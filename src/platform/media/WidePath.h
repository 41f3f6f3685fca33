#pragma once

#ifdef _WIN32

#include <string>

// The game keeps its paths in UTF-8; Windows opens files by UTF-16 names. The
// UTF-16 form of path, or empty when path is not valid UTF-8.
std::wstring WidePath(const std::string& path);

#endif
