#include "platform/media/TImagePreloader.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {
// Files are matched by where they are, so a load made from another working
// folder does not take a picture made for this one, and by how they are cut.
std::string Key(const TImageLoad& load) {
    std::error_code error;
    return std::filesystem::absolute(load.path, error).lexically_normal().string() + '|' +
           std::to_string(load.flags) + '|' + std::to_string(load.cellWidth) + 'x' +
           std::to_string(load.cellHeight) + '|' + std::to_string(load.first) + '+' +
           std::to_string(load.count);
}
} // namespace

TImagePreloader& TImagePreloader::Instance() {
    static TImagePreloader preloader;
    return preloader;
}

TImagePreloader::~TImagePreloader() {
    Stop();
}

void TImagePreloader::Start(const std::vector<TImageLoad>& loads, TBuild build) {
    Stop();
#ifdef __EMSCRIPTEN__
    // A page has no threads to spare: each picture loads when it is asked for.
    static_cast<void>(loads);
    static_cast<void>(build);
    return;
#endif
    struct TBatch {
        std::vector<TImageLoad> loads;
        std::vector<std::promise<TImagePtr>> promises;
        TBuild build;
        std::atomic<size_t> next{0};
    };
    auto batch = std::make_shared<TBatch>();
    batch->loads = loads;
    batch->promises.resize(loads.size());
    batch->build = std::move(build);
    for (size_t i = 0; i < loads.size(); ++i) {
        pending_.emplace(Key(loads[i]), batch->promises[i].get_future().share());
    }
    // Each worker takes the next load nobody has taken, so they are started in order.
    const auto work = [batch] {
        for (size_t i = batch->next++; i < batch->loads.size(); i = batch->next++) {
            TImagePtr image;
            try {
                image = batch->build(batch->loads[i]);
            } catch (...) {
                // A picture that could not be made is a picture that failed to load.
            }
            batch->promises[i].set_value(std::move(image));
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t count = std::min<size_t>({2, cores, std::max<size_t>(1, loads.size())});
    for (size_t i = 0; i < count; ++i) {
        try {
            workers_.emplace_back(work);
        } catch (const std::system_error&) {
            // The system gives no more threads (a process limit): the workers
            // that did start do the whole batch.
            break;
        }
    }
    if (workers_.empty()) {
        // None did: every load is made on the game thread when it is asked for.
        pending_.clear();
    }
}

std::optional<TImagePtr> TImagePreloader::Take(const TImageLoad& load) {
    auto it = pending_.find(Key(load));
    if (it == pending_.end()) {
        return std::nullopt;
    }
    auto image = it->second.get();
    pending_.erase(it);
    return image;
}

bool TImagePreloader::Ready(const TImageLoad& load) const {
    const auto it = pending_.find(Key(load));
    return it == pending_.end() ||
           it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void TImagePreloader::Stop() {
    for (auto& worker : workers_) {
        worker.join();
    }
    workers_.clear();
    pending_.clear();
}
