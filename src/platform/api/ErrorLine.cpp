#include "platform/api/ErrorLine.h"

#include <cstdio>
#include <iostream>

int PrintError(const std::string& text) {
    const std::string line = text + '\n';
    // Whatever the streams hold goes first, so lines keep their order.
    std::cerr << std::flush;
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    return 0;
}
