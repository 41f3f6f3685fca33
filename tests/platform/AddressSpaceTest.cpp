#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/process/TAddressSpace.h"

namespace {
constexpr long long MB = 1LL << 20;
constexpr long long KB = 1LL << 10;
using TShares = TAddressSpace::TShares;
} // namespace

// With no limit on the address space the font and the sound device get a
// thread each and each pool one a core. Under a limit every thread comes out
// of one budget, one thread for each 48 MB above the 384 MB kept for GL: the
// font's and the sound's first, then the pools halve the rest, the pictures
// taking the odd one, each pool at most the cores.
TEST(AddressSpace, StartUpsThreadsShareOneBudgetUnderALimit) {
    struct TCase {
        const char* what;
        std::optional<long long> limit;
        unsigned cores;
        TShares shares; // font, sound, pictures, renderer
    };
    const TCase cases[] = {
        {"no limit", std::nullopt, 15, {1, 1, 15, 15}},
        {"no limit, the cores unknown", std::nullopt, 0, {1, 1, 1, 1}},
        {"ulimit -v 500000 on fifteen cores: room for two", 500000 * KB, 15, {1, 1, 0, 0}},
        {"room for one", (384 + 48) * MB, 15, {1, 0, 0, 0}},
        {"just short of room for one", (384 + 48) * MB - 1, 15, {0, 0, 0, 0}},
        {"less than GL needs", 300000 * KB, 15, {0, 0, 0, 0}},
        {"no room at all", 0, 8, {0, 0, 0, 0}},
        {"room for three", (384 + 3 * 48) * MB, 16, {1, 1, 1, 0}},
        {"room for seven", (384 + 7 * 48) * MB, 16, {1, 1, 3, 2}},
        {"room for seven on two cores", (384 + 7 * 48) * MB, 2, {1, 1, 2, 2}},
        {"a generous limit", 8192 * MB, 15, {1, 1, 15, 15}},
    };
    for (const auto& c : cases) {
        const TShares shares = TAddressSpace::Shares(c.limit, c.cores);
        EXPECT_EQ(shares, c.shares) << c.what << ": " << shares.font << ' ' << shares.sound << ' '
                                    << shares.pictures << ' ' << shares.renderer;
    }
}

// However the limit and the cores fall, the threads together never take more
// than the budget.
TEST(AddressSpace, TheThreadsTogetherFitTheBudget) {
    for (const unsigned cores : {1u, 2u, 3u, 15u, 64u}) {
        for (long long limit = 0; limit <= 4096 * MB; limit += 7 * MB) {
            const long long budget =
                std::max(0LL, limit - TAddressSpace::FOR_GL) / TAddressSpace::PER_THREAD;
            const TShares shares = TAddressSpace::Shares(limit, cores);
            ASSERT_LE(shares.Total(), budget) << limit / MB << " MB on " << cores << " cores";
            ASSERT_LE(shares.pictures, cores);
            ASSERT_LE(shares.renderer, cores);
        }
    }
}
