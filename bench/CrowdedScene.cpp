#include "CrowdedScene.h"

#include <filesystem>

#include "StockImageBank.h"
#include "base/Strings.h"
#include "core/Globals.h"
#include "gameplay/TAlienBullet.h"
#include "gameplay/TBullet.h"
#include "gameplay/THazard.h"
#include "gameplay/TLevel.h"
#include "gameplay/TPlayer.h"
#include "gameplay/TProfile.h"
#include "gameplay/TSpawn.h"
#include "platform/api/Images.h"
#include "platform/api/Random.h"
#include "platform/headless/THeadlessBackend.h"
#include "platform/seam/TPlatform.h"
#include "screens/TGameScreen.h"
#include "screens/THUD.h"

namespace {

// Aliens hang still in a grid on the left; the ship's side fires up the
// right-hand side, so no shot of either side ever hits and the scene holds.
constexpr int ALIEN_COLUMNS = 8;
constexpr float ALIEN_LEFT = 60.0f;
constexpr float ALIEN_TOP = 100.0f;
constexpr float ALIEN_PITCH_X = 80.0f;
constexpr float ALIEN_PITCH_Y = 60.0f;
constexpr float SHIP_SHOT_SPEED = -4.0f;
constexpr float GROUND_ROW = 618.0f;

// Takes entries off the tail, so the oldest stay and whatever was added last goes first. A list at
// or below count is left alone.
template <class List> void TrimTo(List& list, int count) {
    while (list.Count() > count) {
        list.Remove(list.Last());
    }
}

// One piece of an explosion: a ring, a growing fireball or spinning debris.
void AddParticle(int index) {
    const int x = Rand(0, 1023);
    const int y = Rand(0, 700);
    const float fade = -static_cast<float>(Rnd(0.002, 0.01));
    const float spin = static_cast<float>(Rnd(-5.0, 5.0));
    auto& particles = *TGameScreen::particleList;
    // The kind follows the index: in every fifteen there is one ring, four fireballs and ten
    // pieces of debris. Filling an empty list to 1,500 therefore gives 100 rings, 400 fireballs
    // and 1,000 pieces, the pieces using particle1 for odd indexes and particle2 for even ones.
    switch (index % 15) {
    case 0: {
        auto ring = particles.AddNew(imageBank->Find("particlering"), x, y, "", nullptr);
        ring->SetParams(fade, 0.0f, 0.01f, 0.01f, 0.0f, 0.0f);
        break;
    }
    case 1:
    case 2:
    case 3:
    case 4: {
        auto fireball = particles.AddNew(imageBank->Find("explosion"), x, y, "", nullptr);
        fireball->SetScaleParams(0.3f, 0.3f);
        fireball->SetParams(fade, spin, 0.005f, 0.005f, 0.0f, 0.0f);
        break;
    }
    default: {
        auto piece = particles.AddNew(imageBank->Find(index % 2 ? "particle1" : "particle2"), x, y,
                                      "", nullptr);
        const auto scale = static_cast<float>(Rnd(0.8, 1.5));
        piece->SetScaleParams(scale, scale);
        piece->SetParams(fade, spin, 0.0f, 0.0f, static_cast<float>(Rnd(-1.0, 1.0)),
                         static_cast<float>(Rnd(-1.5, 0.5)));
        piece->gravity = 0.01f;
        break;
    }
    }
}

} // namespace

void CrowdedScene::StartHeadlessGame(const std::string& dataDir) {
    auto& backend = TPlatform::Instance().UseHeadless();
    backend.clearOpsOnPresent = true;
    game = TGame::Create();
    game->InitFixedRateLogic(200);
    game->useRemainderDelta = 1;
    const auto sounds = dataDir + "/Data/Sound/";
    // Without the folder the sound path stays as the game set it.
    if (std::filesystem::exists(sounds)) {
        game->soundPath = sounds;
    }
    renderer = std::make_shared<TRenderer>();
    imageBank = TImageBank::Create("Data/Images/");
    // The bank is filled before anything is made, because AddParticle looks its pictures up there
    // by name.
    StockImageBank();
    delta = 1.0f;
    // A fixed seed makes the random positions and speeds repeat from run to run, so that figures
    // can be compared.
    SeedRnd(20);
}

// The objects in play go first, then the images, the renderer and finally the game they were made
// under. Resetting an empty pointer does nothing, so this also works when StartLevel was not
// called.
void CrowdedScene::EndGame() {
    profile.reset();
    level.reset();
    player.reset();
    HUD.reset();
    gameScreen.reset();
    TGameScreen::particleList.reset();
    mainFont.reset();
    imageBank.reset();
    renderer.reset();
    game.reset();
}

void CrowdedScene::StartLevel() {
    profile = TProfile::Create();
    profile->level = LEVEL;
    level = TLevel::Create();
    level->Init();
    player = TPlayer::CreatePlayer();
    HUD = THUD::Create();
    TGameScreen::particleList = TParticleList::Create();
}

// Each helper trims before it fills, so its list ends at the exact count whether the last step
// added or removed objects. The numbers are restored last.
void CrowdedScene::TopUp() {
    TrimAndFillAliens();
    TrimAndFillBullets();
    TrimAndFillAlienBullets();
    TrimAndFillSpawns();
    FillParticles();
    KeepShipPlaying();
}

void CrowdedScene::TrimAndFillAliens() {
    // Aliens that flew in from the sides go again at once.
    TrimTo(*level->hazardList, ALIENS);
    while (level->hazardList->Count() < ALIENS) {
        // The slot runs from 0 to 39 and starts over, so a new alien takes the next place in turn.
        // Slot 10 is column 2 of row 1: x = 60 + 2 * 80 = 220 and y = 100 + 1 * 60 = 160, and as
        // 10 divides by 5 it is armoured.
        const int slot = nextAlien_++ % ALIENS;
        const float x = ALIEN_LEFT + static_cast<float>(slot % ALIEN_COLUMNS) * ALIEN_PITCH_X;
        const float y = ALIEN_TOP + static_cast<float>(slot / ALIEN_COLUMNS) * ALIEN_PITCH_Y;
        // One alien in five is the armoured kind, as in play.
        auto alien = THazard::CreateHazardOfType(static_cast<int>(x), static_cast<int>(y),
                                                 slot % 5 == 0 ? 2 : 1);
        alien->speedX = 0.0f;
        level->hazardList->AddLast(alien);
    }
}

void CrowdedScene::TrimAndFillBullets() {
    TrimTo(*level->bulletList, BULLETS);
    while (level->bulletList->Count() < BULLETS) {
        // Start heights are spread over 0 to 560, so the shots leave the top a few at a time
        // instead of all in one step. The negative speed moves them up.
        level->bulletList->AddLast(
            TBullet::CreateBullet(2, Rand(720, 1000), Rand(0, 560), 0.0f, SHIP_SHOT_SPEED));
    }
}

void CrowdedScene::TrimAndFillAlienBullets() {
    // Shots fall on the left, well away from the ship in the middle and the
    // turrets on the right; aimed shots just fired are taken away again.
    TrimTo(*level->alienBulletList, ALIEN_BULLETS);
    while (level->alienBulletList->Count() < ALIEN_BULLETS) {
        // About one shot in five is a bomb, which falls at half the speed of a plain shot and has
        // four times its power.
        const bool bomb = Rand(1, 5) == 1;
        auto shot =
            TAlienBullet::CreateAlienBullet(bomb ? "AlienBullet2" : "AlienBullet", Rand(30, 400),
                                            Rand(420, 640), 0.0f, bomb ? 1.0f : 2.0f);
        shot->power = bomb ? 4.0f : 1.0f;
        level->alienBulletList->AddLast(shot);
    }
}

void CrowdedScene::TrimAndFillSpawns() {
    TrimTo(*level->spawnList, SPAWNS);
    while (level->spawnList->Count() < SPAWNS) {
        // Ten places, 34 pixels apart, from x = 680 to x = 986, used in turn.
        const int slot = nextSpawn_++ % SPAWNS;
        level->spawnList->AddLast(
            TSpawn::CreateSpawn(680 + slot * 34, static_cast<int>(GROUND_ROW)));
    }
}

void CrowdedScene::FillParticles() {
    auto& particles = *TGameScreen::particleList;
    TrimTo(particles, PARTICLES);
    // The index carries on from the present count, so the kind depends on the place being filled:
    // going from 1,490 to 1,500 adds ten pieces of debris, as 1,490 % 15 is 5.
    for (int i = particles.Count(); i < PARTICLES; ++i) {
        AddParticle(i);
    }
}

// Puts back the health, kills and time left that change during play, so a long run of steps does
// not wear them down.
void CrowdedScene::KeepShipPlaying() {
    player->health = static_cast<float>(player->healthMax);
    player->kills = 0;
    level->timeLeft = static_cast<float>(level->timeLimit);
}

void CrowdedScene::Step() {
    level->Logic();
    player->Logic();
    TGameScreen::particleList->Logic();
}

// Later calls draw over earlier ones, so the HUD goes last to stay on top.
void CrowdedScene::Draw() {
    level->Draw();
    player->Draw();
    TGameScreen::particleList->Draw();
    HUD->Draw();
}
