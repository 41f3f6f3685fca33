#pragma once

#include <cstdint>

// An RGBA texture of the live GL context, filled piece by piece from
// 0xAARRGGBB pixels.
class TGlTexture {
public:
    // Pixels, when given, fill the whole texture at once.
    TGlTexture(int width, int height, bool filtered, const uint32_t* pixels = nullptr);
    ~TGlTexture();
    TGlTexture(const TGlTexture&) = delete;
    TGlTexture& operator=(const TGlTexture&) = delete;

    // Rows of pixels rowLength apart (0: width apart).
    void Upload(int x, int y, int width, int height, const uint32_t* pixels, int rowLength = 0);
    unsigned Id() const { return id_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Smoothed when sampled, unless a draw asks otherwise.
    bool Filtered() const { return filtered_; }

private:
    unsigned id_ = 0;
    unsigned generation_;
    int width_;
    int height_;
    bool filtered_;
};
