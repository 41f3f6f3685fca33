#pragma once

#include <SDL.h>

#include "platform/video/TGlShader.h"

// What filling the screen costs on the display in use, the floor a frame's
// cost is read against: a full-screen opaque copy without smoothing, a
// full-screen blended and smoothed layer, and a clear and swap of the window.
// Each is whole-process CPU per operation (llvmpipe shades on threads of its
// own), finished before the next starts. Works on the current OpenGL context
// and leaves the drawing state as it found it.
class FillProbe {
public:
    struct Costs {
        double opaqueCopyMs = 0.0;
        double blendedLayerMs = 0.0;
        double clearAndSwapMs = 0.0;

        // The least a frame can cost: one clear and swap, an opaque copy for
        // each full-screen opaque picture and blending for only the pixels
        // that show, both given in full screens' worth of pixels.
        double FloorMs(double opaqueScreens, double blendedScreens) const {
            return clearAndSwapMs + opaqueCopyMs * opaqueScreens + blendedLayerMs * blendedScreens;
        }
    };

    // width and height: the screen the game draws.
    FillProbe(int width, int height);
    ~FillProbe();
    FillProbe(const FillProbe&) = delete;
    FillProbe& operator=(const FillProbe&) = delete;

    bool Valid() const { return shader_.Valid(); }
    Costs Measure(SDL_Window* window, int repeats);

private:
    double FullScreenMs(bool blended, int repeats);
    double ClearAndSwapMs(SDL_Window* window, int repeats);

    int width_;
    int height_;
    TGlShader shader_;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned texture_ = 0;
};
