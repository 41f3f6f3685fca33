#include "TTourBot.h"

#include "core/Globals.h"
#include "core/TGame.h"
#include "gameplay/TAlienBullet.h"
#include "gameplay/THazard.h"
#include "gameplay/TLevel.h"
#include "gameplay/TPickup.h"
#include "gameplay/TPlayer.h"
#include "gameplay/TProfile.h"
#include "platform/api/Input.h"

namespace {
constexpr int KEY_C = 67;
constexpr int KEY_P = 80;
constexpr int KEY_X = 88;
constexpr int KEY_Z = 90;
// Each screen shows (and starts its sounds) for a moment before the bot moves on.
constexpr int64_t LOOK_MS = 400;
constexpr int64_t PAUSE_AT_MS = 600;
constexpr int64_t PAUSE_FOR_MS = 200;
constexpr int64_t STEER_FROM_MS = 800;
constexpr int64_t WIN_AT_MS = 1500;
constexpr int64_t LOSE_AT_MS = 800;
// The staged events of the first level.
constexpr float TARGET_ABOVE_SHIP = 250.0f;
constexpr float BOMBER_Y = 150.0f;
constexpr float BOMBER_BESIDE_SHIP = 350.0f;
constexpr float FIRES_EVERY_STEP = 1.0e6f;
constexpr float SECONDS_ON_THE_CLOCK = 10.5f;
} // namespace

TTourBot::TTourBot(const Options& options) : TBot(options) {}

void TTourBot::ScreenEntered(const std::string& name) {
    if (name == "Game") {
        ++levelsEntered_;
    } else if (name == "Credits") {
        creditsSeen_ = true;
    } else if (name == "Game Over") {
        gameOverSeen_ = true;
    }
}

void TTourBot::Play() {
    if (Paused()) {
        if (ScreenMs() >= PAUSE_AT_MS + PAUSE_FOR_MS) {
            Press(KEY_P);
        }
        return;
    }
    if (Screen() == "Game") {
        if (levelsEntered_ == 1) {
            PlayFirstLevel();
        } else {
            LoseSecondLevel();
        }
        return;
    }
    ReleaseAll();
    if (ScreenMs() < LOOK_MS) {
        return;
    }
    if (Screen() == "Title") {
        OnTitle();
    } else {
        // Intro, credits, instructions, level complete and game over all go on with Space.
        Press(Key::SPACE);
    }
}

void TTourBot::OnTitle() {
    if (gameOverSeen_) {
        StopPlaying(); // the tour is over: quit from the title
    } else if (!creditsSeen_) {
        Press(KEY_C);
    } else {
        Press(Key::SPACE);
    }
}

// Stages, once each, what sets off every effect of a level: an alien parked
// in the line of fire (hit and explosion), that alien and an armoured one
// beside the ship firing for one frame, a bullet that grazes the ship, a
// pickup under it, and the count-down's last seconds.
void TTourBot::StageLevelEvents() {
    if (staged_ || !level || !player) {
        return;
    }
    staged_ = true;
    auto target = THazard::CreateHazardOfType(static_cast<int>(player->x + 2.0f),
                                              static_cast<int>(player->y - TARGET_ABOVE_SHIP), 1);
    target->fireChance = FIRES_EVERY_STEP;
    level->hazardList->AddLast(target);
    firing_.push_back(target);
    const float side = player->x > static_cast<float>(level->width) / 2.0f ? -1.0f : 1.0f;
    auto bomber = THazard::CreateHazardOfType(
        static_cast<int>(player->x + side * BOMBER_BESIDE_SHIP), static_cast<int>(BOMBER_Y), 2);
    bomber->fireChance = FIRES_EVERY_STEP;
    level->hazardList->AddLast(bomber);
    firing_.push_back(bomber);
    auto graze = TAlienBullet::CreateAlienBullet("AlienBullet", static_cast<int>(player->x),
                                                 static_cast<int>(player->y), 0.0f, 0.0f);
    graze->power = 1.0f;
    level->alienBulletList->AddLast(graze);
    level->pickupList->AddLast(
        TPickup::CreatePickup(static_cast<int>(player->x), static_cast<int>(player->y)));
    level->timeLeft = SECONDS_ON_THE_CLOCK * game->frameRate;
}

void TTourBot::PlayFirstLevel() {
    int64_t ms = ScreenMs();
    // The steps of one frame fire shots enough.
    for (const auto& alien : firing_) {
        alien->fireChance = 0.0f;
    }
    firing_.clear();
    StageLevelEvents();
    Hold(KEY_Z, true);
    // Hold still until the parked alien is shot down, then steer both ways.
    const int64_t steering = ms - STEER_FROM_MS;
    Hold(Key::RIGHT, steering >= 0 && steering < (WIN_AT_MS - STEER_FROM_MS) / 2);
    Hold(Key::LEFT, steering >= (WIN_AT_MS - STEER_FROM_MS) / 2);
    // A spawn needs a collected pickup; grant one so the launch (and its sound) happens.
    if (profile && profile->collected == 0 && ms < PAUSE_AT_MS) {
        profile->collected = 1;
    }
    Hold(KEY_X, ms >= 300 && ms < 400);
    if (!pausedOnce_ && ms >= PAUSE_AT_MS) {
        pausedOnce_ = true;
        Press(KEY_P);
    }
    if (!levelWon_ && ms >= WIN_AT_MS && player) {
        levelWon_ = true;
        player->kills = player->goal; // the goal is met: the level ends as won
    }
}

void TTourBot::LoseSecondLevel() {
    ReleaseAll();
    if (!shipLost_ && ScreenMs() >= LOSE_AT_MS && player && profile) {
        shipLost_ = true;
        profile->lives = 1;
        player->Damage(player->health + 1.0f); // the last ship is destroyed
    }
}
