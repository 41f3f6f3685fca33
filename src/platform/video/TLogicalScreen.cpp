/*
 * Fits a fixed-size picture into a window of another size and keeps track of which framebuffer
 * holds the current frame. DrawFor chooses the target at the start of a frame, Bind, Clear and
 * Read work on it, and ShowIn puts the result in the window. The choice lives in frameBuffer_: 0
 * is also GL's name for the window's own framebuffer, so the same calls serve both ways. A GL
 * context must be current throughout, from constructor to destructor, while TLetterbox is
 * arithmetic alone and also maps mouse positions back.
 */
#include "platform/video/TLogicalScreen.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/video/TGlContext.h"

TLetterbox TLetterbox::Fit(int logicalWidth, int logicalHeight, int windowWidth, int windowHeight) {
    TLetterbox box;
    box.logicalWidth = logicalWidth;
    box.logicalHeight = logicalHeight;
    if (logicalWidth <= 0 || logicalHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) {
        // The box stays empty but its scale stays 1, so ToLogical and WholeFactor still give
        // usable numbers.
        return box;
    }
    // The tighter side decides: 640x480 in 1920x1080 gives min(3, 2.25) = 2.25, so a box of
    // 1440x1080 with x = 240 and y = 0.
    box.scale = std::min(static_cast<float>(windowWidth) / logicalWidth,
                         static_cast<float>(windowHeight) / logicalHeight);
    box.width = static_cast<int>(logicalWidth * box.scale + 0.5f);
    box.height = static_cast<int>(logicalHeight * box.scale + 0.5f);
    box.x = (windowWidth - box.width) / 2;
    box.y = (windowHeight - box.height) / 2;
    return box;
}

void TLetterbox::ToLogical(int windowX, int windowY, int& x, int& y) const {
    const float s = scale > 0.0f ? scale : 1.0f;
    x = static_cast<int>(std::floor(static_cast<float>(windowX - this->x) / s));
    y = static_cast<int>(std::floor(static_cast<float>(windowY - this->y) / s));
    // A position on a bar goes to the nearest edge pixel. The inner max keeps the upper bound at 0
    // for an empty screen, since std::clamp needs its bounds in order.
    x = std::clamp(x, 0, std::max(0, logicalWidth - 1));
    y = std::clamp(y, 0, std::max(0, logicalHeight - 1));
}

int TLetterbox::WholeFactor() const {
    // A hair of slack: a scale of 3 worked out in floats may come out just under.
    return std::max(1, static_cast<int>(std::floor(scale + 1e-4f)));
}

bool TLetterbox::Whole() const {
    // Sizes are compared, not scales: at 2.25 the factor is 2, and 1280 is not 1440. A shrunken
    // picture has factor 1 and fails the same way.
    const int factor = WholeFactor();
    return width == logicalWidth * factor && height == logicalHeight * factor;
}

TLogicalScreen::TLogicalScreen(int width, int height) : width_(width), height_(height) {
    Bind();
}

TLogicalScreen::~TLogicalScreen() {
    DropFrame();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool TLogicalScreen::FitsExactly(int windowWidth, int windowHeight) const {
#ifdef __EMSCRIPTEN__
    // A browser may clear the canvas once it has shown it, and its frames
    // have not been compared drawn both ways: there, always off screen.
    static_cast<void>(windowWidth);
    static_cast<void>(windowHeight);
    return false;
#else
    return !alwaysOffScreen_ && windowWidth == width_ && windowHeight == height_;
#endif
}

// Call this before anything of the frame is drawn: dropping the buffer loses its contents, and a
// new one starts undefined.
void TLogicalScreen::DrawFor(int windowWidth, int windowHeight) {
    if (FitsExactly(windowWidth, windowHeight)) {
        DropFrame();
    } else {
        // Should GL not make one, the frame goes to the window unscaled.
        MakeFrame();
    }
    Bind();
}

bool TLogicalScreen::MakeFrame() {
    // The buffer's size depends on the logical screen alone, so one already made serves any window
    // size.
    if (frameBuffer_ != 0) {
        return true;
    }
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    glGenFramebuffers(1, &frameBuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // This puts frameBuffer_ back to 0, so OffScreen() turns false and Bind picks the window.
        DropFrame();
        return false;
    }
    return true;
}

void TLogicalScreen::DropFrame() {
    // The sharp copy is only ever filled from the frame, so it goes with it.
    DropSharpCopy();
    if (frameBuffer_ != 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &frameBuffer_);
        frameBuffer_ = 0;
    }
    if (colour_ != 0) {
        glDeleteTextures(1, &colour_);
        colour_ = 0;
    }
}

void TLogicalScreen::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    // The viewport has the logical size for either target. ShowIn changes it to the window's, so
    // it must be set again here.
    glViewport(0, 0, width_, height_);
}

void TLogicalScreen::Clear(int r, int g, int b) const {
    auto part = [](int value) { return static_cast<float>(std::clamp(value, 0, 255)) / 255.0f; };
    glClearColor(part(r), part(g), part(b), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

TPixmapPtr TLogicalScreen::Read(int x, int y, int width, int height) const {
    auto pixmap = TPixmap::Create(width, height);
    // Only the part that lies on the screen is read.
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    // With x = -10 and a width of 50, columns 0 to 39 are read and land in the pixmap from column
    // 10 on.
    const int right = std::min(x + pixmap->Width(), width_);
    const int bottom = std::min(y + pixmap->Height(), height_);
    if (left >= right || top >= bottom) {
        return pixmap;
    }
    const int w = right - left;
    const int h = bottom - top;
    std::vector<uint32_t> block(static_cast<size_t>(w) * h);
    // Only the read binding moves; drawing still goes where it went before.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // GL counts rows from the bottom.
    glReadPixels(left, height_ - bottom, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, block.data());
#ifdef __EMSCRIPTEN__
    // WebGL reads red first: red and blue change places.
    for (uint32_t& pixel : block) {
        pixel = (pixel & 0xff00ff00u) | ((pixel & 0xffu) << 16) | ((pixel >> 16) & 0xffu);
    }
#endif
    for (int row = 0; row < h; ++row) {
        // On a screen 480 high, rows 10 to 29 are read from GL row 450 up, so screen row 10 is the
        // last of the block's 20 rows.
        const uint32_t* from = block.data() + static_cast<size_t>(h - 1 - row) * w;
        for (int i = 0; i < w; ++i) {
            // The screen itself is opaque.
            pixmap->WritePixel(left - x + i, top - y + row, from[i] | 0xff000000u);
        }
    }
    return pixmap;
}

void TLogicalScreen::ClearBars(const TLetterbox& box, int windowWidth, int windowHeight) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_SCISSOR_TEST);
    auto clear = [](int x, int y, int width, int height) {
        if (width > 0 && height > 0) {
            glScissor(x, y, width, height);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    };
    const int right = box.x + box.width;
    const int top = box.y + box.height;
    // The side bars take the full height and the other two only the box's width, so none overlap.
    // An empty box makes the right bar the whole window.
    clear(0, 0, box.x, windowHeight);
    clear(right, 0, windowWidth - right, windowHeight);
    clear(box.x, 0, box.width, box.y);
    clear(box.x, top, box.width, windowHeight - top);
    // The scissor clips blits as well as clears: left on, it would cut the picture ShowIn copies
    // next.
    glDisable(GL_SCISSOR_TEST);
}

void TLogicalScreen::ShowIn(int windowWidth, int windowHeight) {
    if (!OffScreen()) {
        if (FitsExactly(windowWidth, windowHeight)) {
            return; // drawn where it shows
        }
        // The window changed size after the frame went into it: what the
        // window still holds of the frame is taken off it, to be shown scaled
        // as frames for that size are. The next frame is drawn for the size.
        if (!MakeFrame()) {
            return;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameBuffer_);
        // The frame sits in the window's lower left corner, where Bind's viewport put it, so it is
        // copied from there one to one.
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    const TLetterbox box = TLetterbox::Fit(width_, height_, windowWidth, windowHeight);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    // The picture covers its box: only the bars around it need clearing.
    ClearBars(box, windowWidth, windowHeight);
    // Both are counted from the bottom; the bars are split evenly, so centring holds.
    const int factor = std::min(box.WholeFactor(), MAX_SHARP_FACTOR);
    unsigned from = frameBuffer_;
    int fromWidth = width_;
    int fromHeight = height_;
    // At scale 2.25 a 640x480 frame becomes 1280x960 here and is then filtered up to 1440x1080. If
    // the copy cannot be made, the frame itself is filtered all the way.
    if (!box.Whole() && factor > 1 && MakeSharpCopy(factor)) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sharpFrameBuffer_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_ * factor, height_ * factor,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        from = sharpFrameBuffer_;
        fromWidth = width_ * factor;
        fromHeight = height_ * factor;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    // Whole() knows nothing of MAX_SHARP_FACTOR: an exact scale of 6 goes straight from the frame
    // unfiltered, while 6.5 goes through a copy at 4.
    glBlitFramebuffer(0, 0, fromWidth, fromHeight, box.x, box.y, box.x + box.width,
                      box.y + box.height, GL_COLOR_BUFFER_BIT,
                      box.Whole() ? GL_NEAREST : GL_LINEAR);
    Bind();
}

bool TLogicalScreen::MakeSharpCopy(int factor) {
    if (factor == sharpFactor_) {
        return true;
    }
    DropSharpCopy();
    const int largest = std::max(width_, height_) * factor;
    // A reported limit of 0 or less skips this check and leaves the verdict to the completeness
    // test below.
    if (TGlContext::MaxTextureSize() > 0 && largest > TGlContext::MaxTextureSize()) {
        return false;
    }
    glGenTextures(1, &sharpColour_);
    glBindTexture(GL_TEXTURE_2D, sharpColour_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_ * factor, height_ * factor, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    glGenFramebuffers(1, &sharpFrameBuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, sharpFrameBuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sharpColour_, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The window is the target again even on failure, which ShowIn's final blit relies on.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        DropSharpCopy();
        return false;
    }
    // Set only on success, so a failed copy is tried again at the next frame that wants one.
    sharpFactor_ = factor;
    return true;
}

void TLogicalScreen::DropSharpCopy() {
    if (sharpFrameBuffer_ != 0) {
        glDeleteFramebuffers(1, &sharpFrameBuffer_);
        sharpFrameBuffer_ = 0;
    }
    if (sharpColour_ != 0) {
        glDeleteTextures(1, &sharpColour_);
        sharpColour_ = 0;
    }
    sharpFactor_ = 0;
}
