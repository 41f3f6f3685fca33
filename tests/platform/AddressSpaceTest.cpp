#include <gtest/gtest.h>

#include <optional>

#include "platform/TAddressSpace.h"

namespace {
constexpr long long MB = 1LL << 20;
constexpr long long KB = 1LL << 10;
} // namespace

// A pool that would start a thread a core gets the cores when nothing limits
// the address space, and under a limit one thread for each 48 MB above the
// 384 MB kept for GL: never none, never more than the cores.
TEST(AddressSpace, ThreadsAPoolMayStartFitTheRoomALimitLeaves) {
    struct TCase {
        const char* what;
        std::optional<long long> limit;
        unsigned cores;
        unsigned threads;
    };
    const TCase cases[] = {
        {"no limit", std::nullopt, 15, 15},
        {"no limit, the cores unknown", std::nullopt, 0, 1},
        {"ulimit -v 500000 on fifteen cores", 500000 * KB, 15, 2},
        {"ulimit -v 500000 on one core", 500000 * KB, 1, 1},
        {"less than GL needs", 300000 * KB, 15, 1},
        {"room for three", (384 + 3 * 48) * MB, 16, 3},
        {"just short of room for three", (384 + 3 * 48) * MB - 1, 16, 2},
        {"a generous limit", 8192 * MB, 15, 15},
        {"no room at all", 0, 8, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TAddressSpace::ThreadsPerPool(c.limit, c.cores), c.threads) << c.what;
    }
}
