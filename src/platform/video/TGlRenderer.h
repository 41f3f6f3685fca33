#pragma once

#include <memory>
#include <string>

#include "platform/seam/TDrawOp.h"
#include "platform/video/TLogicalScreen.h"
#include "platform/video/TSpriteBatcher.h"

// Carries out draw calls on the live GL context: each drawing becomes quads
// for the sprite batcher, drawn into the logical screen.
class TGlRenderer {
public:
    TGlRenderer(int width, int height);

    // False when GL could not give what drawing needs; Error() says what.
    bool Valid() const { return batcher_.Valid(); }
    std::string Error() const;

    // Starts a frame for a window whose drawable has this size (see
    // TLogicalScreen for where it is drawn).
    void BeginFrame(int windowWidth, int windowHeight);
    void Draw(const TDrawOp& op);
    // Uploads a cell of image now, if it is not on a texture yet.
    void Prepare(TImage& image, int cell);
    // Shows the frame in a window of the given drawable size.
    void ShowIn(int windowWidth, int windowHeight);
    TPixmapPtr Read(int x, int y, int width, int height);

    TSpriteBatcher& Batcher() { return batcher_; }
    // Whether frames are drawn off screen now (see TLogicalScreen).
    bool DrawsOffScreen() const { return screen_.OffScreen(); }
    // Draw calls of the last shown frame.
    int LastFrameDrawCalls() const { return lastFrameDrawCalls_; }

private:
    // Tests draw a frame both ways to compare them.
    friend class TOffScreenForcing;

    void DrawImage(const TDrawOp& op);
    void DrawSubImage(const TDrawOp& op);
    void DrawRect(const TDrawOp& op);
    void DrawLine(const TDrawOp& op);
    void DrawText(const TDrawOp& op);

    TLogicalScreen screen_;
    TSpriteBatcher batcher_;
    int lastFrameDrawCalls_ = 0;
};
