#pragma once

#include "platform/video/TGlRenderer.h"

// While one is alive, the renderer draws every frame off screen, even for a
// window of the screen's own size, so a test can compare the two ways.
class TOffScreenForcing {
public:
    explicit TOffScreenForcing(TGlRenderer& renderer) : screen_(renderer.screen_) {
        screen_.alwaysOffScreen_ = true;
    }
    ~TOffScreenForcing() { screen_.alwaysOffScreen_ = false; }
    TOffScreenForcing(const TOffScreenForcing&) = delete;
    TOffScreenForcing& operator=(const TOffScreenForcing&) = delete;

private:
    TLogicalScreen& screen_;
};
