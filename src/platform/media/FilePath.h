#pragma once

#include <string>

// The path to open for path: path itself when it exists, otherwise the path
// whose every component matches without regard to case (so "data/images/gear.png"
// finds "Data/Images/gear.png"), otherwise path unchanged.
std::string ResolvePath(const std::string& path);

// On a page a file the game asks for may still be on its way. The page's wait
// (platform/web) is set here: every path is handed to it before it is resolved, and it
// comes back once the file is in. Nothing is set on a desktop: files are all there.
void SetArrivalWait(void (*wait)(const std::string& path));
