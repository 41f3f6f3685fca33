#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/TScreen.h"
#include "platform/TChannel.h"
#include "platform/TImage.h"
#include "platform/TSound.h"

// The maker's splash: fades in and out over three seconds with a jingle.
class TIntroScreen : public TScreen {
public:
    int LENGTH = 0;
    int counter = 0;
    TSoundPtr introSound;
    TChannelPtr introChannel;
    TImagePtr splash;
    // The title's lettering and pictures, made ready for drawing one a frame
    // after the splash's own first frame, so the title's first frame does not
    // upload them all.
    std::vector<std::pair<TImagePtr, int>> titleCells;
    int framesDrawn = 0;

    static std::shared_ptr<TIntroScreen> Create();
    // The screen's own picture, decoded ahead of time at start-up.
    static std::string PicturePath();

    int Draw() override;
    int Init() override;
    int Logic() override;
    virtual int NextScreen();

private:
    void PrepareForTitle();
};
