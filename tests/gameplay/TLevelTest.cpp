/*
 * Checks the level's own rules: how goal, time limit and alien chance scale, when the clock runs,
 * and what the passes over aliens and bullets add or drop. StartLevel takes the level number from
 * the profile, so that has to be set first. Several tests then override alienChance, because
 * aliens otherwise turn up at random: 0 keeps them out and 1000 makes an arrival certain. Some
 * tests run a single pass such as ManageHazards, others a whole Logic step when the clock or the
 * sounds matter.
 */
#include "GameplayTestBase.h"

using LevelTest = GameplayTestBase;

TEST_F(LevelTest, GoalTimeLimitAndAlienChanceGrowWithTheLevel) {
    struct Case {
        int levelNumber;
        int goal;
        int limitSteps;
        float chance;
    };
    // The rows fit goal = 10 + 5 * (level - 1) up to 60, steps = 12000 - 400 * (level - 1) down to
    // 4000, and chance = 0.5 + 0.2 * level. At level 25 the steps formula alone would give 2400,
    // so that row shows the floor.
    const Case cases[] = {{1, 10, 12000, 0.7f},
                          {2, 15, 11600, 0.9f},
                          {11, 60, 8000, 2.7f},
                          {20, 60, 4400, 4.5f},
                          {25, 60, 4000, 5.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levelNumber);
        profile->level = c.levelNumber;
        StartLevel();
        EXPECT_EQ(player->goal, c.goal);
        EXPECT_EQ(level->timeLimit, c.limitSteps);
        EXPECT_EQ(level->timeLeft, static_cast<float>(c.limitSteps));
        EXPECT_NEAR(level->alienChance, c.chance, 1e-5);
    }
}

TEST_F(LevelTest, TimerStopsWhileTheShipIsDyingOrCelebrating) {
    StartLevel();
    level->alienChance = 0.0f;
    Step();
    EXPECT_EQ(level->timeLeft, 11999.0f);
    player->deathAnimCounter = 100;
    level->Logic();
    EXPECT_EQ(level->timeLeft, 11999.0f);
    // Cleared so that only the success counter can be holding the clock.
    player->deathAnimCounter = 0;
    player->successAnimCounter = 100;
    level->Logic();
    EXPECT_EQ(level->timeLeft, 11999.0f);
}

TEST_F(LevelTest, TimeUpCostsALifeAndGivesTenMoreSecondsWhileLivesRemain) {
    StartLevel();
    level->alienChance = 0.0f;
    level->timeLeft = 1.0f;
    level->Logic();
    EXPECT_EQ(profile->lives, 2);
    // The ten seconds of the test's name are 2000 steps, so 200 steps make a second and the 12000
    // of level 1 a minute.
    EXPECT_EQ(level->timeLeft, 2000.0f);
    EXPECT_EQ(player->deathAnimCounter, 320);

    // With the last life gone the clock stays spent.
    profile->lives = 1;
    player->deathAnimCounter = 0;
    level->timeLeft = 1.0f;
    level->Logic();
    EXPECT_EQ(profile->lives, 0);
    EXPECT_LE(level->timeLeft, 0.0f);
    // A running death sequence would stop the clock by itself; with it cleared, an unchanged time
    // shows that a spent clock no longer ticks.
    player->deathAnimCounter = 0;
    float spent = level->timeLeft;
    level->Logic();
    EXPECT_EQ(level->timeLeft, spent);
}

TEST_F(LevelTest, BulletsLeaveOnlyPastHalfTheirWidthAboveTheTop) {
    StartLevel();
    level->alienChance = 0.0f;
    auto kept = TBullet::CreateBullet(2, 100, 0, 0.0f, 0.0f);
    // The comparison is strict: exactly half the width above the top stays, and 0.01 more goes.
    // Zero speed keeps the pass from shifting either bullet.
    kept->y = -20.0f; // w2 of a 40-pixel-wide bullet
    auto gone = TBullet::CreateBullet(2, 200, 0, 0.0f, 0.0f);
    gone->y = -20.01f;
    level->bulletList->AddLast(kept);
    level->bulletList->AddLast(gone);
    level->ManageBullets();
    EXPECT_TRUE(level->bulletList->Contains(kept));
    EXPECT_FALSE(level->bulletList->Contains(gone));
}

TEST_F(LevelTest, TwoAliensDestroyedInOneStepMakeOneExplosionSound) {
    StartLevel();
    level->alienChance = 0.0f;
    for (float x : {300.0f, 600.0f}) {
        auto alien = AddAlien(1, x, 300.0f);
        alien->health = 1.0f;
        // A bullet right on the alien.
        level->bulletList->AddLast(TBullet::CreateBullet(2, static_cast<int>(x), 300, 0.0f, 0.0f));
    }
    // Drops what was played so far, so the counts below belong to this one step. Two kills still
    // give one explosion and one hit sound: sounds go by the step, not by the alien.
    recording->played.clear();
    level->Logic();
    EXPECT_EQ(level->hazardList->Count(), 0);
    EXPECT_EQ(player->kills, 2);
    EXPECT_EQ(recording->Count(level->soundAlienExplosion), 1);
    EXPECT_EQ(recording->Count(level->soundAlienHit), 1);
}

TEST_F(LevelTest, NoAlienArrivesDuringTheSuccessSequence) {
    StartLevel();
    level->alienChance = 1000.0f;
    player->successAnimCounter = 250;
    level->ManageHazards();
    EXPECT_EQ(level->hazardList->Count(), 0);
    player->successAnimCounter = 0;
    level->ManageHazards();
    EXPECT_EQ(level->hazardList->Count(), 1);
}

TEST_F(LevelTest, AliensComeFromEitherSideAtRandomHeightsAndFlyInward) {
    StartLevel();
    int fromLeft = 0;
    for (int i = 0; i < 200; ++i) {
        level->RandomizeHazard();
    }
    for (const auto& object : *level->hazardList) {
        auto alien = As<THazard>(object);
        ASSERT_TRUE(alien);
        ASSERT_GE(alien->y, 100.0f);
        ASSERT_LE(alien->y, 400.0f);
        ASSERT_EQ(alien->speedY, 0.0f);
        if (alien->x < 0.0f) {
            ++fromLeft;
            EXPECT_EQ(alien->x, -100.0f);
            EXPECT_GE(alien->speedX, 0.2f);
            EXPECT_LE(alien->speedX, alien->speedXMax);
        } else {
            EXPECT_EQ(alien->x, 1124.0f);
            EXPECT_LE(alien->speedX, -0.2f);
        }
    }
    // An even choice puts about 100 of 200 on the left with a standard deviation near 7, so bounds
    // 40 away make a chance failure very unlikely.
    EXPECT_GT(fromLeft, 60);
    EXPECT_LT(fromLeft, 140);
}

TEST_F(LevelTest, AliensLeavingTheScreenAreDroppedWithoutScore) {
    StartLevel();
    level->alienChance = 0.0f;
    auto alien = AddAlien(1, 1124.0f, 300.0f);
    // 1124 is also where aliens arrive on the right, so moving outward from there takes this one
    // off the screen.
    alien->speedX = 1.0f;
    level->ManageHazards();
    EXPECT_EQ(level->hazardList->Count(), 0);
    EXPECT_EQ(profile->score, 0);
}

TEST_F(LevelTest, ADeathInTheAlienBulletPassEmptiesTheListItIsWalking) {
    StartLevel();
    player->health = 1.0f;
    // Three bombs on the cockpit: the first kills the ship, which bursts them all.
    for (int i = 0; i < 3; ++i) {
        auto bomb = TAlienBullet::CreateAlienBullet("AlienBullet2", static_cast<int>(player->x),
                                                    static_cast<int>(player->y), 0.0f, 0.0f);
        bomb->power = 4.0f;
        level->alienBulletList->AddLast(bomb);
    }
    // The list is emptied during the walk, so the pass must not rely on the bombs it has yet to
    // reach. Only one life goes, 3 to 2, although three bombs were on the ship.
    level->ManageAlienBullets();
    EXPECT_EQ(level->alienBulletList->Count(), 0);
    EXPECT_EQ(profile->lives, 2);
    EXPECT_EQ(player->hitBoxWidth, 140); // the full box is back
}

TEST_F(LevelTest, AlienBulletsBurstOnTheGroundAndStillTestTheirHit) {
    struct Case {
        const char* what;
        float shipY; // where the ship's cockpit is, against the ground at 660
        bool hits;
    };
    // A ship low enough that its cockpit sits on the ground line, and one
    // well above it.
    const Case cases[] = {{"on the cockpit", 690.0f, true}, {"beside the ship", 400.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartLevel();
        player->y = c.shipY;
        const float health = player->health;
        auto bomb = TAlienBullet::CreateAlienBullet("AlienBullet2", static_cast<int>(player->x),
                                                    level->groundLevel, 0.0f, 0.0f);
        level->alienBulletList->AddLast(bomb);
        // Counted just before the pass so that particles already present do not matter; the burst
        // adds three whether or not the ship is hit.
        auto particles = TGameScreen::particleList->Count();
        level->ManageAlienBullets();
        EXPECT_EQ(level->alienBulletList->Count(), 0);
        EXPECT_EQ(TGameScreen::particleList->Count(), particles + 3);
        EXPECT_EQ(player->health < health, c.hits);
        EXPECT_EQ(level->triggerPlayerHit, c.hits ? 1 : 0);
    }
}

TEST_F(LevelTest, DrawsTheBackgroundThenAliensTurretsShotsAndPickups) {
    StartLevel();
    AddAlien(1, 300.0f, 300.0f);
    level->spawnList->AddLast(TSpawn::CreateSpawn(400, 600));
    level->alienBulletList->AddLast(TAlienBullet::CreateAlienBullet("AlienBullet", 1, 2, 0, 0));
    level->bulletList->AddLast(TBullet::CreateBullet(2, 3, 4, 0, 0));
    level->pickupList->AddLast(TPickup::CreatePickup(5, 6));
    level->Draw();
    std::vector<std::string> order;
    for (const auto& op : backend.Ops()) {
        for (const auto& value : *imageBank) {
            auto image = As<TGameImage>(value);
            // A drawing operation is named by finding its image in the bank; one with no match
            // there is left out of the order.
            if (op.image == image->image) {
                order.push_back(image->name);
            }
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"BACKGROUND", "ALIEN1", "TURRET", "ALIENBULLET",
                                               "BULLET2", "PICKUP"}));
}
