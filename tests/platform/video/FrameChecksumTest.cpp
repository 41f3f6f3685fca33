#include "platform/video/RealDisplayTest.h"
#include "platform/video/TOffScreenForcing.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/Entry.h"
#include "core/Globals.h"
#include "gameplay/THazard.h"
#include "gameplay/TLevel.h"
#include "gameplay/TPlayer.h"
#include "gameplay/TProfile.h"
#include "platform/api/Random.h"
#include "screens/TCreditsScreen.h"
#include "screens/TGameOverScreen.h"
#include "screens/TGameScreen.h"
#include "screens/THUD.h"
#include "screens/TIntroScreen.h"
#include "screens/TLevelCompleteScreen.h"
#include "screens/TMapScreen.h"
#include "screens/TTitleScreen.h"

// Every screen of the game, drawn by the real renderer and read back from the
// window, must stay pixel for pixel what it was when the stored checksums
// were made. Changes to how frames are drawn (opaque copies, trimmed
// sprites...) are held to that.
//
// A window of the screen's own size is drawn into straight, any other through
// an off-screen frame. The two ways may differ only by the rounding of a few
// smoothed pixels (see TLogicalScreen): each screen is drawn both ways in the
// exact window too, and may differ by one level in a few colour values at
// most. Anything more (a moved sprite, a missing letter, a wrong colour) is a
// fault of one of the ways.

namespace {

namespace fs = std::filesystem;

const fs::path CHECKSUM_FILE =
    fs::path(BRINDLEWICK_SOURCE_DIR) / "tests/platform/video/FrameChecksums.txt";
constexpr const char* WRITE_ENV = "BRINDLEWICK_WRITE_FRAME_CHECKSUMS";
constexpr const char* FILE_HEADER =
    R"(# Checksums of every screen of the game as the real renderer draws it, read back
# from the whole window: 1024x768 as the game opens it (drawn straight into the
# window), and 960x600, where the picture is drawn off screen and scaled down
# to 800x600 with black bars left and right.
#
# Made with, and only compared on, the OpenGL renderer and version named below
# (llvmpipe's vector width aside: 128 and 256 bits give the same frames). On any
# other the test skips: another rasteriser, Mesa or LLVM may round differently.
#
# Regenerate only when a change is meant to alter the picture, from the source
# folder after building the debug preset:
#   BRINDLEWICK_WRITE_FRAME_CHECKSUMS=1 build/debug/brindlewick_tests --gtest_filter='FrameChecksumTest.*'
#
# Lines: window, screen, 64-bit FNV-1a of the window's RGB bytes, rows bottom to top.
)";

constexpr int SEED = 21;
constexpr int PLAYED_LEVEL = 8;

struct WindowSize {
    int width;
    int height;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

// The offscreen driver's drawing surface keeps the size the window opened
// with, so a scaled window is read back by shrinking it rather than growing.
constexpr WindowSize WINDOWS[] = {{1024, 768}, {960, 600}};

struct Frame {
    WindowSize window;
    std::vector<uint8_t> rgb; // rows bottom to top
};

// Where a frame drawn into the window may differ from the same frame drawn
// off screen: by two levels, in this many colour values at most. llvmpipe
// samples a scaled, smoothed picture a hair apart in the two (a window's rows
// run top to bottom, a texture's bottom to top): where neighbouring texels
// differ most, as in the fireball of an alien blowing up, by two levels.
constexpr int MOST_LEVELS_APART = 2;
constexpr int MOST_VALUES_APART = 64;

struct Difference {
    int values = 0;  // colour values that differ
    int largest = 0; // by the most levels
};

Difference Compare(const Frame& a, const Frame& b) {
    Difference difference;
    if (a.rgb.size() != b.rgb.size()) {
        return {static_cast<int>(std::max(a.rgb.size(), b.rgb.size())), 255};
    }
    for (size_t i = 0; i < a.rgb.size(); ++i) {
        const int apart = std::abs(static_cast<int>(a.rgb[i]) - static_cast<int>(b.rgb[i]));
        difference.values += apart != 0 ? 1 : 0;
        difference.largest = std::max(difference.largest, apart);
    }
    return difference;
}

uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (uint8_t byte : bytes) {
        hash = (hash ^ byte) * 0x100000001b3ull;
    }
    return hash;
}

std::string Hex(uint64_t value) {
    char text[19];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

// The renderer without the vector width llvmpipe names (256 bits with AVX2,
// 128 without): the frames come out the same at either.
std::string RendererName() {
    static const std::regex width(R"(, \d+ bits\))");
    return std::regex_replace(GlString(GL_RENDERER), width, ")");
}

// What the window shows after the frame was flipped, whatever the renderer
// drew it through. The offscreen surface keeps its pixels across a swap.
std::vector<uint8_t> ReadWindow(WindowSize window) {
    GLint readFrameBuffer = 0;
    GLint packBuffer = 0;
    GLint packAlignment = 4;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFrameBuffer);
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> rgb(static_cast<size_t>(window.width) * window.height * 3);
    glReadPixels(0, 0, window.width, window.height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(packBuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFrameBuffer));
    return rgb;
}

// A frame that differs, as a picture to look at (top row first).
fs::path FramesFolder() {
    return fs::temp_directory_path() / "brindlewick-frames";
}

fs::path SavePpm(const Frame& frame, const std::string& name) {
    const fs::path folder = FramesFolder();
    fs::create_directories(folder);
    std::string file = name + ".ppm";
    std::replace(file.begin(), file.end(), ' ', '-');
    const fs::path path = folder / file;
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << frame.window.width << " " << frame.window.height << "\n255\n";
    const size_t row = static_cast<size_t>(frame.window.width) * 3;
    for (int y = frame.window.height - 1; y >= 0; --y) {
        out.write(reinterpret_cast<const char*>(frame.rgb.data() + y * row),
                  static_cast<std::streamsize>(row));
    }
    return path;
}

struct StoredChecksums {
    std::string renderer;
    std::string version;
    std::map<std::string, std::string> byFrame; // "window screen" -> checksum
};

StoredChecksums ReadStored() {
    StoredChecksums stored;
    std::ifstream in(CHECKSUM_FILE);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        std::string rest;
        std::getline(fields >> std::ws, rest);
        if (first == "renderer") {
            stored.renderer = rest;
        } else if (first == "version") {
            stored.version = rest;
        } else {
            const auto split = rest.rfind(' ');
            stored.byFrame[first + " " + rest.substr(0, split)] = rest.substr(split + 1);
        }
    }
    return stored;
}

void PushKey(SDL_Keycode key, SDL_Scancode scancode, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = scancode;
    SDL_PushEvent(&event);
}

} // namespace

// The real program's start-up and data in the build's Data/ folder, its
// screens driven by whole logic steps only, so no frame depends on the clock.
class FrameChecksumTest : public RealDisplayTest {
protected:
    void SetUp() override {}

    ~FrameChecksumTest() override {
        gameScreen.reset();
        TGameScreen::particleList.reset();
        HUD.reset();
        player.reset();
        level.reset();
        profile.reset();
        game.reset();
        renderer.reset();
        imageBank.reset();
        mainFont.reset();
        fs::current_path(previous_);
    }

    static void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            delta = 1.0f;
            ASSERT_EQ(game->LogicWrapper(), 0);
        }
    }

    static void ChangeTo(const TScreenPtr& screen) {
        game->ChangeScreen(screen);
        Steps(1);
    }

    // The current state drawn once in each window size; then in the window of
    // the screen's size once more each way, to be compared. (A screen's first
    // drawing may settle where its labels go, so the pair is drawn after the
    // stored frames, one after the other.)
    void Shoot(const std::string& screen) {
        for (const auto& window : WINDOWS) {
            SDL_SetWindowSize(backend->Window(), window.width, window.height);
            frames_.emplace(window.Name() + " " + screen, DrawFrame(window));
        }
        const WindowSize exact = WINDOWS[0];
        SDL_SetWindowSize(backend->Window(), exact.width, exact.height);
        std::optional<TOffScreenForcing> forcing(std::in_place, *backend->Renderer());
        Frame offScreen = DrawFrame(exact);
        forcing.reset();
        pairs_.emplace(screen, std::pair{DrawFrame(exact), std::move(offScreen)});
    }

    static Frame DrawFrame(WindowSize window) {
        game->Draw();
        Flip(0);
        return Frame{window, ReadWindow(window)};
    }

    // Each screen in the window of its own size, drawn straight into it and
    // drawn off screen.
    void CompareWithOffScreen() const {
        for (const auto& [screen, pair] : pairs_) {
            SCOPED_TRACE(screen);
            const auto& [inWindow, offScreen] = pair;
            const Difference difference = Compare(inWindow, offScreen);
            if (difference.largest > MOST_LEVELS_APART || difference.values > MOST_VALUES_APART) {
                ADD_FAILURE() << difference.values << " colour values differ, by up to "
                              << difference.largest << " levels; drawn into the window: "
                              << SavePpm(inWindow, screen + " in-window")
                              << ", off screen: " << SavePpm(offScreen, screen + " off-screen");
            }
        }
    }

    // A level played for a few seconds: the ship fires all the time and
    // steers right, then left, while aliens fly in and shoot back (a later
    // level, where they come often and fire often).
    void PlayLevel() {
        profile = TProfile::Create();
        profile->level = PLAYED_LEVEL;
        game->ChangeScreen(TGameScreen::Create());
        gameScreen = std::dynamic_pointer_cast<TGameScreen>(game->currentScreen);
        Steps(20);
        Shoot("level-start");
        PushKey(SDLK_z, SDL_SCANCODE_Z, true);
        PushKey(SDLK_RIGHT, SDL_SCANCODE_RIGHT, true);
        Steps(300);
        PushKey(SDLK_RIGHT, SDL_SCANCODE_RIGHT, false);
        PushKey(SDLK_LEFT, SDL_SCANCODE_LEFT, true);
        Steps(600);
        // One alien blows up a moment before the picture.
        if (auto alien = As<THazard>(level->hazardList->First())) {
            alien->Explode(1);
        }
        Steps(15);
        PushKey(SDLK_LEFT, SDL_SCANCODE_LEFT, false);
        PushKey(SDLK_z, SDL_SCANCODE_Z, false);
    }

    void Tour() {
        game->AddScreenToStack(TIntroScreen::Create());
        Steps(100);
        Shoot("splash-fading-in");
        Steps(200);
        Shoot("splash");
        ChangeTo(TTitleScreen::Create());
        Steps(30);
        Shoot("title-logo-flash");
        Steps(300);
        Shoot("title");
        ChangeTo(TCreditsScreen::Create());
        Shoot("credits");
        ChangeTo(TMapScreen::Create());
        Steps(20);
        Shoot("instructions");
        PlayLevel();
        ASSERT_EQ(game->currentScreen->name, "Game");
        // The frame shows every kind of thing a level draws.
        EXPECT_GT(level->hazardList->Count(), 0);
        EXPECT_GT(level->bulletList->Count(), 0);
        EXPECT_GT(level->alienBulletList->Count(), 0);
        EXPECT_GT(TGameScreen::particleList->Count(), 0);
        Shoot("level-in-play");
        ChangeTo(TLevelCompleteScreen::Create());
        Shoot("level-complete");
        ChangeTo(TGameOverScreen::Create());
        Shoot("game-over");
    }

    static bool HasData() {
        return fs::exists(fs::path(BRINDLEWICK_DATA_DIR) / "Data" / "Images" / "title.png");
    }

    // The game started as the player starts it, its data loaded and the
    // random numbers seeded; false (a failure) when it cannot be.
    bool StartTheGame() {
        fs::current_path(BRINDLEWICK_DATA_DIR);
        StartUp();
        if (backend->Renderer() == nullptr) {
            ADD_FAILURE() << backend->LastError();
            return false;
        }
        // Out of full screen, so that the window can be resized. (Opening the
        // display again as a window would do too, but leaves the rasteriser's
        // threads of the first one in a state the leak checker trips over.)
        SDL_SetWindowFullscreen(backend->Window(), 0);
        LoadData();
        SeedRnd(SEED);
        return true;
    }

    void WriteChecksums(const std::string& rendererName, const std::string& version) const {
        std::ofstream out(CHECKSUM_FILE);
        out << FILE_HEADER << "renderer " << rendererName << "\nversion " << version << "\n";
        for (const auto& [name, frame] : frames_) {
            out << name << " " << Hex(Fnv1a(frame.rgb)) << "\n";
        }
        ASSERT_TRUE(out.good()) << CHECKSUM_FILE;
    }

    std::map<std::string, Frame> frames_;
    // By screen, in the window of the screen's size: drawn into it, and off screen.
    std::map<std::string, std::pair<Frame, Frame>> pairs_;
    fs::path previous_ = fs::current_path();
};

TEST_F(FrameChecksumTest, EveryScreenDrawsAsBeforeInAnExactAndAScaledWindow) {
    if (!HasData()) {
        GTEST_SKIP() << "no generated data folder";
    }
    if (!StartTheGame()) {
        return;
    }
    const std::string rendererName = RendererName();
    const std::string version = GlString(GL_VERSION);
    const bool writing = std::getenv(WRITE_ENV) != nullptr;
    const auto stored = ReadStored();
    if (!writing && (rendererName != stored.renderer || version != stored.version)) {
        GTEST_SKIP() << "checksums were made on " << stored.renderer << ", " << stored.version
                     << "; this is " << rendererName << ", " << version;
    }

    Tour();
    if (HasFatalFailure()) {
        return;
    }
    if (writing) {
        // Frames drawn into the window are only stored within two levels of
        // their off-screen frames.
        CompareWithOffScreen();
        ASSERT_FALSE(HasFailure()) << "nothing written";
        WriteChecksums(rendererName, version);
        for (const auto& [name, frame] : frames_) {
            SavePpm(frame, name);
        }
        std::cout << "wrote " << frames_.size() << " checksums to " << CHECKSUM_FILE
                  << " and their frames to " << FramesFolder() << "\n";
        return;
    }

    std::set<std::string> seen;
    for (const auto& [name, frame] : frames_) {
        SCOPED_TRACE(name);
        const std::string checksum = Hex(Fnv1a(frame.rgb));
        // A read-back that lost the picture would make frames alike.
        EXPECT_TRUE(seen.insert(frame.window.Name() + checksum).second) << "same as another";
        const auto expected = stored.byFrame.find(name);
        ASSERT_NE(expected, stored.byFrame.end()) << "no stored checksum";
        EXPECT_EQ(checksum, expected->second) << "drawn frame: " << SavePpm(frame, name);
    }
    EXPECT_EQ(frames_.size(), stored.byFrame.size());
}

// On any renderer: the two ways of drawing may round apart, nothing more.
TEST_F(FrameChecksumTest, EveryScreenDrawnIntoTheWindowIsWithinTwoLevelsOfItsOffScreenFrame) {
    if (!HasData()) {
        GTEST_SKIP() << "no generated data folder";
    }
    if (!StartTheGame()) {
        return;
    }
    Tour();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_EQ(pairs_.size() * std::size(WINDOWS), frames_.size());
    CompareWithOffScreen();
}
