// brindlewick_datagen <outdir>: writes <outdir>/Data, <outdir>/icons, <outdir>/web-icons and
// <outdir>/review.
#include "DataGen.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    // The program name counts too, so exactly one argument gives argc 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <outdir>\n", argv[0]);
        return 2;
    }
    try {
        datagen::generateData(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brindlewick_datagen: %s\n", e.what());
        // A failed generation exits with 1, so callers can tell it from wrong usage, which exits
        // with 2.
        return 1;
    }
    return 0;
}
