#pragma once

#include "platform/api/TPixmap.h"

// Where on the window the logical screen is shown: scaled to fit, centred.
//
// How it is scaled keeps the picture sharp: by a whole factor each logical
// pixel becomes a crisp square (no filtering); at a fractional scale of 2 or
// more it is first blown up by the whole part that way and only the rest of
// the way is filtered (linear), so pixels stay crisp on large and high-density
// screens while their sizes do not wobble; below 2 (and when shrinking) it is
// filtered all the way, which is smoother than pixels of uneven sizes.
struct TLetterbox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float scale = 1.0f;

    static TLetterbox Fit(int logicalWidth, int logicalHeight, int windowWidth, int windowHeight);
    // The logical pixel under a window position, kept on the logical screen.
    void ToLogical(int windowX, int windowY, int& x, int& y) const;
    // The whole factor the picture is blown up by without filtering, 1 or more.
    int WholeFactor() const;
    // Whether the box is exactly that factor times the logical screen, so no
    // filtering is needed at all.
    bool Whole() const;

    int logicalWidth = 0;
    int logicalHeight = 0;
};

// The game's fixed-size screen, and where each frame of it is drawn.
//
// In a window whose drawable is exactly the screen's size, a frame is drawn
// straight into the window's back buffer: nothing is copied or cleared, and
// no off-screen buffer is kept. In any other window (resized, or full screen
// on a mode of another size) it is drawn into an off-screen buffer at its own
// resolution, which is copied to the window scaled, with black bars, when the
// frame is shown; that buffer is made when a frame first needs it and let go
// of when a frame goes to the window again.
//
// The two ways give the same frame but for a hair of rounding: llvmpipe
// keeps a window's rows top to bottom and a texture's bottom to top, and
// works out smoothed texture places from the other end of the screen in
// each, so a few smoothed pixels (scaled text, scaled or turned pictures) come
// out one level apart. (An off-screen buffer drawn with an upper-left origin, the
// window's order, gives the window's pixels byte for byte.)
class TLogicalScreen {
public:
    TLogicalScreen(int width, int height);
    ~TLogicalScreen();
    TLogicalScreen(const TLogicalScreen&) = delete;
    TLogicalScreen& operator=(const TLogicalScreen&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Picks where the next frame is drawn, for a window whose drawable has
    // this size, and makes it the target of drawing.
    void DrawFor(int windowWidth, int windowHeight);
    // Makes the frame's target the target of drawing again.
    void Bind() const;
    void Clear(int r, int g, int b) const;
    // The pixels of a block of the frame, wherever it was drawn, rows top to
    // bottom; parts off the screen read as 0.
    TPixmapPtr Read(int x, int y, int width, int height) const;
    // Puts the frame in the window's back buffer, if it is not there already:
    // scaled, black around it (see TLetterbox for how it is scaled).
    void ShowIn(int windowWidth, int windowHeight);

    // Whether frames are drawn off screen now; none is kept while they are not.
    bool OffScreen() const { return frameBuffer_ != 0; }

    // The most a picture is blown up by without filtering before the rest.
    static constexpr int MAX_SHARP_FACTOR = 4;

private:
    // Tests draw a frame both ways to compare them.
    friend class TOffScreenForcing;

    // Whether a window of this drawable size shows the screen pixel for pixel.
    bool FitsExactly(int windowWidth, int windowHeight) const;
    // The off-screen buffer, made if there is none; false if GL cannot make it.
    bool MakeFrame();
    void DropFrame();
    // The picture blown up by a whole factor, on the way to a fractional scale.
    bool MakeSharpCopy(int factor);
    void DropSharpCopy();
    // Blacks out the parts of the window the picture does not cover.
    static void ClearBars(const TLetterbox& box, int windowWidth, int windowHeight);

    // 0 while frames go straight into the window.
    unsigned frameBuffer_ = 0;
    unsigned colour_ = 0;
    unsigned sharpFrameBuffer_ = 0;
    unsigned sharpColour_ = 0;
    int sharpFactor_ = 0;
    int width_;
    int height_;
    // Every frame drawn off screen, even for a window of the screen's own size.
    bool alwaysOffScreen_ = false;
};
