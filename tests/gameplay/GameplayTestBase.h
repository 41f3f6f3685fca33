#pragma once

#include "HeadlessTest.h"
#include "StockImageBank.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Strings.h"
#include "core/TChannelArray.h"
#include "gameplay/TAlienBullet.h"
#include "gameplay/TBullet.h"
#include "gameplay/THazard.h"
#include "gameplay/TLevel.h"
#include "gameplay/TPickup.h"
#include "gameplay/TPlayer.h"
#include "gameplay/TProfile.h"
#include "gameplay/TSpawn.h"
#include "platform/api/Images.h"
#include "screens/TGameScreen.h"

// A game object that notes every effect played, so tests can count sounds.
class RecordingGame : public TGame {
public:
    std::vector<TSoundPtr> played;

    int PlayGameSound(const std::shared_ptr<TSound>& sound, std::shared_ptr<TChannel>& channel,
                      float volume, float rate) override {
        played.push_back(sound);
        return TGame::PlayGameSound(sound, channel, volume, rate);
    }
    std::shared_ptr<TChannel> PlayGameSound2(const std::shared_ptr<TSound>& sound,
                                             std::shared_ptr<TChannel> channel, float volume,
                                             float rate) override {
        played.push_back(sound);
        return TGame::PlayGameSound2(sound, std::move(channel), volume, rate);
    }
    int Count(const TSoundPtr& sound) const {
        return static_cast<int>(std::count(played.begin(), played.end(), sound));
    }
};

// A level in progress on the headless platform, with pictures of the real
// sizes made in memory and the real sounds when the data folder is there.
class GameplayTestBase : public HeadlessTest {
protected:
    GameplayTestBase() {
        recording = std::make_shared<RecordingGame>();
        recording->screenStack = TList::Create();
        recording->channelArray = TChannelArray::Create(16);
        recording->InitFixedRateLogic(200);
        recording->useRemainderDelta = 1;
        auto sounds = std::string(BRINDLEWICK_DATA_DIR) + "/Data/Sound/";
        if (std::filesystem::exists(sounds)) {
            recording->soundPath = sounds;
        }
        game = recording;
        renderer = std::make_shared<TRenderer>();
        imageBank = TImageBank::Create("Data/Images/");
        StockImageBank();
        profile = TProfile::Create();
        delta = 1.0f;
        TGameScreen::particleList = TParticleList::Create();
    }

    ~GameplayTestBase() override {
        profile.reset();
        level.reset();
        player.reset();
        HUD.reset();
        gameScreen.reset();
        TGameScreen::particleList.reset();
    }

    // A new level and ship for the profile's level number.
    void StartLevel() {
        level = TLevel::Create();
        level->Init();
        player = TPlayer::CreatePlayer();
    }

    // One logic step of the game screen, without the HUD.
    void Step() {
        level->Logic();
        player->Logic();
        TGameScreen::particleList->Logic();
    }

    THazardPtr AddAlien(int type, float x, float y) {
        auto alien = THazard::CreateHazardOfType(static_cast<int>(x), static_cast<int>(y), type);
        level->hazardList->AddLast(alien);
        return alien;
    }

    std::shared_ptr<RecordingGame> recording;
};
