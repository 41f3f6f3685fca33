#include <gtest/gtest.h>

#include <ctime>

#include "platform/api/Random.h"
#include "platform/video/TSdlBackend.h"

namespace {
int64_t SystemMonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
} // namespace

// The real clock counts from a point outside the program (the system's boot),
// so two start-ups a moment apart read different times and seed the game's
// random numbers differently.
TEST(SdlClockTest, TwoStartUpsAMomentApartSeedDifferently) {
    const int64_t before = SystemMonotonicMs();
    TSdlBackend first;
    const int64_t firstStart = first.Now();
    EXPECT_GE(firstStart, before);
    EXPECT_LE(firstStart, SystemMonotonicMs());

    // A moment later, by the system's clock (no sleeping).
    while (SystemMonotonicMs() < firstStart + 3) {
    }
    TSdlBackend second;
    const int64_t secondStart = second.Now();
    EXPECT_GE(secondStart, firstStart + 3);

    SeedRnd(static_cast<int>(firstStart));
    const int firstRoll = Rand(0, 1 << 30);
    SeedRnd(static_cast<int>(secondStart));
    EXPECT_NE(Rand(0, 1 << 30), firstRoll);
}
