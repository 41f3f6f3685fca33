#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/TScreen.h"
#include "platform/Sound.h"
#include "platform/TImage.h"
#include "screens/TTextStyle.h"

// The title: the backdrop, the logo that shimmers now and then, and the
// prompts to play, see the credits or quit.
class TTitleScreen : public TScreen {
public:
    // Frames of the logo picture.
    static constexpr int logoAnimFrames = 16;
    // Making the title ready again stops for the frame after this long.
    static constexpr int READY_MS_PER_FRAME = 4;

    float logoAnimCounter = 0.0f;
    int logoAnimCounterMax = 100;
    float logoAnimDelay = 0.0f;
    int logoAnimDelayMax = 400;
    TSoundPtr logoSound;
    TSoundPtr selectSound;
    TChannelPtr selectChannel;
    TImagePtr titleImage;

    static std::shared_ptr<TTitleScreen> Create();
    // The screen's own picture, decoded ahead of time at start-up.
    static std::string PicturePath();
    // The picture cells the title draws, in the order it first needs them, so
    // the screen before it can have them made ready for drawing.
    static std::vector<std::pair<TImagePtr, int>> PictureCells();
    // Lets go of the title's pictures while other screens show, to be made
    // again when the title is next changed to.
    static void LetGoOfPictures();
    // Starts making the pictures let go of again, for a screen that goes on
    // to the title, so the title need not wait for them.
    static void MakePicturesAhead();

    int Draw() override;
    int Init() override;
    int Logic() override;
    int Start() override;
    // Waits for pictures let go of to be made again: a cell a step.
    bool ReadyToShow() override;
    // Plays the logo animation once, with its sound.
    virtual int LogoFlash();
    // A new run: a fresh profile, and the title music stops.
    virtual int StartGame();

private:
    void RunLogoTimers();

    TTextStyle playPrompt_;
    TTextStyle creditsPrompt_;
    TTextStyle exitPrompt_;
    std::vector<std::pair<TImagePtr, int>> pictureCells_;
    size_t readyCells_ = 0;
};
