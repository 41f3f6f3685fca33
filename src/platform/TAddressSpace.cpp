#include "platform/TAddressSpace.h"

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

unsigned TAddressSpace::ThreadsPerPool() {
    return ThreadsPerPool(Limit(), std::thread::hardware_concurrency());
}

unsigned TAddressSpace::ThreadsPerPool(std::optional<long long> limit, unsigned cores) {
    const unsigned all = std::max(1u, cores);
    if (!limit) {
        return all;
    }
    const long long room = std::max(0LL, *limit - FOR_GL) / PER_THREAD;
    return static_cast<unsigned>(std::clamp<long long>(room, 1, all));
}
