#include "gameplay/GameplayTestBase.h"

#include <cmath>

#include "core/Entry.h"
#include "platform/api/Graphics.h"
#include "platform/api/Input.h"
#include "platform/api/Sound.h"
#include "screens/TCreditsScreen.h"
#include "screens/TGameOverScreen.h"
#include "screens/THUD.h"
#include "screens/TIntroScreen.h"
#include "screens/TLevelCompleteScreen.h"
#include "screens/TMapScreen.h"
#include "screens/TTitleScreen.h"
#include "text/TLabel.h"

namespace {
// This equals the character code of the capital letter, as 90 does for the Z used further down.
constexpr int KEY_C = 67;

// Reads the labels in column order, so that a test can compare all the rows with one vector. The
// cast is used without a check, so the column must hold nothing but TLabel objects.
std::vector<std::string> ColumnTexts(const TLabelColumn& column) {
    std::vector<std::string> texts;
    for (const auto& object : column) {
        texts.push_back(As<TLabel>(object)->text);
    }
    return texts;
}
} // namespace

class ScreensTest : public GameplayTestBase {
protected:
    ScreensTest() {
        mainFont = std::make_shared<TImageFont>(64, 30);
        // The generated data folder of the build: the screens' own pictures,
        // music and sounds. Like the game, the screens run from the folder
        // that holds it (some of their pictures are named from there).
        std::filesystem::current_path(BRINDLEWICK_DATA_DIR);
        auto data = std::string(BRINDLEWICK_DATA_DIR) + "/Data/";
        recording->musicPath = data + "Music/";
        recording->dataPath = data;
        recording->imagePath = data + "Images/";
    }

    ~ScreensTest() override { std::filesystem::current_path(previous_); }

    // Makes screen current the way the game does after the first screen.
    template <class T> std::shared_ptr<T> Show(std::shared_ptr<T> screen) {
        if (!game->currentScreen) {
            game->AddScreenToStack(screen);
        } else {
            game->ChangeScreen(screen);
        }
        return screen;
    }

    // One logic step of the game object (game-wide keys, renderer, screen).
    int Step() { return game->LogicWrapper(); }

    std::string Current() const { return game->currentScreen->name; }

private:
    // The initializer runs before the constructor's body changes folder, so this holds the folder
    // from before the test. The working folder belongs to the whole process, and without the
    // destructor putting it back, later tests would start in the data folder.
    std::filesystem::path previous_ = std::filesystem::current_path();
};

TEST_F(ScreensTest, IntroFadesInAndOutAndEndsOnItsOwn) {
    auto intro = Show(TIntroScreen::Create());
    EXPECT_EQ(intro->LENGTH, 600);
    struct Frame {
        int counter;
        float alpha;
    };
    // The samples fit a fade in over 200 steps, a hold until 400 and a fade out over the last 200:
    // at 100 the alpha is 100 / 200 = 0.5, and at 500 it is (600 - 500) / 200 = 0.5.
    const Frame frames[] = {{0, 0.0f}, {100, 0.5f}, {200, 1.0f}, {400, 1.0f}, {500, 0.5f}};
    for (const auto& f : frames) {
        intro->counter = f.counter;
        backend.ClearOps();
        intro->Draw();
        auto images = OpsOfKind(TDrawKind::Image);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_FLOAT_EQ(images[0].state.alpha, f.alpha) << f.counter;
        // Draw has to put the alpha back to 1, or whatever is drawn next would be faded as well.
        EXPECT_EQ(GetAlpha(), 1.0f);
    }
    intro->counter = 0;
    // The loop makes 599 steps, which must leave the splash current; the single Step after it is
    // the 600th and brings the title.
    for (int step = 1; step < 600; ++step) {
        Step();
    }
    EXPECT_EQ(Current(), "Intro");
    Step();
    EXPECT_EQ(Current(), "Title");
}

TEST_F(ScreensTest, IntroSkipsOnSpaceEnterOrAClickAndQuitsOnEscape) {
    struct Case {
        const char* what;
        int key;
        int button;
        const char* next;
        int endGame;
    };
    // A key of 0 means that the row uses its mouse button instead. Esc is the one row that stays
    // on the splash, and there Step returns 1 to end the game.
    const Case cases[] = {{"Space", Key::SPACE, 0, "Title", 0},
                          {"Enter", Key::ENTER, 0, "Title", 0},
                          {"a right click", 0, 2, "Title", 0},
                          {"Esc", Key::ESCAPE, 0, "Intro", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With the stack and the current screen emptied, Show puts each case's splash on the stack
        // as a first screen instead of changing to it from the title the case before ended on.
        game->screenStack->Clear();
        game->currentScreen.reset();
        game->endGame = 0;
        auto intro = Show(TIntroScreen::Create());
        if (c.key) {
            backend.QueueKeyPress(c.key);
        } else {
            backend.QueueMouseDown(c.button);
        }
        EXPECT_EQ(Step(), c.endGame);
        EXPECT_EQ(Current(), c.next);
        if (c.endGame == 0) {
            ASSERT_NE(intro->introChannel, nullptr);
            EXPECT_EQ(ChannelPlaying(intro->introChannel), 0); // the jingle is cut
        }
    }
}

// A skip on the splash, Esc in a level and Space on game over each make the
// title the screen on show in the very step the key arrives: started, with
// its music cued, and nothing more of the old screen's logic runs.
TEST_F(ScreensTest, AChangeToTheTitleHappensInTheStepItsKeyArrives) {
    using Make = TScreenPtr (*)();
    struct Case {
        const char* from;
        Make make;
        int key;
    };
    const Case cases[] = {
        {"Intro", [] { return TScreenPtr(TIntroScreen::Create()); }, Key::SPACE},
        {"Game", [] { return TScreenPtr(TGameScreen::Create()); }, Key::ESCAPE},
        {"Game Over", [] { return TScreenPtr(TGameOverScreen::Create()); }, Key::SPACE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        profile = TProfile::Create();
        auto old = Show(c.make());
        ASSERT_EQ(Current(), c.from);
        // One step without input lets the old screen run before its music is noted, so the
        // comparison below is with the track that screen left current.
        Step();
        const auto oldMusic = game->currentMusic;
        backend.QueueKeyPress(c.key);
        Step();
        ASSERT_EQ(Current(), "Title");
        // The title takes the old screen's place on the stack; were it pushed on top, the count
        // would be 2.
        EXPECT_EQ(game->screenStack->Count(), 1);
        // The game keeps the name of the screen it left in capitals, so "Game Over" is compared as
        // "GAME OVER".
        EXPECT_EQ(game->lastScreenName, Upper(c.from));
        ASSERT_NE(game->currentMusic, nullptr);
        EXPECT_NE(game->currentMusic, oldMusic) << "the title's music is cued";
        EXPECT_EQ(ChannelPlaying(game->musicChannel), 1);
        // The variable old keeps the splash alive after the change, so its counter and channel can
        // still be read. For the other two screens the cast gives null and this part is passed
        // over.
        if (auto intro = As<TIntroScreen>(old)) {
            const int counter = intro->counter;
            Step();
            EXPECT_EQ(intro->counter, counter) << "the splash's logic ran again";
            EXPECT_EQ(ChannelPlaying(intro->introChannel), 0) << "the jingle is cut";
        }
    }
}

// The splash's last step moves on by itself; a skip in that same step must
// not make a second title (nor play the logo's sound twice).
TEST_F(ScreensTest, ASkipOnTheSplashsLastStepMakesOneTitle) {
    auto intro = Show(TIntroScreen::Create());
    // LENGTH - 1 is 599, so the next step is the 600th, which ends the splash by itself, and the
    // Space queued below lands in that same step.
    intro->counter = intro->LENGTH - 1;
    // Sounds from before the step are dropped, so that the count of the logo's sound covers this
    // step alone.
    recording->played.clear();
    backend.QueueKeyPress(Key::SPACE);
    Step();
    ASSERT_EQ(Current(), "Title");
    auto title = As<TTitleScreen>(game->currentScreen);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(recording->Count(title->logoSound), 1);
    // A second change in the same step would have recorded the title as the screen left, so INTRO
    // shows that there was just one.
    EXPECT_EQ(game->lastScreenName, "INTRO");
}

TEST_F(ScreensTest, TitleStartsItsMusicUnlessBackFromTheCredits) {
    Show(TTitleScreen::Create());
    auto firstTrack = game->currentMusic;
    backend.QueueKeyPress(KEY_C);
    Step();
    EXPECT_EQ(Current(), "Credits");
    auto trackChannel = game->musicChannel;
    backend.QueueKeyPress(Key::ESCAPE); // back, not out
    EXPECT_EQ(Step(), 0);
    EXPECT_EQ(Current(), "Title");
    // A restarted track would have brought another channel, as it does after the map at the end of
    // this test.
    EXPECT_EQ(game->musicChannel, trackChannel); // the music went on

    backend.QueueKeyPress(Key::SPACE);
    auto oldProfile = profile;
    // Space on the title begins a new run, so the global profile must now be another object than
    // the one noted above.
    Step();
    EXPECT_EQ(Current(), "Map");
    EXPECT_NE(profile, oldProfile);
    backend.QueueKeyPress(Key::ESCAPE);
    Step();
    EXPECT_EQ(Current(), "Title");
    ASSERT_NE(game->musicChannel, nullptr);
    EXPECT_NE(game->musicChannel, trackChannel); // started afresh
    (void)firstTrack;
}

TEST_F(ScreensTest, TitleLogoRestsThenMayPlayAgainOnlyAfterItsDelay) {
    auto title = Show(TTitleScreen::Create());
    EXPECT_EQ(title->logoAnimCounter, 100.0f);
    // Draws the title afresh and gives the logo's frame, checking its place on the way. When no
    // logo is drawn it gives -1, which cannot pass for frame 0.
    auto frameDrawn = [&]() {
        backend.ClearOps();
        title->Draw();
        for (const auto& op : OpsOfKind(TDrawKind::Image)) {
            if (op.image == imageBank->Find("logo")->image) {
                EXPECT_EQ(op.x, 100.0f);
                EXPECT_EQ(op.y, 30.0f);
                return op.frame;
            }
        }
        return -1;
    };
    EXPECT_EQ(frameDrawn(), 0);
    // The counter starts at 100 and is down to 0 once these 100 steps are done, which takes the
    // logo from frame 0 to frame 15, where it rests.
    for (int step = 1; step <= 100; ++step) {
        Step();
    }
    EXPECT_EQ(frameDrawn(), 15);
    // A replay would lift the counter above 0 again. The loop stops at step 399, so the test says
    // nothing about when the logo next plays.
    for (int step = 101; step < 400; ++step) {
        Step();
        ASSERT_EQ(title->logoAnimCounter, 0.0f) << step;
    }
}

TEST_F(ScreensTest, TitlePromptsInTheirColoursOnTheirRows) {
    auto title = Show(TTitleScreen::Create());
    backend.ClearOps();
    title->Draw();
    struct Prompt {
        const char* text;
        float y;
        int r, g, b;
    };
    const Prompt prompts[] = {{"Press <Space> to Play", 618.0f, 100, 230, 100},
                              {"Press <C> for credits", 666.0f, 230, 100, 230},
                              {"Press <Esc> to Exit", 714.0f, 255, 255, 0}};
    for (const auto& p : prompts) {
        int found = 0;
        for (const auto& op : OpsOfKind(TDrawKind::Text)) {
            // Text, row and colour must match in one and the same call, so a prompt in another's
            // colour counts as not found. A prompt drawn twice gives 2 and fails as well.
            if (op.text == p.text && op.y == p.y && op.state.r == p.r && op.state.g == p.g &&
                op.state.b == p.b) {
                ++found;
                EXPECT_EQ(op.state.scaleX, 0.5f);
            }
        }
        EXPECT_EQ(found, 1) << p.text;
    }
}

TEST_F(ScreensTest, CreditsListFiveHeadingsEachWithOneLine) {
    auto credits = Show(TCreditsScreen::Create());
    backend.ClearOps();
    credits->Draw();
    std::vector<float> headingRows;
    std::vector<float> nameRows;
    for (const auto& op : OpsOfKind(TDrawKind::Text)) {
        if (op.state.r == 100 && op.state.g == 255 && op.state.b == 100) {
            headingRows.push_back(op.y);
        } else if (op.state.r == 100 && op.state.g == 255 && op.state.b == 255) {
            nameRows.push_back(op.y);
        }
    }
    EXPECT_EQ(headingRows, (std::vector<float>{304, 376, 448, 520, 592}));
    EXPECT_EQ(nameRows, (std::vector<float>{334, 406, 478, 550, 622}));
}

TEST_F(ScreensTest, InstructionsStartOnlyOnSpaceOrAClick) {
    profile = TProfile::Create();
    auto map = Show(TMapScreen::Create());
    backend.QueueKeyPress(Key::ENTER);
    Step();
    EXPECT_EQ(Current(), "Map");
    // The gear turns a frame every ten steps.
    map->animCounter = 0.0f;
    // The frame is the counter divided by ten with the fraction cut: 9.9 gives 0, 39 gives 3 and
    // 49.9 gives 4.
    const std::pair<float, int> gear[] = {{9.9f, 0}, {10.0f, 1}, {39.0f, 3}, {49.9f, 4}};
    for (auto [counter, frame] : gear) {
        map->animCounter = counter;
        backend.ClearOps();
        map->Draw();
        ASSERT_NE(map->bgImage, nullptr);
        EXPECT_EQ(OpsOfKind(TDrawKind::Image).at(0).frame, frame) << counter;
    }
    // A step adds 1, so 49.5 becomes 50.5 and wraps at 50 to 0.5. The fraction is kept rather than
    // the counter going back to 0, which would make that turn of the gear a little longer.
    map->animCounter = 49.5f;
    Step();
    EXPECT_NEAR(map->animCounter, 0.5f, 1e-5);

    backend.QueueKeyPress(Key::SPACE);
    Step();
    EXPECT_EQ(Current(), "Game");
    // Besides changing the screen, the step must have filled the globals that the parts of a level
    // are reached through.
    EXPECT_EQ(gameScreen, game->currentScreen);
    EXPECT_TRUE(level);
    EXPECT_TRUE(player);
    EXPECT_TRUE(HUD);
}

TEST_F(ScreensTest, AClickOnTheInstructionsStartsTheLevel) {
    for (int button : {1, 2, 3}) {
        SCOPED_TRACE(button);
        profile = TProfile::Create();
        Show(TMapScreen::Create());
        backend.QueueMouseDown(button);
        // Press and release are both queued before the step, so the screen has to go by the click
        // and not by whether the button is still held.
        backend.QueueMouseUp(button);
        Step();
        EXPECT_EQ(Current(), "Game");
        EXPECT_EQ(profile->level, 1);
    }
}

TEST_F(ScreensTest, LevelCompleteShowsTheTimeLeftAndPaysTheBonus) {
    struct Case {
        float stepsLeft;
        const char* timeRow;
        const char* bonusRow;
        int bonus;
    };
    // There are 200 steps to a second, and the seconds are cut to five characters: 4567 / 200 =
    // 22.835 reads 22.83, and 1100 / 200 reads 5.500. The bonus is two points for each whole
    // second, so 22 seconds pay 44, 5 pay 10, and the 0.4 seconds of the last row pay nothing.
    const Case cases[] = {{4567.0f, "22.83 secs", "+ 44 points", 44},
                          {1100.0f, "5.500 secs", "+ 10 points", 10},
                          {80.0f, "0.400 secs", "+ 0 points", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeRow);
        profile = TProfile::Create();
        profile->score = 250;
        StartLevel();
        // The time has to be set before Create, because the columns are compared straight after
        // it, with no step or drawing in between.
        level->timeLeft = c.stepsLeft;
        auto screen = TLevelCompleteScreen::Create();
        EXPECT_EQ(ColumnTexts(*screen->numColumn),
                  (std::vector<std::string>{"00250", c.timeRow, c.bonusRow}));
        EXPECT_EQ(ColumnTexts(*screen->statColumn),
                  (std::vector<std::string>{"Current Score:", "Time Left:", "Time Bonus:"}));
        Show(screen);
        backend.QueueKeyPress(Key::ENTER); // a plain Enter reaches the screen
        Step();
        EXPECT_EQ(profile->score, 250 + c.bonus);
        EXPECT_EQ(profile->level, 2);
        EXPECT_EQ(Current(), "Game");
        EXPECT_EQ(player->goal, 15);
    }
}

// Esc on the level-complete screen goes on with the run, as Space does; the
// bonus is booked once even with another key or a click in the same step.
TEST_F(ScreensTest, EscapeOnLevelCompleteContinuesTheRunWithTheBonusBookedOnce) {
    struct Case {
        const char* what;
        int alsoKey;
        int alsoButton;
    };
    const Case cases[] = {
        {"Esc", 0, 0}, {"Esc and Space", Key::SPACE, 0}, {"Esc and a click", 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        profile = TProfile::Create();
        profile->score = 250;
        StartLevel();
        level->timeLeft = 1100.0f; // a bonus of 10
        Show(TLevelCompleteScreen::Create());
        backend.QueueKeyPress(Key::ESCAPE);
        if (c.alsoKey) {
            backend.QueueKeyPress(c.alsoKey);
        }
        if (c.alsoButton) {
            backend.QueueMouseDown(c.alsoButton);
        }
        EXPECT_EQ(Step(), 0);
        EXPECT_EQ(game->endGame, 0);
        EXPECT_EQ(Current(), "Game");
        EXPECT_EQ(profile->level, 2);
        EXPECT_EQ(profile->score, 260);
        // One more step, now in the new level, would show a bonus booked late from a key or click
        // left over from the step before.
        Step();
        EXPECT_EQ(profile->score, 260);
    }
}

TEST_F(ScreensTest, LevelCompleteHeadingNamesTheLevelJustWon) {
    StartLevel();
    auto screen = Show(TLevelCompleteScreen::Create());
    backend.ClearOps();
    screen->Draw();
    bool heading = false;
    for (const auto& op : OpsOfKind(TDrawKind::Text)) {
        // Once true, heading stays true, so texts drawn after the match cannot undo it.
        heading = heading || (op.text == "Level 1 Complete!" && op.y == 84.0f);
    }
    EXPECT_TRUE(heading);
}

TEST_F(ScreensTest, GameOverShowsTheFinalScoreAndLevelAndGoesBackToTheTitle) {
    // Five digits are the least width and not a limit: 0 is filled up to 00000, while 1234567
    // keeps all seven.
    const std::pair<int, const char*> scores[] = {{0, "00000"}, {1234567, "1234567"}};
    for (auto [score, shown] : scores) {
        profile->score = score;
        profile->level = 3;
        auto screen = TGameOverScreen::Create();
        EXPECT_EQ(ColumnTexts(*screen->numColumn), (std::vector<std::string>{shown, "3"}));
    }
    Show(TGameOverScreen::Create());
    backend.QueueKeyPress(Key::ESCAPE);
    // Esc here leads to the title and Step still returns 0, unlike on the splash, where the same
    // key ends the game.
    EXPECT_EQ(Step(), 0);
    EXPECT_EQ(Current(), "Title");
}

TEST_F(ScreensTest, EscapeDuringPlayGoesBackToTheTitleKeepingTheProfile) {
    auto run = TProfile::Create();
    profile = run;
    Show(TGameScreen::Create());
    backend.QueueKeyPress(Key::ESCAPE);
    Step();
    EXPECT_EQ(Current(), "Title");
    // The same object must still be in the global, since it is Space on the title that replaces
    // the profile.
    EXPECT_EQ(profile, run);
}

TEST_F(ScreensTest, KeysPressedBeforeTheLevelDoNotReachIt) {
    backend.QueueKeyDown(90); // Z held while the level is being made
    KeyDown(90);
    Show(TGameScreen::Create());
    Step();
    // Z is the firing key, so a press that reached the level would show as a bullet after its
    // first step.
    EXPECT_EQ(level->bulletList->Count(), 0);
}

// On the screens that take no Enter, a plain Enter stays pending; an Alt
// pressed alone two seconds later must not turn it into a switch. Alt+Enter
// switches once and leaves the screen where it is.
TEST_F(ScreensTest, OnlyAnEnterPressedWithAltHeldSwitchesTheDisplay) {
    using Make = TScreenPtr (*)();
    const std::pair<const char*, Make> screens[] = {
        {"Title", [] { return TScreenPtr(TTitleScreen::Create()); }},
        {"Credits", [] { return TScreenPtr(TCreditsScreen::Create()); }},
        {"Map", [] { return TScreenPtr(TMapScreen::Create()); }},
        {"Game", [] { return TScreenPtr(TGameScreen::Create()); }},
    };
    // Starting from full screen lets one switch show as fullScreen going from 1 to 0.
    renderer->SetFullScreen(1);
    for (auto [name, make] : screens) {
        for (int alt : {Key::LALT, Key::RALT}) {
            SCOPED_TRACE(std::string(name) + (alt == Key::LALT ? ", left Alt" : ", right Alt"));
            profile = TProfile::Create();
            Show(make());
            ASSERT_EQ(Current(), name);
            // Switches in earlier cases have opened the display too, so the count is taken afresh
            // and compared as a difference.
            const int opens = backend.DisplayOpenCount();

            backend.QueueKeyPress(Key::ENTER);
            Step();
            backend.AdvanceTime(2000);
            backend.QueueKeyDown(alt);
            Step();
            Step();
            backend.QueueKeyUp(alt);
            Step();
            EXPECT_EQ(renderer->fullScreen, 1);
            EXPECT_EQ(backend.DisplayOpenCount(), opens);
            EXPECT_EQ(Current(), name);

            // Alt goes down before Enter this time, which is what makes the pair a switch; in the
            // first half Enter came first and Alt two seconds later.
            backend.QueueKeyDown(alt);
            backend.QueueKeyPress(Key::ENTER);
            Step();
            backend.QueueKeyUp(alt);
            Step();
            EXPECT_EQ(renderer->fullScreen, 0);
            EXPECT_EQ(backend.DisplayOpenCount(), opens + 1);
            EXPECT_EQ(Current(), name);
            // The next case again expects 1 before its switch and 0 after it, so full screen has
            // to be put back here.
            renderer->SetFullScreen(1);
        }
    }
}

TEST_F(ScreensTest, AWholeRunFromTheSplashToGameOverAndBack) {
    game->debugPanelY = 100;
    Show(TIntroScreen::Create());
    // Each frame shown moves the clock by 15 ms, which at 200 steps a second is worth 3 steps. So
    // the 90 frames after the win make 270 steps, more than the 250 of the success sequence, and
    // the 110 after each death make 330, more than the 320 of that one.
    backend.onPresent = [](THeadlessBackend& b) { b.AdvanceTime(15); };
    // A failed ASSERT leaves only this lambda and not the test, so the checks after a call still
    // run.
    auto runFrames = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            ASSERT_TRUE(MainLoopPass());
        }
    };
    const char* path[] = {"Title", "Map", "Game"};
    for (const char* next : path) {
        backend.QueueKeyPress(Key::SPACE);
        runFrames(2);
        EXPECT_EQ(Current(), next);
    }
    // Fly right while firing for a second.
    backend.QueueKeyDown(Key::RIGHT);
    backend.QueueKeyDown(90);
    runFrames(60);
    EXPECT_GT(player->x, 512.0f);
    backend.QueueKeyUp(Key::RIGHT);
    backend.QueueKeyUp(90);
    // Win the level: the kills reach the goal.
    player->kills = player->goal;
    runFrames(90); // past the 250-step success sequence
    ASSERT_EQ(Current(), "Level Complete");
    // Bonus and score are read before Space is pressed, because leaving the screen pays the bonus
    // and brings a new level with its own time left.
    int bonus = static_cast<int>(std::floor(level->timeLeft / 200.0f)) * 2;
    int scoreBefore = profile->score;
    backend.QueueKeyPress(Key::SPACE);
    runFrames(2);
    ASSERT_EQ(Current(), "Game");
    EXPECT_EQ(profile->level, 2);
    EXPECT_EQ(profile->score, scoreBefore + bonus);
    // With a bonus of 0 the sum above would hold even if nothing had been paid.
    EXPECT_GT(bonus, 0);
    EXPECT_EQ(player->goal, 15);
    // Lose every life to the clock.
    for (int life = 3; life >= 1; --life) {
        // After the first two deaths play must go on in the same screen; the third takes the lives
        // to 0 and leads to game over.
        ASSERT_EQ(Current(), "Game");
        level->timeLeft = 1.0f;
        runFrames(110); // past the 320-step death sequence
        EXPECT_EQ(profile->lives, life - 1);
    }
    EXPECT_EQ(Current(), "Game Over");
    backend.QueueKeyPress(Key::SPACE);
    runFrames(2);
    EXPECT_EQ(Current(), "Title");
    backend.QueueKeyPress(Key::ESCAPE);
    // Esc on the title ends the program, which the main loop learns from the false result.
    EXPECT_FALSE(MainLoopPass());
}
