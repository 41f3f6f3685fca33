#include "platform/api/Images.h"

#include "platform/media/TImageMaker.h"
#include "platform/media/TImagePreloader.h"

namespace {

// The image of a load, made ahead of time when it was preloaded.
TImagePtr TakeOrBuild(const TImageLoad& load) {
    if (auto preloaded = TImagePreloader::Instance().Take(load)) {
        return *preloaded;
    }
    return TImageMaker::MakeWhole(load);
}

} // namespace

void PreloadImages(const std::vector<TImageLoad>& loads) {
    TImagePreloader::Instance().Start(loads);
}

void StopPreloadingImages() {
    TImagePreloader::Instance().Stop();
}

TImagePtr LoadImage(const std::string& path, int flags) {
    return TakeOrBuild({path, flags});
}

TImagePtr LoadAnimImage(const std::string& path, int cellWidth, int cellHeight, int first,
                        int count, int flags) {
    if (cellWidth <= 0 || cellHeight <= 0 || first < 0 || count <= 0) {
        return nullptr;
    }
    return TakeOrBuild({path, flags, cellWidth, cellHeight, first, count});
}
