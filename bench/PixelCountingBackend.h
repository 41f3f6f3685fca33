#pragma once

#include <map>

#include "platform/video/TSdlBackend.h"

// The real backend, counting the pixels a frame asks for as it draws them:
// how many the quads cover (what is shaded today) and how many of them show
// (texels that are not fully transparent, times the scale). A picture at
// least the size of the screen, every pixel opaque, drawn at alpha 1 and
// unscaled is counted apart: it needs an opaque copy, not blending.
class PixelCountingBackend : public TSdlBackend {
public:
    struct Counts {
        double quadPixels = 0.0;
        double shownPixels = 0.0;         // blended pixels that show
        double opaquePicturePixels = 0.0; // full-screen opaque pictures

        Counts& operator+=(const Counts& other);
        // The mean of this sum of frames' counts.
        Counts PerFrame(int frames) const;
    };

    void Draw(const TDrawOp& op) override;

    // Counts from here (from zero) until StopCounting; counting costs time,
    // so frames that are timed are drawn without it. What is drawn while
    // counting is counted only: nothing of it reaches the window, so a frame
    // may be drawn once more to be counted and leave the one on show as it is.
    void StartCounting() {
        frame_ = {};
        counting_ = true;
    }
    void StopCounting() { counting_ = false; }
    const Counts& Counted() const { return frame_; }

private:
    struct CellPixels {
        int shown = 0;
        bool opaque = false;
    };
    const CellPixels& Cell(const TImagePtr& image, int cell);
    void CountCell(const TImagePtr& image, int cell, const TDrawState& state, bool mayBeOpaque);
    void CountText(const TDrawOp& op);

    Counts frame_;
    bool counting_ = false;
    std::map<const TPixmap*, CellPixels> cells_;
};
