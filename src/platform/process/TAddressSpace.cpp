#include "platform/process/TAddressSpace.h"

#include <algorithm>
#include <climits>
#include <thread>

#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
#include <sys/resource.h>
#endif

std::optional<long long> TAddressSpace::Limit() {
#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        return static_cast<long long>(
            std::min<rlim_t>(limit.rlim_cur, static_cast<rlim_t>(LLONG_MAX)));
    }
#endif
    return std::nullopt;
}

TAddressSpace::TShares TAddressSpace::Shares() {
    return Shares(Limit(), std::thread::hardware_concurrency());
}

TAddressSpace::TShares TAddressSpace::Shares(std::optional<long long> limit, unsigned cores) {
    const unsigned all = std::max(1u, cores);
    if (!limit) {
        return {1, 1, all, all};
    }
    long long left = std::max(0LL, *limit - FOR_GL) / PER_THREAD;
    const auto take = [&left](long long most) {
        const long long taken = std::clamp(left, 0LL, most);
        left -= taken;
        return static_cast<unsigned>(taken);
    };
    TShares shares;
    shares.font = take(1);
    shares.sound = take(1);
    shares.pictures = take(std::min<long long>(all, (left + 1) / 2));
    shares.renderer = take(all);
    return shares;
}
