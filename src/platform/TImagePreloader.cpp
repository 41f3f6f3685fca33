#include "platform/TImagePreloader.h"

#include <filesystem>
#include <memory>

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
    auto promises = std::make_shared<std::vector<std::promise<TImagePtr>>>(loads.size());
    for (size_t i = 0; i < loads.size(); ++i) {
        pending_.emplace(Key(loads[i]), (*promises)[i].get_future().share());
    }
    worker_ = std::thread([loads, promises, build = std::move(build)] {
        for (size_t i = 0; i < loads.size(); ++i) {
            (*promises)[i].set_value(build(loads[i]));
        }
    });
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

void TImagePreloader::Stop() {
    if (worker_.joinable()) {
        worker_.join();
    }
    pending_.clear();
}
