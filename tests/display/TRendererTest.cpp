#include "HeadlessTest.h"

#include "core/TestScreen.h"
#include "display/TRenderer.h"
#include "platform/api/Fonts.h"
#include "platform/api/Graphics.h"
#include "platform/api/Input.h"

namespace {
constexpr int KEY_F = 70;
}

// Puts a full-screen renderer in the shared variable, which is also where the game's LogicWrapper
// finds it.
class RendererTest : public HeadlessTest {
protected:
    RendererTest() {
        renderer = std::make_shared<TRenderer>();
        renderer->SetFullScreen(1);
    }
    // Lets go of the renderer while the HeadlessTest part of the fixture still exists, since base
    // classes are destroyed after this body.
    ~RendererTest() override { renderer.reset(); }

    // Presses key while the held keys are down (they stay down).
    void Press(std::initializer_list<int> held, int key) {
        for (int k : held) {
            backend.QueueKeyDown(k);
        }
        backend.QueueKeyPress(key);
    }
};

TEST_F(RendererTest, StartsFullScreenAtTheGamesSize) {
    EXPECT_EQ(renderer->fullScreen, 1);
    EXPECT_EQ(renderer->bitDepth, 32);
    EXPECT_TRUE(backend.DisplayOpen());
    EXPECT_EQ(backend.DisplayDepth(), 32);
    EXPECT_EQ(renderer->screenWidth, 1024);
    EXPECT_EQ(renderer->screenHeight, 768);
}

TEST_F(RendererTest, FullScreenChordsSwitchTheDisplay) {
    struct Case {
        const char* what;
        std::initializer_list<int> held;
        int key;
        bool switches;
    };
    const Case cases[] = {
        {"left Ctrl+F", {Key::LCONTROL}, KEY_F, true},
        {"right Ctrl+F", {Key::RCONTROL}, KEY_F, true},
        {"left Alt+Enter", {Key::LALT}, Key::ENTER, true},
        {"right Alt+Enter", {Key::RALT}, Key::ENTER, true},
        {"F alone", {}, KEY_F, false},
        {"Enter alone", {}, Key::ENTER, false},
        {"Alt+F", {Key::LALT}, KEY_F, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The mode carries over from case to case, so each one is compared with the mode and open
        // count it started from. The four chords take fullScreen from 1 to 0, 1, 0 and back to 1.
        int before = renderer->fullScreen;
        int opens = backend.DisplayOpenCount();
        Press(c.held, c.key);
        renderer->Logic();
        EXPECT_EQ(renderer->fullScreen, c.switches ? 1 - before : before);
        // A depth of 0 means a window.
        EXPECT_EQ(backend.DisplayDepth(), renderer->fullScreen ? 32 : 0);
        EXPECT_EQ(backend.DisplayOpenCount(), opens + (c.switches ? 1 : 0));
        EXPECT_EQ(KeyHit(KEY_F), 0); // F is always taken
        // A case that does not switch leaves its input behind. The Enter of "Enter alone" would
        // still be pending when the next case holds Alt, and the two would make a chord.
        FlushKeys();
    }
}

TEST_F(RendererTest, BothChordsInOneStepSwitchTwice) {
    backend.QueueKeyDown(Key::LCONTROL);
    backend.QueueKeyDown(Key::LALT);
    backend.QueueKeyPress(KEY_F);
    backend.QueueKeyPress(Key::ENTER);
    int opens = backend.DisplayOpenCount();
    renderer->Logic();
    // The first switch's flush drops the Enter of the same step, so only the
    // chord asked first switches; pressing it again switches back.
    EXPECT_EQ(backend.DisplayOpenCount(), opens + 1);
    // One switch takes 1 to 0; a second would have brought it back to 1.
    EXPECT_EQ(renderer->fullScreen, 0);

    // Two switches re-open the display twice and end where they began.
    opens = backend.DisplayOpenCount();
    renderer->ToggleFullScreen();
    renderer->ToggleFullScreen();
    EXPECT_EQ(backend.DisplayOpenCount(), opens + 2);
    EXPECT_EQ(renderer->fullScreen, 0);
}

TEST_F(RendererTest, ASwitchDropsEarlierKeysAndClicks) {
    // The Space and the click are queued ahead of the chord, so they are already pending when the
    // switch flushes.
    backend.QueueKeyPress(Key::SPACE);
    backend.QueueMouseDown(1);
    Press({Key::LCONTROL}, KEY_F);
    renderer->Logic();
    EXPECT_EQ(KeyHit(Key::SPACE), 0);
    EXPECT_EQ(MouseHit(1), 0);
}

TEST_F(RendererTest, AltEnterNeverReachesTheScreenButPlainEnterDoes) {
    game = TGame::Create();
    auto screen = std::make_shared<TestScreen>();
    int enters = 0;
    screen->onLogic = [&](TestScreen&) { enters += KeyHit(Key::ENTER); };
    game->AddScreenToStack(screen);

    Press({Key::LALT}, Key::ENTER);
    game->LogicWrapper();
    EXPECT_EQ(enters, 0);
    EXPECT_EQ(renderer->fullScreen, 0);

    // The switch also forgot the held Alt, so this Enter counts as a plain one. It reaches the
    // screen and leaves the mode alone.
    Press({}, Key::ENTER);
    game->LogicWrapper();
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(renderer->fullScreen, 0);
}

TEST_F(RendererTest, PausedGameIgnoresTheFullScreenKeys) {
    game = TGame::Create();
    game->paused = 1;
    // The same chord switches a running game to a window; here the mode must stay at 1.
    Press({Key::LCONTROL}, KEY_F);
    game->LogicWrapper();
    EXPECT_EQ(renderer->fullScreen, 1);
}

TEST_F(RendererTest, CentredTextPosition) {
    // A font whose every character is 10 pixels wide.
    auto font = std::make_shared<TImageFont>(20, 10);
    renderer->OutputTextCentered("", 100.0f, font, 1.0f, 1.0f, nullptr, nullptr);
    renderer->OutputTextCentered(std::string(30, 'a'), 100.0f, font, 0.5f, 0.5f, nullptr, nullptr);
    auto texts = OpsOfKind(TDrawKind::Text);
    ASSERT_EQ(texts.size(), 2u);
    // Empty text starts at the middle of the screen, 1024 / 2. The second text is 30 x 10 x 0.5 =
    // 150 pixels wide, so it starts 75 to the left of that: 437. The width has to be scaled before
    // it is halved.
    EXPECT_EQ(texts[0].x, 512.0f);
    EXPECT_EQ(texts[1].x, 437.0f);
    EXPECT_EQ(texts[1].state.scaleX, 0.5f);
    EXPECT_EQ(texts[1].state.font, font);
}

TEST_F(RendererTest, OutputTextDrawsTheShadowFirstAndLeavesTheNeutralState) {
    auto font = std::make_shared<TImageFont>(20, 10);
    auto shadow = TShadow::Create(1.0f, 1.0f, 0.5f);
    auto red = TColor::Create(255, 0, 0, 1.0f);
    renderer->OutputText("Hi", 50.0f, 60.0f, font, 0.5f, 0.25f, red, shadow);
    auto texts = OpsOfKind(TDrawKind::Text);
    ASSERT_EQ(texts.size(), 2u);
    // The shadow's offset is added in screen pixels and not scaled with the text: 50 + 1, not 50 +
    // 0.5.
    EXPECT_EQ(texts[0].x, 51.0f);
    EXPECT_EQ(texts[0].y, 61.0f);
    EXPECT_EQ(texts[0].state.r + texts[0].state.g + texts[0].state.b, 0);
    EXPECT_EQ(texts[0].state.alpha, 0.5f);
    EXPECT_EQ(texts[1].x, 50.0f);
    EXPECT_EQ(texts[1].state.r, 255);
    EXPECT_EQ(texts[1].state.g, 0);
    EXPECT_EQ(texts[1].state.alpha, 1.0f);
    EXPECT_EQ(texts[1].state.scaleY, 0.25f);

    // After the call the colour, alpha, scale and font are all back at their defaults, so later
    // drawing does not inherit the red or the small scale.
    int r = 0, g = 0, b = 0;
    GetColor(r, g, b);
    EXPECT_EQ(r + g + b, 3 * 255);
    EXPECT_EQ(GetAlpha(), 1.0f);
    float sx = 0, sy = 0;
    GetScale(sx, sy);
    EXPECT_EQ(sx, 1.0f);
    EXPECT_EQ(sy, 1.0f);
    EXPECT_EQ(GetImageFont(), BuiltinFont());
}

TEST_F(RendererTest, WithoutAFontTheCurrentFontAndScaleAreUsed) {
    SetScale(2.0f, 2.0f);
    renderer->OutputText("Hi", 0.0f, 0.0f, nullptr, 0.5f, 0.5f, nullptr, nullptr);
    auto texts = OpsOfKind(TDrawKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    // The scale arguments only take effect together with a font; with none, the 2 set above stays
    // and the 0.5 is ignored.
    EXPECT_EQ(texts[0].state.scaleX, 2.0f);
}

TEST_F(RendererTest, ScaleAndScroll) {
    renderer->ResetScrolling();
    EXPECT_EQ(renderer->GetX(100.0f), 100.0f);
    renderer->SetGameScale(2.0f, 3.0f);
    renderer->CentreOnCoords(512.0f, 384.0f);
    // A point lands at its coordinate times the scale plus the scroll, so keeping 512 in place at
    // scale 2 needs 512 - 1024 = -512. In the same way, 384 at scale 3 needs 384 - 1152 = -768.
    EXPECT_EQ(renderer->scrollX, -512.0f);
    EXPECT_EQ(renderer->scrollY, -768.0f);
    // The point zoomed about stays where it was.
    EXPECT_EQ(renderer->GetX(512.0f), 512.0f);
    EXPECT_EQ(renderer->GetY(384.0f), 384.0f);
    // The factors multiply the game scale for drawing: 2 x 0.5 = 1 and 3 x 0.5 = 1.5. RestoreScale
    // puts the drawing scale back to 1, and ResetScale is what resets the game scale itself.
    renderer->TempScale(0.5f, 0.5f);
    float sx = 0, sy = 0;
    GetScale(sx, sy);
    EXPECT_EQ(sx, 1.0f);
    EXPECT_EQ(sy, 1.5f);
    renderer->RestoreScale();
    GetScale(sx, sy);
    EXPECT_EQ(sy, 1.0f);
    renderer->ResetScale();
    EXPECT_EQ(renderer->scaleX, 1.0f);
}

TEST_F(RendererTest, RandomPositionsKeepTheirMargin) {
    for (int i = 0; i < 500; ++i) {
        int x = renderer->GetRandX(100);
        int y = renderer->GetRandY(68);
        // The margin is kept at the far edge only: 1024 - 100 = 924 and 768 - 68 = 700, while 0 is
        // allowed. ASSERT ends the test at the first bad position instead of reporting up to 500.
        ASSERT_GE(x, 0);
        ASSERT_LE(x, 924);
        ASSERT_GE(y, 0);
        ASSERT_LE(y, 700);
    }
}
