#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/api/Images.h"
#include "platform/media/TImageMaker.h"

// Loads pictures on worker threads (one a core, fewer or none where the
// address space is limited: TAddressSpace) ahead of the loads that will ask
// for them, so start-up decodes, cuts and masks pictures on every core while
// the game thread opens the display. A load takes its result (waiting for it
// if need be) when it asks for the same file the same way; pictures nobody
// asked for are made anyway and dropped with the preloader, and a preloader
// stopped early (the game ending) lets its workers go at their next step
// rather than waiting for the whole batch. Where there are no threads to spare
// (a page in a browser, a tight address space) or none can be started, the
// game thread makes the batch itself, a slice at a time (Work): in each
// frame's spare time, and on a page also before the game starts, in the page's
// idle time as the files arrive. It goes in order, but passes over a picture
// whose file is still on its way (SetStillComing) until it has arrived.
//
// Memory running out while a worker makes a picture is not a picture that
// failed to load: the load that takes it meets std::bad_alloc, as if it had
// made the picture itself.
class TImagePreloader {
public:
    using TClock = std::chrono::steady_clock;
    // Where the batch is made: on workers (the game thread in slices when none
    // starts), or in slices on the game thread.
    enum class TMode { WORKERS, SLICES };
#ifdef __EMSCRIPTEN__
    static constexpr TMode NATIVE_MODE = TMode::SLICES;
#else
    static constexpr TMode NATIVE_MODE = TMode::WORKERS;
#endif

    // The preloader of the process: one batch of files at a time.
    static TImagePreloader& Instance();

    // What a worker makes of a load; it may give up, with an empty image,
    // once stop is set.
    using TMaker = std::function<TImagePtr(const TImageLoad&, const std::atomic<bool>& stop)>;

    // The picture maker's own work unless told otherwise.
    explicit TImagePreloader(TMode mode = NATIVE_MODE, TMaker maker = nullptr);
    ~TImagePreloader();
    TImagePreloader(const TImagePreloader&) = delete;
    TImagePreloader& operator=(const TImagePreloader&) = delete;

    // Starts building these loads, in order; a batch still running is let go
    // and dropped first. In slices, what the running batch has made (or begun)
    // of a load the new one holds too is kept for it: a page may have a batch
    // made as its files arrive, before the game starts the same one.
    void Start(const std::vector<TImageLoad>& loads);
    // The image of a load of the batch (empty when it could not be loaded),
    // once; nothing when that load was not preloaded.
    std::optional<TImagePtr> Take(const TImageLoad& load);
    // Lets the workers go at their next step, waits for them and drops
    // whatever was not taken.
    void Stop();
    // Goes on making a batch made in slices, load after load, until the
    // deadline: at least one small step when anything is left, however late it
    // is. Nothing to do for a batch on workers. Whether anything is left.
    bool Work(TClock::time_point deadline);
    // Whether a batch made in slices has loads left and each waits for its
    // file, still on its way: Work does nothing until one arrives.
    bool WaitsForAFile() const;
    // Names the files still on their way (a page's, brought in while the game runs):
    // a batch made in slices starts none of them until it has arrived, and goes on
    // with those behind it meanwhile.
    void SetStillComing(std::function<bool(const std::string& path)> stillComing) {
        stillComing_ = std::move(stillComing);
    }

private:
    // A load made in slices, by its key.
    struct TSliced {
        std::string key;
        std::string path;
        std::unique_ptr<TImageMaker> maker;
        bool begun = false;
    };

    void StartSlices(const std::vector<TImageLoad>& loads, std::vector<TSliced> made = {});
    bool StillComing(const TSliced& load) const;
    std::vector<TSliced>::const_iterator FindSliced(const std::string& key) const;

    TMode mode_;
    TMaker maker_;
    std::map<std::string, std::shared_future<TImagePtr>> pending_;
    std::vector<std::thread> workers_;
    // Set to let the workers of the batch go.
    std::shared_ptr<std::atomic<bool>> stop_;
    // In the batch's order.
    std::vector<TSliced> sliced_;
    std::function<bool(const std::string& path)> stillComing_;
};
