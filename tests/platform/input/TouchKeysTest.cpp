#include "gameplay/GameplayTestBase.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <sstream>
#include <string>

#include "core/Entry.h"
#include "platform/api/Input.h"
#include "platform/input/TGamepadMap.h"
#include "platform/input/TInputState.h"
#include "platform/input/TTouchKeys.h"
#include "platform/video/TSdlBackend.h"
#include "screens/TIntroScreen.h"

namespace {
constexpr int KEY_P = 80;
constexpr int KEY_X = 88;
constexpr int KEY_Z = 90;

TInputEvent Touched(TInputEventKind kind, int key) {
    TInputEvent event{kind, key};
    event.touch = true;
    return event;
}

// Plays a script on Left: "t+"/"t-" a touch button pressed and let go, "p+"/"p-" a
// pad's d-pad, "k+"/"k-"/"kr" the keyboard's key pressed, let go and auto-repeated,
// "F" a flush of the keys, "S" a new logic step, "?1"/"?0" the game asking KeyDown
// and expecting that answer, "h2" asking KeyHit. Gives the first answer that
// differs, or an empty string.
std::string Play(const std::string& script) {
    TInputState input;
    std::istringstream words(script);
    std::string word;
    int at = 0;
    while (words >> word) {
        ++at;
        if (word == "t+" || word == "t-") {
            input.Apply(Touched(word[1] == '+' ? TInputEventKind::KeyDown : TInputEventKind::KeyUp,
                                Key::LEFT));
        } else if (word == "p+" || word == "p-") {
            TInputEvent pad{word[1] == '+' ? TInputEventKind::PadButtonDown
                                           : TInputEventKind::PadButtonUp,
                            static_cast<int>(TPadButton::DpadLeft)};
            input.Apply(pad);
        } else if (word == "S") {
            input.BeginStep();
        } else if (word == "k+" || word == "kr") {
            input.Apply({TInputEventKind::KeyDown, Key::LEFT, 0, 0, word == "kr"});
        } else if (word == "k-") {
            input.Apply({TInputEventKind::KeyUp, Key::LEFT});
        } else if (word == "F") {
            input.FlushKeys();
        } else {
            const int expected = word[1] - '0';
            const int seen = word[0] == '?' ? input.KeyDown(Key::LEFT) : input.KeyHit(Key::LEFT);
            if (seen != expected) {
                return "word " + std::to_string(at) + " (" + word + ") saw " + std::to_string(seen);
            }
        }
    }
    return "";
}
} // namespace

TEST(TouchInputTest, ATouchedKeyLastsTheStepThatSeesItAndOutlastsAFlushAsAHeldKeyDoes) {
    struct Case {
        const char* what;
        const char* script;
    };
    const Case cases[] = {
        {"a click or quick tap, let go before the game looked, is held for the step that "
         "first asks, however often it asks",
         "t+ t- ?1 ?1 S ?0 h1"},
        {"a tap let go while its step asks is still held in that step", "t+ S ?1 t- ?1 S ?0"},
        {"a key pressed and let go before the game looked is not (the keyboard as it was)",
         "k+ k- ?0 h1"},
        {"a held button is held until let go", "t+ ?1 S ?1 S ?1 t- ?0"},
        {"a held key through a flush is up until its repeat, with no new hit",
         "k+ h1 F ?0 ?0 kr ?1 h0 k- ?0"},
        {"a held button through a flush is up for a step, then held, with no new hit",
         "t+ h1 S ?1 F ?0 ?0 S ?1 ?1 h0 t- ?0"},
        {"a tap flushed before the game looked is gone, as its hit is", "t+ t- F ?0 h0"},
        {"a button let go after a flush stays up", "t+ F t- ?0 S ?0"},
        {"a button pressed anew after a flush is held at once", "t+ F t- t+ ?1 h1"},
        {"a button pressed anew in the step a flush left it up is held at once",
         "t+ S ?1 F ?0 t- t+ ?1"},
        {"letting go of the key leaves the button holding", "k+ t+ k- ?1 S ?1 t- ?0"},
        {"letting go of the button leaves the key holding", "t+ k+ t- ?1 S ?1 k- ?0"},
        {"a second press of a held button is no new hit", "t+ t+ h1"},
        {"a pad's button held through a flush is up for a step, then held, with no new hit",
         "p+ h1 ?1 F ?0 ?0 S ?1 ?1 h0 p- ?0"},
        {"a pad's button let go after a flush stays up", "p+ F p- ?0 S ?0"},
        {"a pad's button pressed anew after a flush is held at once", "p+ F S ?0 p- p+ ?1 h1"},
        {"a pad and a button held through one flush: up for a step together",
         "p+ t+ S ?1 F ?0 S ?1 p- ?1 t- ?0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Play(c.script), "") << c.what << ": " << c.script;
    }
}

TEST(TouchInputTest, ButtonsPressThroughSdlsQueueAsTouches) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    TSdlBackend backend; // no display: events are translated as they come
    TInputState input;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    EXPECT_FALSE(TTouchKeys::Press("No such key", true));
    ASSERT_TRUE(TTouchKeys::Press("Z", true));
    ASSERT_TRUE(TTouchKeys::Press("Z", false));
    int events = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
        TInputEvent touch;
        events += TTouchKeys::Read(event, touch) ? 1 : 0;
        backend.Translate(event, input);
    }
    EXPECT_EQ(events, 2);
    // Pressed and let go before the game looked, as a click does: held for one step.
    EXPECT_EQ(input.KeyHit(KEY_Z), 1);
    EXPECT_EQ(input.KeyDown(KEY_Z), 1);
    input.BeginStep();
    EXPECT_EQ(input.KeyDown(KEY_Z), 0);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// The game's screens played by the page's buttons, each pressed and let go within a
// frame as a click or a quick tap does.
class TouchGameTest : public GameplayTestBase {
protected:
    TouchGameTest() {
        game->AddScreenToStack(TIntroScreen::Create());
        backend.onPresent = [](THeadlessBackend& b) { b.AdvanceTime(15); };
    }

    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            ASSERT_TRUE(MainLoopPass());
        }
    }

    void Touch(int key, bool down) {
        backend.Queue(Touched(down ? TInputEventKind::KeyDown : TInputEventKind::KeyUp, key));
    }

    void Click(int key) {
        Touch(key, true);
        Touch(key, false);
    }

    std::string Current() const { return game->currentScreen->name; }
};

TEST_F(TouchGameTest, AClickOnEachButtonActsInALevelAndAHeldButtonSteersOnAfterAPause) {
    for (const char* next : {"Title", "Map", "Game"}) {
        Click(Key::SPACE);
        RunFrames(2);
        ASSERT_EQ(Current(), next);
    }
    profile->collected = 2;
    Click(KEY_X);
    RunFrames(1);
    EXPECT_EQ(level->spawnList->Count(), 1);
    EXPECT_EQ(profile->collected, 1);
    Click(KEY_Z);
    RunFrames(1);
    EXPECT_EQ(level->bulletList->Count(), 1);
    const float startX = player->x;
    Click(Key::LEFT);
    RunFrames(5);
    EXPECT_LT(player->x, startX);

    // Right held through a pause (each change of it flushes the keys) steers on after.
    Touch(Key::RIGHT, true);
    RunFrames(2);
    for (int paused : {1, 0}) {
        Click(KEY_P);
        RunFrames(2);
        ASSERT_EQ(game->paused, paused);
    }
    const float goneOnFrom = player->x;
    RunFrames(10);
    EXPECT_GT(player->x, goneOnFrom + 10.0f);
    Touch(Key::RIGHT, false);
}
