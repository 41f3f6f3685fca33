#pragma once

#include <cstdint>
#include <memory>

#include "base/TObject.h"

// A block of 32-bit pixels, each packed as 0xAARRGGBB, rows top to bottom.
class TPixmap : public TObject {
public:
    // All pixels 0 (transparent black).
    TPixmap(int width, int height);
    TPixmap(const TPixmap& other);
    TPixmap& operator=(const TPixmap& other);

    static std::shared_ptr<TPixmap> Create(int width, int height) {
        return std::make_shared<TPixmap>(width, height);
    }
    // Pixels left as they come, for a block about to be written whole (a
    // decoded picture, a cut cell): clearing megabytes first only to
    // overwrite them costs start-up time.
    static std::shared_ptr<TPixmap> CreateForOverwrite(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Reads outside the pixmap give 0; writes outside it are ignored.
    uint32_t ReadPixel(int x, int y) const;
    void WritePixel(int x, int y, uint32_t argb);
    void Fill(uint32_t argb);
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    uint32_t* Pixels() { return pixels_.get(); }
    const uint32_t* Pixels() const { return pixels_.get(); }

private:
    struct TOverwrite {};
    TPixmap(int width, int height, TOverwrite);
    size_t Count() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_); }

    int width_;
    int height_;
    std::unique_ptr<uint32_t[]> pixels_;
};

using TPixmapPtr = std::shared_ptr<TPixmap>;
