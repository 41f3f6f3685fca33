#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/input/TGameController.h"
#include "platform/seam/TBackend.h"
#include "platform/video/TFrameMemo.h"
#include "platform/video/TFramePacer.h"
#include "platform/video/TGlContext.h"
#include "platform/video/TGlRenderer.h"

// The real backend: an SDL window with an OpenGL 3.3 core context, drawn
// through one sprite batcher on a fixed 1024 by 768 logical screen: straight
// into a window of that size, or off screen and then shown scaled to fit (with
// black bars) in a window of any other size (TLogicalScreen). Game pads are
// opened as they are plugged in and press the game's keys.
class TSdlBackend : public TBackend {
public:
    // How long a frame waits for events while the window is minimised or
    // hidden, in place of drawing: the game keeps time but leaves the CPU be.
    static constexpr int IDLE_WAIT_MS = 50;
    // The smallest window the player can drag it to.
    static constexpr int MIN_WINDOW_WIDTH = 256;
    static constexpr int MIN_WINDOW_HEIGHT = 192;

    TSdlBackend();
    ~TSdlBackend() override;
    TSdlBackend(const TSdlBackend&) = delete;
    TSdlBackend& operator=(const TSdlBackend&) = delete;

    bool OpenDisplay(int width, int height, int depth, int hertz) override;
    void CloseDisplay() override;
    void SetTitle(const std::string& title) override;
    void Draw(const TDrawOp& op) override;
    void Prepare(TImage& image, int cell) override;
    void PrepareFont(TImageFont& font) override;
    void ImageChanging(TImage& image) override;
    void Present(int sync) override;
    TPixmapPtr ReadPixels(int x, int y, int width, int height) override;
    void PumpEvents(TInputState& input) override;
    int64_t Now() override;
    void Sleep(int ms) override;
    void ShowMessage(const std::string& text, bool serious) override;
    std::string LastError() const override { return lastError_; }
    std::string LastErrorAdvice() const override { return advice_; }

    // The renderer of the open display; null while closed.
    TGlRenderer* Renderer() { return renderer_.get(); }
    SDL_Window* Window() { return window_.get(); }

    // One SDL event in the game's terms, applied to input.
    void Translate(const SDL_Event& event, TInputState& input);

    // Game pads open now.
    int OpenPads() const { return static_cast<int>(pads_.size()); }
    // Frames that waited for events instead of being drawn and shown.
    int IdleFrames() const { return idleFrames_; }
    // Frames in step with the display that repeated the picture on show, so
    // were neither drawn nor shown again.
    int RestingFrames() const { return restingFrames_; }

private:
    struct TWindowCloser {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    };

    // Starts SDL's video on a real display, or on the driver asked for by name.
    bool InitVideo();
    // Keeps X's input method from reading a table of typed-text sequences.
    static void SkipComposeTable();
    // Keeps the software renderer's threads within a limited address space.
    static void FitSoftwareRendererThreads();
    // The window, its GL context and renderer, once the video is up.
    bool OpenWindow(int width, int height, int depth);
    void InitPads();
    // Opens the pad at a device index unless it is open already; its id, or -1.
    int OpenPad(int deviceIndex);
    void ClosePad(int id);
    // Minimised or hidden: nothing of a frame would be seen.
    bool Idle() const;
    // Paces frames by the rate of the display the window is on.
    void FollowDisplayRate();
    // Draws the calls recorded for this frame that are not drawn yet.
    void DrawRecorded();
    // Whether a frame shown with sync can leave the picture on show as it is.
    bool CanRest(int sync, int drawableWidth, int drawableHeight) const;
    bool Fail(const std::string& what);
    // The window's graphics give no OpenGL 3.3 context: why, and what the player
    // is told; the display is closed again.
    bool NoOpenGl();
    TInputEvent MouseMoveTo(int windowX, int windowY) const;

    bool videoReady_ = false;
    bool padsReady_ = false;
    std::vector<std::unique_ptr<TGameController>> pads_;
    int idleFrames_ = 0;
    bool hidden_ = false; // the frame being drawn will not be seen
    bool pumpedThisFrame_ = false;
    std::unique_ptr<SDL_Window, TWindowCloser> window_;
    std::unique_ptr<TGlContext> context_;
    std::unique_ptr<TGlRenderer> renderer_;
    std::string title_;
    std::string lastError_;
    std::string advice_;
    int width_ = 1024;
    int height_ = 768;
    int swapInterval_ = -1;
    // The driver would not wait for the vertical blank when asked to.
    bool vsyncRefused_ = false;
    TFramePacer pacer_;
    // Drawing is recorded and carried out when the frame is read or shown.
    TFrameMemo memo_;
    std::size_t drawnUpTo_ = 0;
    int restingFrames_ = 0;
    // The drawable's size when the picture on show was put there; 0 when
    // the window may no longer show it (uncovered, say).
    int shownWidth_ = 0;
    int shownHeight_ = 0;
};
