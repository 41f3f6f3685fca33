#include "platform/api/TPixmap.h"

#include <algorithm>

TPixmap::TPixmap(int width, int height, TOverwrite)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(std::make_unique_for_overwrite<uint32_t[]>(Count())) {}

TPixmap::TPixmap(int width, int height) : TPixmap(width, height, TOverwrite{}) {
    Fill(0u);
}

TPixmap::TPixmap(const TPixmap& other) : TPixmap(other.width_, other.height_, TOverwrite{}) {
    std::copy(other.Pixels(), other.Pixels() + Count(), Pixels());
}

TPixmap& TPixmap::operator=(const TPixmap& other) {
    if (this != &other) {
        TPixmap copy(other);
        std::swap(width_, copy.width_);
        std::swap(height_, copy.height_);
        std::swap(pixels_, copy.pixels_);
    }
    return *this;
}

std::shared_ptr<TPixmap> TPixmap::CreateForOverwrite(int width, int height) {
    // The constructor is private; make_shared cannot reach it.
    return std::shared_ptr<TPixmap>(new TPixmap(width, height, TOverwrite{}));
}

uint32_t TPixmap::ReadPixel(int x, int y) const {
    return Contains(x, y) ? pixels_[static_cast<size_t>(y) * width_ + x] : 0u;
}

void TPixmap::WritePixel(int x, int y, uint32_t argb) {
    if (Contains(x, y)) {
        pixels_[static_cast<size_t>(y) * width_ + x] = argb;
    }
}

void TPixmap::Fill(uint32_t argb) {
    std::fill(Pixels(), Pixels() + Count(), argb);
}
