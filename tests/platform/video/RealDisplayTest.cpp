#include "RealDisplayTest.h"

#include <gmock/gmock.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <unistd.h>

#include <future>
#include <thread>

#include "common/Common.h"
#include "platform/PngFixture.h"
#include "platform/api/Fonts.h"
#include "platform/api/Images.h"
#include "platform/api/Input.h"
#include "platform/video/TImageTexture.h"

namespace {

constexpr uint32_t RED = 0xffff0000u;
constexpr uint32_t GREEN = 0xff00ff00u;
constexpr uint32_t WHITE = 0xffffffffu;

TImagePtr SolidImage(int width, int height, uint32_t argb, int flags = 0) {
    auto image = CreateImage(width, height, 1, flags);
    LockImage(image)->Fill(argb);
    UnlockImage(image);
    return image;
}

// Left half red, right half green.
TImagePtr HalvesImage(int width, int height) {
    auto image = CreateImage(width, height, 1, 0);
    auto pixels = LockImage(image);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels->WritePixel(x, y, x < width / 2 ? RED : GREEN);
        }
    }
    UnlockImage(image);
    return image;
}

// The columns of a row of the screen that have anything drawn on them.
std::pair<int, int> InkColumns(const TPixmap& block) {
    int first = -1;
    int last = -1;
    for (int x = 0; x < block.Width(); ++x) {
        for (int y = 0; y < block.Height(); ++y) {
            if ((block.ReadPixel(x, y) & 0xffffffu) != 0) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

} // namespace

TEST_F(RealDisplayTest, AMidHandledImageLandsCentredOnItsPosition) {
    auto image = SolidImage(10, 6, RED);
    MidHandleImage(image);
    DrawImage(image, 100, 50);
    auto block = GrabPixmap(90, 40, 20, 20);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool inside = x >= 5 && x < 15 && y >= 7 && y < 13; // 95..104, 47..52
            EXPECT_EQ(block->ReadPixel(x, y), inside ? RED : 0xff000000u) << x << "," << y;
        }
    }
}

TEST_F(RealDisplayTest, TintAndAlphaBlendOverWhatIsThere) {
    struct Case {
        int r, g, b;
        float alpha;
        Rgb expected; // over a blue background
    };
    const Case cases[] = {
        {255, 128, 0, 1.0f, {255, 128, 0}},
        {255, 0, 0, 0.25f, {64, 0, 191}},
        {255, 255, 255, 0.5f, {128, 128, 255}},
        {255, 0, 0, 2.0f, {255, 0, 0}},   // above 1 draws as 1
        {300, -20, 0, 1.0f, {255, 0, 0}}, // colours are kept to 0..255
        {255, 0, 0, 0.0f, {0, 0, 255}},
    };
    auto white = SolidImage(4, 4, WHITE);
    SetClsColor(0, 0, 255);
    Cls();
    int x = 10;
    for (const auto& c : cases) {
        SetColor(c.r, c.g, c.b);
        SetAlpha(c.alpha);
        DrawImage(white, static_cast<float>(x), 10);
        DrawRect(static_cast<float>(x), 20, 4, 4);
        x += 10;
    }
    x = 10;
    for (const auto& c : cases) {
        EXPECT_THAT(Pixel(x + 1, 11), NearColour(c.expected, 2)) << "image at " << x;
        EXPECT_THAT(Pixel(x + 1, 21), NearColour(c.expected, 2)) << "rect at " << x;
        x += 10;
    }
}

// Plain quads that follow a picture share its draw call, and mask blending
// tests each pixel's alpha: neither may be drawn as if it were a plain picture.
TEST_F(RealDisplayTest, PlainQuadsAmongPicturesAndMaskedPicturesKeepTheirOwnColours) {
    constexpr int MASK_BLEND = 1;
    auto red = SolidImage(4, 4, RED);
    auto faint = SolidImage(4, 4, 0x40ffffffu); // a quarter opaque
    auto strong = SolidImage(4, 4, 0xc0ffffffu);
    SetClsColor(0, 0, 255);
    Cls();
    DrawImage(red, 10, 10);
    SetColor(0, 255, 0);
    DrawRect(20, 10, 4, 4);
    SetColor(255, 255, 255);
    DrawImage(red, 30, 10);
    SetBlend(MASK_BLEND);
    DrawImage(faint, 40, 10);
    DrawImage(strong, 50, 10);
    SetBlend(3);
    EXPECT_EQ(Pixel(11, 11), RED);
    EXPECT_EQ(Pixel(21, 11), GREEN);
    EXPECT_EQ(Pixel(31, 11), RED);
    EXPECT_EQ(Pixel(41, 11), 0xff0000ffu) << "below half alpha the mask leaves the screen";
    EXPECT_EQ(Pixel(51, 11), WHITE) << "from half alpha up the mask draws solid";
}

TEST_F(RealDisplayTest, ScaleAndRotationTurnTheImageClockwiseAboutItsHandle) {
    auto image = HalvesImage(20, 10);
    MidHandleImage(image);
    SetScale(2.0f, 1.0f);
    SetRotation(90.0f);
    DrawImage(image, 200, 200);
    // 40 long (scaled) now running down, 10 wide across; the right half points down.
    EXPECT_EQ(Pixel(200, 185), RED);
    EXPECT_EQ(Pixel(200, 215), GREEN);
    EXPECT_EQ(Pixel(196, 182), RED);
    EXPECT_EQ(Pixel(203, 218), GREEN);
    EXPECT_FALSE(Lit(200, 178));
    EXPECT_FALSE(Lit(200, 222));
    EXPECT_FALSE(Lit(193, 200));
    EXPECT_FALSE(Lit(207, 200));
}

TEST_F(RealDisplayTest, RectanglesAndOutlinesCoverExactlyTheirPixels) {
    DrawRect(10, 20, 5, 3);
    // Half alpha shows any pixel the outline's lines draw twice.
    SetAlpha(0.5f);
    ccDrawRectOutline(50, 20, 6, 4);
    SetAlpha(1.0f);
    auto block = GrabPixmap(0, 10, 70, 20);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 70; ++x) {
            const int sy = y + 10;
            const bool inRect = x >= 10 && x < 15 && sy >= 20 && sy < 23;
            const bool inBox = x >= 50 && x < 56 && sy >= 20 && sy < 24;
            const bool onBorder = inBox && (x == 50 || x == 55 || sy == 20 || sy == 23);
            const int expected = inRect ? 255 : onBorder ? 128 : 0;
            EXPECT_THAT(block->ReadPixel(x, y), NearColour((Rgb{expected, expected, expected}), 1))
                << x << "," << sy;
        }
    }
}

TEST_F(RealDisplayTest, LinesLeaveOutTheirLastPixelWhenAsked) {
    DrawLine(10, 100, 19, 100, 1);
    DrawLine(10, 110, 19, 110, 0);
    DrawLine(30, 100, 30, 104, 0);
    DrawLine(40, 100, 40, 100, 1); // a single point
    for (int x = 8; x <= 21; ++x) {
        EXPECT_EQ(Lit(x, 100), x >= 10 && x <= 19) << x;
        EXPECT_EQ(Lit(x, 110), x >= 10 && x <= 18) << x;
    }
    for (int y = 98; y <= 106; ++y) {
        EXPECT_EQ(Lit(30, y), y >= 100 && y <= 103) << y;
    }
    EXPECT_TRUE(Lit(40, 100));
    EXPECT_FALSE(Lit(41, 100));
}

TEST_F(RealDisplayTest, MaskedImagesShowThroughTheirBlackAndFilterWithoutDarkEdges) {
    TempFolder folder("brindlewick_real_mask");
    // A red square on black.
    std::vector<uint32_t> pixels(8 * 8, 0xff000000u);
    for (int y = 2; y < 6; ++y) {
        for (int x = 2; x < 6; ++x) {
            pixels[y * 8 + x] = RED;
        }
    }
    ASSERT_TRUE(WritePng(folder.File("square.png"), 8, 8, pixels));
    auto masked = LoadImage(folder.File("square.png"), -1);
    auto plain = LoadImage(folder.File("square.png"), 0);
    ASSERT_NE(masked, nullptr);
    SetClsColor(255, 255, 255);
    Cls();
    DrawImage(masked, 100, 100);
    DrawImage(plain, 120, 100);
    EXPECT_EQ(Pixel(100, 100), WHITE);
    EXPECT_EQ(Pixel(103, 103), RED);
    EXPECT_EQ(Pixel(120, 100), 0xff000000u);

    // Scaled up and filtered, the soft edge runs from red to white, never darker.
    SetScale(8.0f, 8.0f);
    DrawImage(masked, 300, 300);
    SetScale(1.0f, 1.0f);
    auto block = GrabPixmap(300, 300, 64, 64);
    int soft = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const Rgb c = Rgb::Of(block->ReadPixel(x, y));
            EXPECT_GE(c.r, 250) << x << "," << y;
            soft += c.g > 5 && c.g < 250 ? 1 : 0;
        }
    }
    EXPECT_GT(soft, 0); // filtered, not blocky
}

TEST_F(RealDisplayTest, TextIsAsWideAsTextWidthSays) {
    auto font = LoadImageFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 20, 4);
    ASSERT_NE(font, nullptr);
    for (const auto& chosen : {font, TImageFontPtr{}}) {
        Cls();
        SetImageFont(chosen);
        const std::string text = "Wavy Text";
        const int width = TextWidth(text);
        DrawText(text, 100, 100);
        DrawText(text + text, 100, 200);
        const auto once = InkColumns(*GrabPixmap(0, 100, 1024, TextHeight(text)));
        const auto twice = InkColumns(*GrabPixmap(0, 200, 1024, TextHeight(text)));
        // The ink lies within the width, nearly fills it, and a second copy
        // starts exactly one width further on.
        EXPECT_GE(once.first, 100);
        EXPECT_LE(once.second, 100 + width);
        EXPECT_GT(once.second - once.first, width * 8 / 10);
        EXPECT_EQ(twice.first, once.first);
        EXPECT_EQ(twice.second, once.second + width);
    }
    SetImageFont(nullptr);
}

TEST_F(RealDisplayTest, ImagesSurviveReopeningTheDisplayAndShowPixelChanges) {
    auto image = SolidImage(4, 4, RED);
    DrawImage(image, 10, 10);
    ASSERT_EQ(Pixel(11, 11), RED);
    EndGraphics();
    ASSERT_EQ(Graphics(1024, 768, 0, 60, 0), 1) << backend->LastError();
    Cls();
    DrawImage(image, 10, 10);
    DrawText("A", 40, 10);
    EXPECT_EQ(Pixel(11, 11), RED);
    EXPECT_TRUE(InkColumns(*GrabPixmap(40, 10, 20, 20)).first >= 0);

    LockImage(image)->Fill(GREEN);
    UnlockImage(image);
    DrawImage(image, 10, 10);
    EXPECT_EQ(Pixel(11, 11), GREEN);
}

TEST_F(RealDisplayTest, SmallPicturesShareATextureAndGoOutTogetherInCallOrder) {
    auto red = SolidImage(8, 8, RED);
    auto green = SolidImage(8, 8, GREEN);
    auto big = SolidImage(600, 600, WHITE); // too large to share a page
    DrawImage(red, 10, 10);
    DrawRect(30, 10, 8, 8); // plain quads join any run
    DrawImage(red, 50, 10);
    DrawImage(green, 10, 10); // over the first red one
    DrawImage(green, 70, 10);
    DrawImage(red, 70, 10); // and back over the green one
    DrawImage(big, 0, 100);
    DrawImage(green, 90, 10);
    Flip(0);
    EXPECT_EQ(backend->Renderer()->LastFrameDrawCalls(), 3);
    EXPECT_EQ(Pixel(12, 12), GREEN);
    EXPECT_EQ(Pixel(72, 12), RED);
    EXPECT_EQ(Pixel(92, 12), GREEN);
    EXPECT_EQ(Pixel(300, 300), WHITE);
}

// Each cell of a large image goes on its own texture when first drawn or made
// ready; every cell must still show its own pixels, and a change to one cell
// must show.
TEST_F(RealDisplayTest, EachCellOfALargeImageShowsItsOwnPixels) {
    const uint32_t colours[] = {RED, GREEN, WHITE};
    auto image = CreateImage(520, 520, 3, 0); // each cell too large to share a page
    for (int cell = 0; cell < 3; ++cell) {
        LockImage(image, cell)->Fill(colours[cell]);
        UnlockImage(image, cell);
    }
    PrepareImageCell(image, 1);
    for (int cell : {2, 0, 1}) {
        DrawImage(image, 0, 0, cell);
        EXPECT_EQ(Pixel(1, 1), colours[cell]) << cell;
        EXPECT_EQ(Pixel(518, 518), colours[cell]) << cell;
    }
    LockImage(image, 0)->Fill(GREEN);
    UnlockImage(image, 0);
    DrawImage(image, 0, 0, 0);
    EXPECT_EQ(Pixel(260, 260), GREEN);
    DrawImage(image, 0, 0, 2);
    EXPECT_EQ(Pixel(260, 260), WHITE);
}

// A large picture much of which is fully transparent keeps only the band that
// shows on its texture while it is drawn texel for pixel; drawn any other way
// (here solid, which copies transparent texels too) it is drawn whole, with
// the colours of its transparent rows as the file has them.
TEST_F(RealDisplayTest, ALargePictureKeptAsItsShownPartIsDrawnWholeWhenAsked) {
    constexpr int WIDTH = 600;
    constexpr int HEIGHT = 450; // too large to share a page
    constexpr uint32_t CLEAR_GREEN = 0x0000ff00u;
    constexpr uint32_t CLEAR_BLUE = 0x000000ffu;
    constexpr int SOLID_BLEND = 2;
    std::vector<uint32_t> pixels(static_cast<size_t>(WIDTH) * HEIGHT);
    for (int y = 0; y < HEIGHT; ++y) {
        // Transparent green, then transparent blue, an opaque red band, and
        // transparent blue again.
        const uint32_t colour = y < 50 ? CLEAR_GREEN : y >= 200 && y < 300 ? RED : CLEAR_BLUE;
        std::fill_n(pixels.begin() + static_cast<ptrdiff_t>(y) * WIDTH, WIDTH, colour);
    }
    TempFolder folder("brindlewick_shown_part");
    ASSERT_TRUE(WritePng(folder.File("band.png"), WIDTH, HEIGHT, pixels));
    auto image = LoadImage(folder.File("band.png"), 0);
    ASSERT_TRUE(image);
    const auto region = [&] { return TImageTexture::For(*image)->Cell(*image, 0); };

    SetClsColor(0, 0, 0);
    Cls();
    DrawImage(image, 0, 0, 0);
    ASSERT_TRUE(region());
    EXPECT_TRUE(region()->shownPartOnly) << "only the band is on the texture";
    EXPECT_EQ(Pixel(10, 250), RED);
    EXPECT_EQ(Pixel(10, 20) & 0xffffffu, 0u) << "transparent rows leave the screen";
    EXPECT_EQ(Pixel(10, 400) & 0xffffffu, 0u);

    SetBlend(SOLID_BLEND);
    DrawImage(image, 0, 300, 0);
    SetBlend(3);
    EXPECT_EQ(Pixel(10, 320) & 0xffffffu, CLEAR_GREEN) << "the file's colour, not the band's edge";
    EXPECT_EQ(Pixel(10, 400) & 0xffffffu, CLEAR_BLUE);
    EXPECT_EQ(Pixel(10, 550), RED);
    EXPECT_EQ(Pixel(10, 700) & 0xffffffu, CLEAR_BLUE);
    EXPECT_FALSE(region()->shownPartOnly);
    Cls();
    DrawImage(image, 0, 0, 0);
    EXPECT_EQ(Pixel(10, 250), RED);
    EXPECT_EQ(Pixel(10, 20) & 0xffffffu, 0u);
}

// A loaded picture keeps only its file's bytes once its cells are on the
// display: a picture on a texture of its own lets go of a cell's pixels once
// that cell is drawn, small pictures of all theirs once packed onto a shared
// page. Anything that asks for the pixels, and a display opened again, gets
// exactly the file's pixels back, and pixels handed out to be changed are kept
// from then on.
TEST_F(RealDisplayTest, ALoadedPictureLetsGoOfItsPixelsAndMakesThemAgainExactly) {
    struct Case {
        int side;
        bool ownTexture; // too large to share a page
    };
    for (const Case& c : {Case{520, true}, Case{40, false}}) {
        SCOPED_TRACE(c.side);
        const int side = c.side;
        std::vector<uint32_t> strip(static_cast<size_t>(side) * 2 * side);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < 2 * side; ++x) {
                strip[static_cast<size_t>(y) * 2 * side + x] =
                    0xff000000u | static_cast<uint32_t>(x * 7919 + y * 104729) % 0xffffffu;
            }
        }
        const auto fileCell = [&](int cell, int x, int y) {
            return strip[static_cast<size_t>(y) * 2 * side + cell * side + x];
        };
        const auto same = [&](const TPixmap& pixels, int cell) {
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    if (pixels.ReadPixel(x, y) != fileCell(cell, x, y)) {
                        return false;
                    }
                }
            }
            return true;
        };
        const int x = side * 3 / 5;
        const int y = side * 2 / 5;
        TempFolder folder("brindlewick_loaded_png");
        ASSERT_TRUE(WritePng(folder.File("strip.png"), 2 * side, side, strip));
        auto image = LoadAnimImage(folder.File("strip.png"), side, side, 0, 2, 0);
        ASSERT_TRUE(image);

        Cls();
        DrawImage(image, 0, 0, 0);
        EXPECT_EQ(Pixel(x, y), fileCell(0, x, y));
        EXPECT_FALSE(image->Holds(0));
        EXPECT_EQ(image->Holds(1), c.ownTexture); // not drawn yet

        // Opened again, the display gets its textures from the file's bytes.
        EndGraphics();
        ASSERT_EQ(Graphics(1024, 768, 0, 60, 0), 1) << backend->LastError();
        Cls();
        DrawImage(image, 0, 0, 0);
        EXPECT_EQ(Pixel(x, y), fileCell(0, x, y));
        EXPECT_EQ(Pixel(side - 1, side - 1), fileCell(0, side - 1, side - 1));

        auto pixels = LockImage(image, 0);
        ASSERT_TRUE(pixels);
        EXPECT_TRUE(same(*pixels, 0));
        EXPECT_TRUE(same(*image->Cell(1), 1));
        pixels->WritePixel(x, y, RED);
        UnlockImage(image, 0);
        DrawImage(image, 0, 0, 0);
        DrawImage(image, 0, 0, 1);
        DrawImage(image, 0, 0, 0);
        EXPECT_EQ(Pixel(x, y), RED);
        EXPECT_TRUE(image->Holds(0));
        EXPECT_TRUE(image->Holds(1));
    }
}

TEST_F(RealDisplayTest, SystemEventsReachTheGameAsKeysCharactersAndQuit) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_z;
    event.key.keysym.scancode = SDL_SCANCODE_Z;
    SDL_PushEvent(&event);
    event = SDL_Event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    EXPECT_EQ(KeyHit(90), 1);
    EXPECT_EQ(AppTerminate(), 1);
    EXPECT_EQ(AppTerminate(), 0);
}

TEST(RealDisplayDeathTest, ADisplayThatCannotOpenEndsTheProgramWithAReason) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            TPlatform::Instance().SetBackend(std::make_unique<TSdlBackend>());
            GraphicsOrExit(1024, 768, 0, 60, 0);
        },
        ::testing::ExitedWithCode(1), "cannot open its display \\(1024x768 window\\): .+");
}

// Start-up's work runs on other threads while the display opens (the pictures,
// the font, the sound device, each held until the program ends). A display that
// cannot open ends the program there and then: nothing waits for that work, here
// a task that never ends. The alarm fails the test, rather than hang it, should
// the end wait.
TEST(RealDisplayDeathTest, ADisplayThatCannotOpenEndsWithoutWaitingForStartUpsWork) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr unsigned GENEROUS_SECONDS = 30;
    EXPECT_EXIT(
        {
            static std::promise<void> never;
            static const auto working =
                std::async(std::launch::async, [] { never.get_future().wait(); });
            alarm(GENEROUS_SECONDS);
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            TPlatform::Instance().SetBackend(std::make_unique<TSdlBackend>());
            GraphicsOrExit(1024, 768, 0, 60, 0);
        },
        ::testing::ExitedWithCode(1), "cannot open its display");
}

TEST_F(RealDisplayTest, FullScreenKeepsTheLogicalScreenAndItsPixels) {
    EndGraphics();
    ASSERT_EQ(Graphics(1024, 768, 32, 60, 0), 1) << backend->LastError();
    EXPECT_TRUE(SDL_GetWindowFlags(backend->Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    Cls();
    DrawRect(1020, 764, 4, 4);
    Flip(1);
    EXPECT_EQ(GrabPixmap(1023, 767, 1, 1)->ReadPixel(0, 0), 0xffffffffu);
    // Off the logical screen there is nothing to read.
    EXPECT_EQ(GrabPixmap(1023, 767, 2, 2)->ReadPixel(1, 1), 0u);
}

TEST_F(RealDisplayTest, AWindowMayBeResizedAndAFullScreenNot) {
    const Uint32 windowed = SDL_GetWindowFlags(backend->Window());
    EXPECT_TRUE(windowed & SDL_WINDOW_RESIZABLE);
    EXPECT_TRUE(windowed & SDL_WINDOW_ALLOW_HIGHDPI);
    EndGraphics();
    ASSERT_EQ(Graphics(1024, 768, 32, 60, 0), 1) << backend->LastError();
    const Uint32 full = SDL_GetWindowFlags(backend->Window());
    EXPECT_FALSE(full & SDL_WINDOW_RESIZABLE);
    EXPECT_TRUE(full & SDL_WINDOW_ALLOW_HIGHDPI);
}

TEST_F(RealDisplayTest, AHiddenWindowWaitsForEventsInsteadOfDrawingAndMissesNone) {
    Flip(1);
    EXPECT_EQ(backend->IdleFrames(), 0);
    SDL_HideWindow(backend->Window());
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_z;
    event.key.keysym.scancode = SDL_SCANCODE_Z;
    SDL_PushEvent(&event);
    Flip(1);
    EXPECT_EQ(backend->IdleFrames(), 1);
    EXPECT_EQ(KeyHit(90), 1) << "the event waited for reaches the game";
    DrawRect(10, 10, 4, 4);
    EXPECT_FALSE(Lit(11, 11)) << "a frame nobody sees is not drawn";
    SDL_ShowWindow(backend->Window());
    Flip(1);
    EXPECT_EQ(backend->IdleFrames(), 1);
    DrawRect(10, 10, 4, 4);
    EXPECT_TRUE(Lit(11, 11));
}

// Only the part of a sprite that can show is drawn where that leaves the same
// pixels: its outermost visible pixels still land, the screen under its
// transparent border and under a cell with nothing in it stays as it was, and
// solid drawing still copies every texel.
TEST_F(RealDisplayTest, ASpritesTransparentBorderLeavesTheScreenAsItWas) {
    constexpr uint32_t BLUE = 0xff0000ffu;
    SetClsColor(0, 0, 255);
    Cls();
    auto image = CreateImage(12, 12, 2, ImageFlag::FILTERED);
    auto first = LockImage(image, 0);
    first->Fill(0u);
    first->WritePixel(2, 3, RED);
    first->WritePixel(9, 10, GREEN);
    UnlockImage(image, 0);
    LockImage(image, 1)->Fill(0u);
    UnlockImage(image, 1);

    DrawImage(image, 100, 100, 0);
    DrawImage(image, 200, 100, 1);
    EXPECT_EQ(Pixel(102, 103), RED);
    EXPECT_EQ(Pixel(109, 110), GREEN);
    for (auto [x, y] : {std::pair{100, 100},
                        {101, 103},
                        {102, 102},
                        {110, 110},
                        {109, 111},
                        {111, 111},
                        {205, 105}}) {
        EXPECT_EQ(Pixel(x, y), BLUE) << x << "," << y;
    }
    SetBlend(2);
    DrawImage(image, 300, 100, 1);
    SetBlend(3);
    EXPECT_NE(Pixel(305, 105), BLUE) << "solid drawing copies a transparent texel too";
}

namespace {

// A pixel of what the window holds, counted from its top-left corner.
uint32_t WindowPixel(SDL_Window* window, int x, int y) {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    GLint readFrameBuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFrameBuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    uint32_t pixel = 0;
    glReadPixels(x, height - 1 - y, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &pixel);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFrameBuffer));
    return pixel | 0xff000000u;
}

} // namespace

// A window of the screen's own size is drawn into straight, with no
// off-screen frame kept; any other size gets one, and the picture scaled with
// bars. Resizing and full screen switch between the two, even between a
// frame's drawing and its showing, and the frame reads and shows the same
// either way.
TEST_F(RealDisplayTest, AWindowSwitchesBetweenExactAndScaledAndShowsTheFrameEitherWay) {
    constexpr uint32_t BLACK = 0xff000000u;
    SDL_Window* window = backend->Window();
    // Each frame a square of another colour, so that no frame can pass for
    // one before it.
    const uint32_t colours[] = {RED, GREEN, 0xff0000ffu, 0xffffff00u, 0xff00ffffu, 0xffff00ffu};
    int frames = 0;
    uint32_t colour = 0;
    auto frame = [&] {
        colour = colours[frames++ % std::size(colours)];
        Cls();
        SetColor(static_cast<int>(colour >> 16 & 0xff), static_cast<int>(colour >> 8 & 0xff),
                 static_cast<int>(colour & 0xff));
        DrawRect(200, 200, 200, 200);
        SetColor(255, 255, 255);
    };
    // At 960x600 the screen shows as 800x600 with bars of 80 left and right:
    // the square lands on (236, 156) to (392, 312) of the window.
    auto showsScaled = [&] {
        EXPECT_TRUE(backend->Renderer()->DrawsOffScreen());
        EXPECT_EQ(WindowPixel(window, 240, 160), colour);
        EXPECT_EQ(WindowPixel(window, 390, 310), colour);
        EXPECT_EQ(WindowPixel(window, 395, 395), BLACK);
        EXPECT_EQ(WindowPixel(window, 40, 200), BLACK) << "the bar";
        EXPECT_EQ(Pixel(300, 300), colour);
    };
    auto showsExact = [&] {
        EXPECT_FALSE(backend->Renderer()->DrawsOffScreen());
        EXPECT_EQ(WindowPixel(window, 200, 200), colour);
        EXPECT_EQ(WindowPixel(window, 399, 399), colour);
        EXPECT_EQ(WindowPixel(window, 240, 160), BLACK);
        EXPECT_EQ(Pixel(300, 300), colour);
    };
    auto drawAndShow = [&](const char* what, auto shows) {
        SCOPED_TRACE(what);
        frame();
        Flip(0);
        shows();
    };
    drawAndShow("opened exactly the screen's size", showsExact);
    SDL_SetWindowSize(window, 960, 600);
    drawAndShow("resized", showsScaled);
    SDL_SetWindowSize(window, 1024, 768);
    drawAndShow("resized back", showsExact);

    {
        SCOPED_TRACE("drawn into the window, resized before it shows");
        frame();
        EXPECT_EQ(Pixel(300, 300), colour);
        SDL_SetWindowSize(window, 960, 600);
        Flip(0);
        showsScaled();
    }
    {
        SCOPED_TRACE("drawn off screen, shown in a window of the screen's size");
        frame();
        EXPECT_EQ(Pixel(300, 300), colour);
        SDL_SetWindowSize(window, 1024, 768);
        Flip(0);
        EXPECT_EQ(WindowPixel(window, 199, 300), BLACK);
        EXPECT_EQ(WindowPixel(window, 200, 300), colour);
        EXPECT_EQ(WindowPixel(window, 399, 300), colour);
        EXPECT_EQ(WindowPixel(window, 400, 300), BLACK);
    }
    drawAndShow("the next frame lets go of the off-screen one", showsExact);

    // Full screen on this driver's display takes the screen's own size.
    SDL_SetWindowSize(window, 960, 600);
    drawAndShow("resized before full screen", showsScaled);
    ASSERT_EQ(SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP), 0) << SDL_GetError();
    drawAndShow("full screen", showsExact);
    // Out of it, the window takes a size of its own again (on this driver,
    // the one it opened with), and shows the frame as that size needs.
    ASSERT_EQ(SDL_SetWindowFullscreen(window, 0), 0) << SDL_GetError();
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    drawAndShow("out of full screen", [&] {
        if (width == 1024 && height == 768) {
            showsExact();
        } else {
            EXPECT_TRUE(backend->Renderer()->DrawsOffScreen());
            EXPECT_EQ(Pixel(300, 300), colour);
        }
    });
}

// A frame shown in step with the display that asks for exactly the picture
// on show is neither drawn nor shown again, yet reads as that picture; any
// change (other drawing, changed pixels) is drawn. A picture changed in the
// middle of a frame still shows as it was where it was drawn before.
TEST_F(RealDisplayTest, AFrameRepeatingThePictureOnShowRestsAndStillReadsAsIt) {
    auto image = SolidImage(4, 4, RED);
    auto frame = [&] {
        Cls();
        DrawImage(image, 10, 10);
    };
    Flip(1); // the set-up's clear
    frame();
    Flip(1);
    frame();
    Flip(1);
    EXPECT_EQ(backend->RestingFrames(), 1);
    frame();
    EXPECT_EQ(Pixel(11, 11), RED) << "read before it is shown";
    Flip(1);
    EXPECT_EQ(backend->RestingFrames(), 2);
    EXPECT_EQ(Pixel(11, 11), RED) << "read after";

    frame();
    Flip(0); // measuring: every frame is drawn
    EXPECT_EQ(backend->RestingFrames(), 2);

    LockImage(image)->Fill(GREEN);
    UnlockImage(image);
    frame();
    Flip(1);
    EXPECT_EQ(backend->RestingFrames(), 2);
    EXPECT_EQ(Pixel(11, 11), GREEN);

    frame();
    LockImage(image)->Fill(RED);
    UnlockImage(image);
    DrawImage(image, 30, 10);
    Flip(1);
    EXPECT_EQ(Pixel(11, 11), GREEN);
    EXPECT_EQ(Pixel(31, 11), RED);
    EXPECT_EQ(backend->RestingFrames(), 2);
}

namespace {

// A pad made in software, plugged in and unplugged as a real one would be.
class TVirtualPad {
public:
    TVirtualPad() {
        // Pads are heard only while a window of ours has the keyboard, which
        // an off-screen window never has.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // Our own hold on the pad subsystem, so the pad outlives any backend.
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                            SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        if (device_ >= 0) {
            joystick_ = SDL_JoystickOpen(device_);
        }
    }
    ~TVirtualPad() {
        Unplug();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    }
    TVirtualPad(const TVirtualPad&) = delete;
    TVirtualPad& operator=(const TVirtualPad&) = delete;

    bool Plugged() const { return joystick_ != nullptr; }
    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    }
    void Axis(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, value);
    }
    void Unplug() {
        if (joystick_) {
            SDL_JoystickClose(joystick_);
            joystick_ = nullptr;
            SDL_JoystickDetachVirtual(device_);
        }
    }

private:
    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

} // namespace

TEST_F(RealDisplayTest, APadPluggedInDuringPlayPressesKeysUntilUnplugged) {
    TVirtualPad pad;
    ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
    EXPECT_EQ(KeyDown(90), 0); // takes in the news of the pad
    EXPECT_EQ(backend->OpenPads(), 1);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    EXPECT_EQ(KeyHit(90), 1);
    EXPECT_EQ(KeyDown(90), 1);
    EXPECT_EQ(KeyDown(Key::LEFT), 1);
    pad.Unplug();
    EXPECT_EQ(KeyDown(90), 0);
    EXPECT_EQ(KeyDown(Key::LEFT), 0);
    EXPECT_EQ(backend->OpenPads(), 0);
}

// A hidden window asks the system for news once a frame, not at every look.
TEST_F(RealDisplayTest, APadUsedWhileTheWindowIsHiddenReachesTheGameByTheNextFrame) {
    TVirtualPad pad;
    ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
    EXPECT_EQ(KeyDown(90), 0); // takes in the news of the pad
    SDL_HideWindow(backend->Window());
    Flip(1);
    ASSERT_EQ(backend->IdleFrames(), 1);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    Flip(1);
    EXPECT_EQ(KeyHit(90), 1);
    EXPECT_EQ(KeyDown(90), 1);
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    Flip(1);
    EXPECT_EQ(KeyDown(90), 0);
}

TEST_F(RealDisplayTest, APadPluggedInBeforeTheStartIsOpenedWithTheDisplay) {
    TVirtualPad pad;
    ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
    auto fresh = std::make_unique<TSdlBackend>();
    backend = fresh.get();
    TPlatform::Instance().SetBackend(std::move(fresh));
    ASSERT_EQ(Graphics(1024, 768, 0, 60, 0), 1) << backend->LastError();
    EXPECT_EQ(backend->OpenPads(), 1); // before any event is read
    pad.Button(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_EQ(KeyHit(Key::SPACE), 1);
    EXPECT_EQ(backend->OpenPads(), 1) << "announced again, opened once";
}
