#include "platform/media/TImagePreloader.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/process/TAddressSpace.h"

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

TImagePreloader::TImagePreloader(TMode mode, TMaker maker) : mode_(mode), maker_(std::move(maker)) {
    if (!maker_) {
        maker_ = [](const TImageLoad& load, const std::atomic<bool>& stop) {
            return TImageMaker::MakeWhole(load, stop);
        };
    }
}

TImagePreloader::~TImagePreloader() {
    Stop();
}

void TImagePreloader::Start(const std::vector<TImageLoad>& loads) {
    if (mode_ == TMode::SLICES) {
        auto made = std::move(sliced_);
        Stop();
        StartSlices(loads, std::move(made));
        return;
    }
    Stop();
    struct TBatch {
        std::vector<TImageLoad> loads;
        std::vector<std::promise<TImagePtr>> promises;
        std::atomic<size_t> next{0};
    };
    auto batch = std::make_shared<TBatch>();
    batch->loads = loads;
    batch->promises.resize(loads.size());
    for (size_t i = 0; i < loads.size(); ++i) {
        pending_.emplace(Key(loads[i]), batch->promises[i].get_future().share());
    }
    // Each worker takes the next load nobody has taken, so they are started in
    // order, until the batch is done or the preloader stops.
    stop_ = std::make_shared<std::atomic<bool>>(false);
    const auto work = [batch, stop = stop_, make = maker_] {
        for (size_t i = batch->next++; i < batch->loads.size() && !*stop; i = batch->next++) {
            try {
                batch->promises[i].set_value(make(batch->loads[i], *stop));
            } catch (...) {
                // Out of memory, mostly: the load that takes it meets it.
                batch->promises[i].set_exception(std::current_exception());
            }
        }
    };
    // A worker a core, or what a limited address space leaves the pictures
    // (none: the game thread makes them in slices).
    const size_t count = std::min<size_t>(TAddressSpace::Shares().pictures, loads.size());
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
        // None did, or none may: the game thread makes the batch in its spare time.
        pending_.clear();
        StartSlices(loads);
    }
}

void TImagePreloader::StartSlices(const std::vector<TImageLoad>& loads, std::vector<TSliced> made) {
    for (const auto& load : loads) {
        auto key = Key(load);
        if (FindSliced(key) != sliced_.end()) {
            continue;
        }
        const auto kept = std::find_if(made.begin(), made.end(),
                                       [&key](const TSliced& old) { return old.key == key; });
        if (kept != made.end()) {
            sliced_.push_back(std::move(*kept));
            made.erase(kept);
            continue;
        }
        sliced_.push_back({std::move(key), load.path,
                           std::make_unique<TImageMaker>(load, TImageMaker::TPace::SLICED)});
    }
}

std::vector<TImagePreloader::TSliced>::const_iterator
TImagePreloader::FindSliced(const std::string& key) const {
    return std::find_if(sliced_.begin(), sliced_.end(),
                        [&key](const TSliced& load) { return load.key == key; });
}

bool TImagePreloader::StillComing(const TSliced& load) const {
    return !load.begun && stillComing_ && stillComing_(load.path);
}

bool TImagePreloader::WaitsForAFile() const {
    bool left = false;
    for (const auto& load : sliced_) {
        if (!load.maker->Done()) {
            if (!StillComing(load)) {
                return false;
            }
            left = true;
        }
    }
    return left;
}

bool TImagePreloader::Work(TClock::time_point deadline) {
    bool waiting = false;
    for (auto& load : sliced_) {
        // A page brings its files in while the game runs, a few at a time, so a
        // small one may pass a large one on the way: one still on its way is
        // passed over until it is here, and those behind it go on.
        if (StillComing(load)) {
            waiting = true;
            continue;
        }
        load.begun = true;
        while (!load.maker->Step()) {
            if (TClock::now() >= deadline) {
                return true;
            }
        }
    }
    return waiting;
}

std::optional<TImagePtr> TImagePreloader::Take(const TImageLoad& load) {
    const auto key = Key(load);
    if (const auto sliced = FindSliced(key); sliced != sliced_.end()) {
        // Not made yet: the rest of it is made now.
        auto image = sliced->maker->Finish();
        sliced_.erase(sliced);
        return image;
    }
    auto it = pending_.find(key);
    if (it == pending_.end()) {
        return std::nullopt;
    }
    auto image = it->second.get();
    pending_.erase(it);
    return image;
}

void TImagePreloader::Stop() {
    if (stop_) {
        *stop_ = true;
    }
    for (auto& worker : workers_) {
        worker.join();
    }
    workers_.clear();
    pending_.clear();
    sliced_.clear();
}
