#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/TScreen.h"
#include "platform/Sound.h"
#include "platform/TImage.h"

// The maker's splash: fades in and out over three seconds with a jingle.
class TIntroScreen : public TScreen {
public:
    int LENGTH = 0;
    int counter = 0;
    TSoundPtr introSound;
    TChannelPtr introChannel;
    TImagePtr splash;

    // What start-up still has to load while the splash shows, a piece per
    // call; true once it is all loaded.
    using TLoadStep = std::function<bool()>;

    // A frame's steps stop loading once they have spent this long on it. After
    // a long frame the game runs many steps at once to catch up, and a piece
    // in each would make the next frame as long again.
    static constexpr int LOAD_MS_PER_FRAME = 4;

    // Without loadStep the splash's picture and everything the title draws
    // are made ready before the splash's first frame. With it, the first frame
    // comes first: it is black anyway, as the splash fades in from nothing, so
    // the splash's picture is taken on the first step after it that finds it
    // decoded. The data is loaded and the title made ready a piece per step,
    // and the splash goes on (skipped or at its end) only once all is ready.
    static std::shared_ptr<TIntroScreen> Create(TLoadStep loadStep = nullptr);
    // The screen's own picture, decoded ahead of time by start-up's loading.
    static std::string PicturePath();

    int Draw() override;
    int Init() override;
    int Logic() override;
    virtual int NextScreen();

private:
    // One piece of the loading and readying; true once the title is ready.
    bool ReadyStep();
    // Takes the splash's picture once it is decoded.
    void TakeSplashWhenReady();

    TLoadStep loadStep_;
    bool firstFrameShown_ = false;
    bool splashTaken_ = false;
    bool titleReady_ = false;
    bool skipAsked_ = false;
    bool fontReady_ = false;
    std::vector<std::pair<TImagePtr, int>> titleCells_;
    size_t cellsReady_ = 0;
    int loadMsThisFrame_ = 0;
};
