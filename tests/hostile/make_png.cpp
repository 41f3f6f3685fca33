// Writes a large valid PNG for the tests that need a slow decode, so no such
// file is kept in the repository: make_png PATH WIDTH HEIGHT. The picture is
// a smooth pattern of every colour, opaque, so the file stays small while
// its decode is as long as any picture of that size.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "platform/PngFixture.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: make_png PATH WIDTH HEIGHT\n";
        return 2;
    }
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    if (width <= 0 || height <= 0) {
        std::cerr << "make_png: width and height must be positive\n";
        return 2;
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t red = x * 255 / width;
            const uint32_t green = y * 255 / height;
            const uint32_t blue = (x + y) & 0xff;
            pixels[static_cast<size_t>(y) * width + x] =
                0xff000000u | red << 16 | green << 8 | blue;
        }
    }
    if (!WritePng(argv[1], width, height, pixels)) {
        std::cerr << "make_png: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
