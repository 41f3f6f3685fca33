// The crowded frame of the desktop benchmarks (CrowdedScene, as RealBackendFigures
// draws it) drawn by the web build in a browser: the game starts as it does on the
// page, a level 20 game screen is crowded, and rounds of frames are drawn and shown
// back to back, each round ended by a read of one pixel so that the browser's GL has
// carried out every call of it. Each round's milliseconds per frame go to the
// console as "crowded_frame_ms <value>".
#include <emscripten.h>

#include <cstdio>
#include <memory>

#include "CrowdedScene.h"
#include "core/Entry.h"
#include "core/Globals.h"
#include "gameplay/TProfile.h"
#include "platform/api/Graphics.h"
#include "platform/seam/TPlatform.h"
#include "platform/video/TSdlBackend.h"
#include "screens/TGameScreen.h"
#include "screens/TIntroScreen.h"

namespace {
// As many frames a round as the desktop's measure draws in its one round.
constexpr int FRAMES_PER_ROUND = 60;
constexpr int WARM_UP_ROUNDS = 1;
constexpr int ROUNDS = 7;

double RoundMsPerFrame() {
    const double start = emscripten_get_now();
    for (int frame = 0; frame < FRAMES_PER_ROUND; ++frame) {
        game->Draw();
        // Drawing is carried out as the frame is shown.
        Flip(0);
    }
    // Whatever GL still has queued belongs to these frames.
    GrabPixmap(0, 0, 1, 1);
    return (emscripten_get_now() - start) / FRAMES_PER_ROUND;
}
} // namespace

int main() {
    TPlatform::Instance().SetBackend(std::make_unique<TSdlBackend>());
    StartUp();
    LoadData();
    game->AddScreenToStack(TIntroScreen::Create());
    MainLoopPass();
    profile = TProfile::Create();
    profile->level = CrowdedScene::LEVEL;
    game->ChangeScreen(TGameScreen::Create());
    CrowdedScene scene;
    scene.TopUp();
    for (int round = 0; round < WARM_UP_ROUNDS; ++round) {
        RoundMsPerFrame();
    }
    for (int round = 0; round < ROUNDS; ++round) {
        std::printf("crowded_frame_ms %.3f\n", RoundMsPerFrame());
    }
    std::printf("crowded_done\n");
    std::fflush(stdout);
    return 0;
}
