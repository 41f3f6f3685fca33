#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PngFixture.h"
#include "platform/Images.h"

namespace {

constexpr uint32_t RED = 0xffff0000u;
constexpr uint32_t BLUE = 0xff0000ffu;

uint32_t FirstPixel(const TImagePtr& image, int cell = 0) {
    return LockImage(image, cell)->ReadPixel(0, 0);
}

} // namespace

TEST(ImagePreload, LoadsTakeWhatWasMadeAheadAndFailAsTheyWouldHave) {
    TempFolder folder("brindlewick-preload");
    ASSERT_TRUE(WriteSolidPng(folder.File("red.png"), 4, 2, RED));
    ASSERT_TRUE(
        WritePng(folder.File("strip.png"), 4, 2, {RED, RED, BLUE, BLUE, RED, RED, BLUE, BLUE}));
    std::ofstream(folder.File("broken.png")) << "not a picture";
    ASSERT_TRUE(WriteSolidPng(folder.File("late.png"), 2, 2, BLUE));
    ASSERT_TRUE(WriteSolidPng(folder.File("masked.png"), 2, 2, 0xff000000u));

    PreloadImages({{folder.File("red.png"), 0},
                   {folder.File("strip.png"), 0, 2, 2, 0, 2},
                   {folder.File("missing.png"), 0},
                   {folder.File("broken.png"), 0},
                   {folder.File("red.png"), 0},
                   {folder.File("masked.png"), -1}});
    // Changed after the start: the preloaded picture may be the old or the
    // new one, but a file that was not in the batch is read when asked for.
    ASSERT_TRUE(WriteSolidPng(folder.File("late.png"), 2, 2, RED));

    auto red = LoadImage(folder.File("red.png"), 0);
    ASSERT_TRUE(red);
    EXPECT_EQ(ImageWidth(red), 4);
    EXPECT_EQ(FirstPixel(red), RED);
    auto strip = LoadAnimImage(folder.File("strip.png"), 2, 2, 0, 2, 0);
    ASSERT_TRUE(strip);
    ASSERT_EQ(CountFrames(strip), 2);
    EXPECT_EQ(FirstPixel(strip, 0), RED);
    EXPECT_EQ(FirstPixel(strip, 1), BLUE);
    EXPECT_FALSE(LoadImage(folder.File("missing.png"), 0));
    EXPECT_FALSE(LoadImage(folder.File("broken.png"), 0));
    EXPECT_EQ(FirstPixel(LoadImage(folder.File("late.png"), 0)), RED);
    auto masked = LoadImage(folder.File("masked.png"), -1);
    ASSERT_TRUE(masked);
    EXPECT_EQ(FirstPixel(masked) >> 24, 0u) << "made with its mask";

    // Taken once: a second load reads the file again and sees its change.
    ASSERT_TRUE(WriteSolidPng(folder.File("red.png"), 4, 2, BLUE));
    EXPECT_EQ(FirstPixel(LoadImage(folder.File("red.png"), 0)), BLUE);
    StopPreloadingImages();
}

// A load that cuts or flags the file otherwise than the batch did makes its
// own image rather than taking one made for another use.
TEST(ImagePreload, OnlyALoadOfTheSameCutAndFlagsTakesThePreloadedImage) {
    TempFolder folder("brindlewick-preload-cut");
    const std::vector<uint32_t> strip{RED, RED, BLUE, BLUE, RED, RED, BLUE, BLUE};
    ASSERT_TRUE(WritePng(folder.File("strip.png"), 4, 2, strip));
    PreloadImages({{folder.File("strip.png"), 0, 2, 2, 0, 2}});
    const auto whole = LoadImage(folder.File("strip.png"), 0);
    ASSERT_TRUE(whole);
    EXPECT_EQ(ImageWidth(whole), 4);
    const auto second = LoadAnimImage(folder.File("strip.png"), 2, 2, 1, 1, 0);
    ASSERT_TRUE(second);
    EXPECT_EQ(FirstPixel(second), BLUE);
    const auto filtered = LoadAnimImage(folder.File("strip.png"), 2, 2, 0, 2, ImageFlag::FILTERED);
    ASSERT_TRUE(filtered);
    EXPECT_EQ(filtered->Flags(), ImageFlag::FILTERED);
    // The batch's own load is still there for the asking.
    const auto preloaded = LoadAnimImage(folder.File("strip.png"), 2, 2, 0, 2, 0);
    ASSERT_TRUE(preloaded);
    ASSERT_EQ(CountFrames(preloaded), 2);
    EXPECT_EQ(FirstPixel(preloaded, 1), BLUE);
    StopPreloadingImages();
}

TEST(ImagePreload, StoppingDropsWhatWasNotLoaded) {
    TempFolder folder("brindlewick-preload-stop");
    ASSERT_TRUE(WriteSolidPng(folder.File("a.png"), 2, 2, RED));
    PreloadImages({{folder.File("a.png"), 0}});
    StopPreloadingImages();
    ASSERT_TRUE(WriteSolidPng(folder.File("a.png"), 2, 2, BLUE));
    EXPECT_EQ(FirstPixel(LoadImage(folder.File("a.png"), 0)), BLUE);
}
