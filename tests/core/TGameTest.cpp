#include "HeadlessTest.h"

#include <vector>

#include "core/TestScreen.h"
#include "platform/api/Clock.h"
#include "platform/api/Input.h"

namespace {
constexpr int KEY_D = 68;
constexpr int KEY_P = 80;
} // namespace

class TGameTest : public HeadlessTest {
protected:
    TGameTest() {
        // The clock is set before the game is made because the tests expect the first gap to be
        // measured from 1000: FrameAfter(16) must see exactly 16 ms.
        backend.SetTime(1000);
        game = TGame::Create();
        game->InitFixedRateLogic(200);
        game->useRemainderDelta = 1;
        screen = std::make_shared<TestScreen>("Title");
        game->AddScreenToStack(screen);
    }

    // Runs one frame's logic after ms milliseconds.
    int FrameAfter(int ms) {
        backend.AdvanceTime(ms);
        // The result is 1 when the game is to end and 0 when it carries on.
        return game->Logic();
    }

    std::shared_ptr<TestScreen> screen;
};

TEST_F(TGameTest, DefaultsOfANewGame) {
    auto fresh = TGame::Create();
    EXPECT_EQ(fresh->frameRate, 60.0f);
    EXPECT_EQ(fresh->msPerFrame, 0.0f);
    EXPECT_EQ(fresh->debugPanelX, 10);
    EXPECT_EQ(fresh->debugPanelY, 10);
    EXPECT_EQ(fresh->music, 1);
    EXPECT_FLOAT_EQ(fresh->musicVolume, 0.4f);
    EXPECT_EQ(fresh->versionString, "0.00");
    EXPECT_EQ(fresh->imagePath, "Data/Images/");
    EXPECT_EQ(fresh->screenStack->Count(), 0);
    EXPECT_EQ(fresh->currentScreen, nullptr);
}

TEST_F(TGameTest, FrameTimeGivesWholeStepsAndTheFraction) {
    struct Case {
        int elapsed;
        int steps;
        float remainder;
    };
    // At 5 ms a step, 16 ms is 3 steps and 1 ms over, which is 0.2 of a step. A long gap is
    // capped: 250 ms would be 50 steps but gives 20 with no fraction. A clock that went backwards
    // gives no steps and a fraction of 0, not a negative one.
    const Case cases[] = {{4, 0, 0.8f},   {5, 1, 0.0f}, {16, 3, 0.2f}, {250, 20, 0.0f},
                          {-10, 0, 0.0f}, {0, 0, 0.0f}, {99, 19, 0.8f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsed);
        backend.SetTime(5000);
        game->lastTime = MilliSecs();
        backend.SetTime(5000 + c.elapsed);
        float remainder = -1.0f;
        EXPECT_EQ(game->CalcLogicLoops(remainder), c.steps);
        EXPECT_NEAR(remainder, c.remainder, 1e-6);
        // The whole gap is used up, even the part too short for a step. The 4 ms of the first case
        // come out as the fraction 0.8 and are not counted again in the next frame.
        EXPECT_EQ(game->lastTime, 5000 + c.elapsed);
    }
}

TEST_F(TGameTest, AClockThatWrapsStillMeasuresTheGap) {
    // Read as signed 32-bit numbers, the two times are -6 and 10, so their difference is still 16.
    backend.SetTime(0xFFFFFFFFll - 5);
    game->lastTime = MilliSecs();
    backend.SetTime(0xFFFFFFFFll + 11); // 16 ms later, past the wrap
    float remainder = 0.0f;
    EXPECT_EQ(game->CalcLogicLoops(remainder), 3);
    EXPECT_NEAR(remainder, 0.2f, 1e-6);
}

TEST_F(TGameTest, LogicRunsWholeStepsThenTheFractionalOne) {
    EXPECT_EQ(FrameAfter(16), 0);
    ASSERT_EQ(screen->deltas.size(), 4u);
    EXPECT_EQ(screen->deltas[0], 1.0f);
    EXPECT_EQ(screen->deltas[2], 1.0f);
    EXPECT_NEAR(screen->deltas[3], 0.2f, 1e-6);
}

// A quick tap on a touch button, pressed and let go before the game looked,
// holds its key through the whole step that first asks, however often it asks,
// and is let go from the next step on.
TEST_F(TGameTest, ATapHoldsItsKeyForTheWholeStepThatSeesIt) {
    std::vector<std::vector<int>> seen;
    screen->onLogic = [&seen](TestScreen&) {
        seen.push_back({KeyDown(Key::LEFT), KeyDown(Key::LEFT)});
    };
    TInputEvent tap{TInputEventKind::KeyDown, Key::LEFT};
    tap.touch = true;
    backend.Queue(tap);
    tap.kind = TInputEventKind::KeyUp;
    backend.Queue(tap);
    FrameAfter(11); // two whole steps and the fraction
    const std::vector<std::vector<int>> expected = {{1, 1}, {0, 0}, {0, 0}};
    EXPECT_EQ(seen, expected);
}

TEST_F(TGameTest, AStepWithZeroDeltaStillRuns) {
    FrameAfter(250);
    // 250 ms gives the capped 20 whole steps, and the step for the fraction runs as well although
    // its delta is 0, hence 21.
    ASSERT_EQ(screen->deltas.size(), 21u);
    EXPECT_EQ(screen->deltas.back(), 0.0f);
}

TEST_F(TGameTest, QuitRequestEndsTheFrameBeforeAnyStep) {
    backend.QueueQuit();
    // Without the quit request, 16 ms would have run four steps.
    EXPECT_EQ(FrameAfter(16), 1);
    EXPECT_TRUE(screen->deltas.empty());
    // The request is reported once.
    EXPECT_EQ(FrameAfter(16), 0);
}

TEST_F(TGameTest, EndGameStopsTheRemainingStepsOfTheFrame) {
    screen->onLogic = [](TestScreen& s) {
        // TestScreen records the delta before calling the hook, so a size of 2 means the second
        // step is running. Two of the frame's four steps are then skipped.
        if (s.deltas.size() == 2) {
            game->endGame = 1;
        }
    };
    EXPECT_EQ(FrameAfter(16), 1);
    EXPECT_EQ(screen->deltas.size(), 2u);
}

TEST_F(TGameTest, PausedGameReadsOnlyTheGameWideKeys) {
    backend.QueueKeyPress(KEY_P);
    FrameAfter(5);
    EXPECT_EQ(game->paused, 1);
    // The keys are looked at before the screen's step, so the frame that takes in the P already
    // runs no step.
    EXPECT_TRUE(screen->deltas.empty());

    // A screen key pressed while paused is never seen by the screen's step.
    int escapesSeen = 0;
    screen->onLogic = [&](TestScreen&) { escapesSeen += KeyHit(Key::ESCAPE); };
    backend.QueueKeyPress(Key::ESCAPE);
    game->endGame = 1; // not looked at while paused
    EXPECT_EQ(FrameAfter(5), 0);

    // Ctrl+D still works while paused.
    backend.QueueKeyDown(Key::LCONTROL);
    backend.QueueKeyPress(KEY_D);
    FrameAfter(5);
    EXPECT_EQ(game->displayDebugPanel, 1);
    EXPECT_TRUE(screen->deltas.empty());

    // Cleared before resuming, because a running game does obey endGame.
    game->endGame = 0;
    backend.QueueKeyPress(KEY_P);
    FrameAfter(5);
    EXPECT_EQ(game->paused, 0);
    EXPECT_FALSE(screen->deltas.empty());
    EXPECT_EQ(escapesSeen, 0);
}

TEST_F(TGameTest, TogglesFlushOtherPendingHits) {
    struct Case {
        const char* what;
        std::vector<int> held;
        int key;
        int panel;
        int paused;
    };
    const Case cases[] = {
        {"P pauses", {}, KEY_P, 0, 1},
        {"left Ctrl+D shows the panel", {Key::LCONTROL}, KEY_D, 1, 0},
        {"right Ctrl+D shows the panel", {Key::RCONTROL}, KEY_D, 1, 0},
        {"D alone does nothing", {}, KEY_D, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        game->displayDebugPanel = 0;
        game->paused = 0;
        // Keys held for the previous case would otherwise still count as down; a leftover Ctrl
        // would turn D alone into a toggle.
        FlushKeys();
        for (int key : c.held) {
            backend.QueueKeyDown(key);
        }
        backend.QueueKeyPress(Key::SPACE);
        backend.QueueKeyPress(c.key);
        game->CheckKeys();
        EXPECT_EQ(game->displayDebugPanel, c.panel);
        EXPECT_EQ(game->paused, c.paused);
        // The key is taken even when it toggles nothing, as with D alone.
        EXPECT_EQ(KeyHit(c.key), 0);
        // The flush after a toggle drops the Space pressed in the same step.
        bool toggled = c.panel || c.paused;
        EXPECT_EQ(KeyHit(Key::SPACE), toggled ? 0 : 1);
    }
}

TEST_F(TGameTest, DebugPanelShowsMouseAndScreenAtItsPosition) {
    game->debugPanelY = 100;
    backend.QueueMouseMove(321, 45);
    backend.QueueKeyDown(Key::LCONTROL);
    backend.QueueKeyPress(KEY_D);
    FrameAfter(5);
    game->Draw();
    auto texts = OpsOfKind(TDrawKind::Text);
    ASSERT_EQ(texts.size(), 3u); // the screen's own text, then the panel's two lines
    EXPECT_EQ(texts[1].text, "Mouse: 321,45");
    EXPECT_EQ(texts[1].x, 10.0f);
    EXPECT_EQ(texts[1].y, 100.0f);
    EXPECT_EQ(texts[2].text, "Screen: Title");
    // The second line sits 15 pixels below the first: 100 + 15.
    EXPECT_EQ(texts[2].y, 115.0f);

    // Drawing operations pile up in the backend, so the first Draw's three texts must go before
    // counting again.
    backend.ClearOps();
    // The toggle's flush forgot the held Ctrl: it is pressed again to hide the panel.
    backend.QueueKeyDown(Key::LCONTROL);
    backend.QueueKeyPress(KEY_D);
    FrameAfter(5);
    game->Draw();
    EXPECT_EQ(OpsOfKind(TDrawKind::Text).size(), 1u);
}

TEST_F(TGameTest, DrawClearsInTheScreensColourThenDrawsTheStackWithAlphaBlending) {
    game->clsColor = TColor::Create(10, 20, 30, 1.0f);
    // Starts from a different blend mode, so that the 3 read back below can only come from Draw.
    SetBlend(0);
    game->Draw();
    ASSERT_FALSE(backend.Ops().empty());
    const auto& cls = backend.Ops().front();
    EXPECT_EQ(cls.kind, TDrawKind::Cls);
    EXPECT_EQ(cls.state.clsR, 10);
    EXPECT_EQ(cls.state.clsB, 30);
    EXPECT_EQ(GetBlend(), 3);
    EXPECT_EQ(screen->draws, 1);
}

TEST_F(TGameTest, ChangeScreenStartsTheNewScreenAndDropsPendingInput) {
    // A mixed-case name shows that lastScreenName is stored in upper case.
    screen->name = "Credits";
    auto next = std::make_shared<TestScreen>("Title");
    backend.QueueKeyPress(Key::SPACE);
    backend.QueueMouseDown(1);
    KeyDown(Key::SPACE); // take the events in
    game->ChangeScreen(next);
    EXPECT_EQ(game->lastScreenName, "CREDITS");
    EXPECT_EQ(game->currentScreen, next);
    EXPECT_EQ(next->starts, 1);
    EXPECT_EQ(game->screenStack->Count(), 1);
    EXPECT_EQ(game->screenStack->First(), next);
    EXPECT_EQ(KeyHit(Key::SPACE), 0);
    EXPECT_EQ(MouseHit(1), 0);
}

TEST_F(TGameTest, AScreenChangingScreenRunsTheNewOneFromTheNextStep) {
    auto next = std::make_shared<TestScreen>("Next");
    // The hook takes its own screen off the stack while it is running; the fixture's pointer keeps
    // that screen alive until the hook returns. Of the four steps in 16 ms, the old screen gets
    // the first and the new one the other three.
    screen->onLogic = [&](TestScreen&) { game->ChangeScreen(next); };
    FrameAfter(16);
    EXPECT_EQ(screen->deltas.size(), 1u);
    EXPECT_EQ(next->deltas.size(), 3u);
}
