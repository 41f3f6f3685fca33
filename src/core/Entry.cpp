#include "core/Entry.h"

#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "platform/api/Clock.h"
#include "platform/api/Exits.h"
#include "platform/api/Fonts.h"
#include "platform/api/Graphics.h"
#include "platform/api/Host.h"
#include "platform/api/Images.h"
#include "platform/api/Input.h"
#include "platform/api/Random.h"
#include "platform/api/Sound.h"
#include "screens/TIntroScreen.h"
#include "screens/TTitleScreen.h"

namespace {
constexpr int KEY_X = 88;
constexpr int LOGIC_STEPS_PER_SECOND = 200;
constexpr int FONT_PIXEL_SIZE = 64;
constexpr int FONT_SMOOTHED = 4;
constexpr int DEFAULT_IMAGE_FLAGS = -1;
// The title screen animates every cell of the logo.
constexpr int LOGO_CELLS = TTitleScreen::logoAnimFrames;

struct SharedImage {
    const char* name;
    int cellWidth; // 0: a single picture
    int cellHeight;
    int cells;
    int midHandle;
};

// In loading order.
constexpr SharedImage SHARED_IMAGES[] = {
    {"logo", 824, 323, LOGO_CELLS, 0},
    {"player", 140, 123, 8, 1},
    {"playerwhite", 0, 0, 1, 1},
    {"background", 0, 0, 1, 0},
    {"pickup", 0, 0, 1, 1},
    {"bullet1", 0, 0, 1, 1},
    {"bullet2", 0, 0, 1, 1},
    {"Alien1", 100, 100, 20, 1},
    {"Alien1White", 100, 100, 20, 1},
    {"Alien2", 168, 100, 20, 1},
    {"Alien2White", 168, 100, 20, 1},
    {"AlienBullet", 0, 0, 1, 1},
    {"AlienBullet2", 0, 0, 1, 1},
    {"turret", 0, 0, 1, 1},
    {"TurretWhite", 0, 0, 1, 1},
    {"win", 0, 0, 1, 1},
    {"explosion", 0, 0, 1, 1},
    {"particlering", 0, 0, 1, 1},
    {"particlering2", 0, 0, 1, 1},
    {"particle1", 0, 0, 1, 1},
    {"particle2", 0, 0, 1, 1},
};

// How a shared picture is loaded, so a preloaded one is found again.
TImageLoad LoadOf(const SharedImage& image) {
    if (image.cellWidth > 0) {
        return {imageBank->AnimFileFor(image.name),
                DEFAULT_IMAGE_FLAGS,
                image.cellWidth,
                image.cellHeight,
                0,
                image.cells};
    }
    return {imageBank->FileFor(image.name), DEFAULT_IMAGE_FLAGS};
}

// The later screens' own pictures, loaded just as those screens load them: on a
// page they are made between frames long before they are shown, instead of in the
// frame that changes screen. (On the desktop they would only sit in memory: each is
// made in a blink when its screen asks.)
constexpr int GEAR_SIZE = 200;
constexpr int GEAR_CELLS = 5;

void AddLaterScreensPictures(std::vector<TImageLoad>& loads) {
    loads.push_back(
        {"data/images/gear.png", DEFAULT_IMAGE_FLAGS, GEAR_SIZE, GEAR_SIZE, 0, GEAR_CELLS});
    loads.push_back({game->imagePath + "credits.png", DEFAULT_IMAGE_FLAGS});
    loads.push_back({"data/images/gameover.png", DEFAULT_IMAGE_FLAGS});
}

TImageLoad TitlePicture() {
    return {TTitleScreen::PicturePath(), DEFAULT_IMAGE_FLAGS};
}

// The pictures of start-up in the order they are needed. On the desktop: the
// splash's, then those every screen draws from; the title's picture is made
// once the first frame is up: the splash gives it seconds, and the first frame
// need not wait for the core it would take. In a browser, the order start-up
// loads them: those every screen draws from, the splash's, then the title's and
// the later screens' own. The page brings start-up's files biggest first, and a
// picture whose file is still on its way is passed over until it arrives.
std::vector<TImageLoad> StartUpPictures() {
    std::vector<TImageLoad> loads;
    if constexpr (!Host::onAPage) {
        loads.push_back({TIntroScreen::PicturePath(), DEFAULT_IMAGE_FLAGS});
    }
    for (const auto& image : SHARED_IMAGES) {
        loads.push_back(LoadOf(image));
    }
    if constexpr (Host::onAPage) {
        loads.push_back({TIntroScreen::PicturePath(), DEFAULT_IMAGE_FLAGS});
        loads.push_back(TitlePicture());
        AddLaterScreensPictures(loads);
    }
    return loads;
}

// On a page start-up's pictures are made as their files arrive, before the game
// starts (TWebPage): the batch is named as the program loads, from a game object and
// an image bank with their first settings, both let go again at once, and start-up's
// own batch, the same, takes what was made of it.
bool NameStartUpPictures() {
    game = std::make_shared<TGame>();
    imageBank = TImageBank::Create(game->imagePath);
    PreloadImages(StartUpPictures());
    imageBank.reset();
    game.reset();
    return true;
}
[[maybe_unused]] const bool startUpPicturesNamed = Host::onAPage && NameStartUpPictures();

std::string FontPath() {
    return game->fontPath + "verabd.ttf";
}

void LoadFont() {
    // A missing font is not fatal: text falls back to the built-in font.
    mainFont = LoadImageFont(FontPath(), FONT_PIXEL_SIZE, FONT_SMOOTHED);
}

void LoadShared(const SharedImage& image) {
    if (image.cellWidth > 0) {
        imageBank->LoadAnim(image.name, image.cellWidth, image.cellHeight, 0, image.cells,
                            DEFAULT_IMAGE_FLAGS, image.midHandle);
    } else {
        imageBank->Load(image.name, "", DEFAULT_IMAGE_FLAGS, image.midHandle);
    }
}
} // namespace

int StartUp() {
    game = TGame::Create();
    renderer = std::make_shared<TRenderer>();
    imageBank = TImageBank::Create(game->imagePath);
    SeedRnd(MilliSecs());
    game->testMode = 0;
    game->debugPanelY = 100;
    game->name = "Brindlewick";
    game->versionString = "1.0";
    game->SetupTitleBar();
    game->InitFixedRateLogic(LOGIC_STEPS_PER_SECOND);
    game->useRemainderDelta = 1;
    game->music = 1;
    // On the desktop the pictures and the font are made on workers, and the
    // sound device opens, while the display opens. In a browser start-up's
    // pictures were made as their files arrived, before the game started: this
    // batch takes them over, and the title's and the later screens' pictures
    // are made between frames; the font is made as it is loaded.
    PreloadImages(StartUpPictures());
    PreloadImageFont(FontPath(), FONT_PIXEL_SIZE, FONT_SMOOTHED);
    PrepareSoundDevice();
    renderer->SetFullScreen(1);
    return 0;
}

int LoadData() {
    LoadFont();
    for (const auto& image : SHARED_IMAGES) {
        LoadShared(image);
    }
    return 0;
}

void AfterFirstFrame() {
    if constexpr (!Host::onAPage) {
        // Start-up's batch is all taken by now.
        PreloadImages({TitlePicture()});
    }
}

bool QuitChordPressed() {
    return CtrlChordHit(KEY_X) > 0;
}

bool MainLoopPass() {
    if (game->Logic()) {
        return false;
    }
    game->Draw();
    if constexpr (!Host::onAPage) {
        // Reading a pixel back makes the driver finish the frame before the next
        // one starts. A browser paces frames itself and draws them in its own
        // process; reading back there would only hold the page until it is done.
        GrabPixmap(1, 1, 1, 1);
    }
    Flip(1);
    Delay(1);
    return true;
}

namespace {
bool firstPassDone = false;

// A pass of the loop, unless the quit chord ends it first.
bool LoopPass() {
    if (QuitChordPressed() || !MainLoopPass()) {
        return false;
    }
    if (!firstPassDone) {
        firstPassDone = true;
        AfterFirstFrame();
    }
    return true;
}
} // namespace

int RunMainLoop() {
    firstPassDone = false;
    // On a page the browser runs the passes, one per animation frame.
    Host::RunPasses(LoopPass);
    return 0;
}

int Finish() {
    End();
}

int BrindlewickMain() {
    StartUp();
    LoadData();
    game->AddScreenToStack(TIntroScreen::Create());
    RunMainLoop();
    Finish();
}
