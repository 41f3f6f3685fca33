#include "screens/TIntroScreen.h"

#include <algorithm>

#include "common/Common.h"
#include "core/Globals.h"
#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "platform/Graphics.h"
#include "platform/Images.h"
#include "platform/Input.h"
#include "platform/Sound.h"
#include "screens/ScreenPictures.h"
#include "screens/TTitleScreen.h"

std::shared_ptr<TIntroScreen> TIntroScreen::Create(TLoadStep loadStep) {
    auto screen = std::make_shared<TIntroScreen>();
    screen->LENGTH = static_cast<int>(3.0f * game->frameRate);
    screen->name = "Intro";
    screen->loadStep_ = std::move(loadStep);
    screen->Init();
    return screen;
}

std::string TIntroScreen::PicturePath() {
    return game->dataPath + "tarnhollow.png";
}

int TIntroScreen::Init() {
    game->clsColor = TColor::Create(0, 0, 0, 1.0f);
    if (!loadStep_) {
        TakeSplashWhenReady();
        // The title's lettering, backdrop and every frame of its logo are made
        // ready before the splash's first frame, so the title comes up in one
        // ordinary frame however early the splash is skipped. Start-up has the
        // time to spare; a screen change does not.
        while (!ReadyStep()) {
        }
        titleReady_ = true;
    }
    introSound = game->LoadGameSound("splashsound.wav", 0);
    game->PlayGameSound(introSound, introChannel, 1.0f, 1.0f);
    return 0;
}

int TIntroScreen::Logic() {
    if (KeyHit(Key::ESCAPE)) {
        game->endGame = 1;
        return 0;
    }
    // A skip asked for while the title is still being made ready is kept
    // and taken as soon as it is.
    if (KeyHit(Key::SPACE) || KeyHit(Key::ENTER) || ccMouseHit()) {
        skipAsked_ = true;
    }
    if (firstFrameShown_) {
        // The first step starts the loading, the splash's picture with it.
        if (!titleReady_ && loadMsThisFrame_ < LOAD_MS_PER_FRAME) {
            const int started = MilliSecs();
            titleReady_ = ReadyStep();
            loadMsThisFrame_ += MilliSecs() - started;
        }
        TakeSplashWhenReady();
    }
    // Faded out and not yet ready (a slow machine), the splash waits in black.
    counter = std::min(counter + 1, LENGTH);
    if (titleReady_ && (skipAsked_ || counter >= LENGTH)) {
        NextScreen();
    }
    return 0;
}

void TIntroScreen::TakeSplashWhenReady() {
    if (splashTaken_ || (loadStep_ && !ScreenPictureReady(PicturePath()))) {
        return;
    }
    splash = LoadScreenPicture(PicturePath());
    splashTaken_ = true;
}

bool TIntroScreen::ReadyStep() {
    if (loadStep_) {
        if (loadStep_()) {
            loadStep_ = nullptr;
        }
        return false;
    }
    if (!fontReady_) {
        PrepareImageFont(mainFont);
        titleCells_ = TTitleScreen::PictureCells();
        fontReady_ = true;
        return false;
    }
    // A cell a step keeps every step short.
    if (cellsReady_ < titleCells_.size()) {
        const auto& [image, cell] = titleCells_[cellsReady_];
        cellsReady_ += PrepareImageCell(image, cell) ? 1 : 0;
    }
    return cellsReady_ == titleCells_.size();
}

int TIntroScreen::Draw() {
    float rate = game->frameRate;
    int whole = static_cast<int>(rate);
    if (static_cast<float>(counter) < rate) {
        SetAlpha(static_cast<float>(counter) / rate);
    }
    if (counter > LENGTH - whole) {
        SetAlpha(1.0f - static_cast<float>(counter - (LENGTH - whole)) / static_cast<float>(whole));
    }
    DrawImage(splash, 0.0f, 0.0f, 0);
    SetAlpha(1.0f);
    firstFrameShown_ = true;
    loadMsThisFrame_ = 0;
    return 0;
}

int TIntroScreen::NextScreen() {
    // A jingle that never started has nothing to stop.
    if (introChannel) {
        StopChannel(introChannel);
    }
    game->ChangeScreen(TTitleScreen::Create());
    return 0;
}
