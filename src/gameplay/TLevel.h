#pragma once

#include <memory>

#include "base/TList.h"
#include "platform/api/Sound.h"

// What a level asks of the ship in play as it steps: whether it is blowing
// up or celebrating, its time running out, and the small hit box its shots
// are checked against. The level knows the ship only so; the player's ship
// (TPlayer) builds on the level.
class TLevelShip {
public:
    virtual ~TLevelShip() = default;
    virtual bool Dying() const = 0;
    virtual bool Celebrating() const = 0;
    virtual int TimeUp() = 0;
    // A box around the cockpit, used only against the aliens' shots.
    virtual int SetSmallHitBox() = 0;
    virtual void ClearHitBox() = 0;
};

// The ship in play: the player's.
TLevelShip& ShipInPlay();

// One level of play: the lists of live objects, the count-down timer, the
// trickle of aliens from the sides and the merged sound effects of each step.
class TLevel : public TObject {
public:
    int alienBuffer = 100;
    float alienChance = 1.0f;
    int width = 1024;
    int height = 768;
    float timeLeft = 0.0f;
    int timeLimit = 0;
    int groundLevel = 660;
    std::shared_ptr<TList> pickupList;
    std::shared_ptr<TList> hazardList;
    std::shared_ptr<TList> bulletList;
    std::shared_ptr<TList> alienBulletList;
    std::shared_ptr<TList> spawnList;
    int triggerAlienHit = 0;
    int triggerAlienExplosion = 0;
    int triggerAlienShoot1 = 0;
    int triggerAlienShoot2 = 0;
    int triggerPlayerHit = 0;
    int triggerSpawnShoot = 0;
    TSoundPtr soundAlienHit;
    TSoundPtr soundAlienExplosion;
    TSoundPtr soundAlienShoot1;
    TSoundPtr soundAlienShoot2;
    TSoundPtr soundPlayerHit;
    TSoundPtr soundSpawnShoot;

    static std::shared_ptr<TLevel> Create();

    // The background and every object, aliens at the back, pickups in front.
    virtual int Draw();
    // The kill goal of the profile's level; also sets the alien chance.
    virtual int GetGoal();
    // Sounds, the time limit and empty lists.
    virtual int Init();
    virtual int InitTimeLimit();
    virtual int Logic();
    virtual int ManageBullets();
    virtual int ManageAlienBullets();
    virtual int ManageHazards();
    virtual int ManagePickups();
    virtual int ManageSpawn();
    // Plays each effect whose trigger was set this step, once.
    virtual int ProcessSoundTriggers();
    // Sends a new alien in from one of the sides.
    virtual int RandomizeHazard();
    virtual int ResetSoundTriggers();

private:
    void CountDown();
};

using TLevelPtr = std::shared_ptr<TLevel>;
