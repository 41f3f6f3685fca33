#include "screens/TLevelCompleteScreen.h"

#include <cmath>
#include <cstdio>

#include "base/Strings.h"
#include "common/Common.h"
#include "core/Globals.h"
#include "gameplay/TLevel.h"
#include "gameplay/TProfile.h"
#include "platform/api/Graphics.h"
#include "platform/api/Input.h"
#include "screens/TGameScreen.h"

namespace {
constexpr int POINTS_PER_SECOND = 2;

// A number written the way the platform writes a Float: nine significant
// digits with trailing zeros.
std::string FloatText(float value) {
    char text[64];
    // The # keeps the trailing zeros, so 12.5 becomes 12.5000000 and the first five characters
    // read 12.50.
    std::snprintf(text, sizeof text, "%#.9g", static_cast<double>(value));
    return text;
}
} // namespace

std::shared_ptr<TLevelCompleteScreen> TLevelCompleteScreen::Create() {
    auto screen = std::make_shared<TLevelCompleteScreen>();
    screen->name = "Level Complete";
    screen->Init();
    return screen;
}

float TLevelCompleteScreen::GetSeconds() {
    // Frames left times milliseconds a frame, turned into seconds.
    return level->timeLeft * game->msPerFrame / 1000.0f;
}

int TLevelCompleteScreen::TimeBonus() {
    // Part seconds earn nothing: 12.9 seconds count as 12 and give 24 points.
    return static_cast<int>(std::floor(GetSeconds())) * POINTS_PER_SECOND;
}

int TLevelCompleteScreen::Init() {
    game->clsColor = TColor::Create(0, 50, 0, 1.0f);
    game->StopMusic();
    game->LoadMusic("victory.ogg", 0);
    game->PlayMusic();
    selectSound = game->LoadGameSound("select.wav", 0);
    headingStyle_ = TTextStyle(100, 255, 100, 1.0f, 3.0f);
    promptStyle_ = TTextStyle(255, 255, 0, 0.5f, 2.0f);
    statColumn = TTextStyle::ResultColumn(260.0f, 150, 255, 255);
    statColumn->AddLabel("Current Score:");
    statColumn->AddLabel("Time Left:");
    statColumn->AddLabel("Time Bonus:");
    numColumn = TTextStyle::ResultColumn(605.0f, 255, 255, 255);
    numColumn->AddLabel(ccPadWithZeros(std::to_string(profile->score), 5));
    numColumn->AddLabel(Left(FloatText(GetSeconds()), 5) + " secs");
    numColumn->AddLabel("+ " + std::to_string(TimeBonus()) + " points");
    return 0;
}

int TLevelCompleteScreen::Draw() {
    SetAlpha(0.2f);
    SetScale(1.2f, 1.2f);
    DrawImage(imageBank->Find("win")->image, static_cast<float>(renderer->screenWidth / 2),
              static_cast<float>(renderer->screenHeight / 2), 0);
    // Scale and alpha go back to 1, or the text would take them on.
    SetScale(1.0f, 1.0f);
    SetAlpha(1.0f);
    headingStyle_.DrawCentred("Level " + std::to_string(profile->level) + " Complete!",
                              static_cast<float>(renderer->screenHeight / 2 - 300));
    statColumn->Draw();
    numColumn->Draw();
    promptStyle_.DrawCentred("Press <Space> to Continue", 700.0f);
    return 0;
}

int TLevelCompleteScreen::Logic() {
    if (KeyHit(Key::ESCAPE)) {
        Close();
    }
    if (KeyHit(Key::SPACE) || KeyHit(Key::ENTER) || ccMouseHit()) {
        Close();
    }
    return 0;
}

int TLevelCompleteScreen::Close() {
    ++profile->level;
    // Must come before the new game screen is made: that replaces the level TimeBonus reads, and
    // its HUD takes the score from the profile.
    profile->score += TimeBonus();
    game->PlayGameSound(selectSound, selectChannel, 1.0f, 1.0f);
    game->ChangeScreen(TGameScreen::Create());
    return 0;
}
