#pragma once

#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Images.h"

// Loads pictures on worker threads (two, on a machine with two cores or
// more) ahead of the loads that will ask for them, so start-up decodes, cuts
// and masks pictures while the game thread opens the display and the sound
// device, and a screen's picture is ready before the screen is. A load takes its result (waiting
// for it if need be) when it asks for the same file the same way; pictures nobody asked for are
// made anyway and dropped with the preloader. When no worker can be started,
// nothing is preloaded and every load is made when it is asked for.
class TImagePreloader {
public:
    // Makes the image of a load, as the game thread would have.
    using TBuild = std::function<TImagePtr(const TImageLoad&)>;

    // The preloader of the process: one batch of files at a time.
    static TImagePreloader& Instance();

    TImagePreloader() = default;
    ~TImagePreloader();
    TImagePreloader(const TImagePreloader&) = delete;
    TImagePreloader& operator=(const TImagePreloader&) = delete;

    // Starts building these loads, in order; a batch still running is
    // finished and dropped first.
    void Start(const std::vector<TImageLoad>& loads, TBuild build);
    // The image of a load of the batch (empty when it could not be loaded),
    // once; nothing when that load was not preloaded.
    std::optional<TImagePtr> Take(const TImageLoad& load);
    // Whether Take would return at once: the load is made, or not in the batch.
    bool Ready(const TImageLoad& load) const;
    // Waits for the worker and drops whatever was not taken.
    void Stop();

private:
    std::map<std::string, std::shared_future<TImagePtr>> pending_;
    std::vector<std::thread> workers_;
};
