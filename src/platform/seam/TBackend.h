#pragma once

#include <cstdint>
#include <string>

#include "platform/api/TPixmap.h"
#include "platform/input/TInputState.h"
#include "platform/seam/TDrawOp.h"

// What differs between running in a real window and running headless: putting
// drawing on screen, collecting events, telling the time and showing messages.
// Everything else of the platform layer is shared code above this seam.
class TBackend {
public:
    virtual ~TBackend() = default;

    // Opens the display: depth 0 a window, 32 full screen. False if it cannot.
    virtual bool OpenDisplay(int width, int height, int depth, int hertz) = 0;
    virtual void CloseDisplay() = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void Draw(const TDrawOp& op) = 0;
    // Makes what drawing a cell of image needs (its texture) now rather than
    // at its first draw.
    virtual void Prepare(TImage&, int /*cell*/) {}
    // Makes what drawing text in font needs (its glyph texture) now.
    virtual void PrepareFont(TImageFont&) {}
    // The pixels of image are about to be changed: drawing asked for before
    // now must still show them as they were.
    virtual void ImageChanging(TImage&) {}
    // Presents the frame; sync 1 waits for the vertical blank.
    virtual void Present(int sync) = 0;
    // Reads back a block of the frame drawn so far.
    virtual TPixmapPtr ReadPixels(int x, int y, int width, int height) = 0;
    // Takes in pending system events.
    virtual void PumpEvents(TInputState& input) = 0;
    virtual int64_t Now() = 0;
    virtual void Sleep(int ms) = 0;
    // Shows a message box (where there is a display); serious marks an error.
    virtual void ShowMessage(const std::string& text, bool serious) = 0;
    // Why the last OpenDisplay failed, when it did.
    virtual std::string LastError() const { return {}; }
    // What a player is told in a message box when the last OpenDisplay failed for
    // want of something the player can mend (graphics that give no OpenGL 3.3):
    // what is missing and what to do. Empty when there is no such advice.
    virtual std::string LastErrorAdvice() const { return {}; }
};
