#include "gameplay/TLevel.h"

#include <algorithm>

#include "core/Globals.h"
#include "gameplay/TAlienBullet.h"
#include "gameplay/TBullet.h"
#include "gameplay/THazard.h"
#include "gameplay/TPickup.h"
#include "gameplay/TProfile.h"
#include "gameplay/TSpawn.h"
#include "platform/api/Graphics.h"
#include "platform/api/Random.h"

namespace {
constexpr int MAX_GOAL = 60;
constexpr float SHORTEST_LIMIT_SECONDS = 20.0f;
constexpr float EXTRA_SECONDS = 10.0f;

void PlayIfSet(int trigger, const TSoundPtr& sound) {
    if (trigger) {
        game->PlayGameSound2(sound, nullptr, 1.0f, 1.0f);
    }
}

template <class T> void DrawAll(const TList& list) {
    for (const auto& object : list) {
        if (auto* sprite = AsPtr<T>(object)) {
            sprite->Draw();
        }
    }
}
} // namespace

std::shared_ptr<TLevel> TLevel::Create() {
    auto created = std::make_shared<TLevel>();
    // A provisional 60 seconds, counted in frames; InitTimeLimit replaces it with the limit for
    // the profile's level.
    created->timeLimit = static_cast<int>(60.0f * game->frameRate);
    return created;
}

int TLevel::Init() {
    soundAlienHit = game->LoadGameSound("AlienHit.wav", 0);
    soundAlienExplosion = game->LoadGameSound("AlienExplosion.wav", 0);
    soundAlienShoot1 = game->LoadGameSound("AlienShoot1.wav", 0);
    soundAlienShoot2 = game->LoadGameSound("AlienShoot2.wav", 0);
    soundPlayerHit = game->LoadGameSound("PlayerHit.wav", 0);
    soundSpawnShoot = game->LoadGameSound("SpawnShoot.wav", 0);
    InitTimeLimit();
    hazardList = TList::Create();
    pickupList = TList::Create();
    bulletList = TList::Create();
    alienBulletList = TList::Create();
    spawnList = TList::Create();
    return 0;
}

int TLevel::InitTimeLimit() {
    auto levelNumber = static_cast<float>(profile->level);
    // Level 1 gets 60 seconds and each further level 2 fewer, until level 21 reaches the floor of
    // 20. The result is in frames.
    timeLimit = static_cast<int>((62.0f - 2.0f * levelNumber) * game->frameRate);
    if (static_cast<float>(timeLimit) < SHORTEST_LIMIT_SECONDS * game->frameRate) {
        timeLimit = static_cast<int>(SHORTEST_LIMIT_SECONDS * game->frameRate);
    }
    timeLeft = static_cast<float>(timeLimit);
    return 0;
}

int TLevel::GetGoal() {
    int levelNumber = profile->level;
    // Level 1 gives a chance of 0.7 and a goal of 10. The goal stops growing at level 11, where it
    // reaches 60, but the chance keeps rising.
    alienChance = 0.5f + static_cast<float>(levelNumber) * 0.2f;
    return std::min(5 * levelNumber + 5, MAX_GOAL);
}

int TLevel::Logic() {
    // Clearing comes first, so a flag raised before this step is dropped unheard. Shots fired in
    // ManageHazards and ManageSpawn are added after the bullet passes and first move in the next
    // step, though their sounds play in this one.
    ResetSoundTriggers();
    CountDown();
    ManageBullets();
    ManageAlienBullets();
    ManageHazards();
    ManagePickups();
    ManageSpawn();
    ProcessSoundTriggers();
    return 0;
}

void TLevel::CountDown() {
    // The clock stops while the ship is dying or celebrating.
    TLevelShip& ship = ShipInPlay();
    // The test on timeLeft keeps TimeUp from being called again in later steps once the clock has
    // run out for good.
    if (ship.Celebrating() || ship.Dying() || timeLeft <= 0.0f) {
        return;
    }
    timeLeft -= 1.0f * delta;
    if (timeLeft <= 0.0f) {
        ship.TimeUp();
        // TimeUp has already taken a life, so this reads what remains: 3 lives become 2 and the
        // clock gets ten more seconds, while a last life leaves it stopped at or below zero.
        if (profile->lives > 0) {
            timeLeft = EXTRA_SECONDS * game->frameRate;
        }
    }
}

int TLevel::ManageBullets() {
    for (const auto& object : *bulletList) {
        if (auto* bullet = AsPtr<TBullet>(object)) {
            bullet->Move();
            if (bullet->y < -static_cast<float>(bullet->w2)) {
                bulletList->Remove(object);
            }
            bullet->Collision();
        }
    }
    return 0;
}

int TLevel::ManageAlienBullets() {
    TLevelShip& ship = ShipInPlay();
    // The small box is in force just for this pass. Leaving before ClearHitBox would make the ship
    // collect pickups with it too.
    ship.SetSmallHitBox();
    for (const auto& object : *alienBulletList) {
        if (auto* bullet = AsPtr<TAlienBullet>(object)) {
            bullet->Move();
            if (bullet->y >= static_cast<float>(groundLevel)) {
                alienBulletList->Remove(object);
                bullet->Explode();
            }
            // Asked afresh for each bullet, since an earlier one may have started the death
            // sequence during this same pass.
            if (!ship.Dying()) {
                bullet->Collision();
            }
        }
    }
    ship.ClearHitBox();
    return 0;
}

int TLevel::ManageHazards() {
    // A percentage per unit of delta, as with the aliens' fire chance; no newcomers arrive during
    // the success sequence.
    if (!ShipInPlay().Celebrating() && Rnd(0.0, 100.0) <= alienChance * delta) {
        RandomizeHazard();
    }
    for (const auto& object : *hazardList) {
        if (auto* hazard = AsPtr<THazard>(object)) {
            hazard->Move();
            hazard->TSprite::Logic();
            // The direction counts as well as the position: an alien starts 100 outside one edge
            // and is dropped only past the opposite one. Leaving this way brings no reward.
            bool goneRight = hazard->speedX > 0.0f &&
                             hazard->x > static_cast<float>(renderer->screenWidth + alienBuffer);
            bool goneLeft = hazard->speedX < 0.0f && hazard->x < static_cast<float>(-alienBuffer);
            if (goneRight || goneLeft) {
                hazardList->Remove(object);
            } else {
                hazard->Shoot();
            }
        }
    }
    return 0;
}

int TLevel::RandomizeHazard() {
    int x = -alienBuffer;
    if (Rand(0, 1) == 0) {
        x = renderer->screenWidth + alienBuffer;
    }
    int y = Rand(100, 400);
    auto hazard = THazard::CreateHazard(x, y);
    if (x < 0) {
        // The minimum of 0.2 keeps every newcomer moving inward, which the exit test in
        // ManageHazards needs in order to remove it one day. Type 1 reaches up to 3, type 2 up to
        // 1.
        hazard->speedX = static_cast<float>(Rnd(0.2, hazard->speedXMax));
    } else {
        hazard->speedX = static_cast<float>(Rnd(-hazard->speedXMax, -0.2));
    }
    hazardList->AddLast(hazard);
    return 0;
}

int TLevel::ManagePickups() {
    for (const auto& object : *pickupList) {
        if (auto* pickup = AsPtr<TPickup>(object)) {
            // Logic may take the pickup off this very list when its time is up.
            pickup->Move();
            pickup->Logic();
        }
    }
    return 0;
}

int TLevel::ManageSpawn() {
    for (const auto& object : *spawnList) {
        if (auto* spawn = AsPtr<TSpawn>(object)) {
            spawn->Logic();
        }
    }
    return 0;
}

int TLevel::ProcessSoundTriggers() {
    PlayIfSet(triggerAlienHit, soundAlienHit);
    PlayIfSet(triggerAlienExplosion, soundAlienExplosion);
    PlayIfSet(triggerAlienShoot1, soundAlienShoot1);
    PlayIfSet(triggerAlienShoot2, soundAlienShoot2);
    PlayIfSet(triggerPlayerHit, soundPlayerHit);
    PlayIfSet(triggerSpawnShoot, soundSpawnShoot);
    return 0;
}

int TLevel::ResetSoundTriggers() {
    triggerAlienHit = 0;
    triggerAlienExplosion = 0;
    triggerAlienShoot1 = 0;
    triggerAlienShoot2 = 0;
    triggerPlayerHit = 0;
    triggerSpawnShoot = 0;
    return 0;
}

int TLevel::Draw() {
    DrawImage(imageBank->Find("background")->image, 0.0f, 0.0f, 0);
    DrawAll<THazard>(*hazardList);
    DrawAll<TSpawn>(*spawnList);
    DrawAll<TAlienBullet>(*alienBulletList);
    DrawAll<TBullet>(*bulletList);
    DrawAll<TPickup>(*pickupList);
    return 0;
}
