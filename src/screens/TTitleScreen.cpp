#include "screens/TTitleScreen.h"

#include <cmath>

#include "core/Globals.h"
#include "gameplay/TProfile.h"
#include "platform/Clock.h"
#include "platform/Graphics.h"
#include "platform/Images.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "screens/ScreenPictures.h"
#include "screens/TCreditsScreen.h"
#include "screens/TMapScreen.h"

namespace {
constexpr int KEY_C = 67;
constexpr float LOGO_Y = 30.0f;
constexpr float PROMPT_SCALE = 0.5f;
constexpr float PROMPT_SHADOW = 2.0f;
} // namespace

std::shared_ptr<TTitleScreen> TTitleScreen::Create() {
    auto screen = std::make_shared<TTitleScreen>();
    screen->name = "Title";
    screen->Init();
    return screen;
}

std::string TTitleScreen::PicturePath() {
    return game->imagePath + "title.png";
}

std::vector<std::pair<TImagePtr, int>> TTitleScreen::PictureCells() {
    std::vector<std::pair<TImagePtr, int>> cells;
    if (auto backdrop = LoadScreenPicture(PicturePath())) {
        cells.emplace_back(backdrop, 0);
    }
    if (auto logo = imageBank ? imageBank->FindTImage("logo") : nullptr) {
        for (int frame = 0; frame < CountFrames(logo); ++frame) {
            cells.emplace_back(logo, frame);
        }
    }
    return cells;
}

namespace {
// Does op once for each picture the title draws.
template <class Op> void ForEachTitlePicture(Op op) {
    TImagePtr last;
    for (const auto& [image, cell] : TTitleScreen::PictureCells()) {
        if (image != last) {
            op(image);
            last = image;
        }
    }
}
} // namespace

void TTitleScreen::LetGoOfPictures() {
    ForEachTitlePicture(LetGoOfImage);
}

void TTitleScreen::MakePicturesAhead() {
    ForEachTitlePicture(MakeImageAhead);
}

bool TTitleScreen::ReadyToShow() {
    if (pictureCells_.empty()) {
        pictureCells_ = PictureCells();
    }
    const int started = MilliSecs();
    bool uploaded = false;
    for (; readyCells_ < pictureCells_.size(); ++readyCells_) {
        const auto& [image, cell] = pictureCells_[readyCells_];
        if (ImageCellReady(image, cell)) {
            continue;
        }
        // Uploads stop for the frame once they have taken a few milliseconds.
        if (MilliSecs() - started >= READY_MS_PER_FRAME || !PrepareImageCell(image, cell)) {
            return false;
        }
        uploaded = true;
    }
    // The title's first frame is not also a frame of uploads.
    return !uploaded;
}

int TTitleScreen::Init() {
    game->clsColor = TColor::Create(0, 0, 0, 1.0f);
    titleImage = LoadScreenPicture(PicturePath());
    selectSound = game->LoadGameSound("select.wav", 0);
    logoSound = game->LoadGameSound("logo.ogg", 0);
    playPrompt_ = TTextStyle(100, 230, 100, PROMPT_SCALE, PROMPT_SHADOW);
    creditsPrompt_ = TTextStyle(230, 100, 230, PROMPT_SCALE, PROMPT_SHADOW);
    exitPrompt_ = TTextStyle(255, 255, 0, PROMPT_SCALE, PROMPT_SHADOW);
    LogoFlash();
    return 0;
}

int TTitleScreen::Start() {
    // Back from the credits the title music is still playing.
    if (game->lastScreenName != "CREDITS") {
        game->LoadMusic("title.ogg", 1);
        game->PlayMusic();
    }
    return 0;
}

int TTitleScreen::LogoFlash() {
    logoAnimCounter = static_cast<float>(logoAnimCounterMax);
    game->PlayGameSound2(logoSound, nullptr, 1.0f, 1.0f);
    logoAnimDelay = static_cast<float>(logoAnimDelayMax);
    return 0;
}

int TTitleScreen::StartGame() {
    profile = TProfile::Create();
    game->StopMusic();
    return 0;
}

void TTitleScreen::RunLogoTimers() {
    if (logoAnimCounter == 0.0f && logoAnimDelay == 0.0f && Rand(1, 1000) < 5) {
        LogoFlash();
    }
    if (logoAnimDelay > 0.0f) {
        logoAnimDelay -= delta;
        if (logoAnimDelay <= 0.0f) {
            logoAnimDelay = 0.0f;
        }
    }
    if (logoAnimCounter > 0.0f) {
        logoAnimCounter -= delta;
        if (logoAnimCounter <= 0.0f) {
            logoAnimCounter = 0.0f;
        }
    }
}

int TTitleScreen::Logic() {
    RunLogoTimers();
    if (KeyHit(Key::ESCAPE)) {
        game->endGame = 1;
        return 0;
    }
    if (KeyHit(Key::SPACE)) {
        game->PlayGameSound(selectSound, selectChannel, 1.0f, 1.0f);
        StartGame();
        game->ChangeScreen(TMapScreen::Create());
    }
    if (KeyHit(KEY_C)) {
        game->PlayGameSound(selectSound, selectChannel, 1.0f, 1.0f);
        game->ChangeScreen(TCreditsScreen::Create());
    }
    return 0;
}

int TTitleScreen::Draw() {
    DrawImage(titleImage, 0.0f, 0.0f, 0);
    auto progress = static_cast<double>(logoAnimCounter) / logoAnimCounterMax;
    int frame = (logoAnimFrames - 1) - static_cast<int>(std::floor(progress * logoAnimFrames));
    if (frame < 0) {
        frame = 0;
    }
    auto logo = imageBank->Find("logo")->image;
    auto logoX = static_cast<float>((renderer->screenWidth - ImageWidth(logo)) / 2);
    DrawImage(logo, logoX, LOGO_Y, frame);
    auto bottom = static_cast<float>(renderer->screenHeight);
    playPrompt_.DrawCentred("Press <Space> to Play", bottom - 150.0f);
    creditsPrompt_.DrawCentred("Press <C> for credits", bottom - 102.0f);
    exitPrompt_.DrawCentred("Press <Esc> to Exit", bottom - 54.0f);
    return 0;
}
