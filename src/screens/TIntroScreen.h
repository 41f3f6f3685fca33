#pragma once

#include <string>

#include "core/TScreen.h"
#include "platform/api/Sound.h"
#include "platform/api/TImage.h"

// The maker's splash: fades in and out over three seconds with a jingle.
class TIntroScreen : public TScreen {
public:
    int LENGTH = 0;
    int counter = 0;
    TSoundPtr introSound;
    TChannelPtr introChannel;
    TImagePtr splash;

    static std::shared_ptr<TIntroScreen> Create();
    // The screen's own picture, decoded ahead of time by start-up's loading.
    static std::string PicturePath();

    int Draw() override;
    int Init() override;
    int Logic() override;
    virtual int NextScreen();

private:
    // Set once the splash has handed over to the title: a skip on its very
    // last step makes one title, not two.
    bool movedOn_ = false;
};
