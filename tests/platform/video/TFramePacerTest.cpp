#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/video/TFramePacer.h"

using namespace std::chrono_literals;
using TClock = TFramePacer::TClock;

// A pacer on a clock the test moves: sleeping moves it to the wake-up time.
struct FakeClock {
    TClock::time_point now = TClock::time_point(1000s);
    std::vector<TClock::duration> sleeps;

    TFramePacer Pacer() {
        return TFramePacer([this] { return now; },
                           [this](TClock::time_point until) {
                               sleeps.push_back(until - now);
                               now = until;
                           });
    }
};

TEST(TFramePacerTest, QuickFramesAreSpreadOverTheDisplaysRate) {
    struct Case {
        int hertz;
        TClock::duration period;
    };
    const TClock::duration second = 1s;
    // A display that does not say its rate is taken as 60 Hz.
    for (const Case& c : {Case{60, second / 60}, Case{0, second / 60}, Case{-5, second / 60},
                          Case{144, second / 144}}) {
        SCOPED_TRACE(c.hertz);
        FakeClock clock;
        TFramePacer pacer = clock.Pacer();
        pacer.SetRate(c.hertz);
        const TClock::time_point start = clock.now;
        pacer.Wait(); // the first frame sets the beat
        for (int frame = 1; frame <= 10; ++frame) {
            clock.now += 2ms; // drawing a frame
            pacer.Wait();
            EXPECT_EQ(clock.now - start, frame * c.period);
        }
        ASSERT_EQ(clock.sleeps.size(), 10u);
        EXPECT_EQ(clock.sleeps.back(), c.period - 2ms);
    }
}

TEST(TFramePacerTest, ASlowFrameIsNotMadeUpByHurryingTheNext) {
    FakeClock clock;
    TFramePacer pacer = clock.Pacer();
    pacer.SetRate(50); // 20 ms a frame
    pacer.Wait();
    clock.now += 45ms; // more than two frames' worth
    pacer.Wait();
    EXPECT_TRUE(clock.sleeps.empty());
    const TClock::time_point late = clock.now;
    clock.now += 5ms;
    pacer.Wait();
    // A whole period after the slow frame ended, not sooner.
    EXPECT_EQ(clock.now - late, 20ms);
}

TEST(TFramePacerTest, SpareWorkGetsTheTimeAFrameWouldWait) {
    FakeClock clock;
    TFramePacer pacer = clock.Pacer();
    pacer.SetRate(50); // 20 ms a frame
    std::vector<TClock::duration> given;
    pacer.SetSpareWork([&](TClock::time_point deadline) {
        given.push_back(deadline - clock.now);
        clock.now = deadline; // works right up to it
    });
    pacer.Wait(); // the first frame sets the beat
    EXPECT_TRUE(given.empty());
    clock.now += 5ms;
    pacer.Wait();
    ASSERT_EQ(given.size(), 1u);
    // All but a millisecond of the wait, and the frame still ends on its beat.
    EXPECT_EQ(given[0], 14ms);
    EXPECT_EQ(clock.sleeps, std::vector<TClock::duration>{1ms});
    clock.now += 30ms; // a slow frame has nothing to spare
    pacer.Wait();
    EXPECT_EQ(given.size(), 1u);
    // Before a swap that waits for the display, a quarter of a frame.
    pacer.WorkBeforeBlank();
    ASSERT_EQ(given.size(), 2u);
    EXPECT_EQ(given[1], 5ms);
}
