#include "HeadlessTest.h"
#include "TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>

#include "core/Entry.h"
#include "core/TestScreen.h"
#include "platform/api/Clock.h"
#include "platform/api/Graphics.h"
#include "platform/api/Images.h"
#include "platform/api/Input.h"
#include "platform/audio/TAudioDevice.h"

namespace {
constexpr int KEY_X = 88;
}

class EntryTest : public HeadlessTest {
protected:
    // The clock is set before StartUp, which takes its first time stamp from it. The drawing
    // operations of start-up are then cleared, so a test sees only those of its own passes.
    EntryTest() {
        backend.SetTime(2000);
        StartUp();
        backend.ClearOps();
        screen = std::make_shared<TestScreen>("Intro");
        game->AddScreenToStack(screen);
    }

    std::shared_ptr<TestScreen> screen;
};

TEST_F(EntryTest, StartUpConfiguresTheGame) {
    EXPECT_EQ(AppTitle(), "Brindlewick V1.0");
    EXPECT_EQ(game->frameRate, 200.0f);
    // 1000 ms divided by 200 steps a second.
    EXPECT_EQ(game->msPerFrame, 5.0f);
    EXPECT_EQ(game->useFixedRateLogic, 1);
    EXPECT_EQ(game->useRemainderDelta, 1);
    EXPECT_EQ(game->debugPanelY, 100);
    EXPECT_EQ(game->music, 1);
    EXPECT_EQ(game->lastTime, 2000);
    // The display opens full screen, titled, after the game is configured.
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->fullScreen, 1);
    EXPECT_EQ(backend.DisplayDepth(), 32);
    EXPECT_EQ(backend.Title(), "Brindlewick V1.0");
    ASSERT_TRUE(imageBank);
    EXPECT_EQ(imageBank->path, "Data/Images/");
}

TEST_F(EntryTest, APassRunsLogicDrawsReadsBackFlipsAndSleeps) {
    backend.AdvanceTime(16);
    int presentsBefore = backend.PresentCount();
    EXPECT_TRUE(MainLoopPass());
    // 16 ms hold three whole steps of 5 ms, and the 1 ms left over runs as a fourth, fractional
    // step.
    EXPECT_EQ(screen->deltas.size(), 4u);
    EXPECT_EQ(screen->draws, 1);
    EXPECT_EQ(backend.PresentCount(), presentsBefore + 1);
    EXPECT_EQ(MilliSecs(), 2017); // the 1 ms sleep
}

TEST_F(EntryTest, TheFirstPassAfterALongLoadRunsAtMostTwentySteps) {
    backend.AdvanceTime(5000);
    MainLoopPass();
    // 5000 ms would be 1000 steps of 5 ms. The cap leaves twenty, plus the one extra call for the
    // remainder.
    EXPECT_EQ(screen->deltas.size(), 21u);
}

TEST_F(EntryTest, AQuitRequestEndsThePassBeforeDrawing) {
    backend.QueueQuit();
    EXPECT_FALSE(MainLoopPass());
    EXPECT_EQ(screen->draws, 0);
    EXPECT_TRUE(backend.Ops().empty());
}

TEST_F(EntryTest, QuitChordNeedsCtrlHeldAsXGoesDownAndConsumesX) {
    struct Case {
        const char* what;
        // Key code of the Ctrl key to hold, or 0 for none.
        int held;
        bool ctrlAfterX; // Ctrl goes down just after X, in the same step
        bool quits;
    };
    const Case cases[] = {{"X alone", 0, false, false},
                          {"left Ctrl+X", Key::LCONTROL, false, true},
                          {"right Ctrl+X", Key::RCONTROL, false, true},
                          {"X just before left Ctrl", Key::LCONTROL, true, false},
                          {"X just before right Ctrl", Key::RCONTROL, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Releases the Ctrl key that the case before left down; still held, it would turn the
        // X-before-Ctrl cases into quits.
        FlushKeys();
        if (c.held && !c.ctrlAfterX) {
            backend.QueueKeyDown(c.held);
        }
        backend.QueueKeyPress(KEY_X);
        if (c.held && c.ctrlAfterX) {
            backend.QueueKeyDown(c.held);
        }
        EXPECT_EQ(QuitChordPressed(), c.quits);
        // X is used up whether or not the chord was complete, so later code in the same step
        // doesn't see it.
        EXPECT_EQ(KeyHit(KEY_X), 0);
    }
}

TEST_F(EntryTest, MainLoopRunsUntilCtrlX) {
    // Ctrl held, then X pressed a quarter second into the run.
    backend.QueueKeyDown(Key::LCONTROL, 2100);
    backend.QueueKeyPress(KEY_X, 2250);
    int passes = 0;
    // Without this hook only the loop's 1 ms sleep would move the clock, and each pass would cover
    // a single millisecond.
    backend.onPresent = [&](THeadlessBackend& b) {
        ++passes;
        b.AdvanceTime(15); // a 16 ms frame with the loop's own 1 ms sleep
    };
    RunMainLoop();
    // The loop can notice the key only at the start of a pass, so it ends up to one 16 ms frame
    // after 2250.
    EXPECT_GE(MilliSecs(), 2250);
    EXPECT_LT(MilliSecs(), 2270);
    // The pass that sees the quit chord neither draws nor presents, so the two counts agree.
    EXPECT_EQ(screen->draws, passes);
    // 200 steps a second: whole and fractional steps add up to about 50 in a
    // quarter second.
    float steps = 0.0f;
    for (float d : screen->deltas) {
        steps += d;
    }
    // 250 ms at 5 ms a step make 50. Ending up to one frame late adds at most 16 / 5 = 3.2 steps,
    // which the tolerance covers.
    EXPECT_NEAR(steps, 50.0f, 3.5f);
}

TEST_F(EntryTest, EscapeSetsEndGameAndTheLoopEnds) {
    screen->onLogic = [](TestScreen&) {
        if (KeyHit(Key::ESCAPE)) {
            game->endGame = 1;
        }
    };
    backend.QueueKeyPress(Key::ESCAPE, 2100);
    backend.onPresent = [](THeadlessBackend& b) { b.AdvanceTime(15); };
    RunMainLoop();
    EXPECT_GE(MilliSecs(), 2100);
    EXPECT_LT(MilliSecs(), 2120);
}

TEST(EntryDeathTest, FinishEndsTheProgramSuccessfully) {
    EXPECT_EXIT(Finish(), ::testing::ExitedWithCode(0), "");
}

TEST(EntryDeathTest, AMissingSharedImageStopsLoadingWithItsMessage) {
    TPlatform::Instance().UseHeadless();
    // Called inside EXPECT_EXIT, so the working folder changes in the child process and the test
    // program stays where it was.
    const auto intoEmptyFolder = [] {
        auto empty = std::filesystem::temp_directory_path() / "brindlewick_no_data";
        std::filesystem::create_directories(empty);
        std::filesystem::current_path(empty);
    };
    EXPECT_EXIT(
        {
            intoEmptyFolder();
            StartUp();
            LoadData();
        },
        ::testing::ExitedWithCode(1), "Error loading anim image Data/Images/logo.png");
}

// Reports, with a fatal message, what the player had seen and heard by then.
class WitnessBackend : public THeadlessBackend {
public:
    // Writes to standard error because that is the stream EXPECT_EXIT matches. The counts go out
    // before the base class handles the message, which is the order the expected pattern relies
    // on. The game may not exist yet when an error comes very early, hence the check for null.
    void ShowMessage(const std::string& text, bool serious) override {
        const auto pictures = std::count_if(Ops().begin(), Ops().end(), [](const TDrawOp& op) {
            return op.kind == TDrawKind::Image;
        });
        std::cerr << "before the message: " << PresentCount() << " frames, " << pictures
                  << " pictures, " << TAudioDevice::Instance().ActiveChannels() << " sounds, "
                  << (game ? game->screenStack->Count() : 0) << " screens\n";
        THeadlessBackend::ShowMessage(text, serious);
    }
};

// A shared picture that is missing stops the program while the data loads,
// with its message, before the splash is shown or its jingle heard.
TEST(EntryDeathTest, AMissingSharedPictureStopsTheGameBeforeTheSplash) {
    const std::filesystem::path data = std::filesystem::path(BRINDLEWICK_DATA_DIR) / "Data";
    if (!std::filesystem::exists(data / "Images")) {
        GTEST_SKIP() << "no generated data folder";
    }
    TempFolder folder("brindlewick_no_background");
    const auto copy = folder.Path() / "Data";
    std::filesystem::create_directories(copy / "Images");
    // Builds a data folder out of links that lacks just one picture. Images is made as a real
    // folder and its files are linked one by one, since a link to the whole folder would bring the
    // missing picture back. A relative link target is resolved from the link's own folder, so the
    // data path has to be absolute.
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        if (entry.path().filename() != "Images") {
            std::filesystem::create_symlink(entry.path(), copy / entry.path().filename());
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(data / "Images")) {
        if (entry.path().filename() != "background.png") {
            std::filesystem::create_symlink(entry.path(),
                                            copy / "Images" / entry.path().filename());
        }
    }
    // The pattern lets any text, line breaks included, stand between the counts and the error
    // message.
    EXPECT_EXIT(
        {
            std::filesystem::current_path(folder.Path());
            TPlatform::Instance().SetBackend(std::make_unique<WitnessBackend>());
            BrindlewickMain();
        },
        ::testing::ExitedWithCode(1),
        "before the message: 0 frames, 0 pictures, 0 sounds, 0 screens(.|\n)*"
        "Error loading image Data/Images/background.png");
}

// Start-up's data loading on the generated data folder.
class LoadDataTest : public HeadlessTest {
protected:
    LoadDataTest() : data_(BRINDLEWICK_DATA_DIR) {}
    // The working folder belongs to the whole process, so it is put back for the tests that
    // follow, also after a failed assertion.
    ~LoadDataTest() override { std::filesystem::current_path(previous_); }

    bool HaveData() const { return std::filesystem::exists(data_ / "Data" / "Images"); }
    // ASSERT macros return from the function they are in, which therefore has to return void.
    static void ExpectTheSharedData();

    std::filesystem::path data_;
    std::filesystem::path previous_ = std::filesystem::current_path();
};

TEST_F(LoadDataTest, LoadsTheFontAndTheSharedImagesWithTheirCells) {
    if (!HaveData()) {
        GTEST_SKIP() << "no generated data folder";
    }
    std::filesystem::current_path(data_);
    StartUp();
    LoadData();
    ExpectTheSharedData();
}

void LoadDataTest::ExpectTheSharedData() {
    ASSERT_TRUE(mainFont);
    EXPECT_EQ(imageBank->Count(), 21);
    struct Case {
        const char* name;
        int w, h, cells, mid;
    };
    const Case cases[] = {{"logo", 824, 323, 16, 0},
                          {"player", 140, 123, 8, 1},
                          {"Alien2", 168, 100, 20, 1},
                          {"background", 1024, 768, 1, 0},
                          {"turretwhite", 80, 72, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = imageBank->Find(c.name);
        EXPECT_EQ(image->w, c.w);
        EXPECT_EQ(image->h, c.h);
        EXPECT_EQ(CountFrames(image->image), c.cells);
        EXPECT_EQ(image->midHandled, c.mid);
    }
}

TEST_F(LoadDataTest, WithoutTheFontTheGameRunsOnTheBuiltInOne) {
    if (!HaveData()) {
        GTEST_SKIP() << "no generated data folder";
    }
    // A data folder with every picture but no font.
    auto folder = std::filesystem::temp_directory_path() / "brindlewick_no_font";
    // Clears what an interrupted run may have left; creating the link over an existing one would
    // throw.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "Data");
    std::filesystem::create_directory_symlink(data_ / "Data" / "Images",
                                              folder / "Data" / "Images");
    std::filesystem::current_path(folder);
    StartUp();
    LoadData();
    EXPECT_EQ(mainFont, nullptr);
    auto screen = std::make_shared<TestScreen>("Title");
    game->AddScreenToStack(screen);
    backend.AdvanceTime(16);
    EXPECT_TRUE(MainLoopPass());
    EXPECT_EQ(screen->draws, 1);
    // Leaves the folder before deleting it. remove_all deletes the link to Images itself and
    // doesn't follow it, so the real pictures stay.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder);
}
