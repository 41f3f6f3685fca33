#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/api/TPixmap.h"

// Decodes PNG files into 0xAARRGGBB pixels. Anything that is not a whole,
// sensibly sized PNG gives an empty pointer, never a crash; memory running out
// for a sensible one goes on as std::bad_alloc.
class TPngReader {
public:
    // The game's largest picture is the strip of logo cells, 3296 by 1292
    // (4.3 million pixels); a screen is 1024 by 768. Pictures past these
    // bounds, more than twice the largest side and seven times the largest
    // picture, are no picture the game can use, only a way to make it take
    // gigabytes: they are refused before any pixel is allocated.
    static constexpr int MAX_SIDE = 8192;
    static constexpr int64_t MAX_PIXELS = 32LL * 1024 * 1024;

    // A picture file's bytes, read whole for decoding now and perhaps again
    // later; empty when the file cannot be read or is past any picture's size.
    using TBytes = std::shared_ptr<const std::vector<uint8_t>>;
    static TBytes ReadFile(const std::string& path);

    // Reads a picture no wider and no taller than maxSide.
    static TPixmapPtr Read(const std::string& path, int maxSide = MAX_SIDE);
    // The same from a file's bytes.
    static TPixmapPtr Decode(const std::vector<uint8_t>& bytes, int maxSide = MAX_SIDE);
    // Whether a file of fileBytes may hold the picture its header claims, one
    // no side of which is past maxSide: anything else is refused unread.
    static bool AcceptsSize(int64_t fileBytes, uint32_t width, uint32_t height, int maxSide);
};
