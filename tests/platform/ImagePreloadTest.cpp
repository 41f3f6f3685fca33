#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "PngFixture.h"
#include "platform/api/Images.h"
#include "platform/media/TImagePreloader.h"
#include "platform/process/TAddressSpace.h"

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

// --- Made in slices on the game thread, as in a browser ---------------------------------

namespace {

using TClock = TImagePreloader::TClock;

// A picture with black to mask, colours to bleed and more rows than one band
// of work, so every slice boundary is crossed.
std::vector<uint32_t> Speckled(int width, int height) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    uint32_t seed = 7;
    for (size_t i = 0; i < pixels.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        const bool black = (seed >> 20) % 3 == 0;
        pixels[i] = black ? 0xff000000u : 0xff000000u | (seed >> 8);
    }
    return pixels;
}

testing::AssertionResult SamePixels(const TImagePtr& made, const TImagePtr& loaded) {
    if (!made || !loaded) {
        return made == loaded ? testing::AssertionSuccess()
                              : testing::AssertionFailure() << "only one of them is empty";
    }
    if (CountFrames(made) != CountFrames(loaded) || ImageWidth(made) != ImageWidth(loaded) ||
        ImageHeight(made) != ImageHeight(loaded) || made->Flags() != loaded->Flags()) {
        return testing::AssertionFailure() << "cut otherwise";
    }
    for (int cell = 0; cell < CountFrames(made); ++cell) {
        const auto a = LockImage(made, cell);
        const auto b = LockImage(loaded, cell);
        const size_t count = static_cast<size_t>(a->Width()) * a->Height();
        if (!std::equal(a->Pixels(), a->Pixels() + count, b->Pixels())) {
            return testing::AssertionFailure() << "cell " << cell << " differs";
        }
    }
    return testing::AssertionSuccess();
}

struct TSlicedBatch {
    TempFolder folder{"brindlewick-preload-sliced"};
    std::vector<TImageLoad> loads;
    std::vector<TImagePtr> expected;

    TSlicedBatch() {
        const int width = 300;
        const int height = 250;
        EXPECT_TRUE(WritePng(folder.File("speckled.png"), width, height, Speckled(width, height)));
        EXPECT_TRUE(WritePng(folder.File("sheet.png"), 100, 100, Speckled(100, 100)));
        std::ofstream(folder.File("broken.png")) << "not a picture";
        loads = {{folder.File("speckled.png"), -1},
                 {folder.File("sheet.png"), -1, 30, 40, 1, 4},
                 {folder.File("missing.png"), -1},
                 {folder.File("broken.png"), 0},
                 {folder.File("speckled.png"), ImageFlag::MASKED}};
        for (const auto& load : loads) {
            expected.push_back(load.cellWidth > 0
                                   ? LoadAnimImage(load.path, load.cellWidth, load.cellHeight,
                                                   load.first, load.count, load.flags)
                                   : LoadImage(load.path, load.flags));
        }
    }
};

} // namespace

TEST(ImagePreload, InSlicesTheBatchIsMadeInOrderAStepAtATime) {
    TSlicedBatch batch;
    TImagePreloader preloader(TImagePreloader::TMode::SLICES);
    preloader.Start(batch.loads);
    // A deadline already past: each call still does one step, and only one.
    const auto past = [] { return TClock::now() - std::chrono::seconds(1); };
    ASSERT_TRUE(preloader.Work(past()));
    // That step read the first file and no other: the rest are made from
    // these files as they are now.
    ASSERT_TRUE(WriteSolidPng(batch.folder.File("speckled.png"), 300, 250, BLUE));
    ASSERT_TRUE(WriteSolidPng(batch.folder.File("sheet.png"), 100, 100, RED));
    int calls = 1;
    for (; preloader.Work(past()) && calls < 100000; ++calls) {
    }
    EXPECT_FALSE(preloader.Work(TClock::now())) << "nothing left to make";
    EXPECT_GT(calls, 20) << "a large masked picture takes many steps";
    const auto& last = batch.loads.back();
    const std::vector<TImagePtr> expected{
        batch.expected[0],
        LoadAnimImage(batch.loads[1].path, 30, 40, 1, 4, -1),
        nullptr,
        nullptr,
        LoadImage(last.path, last.flags),
    };
    ASSERT_TRUE(expected[1] && expected[4]);
    EXPECT_EQ(FirstPixel(expected[1]), RED);
    for (size_t i = 0; i < batch.loads.size(); ++i) {
        SCOPED_TRACE(i);
        const auto made = preloader.Take(batch.loads[i]);
        ASSERT_TRUE(made.has_value());
        EXPECT_TRUE(SamePixels(*made, expected[i]));
        EXPECT_FALSE(preloader.Take(batch.loads[i]).has_value()) << "taken once";
    }
    EXPECT_FALSE(batch.expected[2]) << "missing";
    EXPECT_FALSE(batch.expected[3]) << "broken";
}

TEST(ImagePreload, InSlicesALoadTakenUnfinishedIsFinishedThen) {
    TSlicedBatch batch;
    TImagePreloader preloader(TImagePreloader::TMode::SLICES);
    preloader.Start(batch.loads);
    EXPECT_TRUE(preloader.Work(TClock::now() - std::chrono::seconds(1))) << "more to make";
    // Taken out of order: the later one first, then the one that was started.
    const auto sheet = preloader.Take(batch.loads[1]);
    ASSERT_TRUE(sheet.has_value());
    EXPECT_TRUE(SamePixels(*sheet, batch.expected[1]));
    const auto speckled = preloader.Take(batch.loads[0]);
    ASSERT_TRUE(speckled.has_value());
    EXPECT_TRUE(SamePixels(*speckled, batch.expected[0]));
    // A load the batch does not hold is made by its asker.
    EXPECT_FALSE(preloader.Take({batch.folder.File("speckled.png"), 0}).has_value());
    // Working to a later deadline finishes what is left.
    EXPECT_FALSE(preloader.Work(TClock::now() + std::chrono::seconds(30)));
    const auto masked = preloader.Take(batch.loads.back());
    ASSERT_TRUE(masked.has_value());
    EXPECT_TRUE(SamePixels(*masked, batch.expected.back()));
    preloader.Stop();
    EXPECT_FALSE(preloader.Take(batch.loads[2]).has_value()) << "dropped when stopped";
}

// A page brings its files in while the game runs, a few at a time, so a small file may
// pass a large one: a file still on its way is passed over, those behind it are made
// meanwhile, and it is made once it is here.
TEST(ImagePreload, InSlicesAFileStillComingIsPassedOverUntilItIsHere) {
    TempFolder folder("brindlewick-preload-coming");
    ASSERT_TRUE(WriteSolidPng(folder.File("first.png"), 2, 2, RED));
    ASSERT_TRUE(WriteSolidPng(folder.File("behind.png"), 2, 2, BLUE));
    const TImageLoad first{folder.File("first.png"), 0};
    const TImageLoad late{folder.File("late.png"), 0};
    const TImageLoad behind{folder.File("behind.png"), 0};
    bool lateHere = false;
    TImagePreloader preloader(TImagePreloader::TMode::SLICES);
    preloader.SetStillComing(
        [&](const std::string& path) { return !lateHere && path == late.path; });
    preloader.Start({first, late, behind});

    EXPECT_TRUE(preloader.Work(TClock::now() + std::chrono::seconds(30))) << "late.png is left";
    EXPECT_TRUE(preloader.WaitsForAFile());
    // Files changed now show what was made while late.png was on its way.
    ASSERT_TRUE(WriteSolidPng(folder.File("first.png"), 2, 2, BLUE));
    ASSERT_TRUE(WriteSolidPng(folder.File("behind.png"), 2, 2, RED));

    ASSERT_TRUE(WriteSolidPng(folder.File("late.png"), 2, 2, RED));
    lateHere = true;
    EXPECT_FALSE(preloader.WaitsForAFile());
    EXPECT_FALSE(preloader.Work(TClock::now() + std::chrono::seconds(30)));
    const auto made = preloader.Take(late);
    ASSERT_TRUE(made.has_value());
    ASSERT_TRUE(*made) << "made from the file that arrived, not a missing picture";
    EXPECT_EQ(FirstPixel(*made), RED);
    EXPECT_EQ(FirstPixel(*preloader.Take(first)), RED) << "made before late.png arrived";
    EXPECT_EQ(FirstPixel(*preloader.Take(behind)), BLUE)
        << "made while late.png, ahead of it, was still on its way";
}

// A page has the batch made as its files arrive, before the game starts the same batch:
// the new batch keeps what was made of each load it holds too, missing or broken ones
// included (their loads still fail), follows its own order, and drops the rest.
TEST(ImagePreload, InSlicesANewBatchTakesOverWhatTheLastMadeOfTheSameLoads) {
    TSlicedBatch batch;
    const TImageLoad& speckled = batch.loads[0];
    const TImageLoad& missing = batch.loads[2];
    const TImageLoad& broken = batch.loads[3];
    const TImageLoad late{batch.folder.File("late.png"), 0};
    bool lateHere = false;
    TImagePreloader preloader(TImagePreloader::TMode::SLICES);
    preloader.SetStillComing(
        [&](const std::string& path) { return !lateHere && path == late.path; });
    preloader.Start({speckled, missing, broken, late, batch.loads[1]});
    EXPECT_TRUE(preloader.Work(TClock::now() + std::chrono::seconds(30)));
    EXPECT_TRUE(preloader.WaitsForAFile()) << "late.png is still on its way";
    // Changed now: a load made again would show it.
    ASSERT_TRUE(WriteSolidPng(batch.folder.File("speckled.png"), 2, 2, BLUE));
    ASSERT_TRUE(WriteSolidPng(batch.folder.File("missing.png"), 2, 2, BLUE));
    ASSERT_TRUE(WriteSolidPng(batch.folder.File("sheet.png"), 100, 100, RED));

    // The game's batch: late.png first now, the sheet no more, a new cut of speckled.png.
    const TImageLoad masked = batch.loads[4];
    preloader.Start({late, speckled, missing, broken, masked});
    EXPECT_FALSE(preloader.WaitsForAFile()) << "the new cut can be made meanwhile";
    EXPECT_TRUE(preloader.Work(TClock::now() + std::chrono::seconds(30)));
    EXPECT_TRUE(preloader.WaitsForAFile()) << "only late.png is left";
    ASSERT_TRUE(WriteSolidPng(late.path, 2, 2, RED));
    lateHere = true;
    EXPECT_FALSE(preloader.WaitsForAFile());
    EXPECT_FALSE(preloader.Work(TClock::now() + std::chrono::seconds(30)));
    EXPECT_FALSE(preloader.Take(batch.loads[1]).has_value()) << "dropped: not in the new batch";
    const auto kept = preloader.Take(speckled);
    ASSERT_TRUE(kept.has_value());
    EXPECT_TRUE(SamePixels(*kept, batch.expected[0])) << "made before, not made again";
    const auto stillMissing = preloader.Take(missing);
    ASSERT_TRUE(stillMissing.has_value());
    EXPECT_FALSE(*stillMissing) << "missing when it was made: its load fails as before";
    const auto stillBroken = preloader.Take(broken);
    ASSERT_TRUE(stillBroken.has_value());
    EXPECT_FALSE(*stillBroken);
    const auto newCut = preloader.Take(masked);
    ASSERT_TRUE(newCut.has_value() && *newCut);
    EXPECT_EQ(FirstPixel(*newCut), BLUE) << "a load new to the batch is made from the file now";
    const auto arrived = preloader.Take(late);
    ASSERT_TRUE(arrived.has_value() && *arrived);
    EXPECT_EQ(FirstPixel(*arrived), RED);
}

// --- On workers: stopping early, and memory running out -----------------------------------

// Stopped while every worker is busy (the game ending as its display fails to
// open), the preloader lets them go at once: no worker starts another load,
// and the stop does not wait for the batch.
TEST(ImagePreload, StoppingLetsBusyWorkersGoWithoutMakingTheRest) {
    std::atomic<int> started{0};
    std::atomic<bool> released{false};
    const auto busy = [&](const TImageLoad&, const std::atomic<bool>& stop) -> TImagePtr {
        ++started;
        // Busy until the preloader lets it go (or the test gives up on that).
        while (!stop && !released) {
            std::this_thread::yield();
        }
        return nullptr;
    };
    TImagePreloader preloader(TImagePreloader::TMode::WORKERS, busy);
    std::vector<TImageLoad> loads;
    for (int i = 0; i < 12; ++i) {
        loads.push_back({"picture" + std::to_string(i) + ".png", 0});
    }
    const int workers = static_cast<int>(std::min<size_t>(TAddressSpace::Shares().pictures, 12));
    if (workers == 0) {
        GTEST_SKIP() << "the address space leaves the pictures no workers";
    }
    preloader.Start(loads);
    // Every worker busy: waited for as long as a loaded machine might take to
    // start them, no longer, so a worker that never starts fails the test.
    const auto startDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (started < workers && std::chrono::steady_clock::now() < startDeadline) {
        std::this_thread::yield();
    }
    ASSERT_EQ(started, workers) << "not every worker started";
    auto stopping = std::async(std::launch::async, [&] { preloader.Stop(); });
    // A stop that waits for the workers to finish on their own never ends:
    // the test lets them go after a long while, and fails.
    const bool stoppedAtOnce =
        stopping.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    released = true;
    stopping.wait();
    EXPECT_TRUE(stoppedAtOnce) << "the stop waited for the batch";
    EXPECT_EQ(started, workers) << "a load was started after the stop";
}

// A worker that runs out of memory has made no picture that failed to load:
// the load that takes it meets the shortage as if it had made it itself.
TEST(ImagePreload, MemoryRunningOutOnAWorkerReachesTheLoadThatTakesIt) {
    const TImageLoad starved{"starved.png", 0};
    const TImageLoad broken{"broken.png", 0};
    TImagePreloader preloader(TImagePreloader::TMode::WORKERS,
                              [&](const TImageLoad& load, const std::atomic<bool>&) -> TImagePtr {
                                  if (load.path == starved.path) {
                                      throw std::bad_alloc();
                                  }
                                  return nullptr;
                              });
    preloader.Start({starved, broken});
    EXPECT_THROW(preloader.Take(starved), std::bad_alloc);
    const auto failed = preloader.Take(broken);
    ASSERT_TRUE(failed.has_value());
    EXPECT_FALSE(*failed) << "a picture that failed is still an empty image";
}

#if !defined(__SANITIZE_ADDRESS__)
// The same with the real picture maker, short of address space for a large
// picture's pixels (100 MB) though not for its file: the load meets
// std::bad_alloc, never an empty image that would say the file is missing or
// broken, whether a worker or the game thread made it.
TEST(ImagePreload, APictureTooLargeForTheMemoryLeftIsNoMissingPicture) {
    TempFolder folder("brindlewick-preload-starved");
    const auto path = folder.File("large.png");
    ASSERT_TRUE(WritePlainPng(path, 5000, 5000));
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto loadStarved = [&path](bool preloaded) {
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        // What the process maps now, and 64 MB more.
        std::ifstream status("/proc/self/status");
        std::string line;
        rlim_t mapped = 0;
        while (std::getline(status, line)) {
            if (line.rfind("VmSize:", 0) == 0) {
                mapped = std::stoull(line.substr(7)) * 1024;
            }
        }
        limit.rlim_cur = mapped + 64 * 1024 * 1024;
        if (mapped == 0 || setrlimit(RLIMIT_AS, &limit) != 0) {
            _exit(2);
        }
        if (preloaded) {
            PreloadImages({{path, -1}});
        }
        int outcome = 0;
        try {
            outcome = LoadImage(path, -1) ? 3 : 4;
        } catch (const std::bad_alloc&) {
            outcome = 5;
        }
        // This process made the folder, and ends without its destructors.
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(path).parent_path(), ignored);
        _exit(outcome);
    };
    EXPECT_EXIT(loadStarved(true), ::testing::ExitedWithCode(5), "") << "made by a worker";
    EXPECT_EXIT(loadStarved(false), ::testing::ExitedWithCode(5), "") << "made when asked";
}
#endif
