/*
 * Packs blocks left to right on shelves stacked down the newest page. Shared empties an atlas once
 * the GL context has changed, so Place should be reached through it.
 */
#include "platform/video/TTextureAtlas.h"

#include <algorithm>

#include "platform/video/TGlContext.h"

TTextureAtlas& TTextureAtlas::Shared(bool filtered) {
    static TTextureAtlas filteredAtlas(true);
    static TTextureAtlas plainAtlas(false);
    TTextureAtlas& atlas = filtered ? filteredAtlas : plainAtlas;
    if (atlas.generation_ != TGlContext::Current()) {
        atlas.Restart(TGlContext::Current());
    }
    return atlas;
}

void TTextureAtlas::Restart(unsigned generation) {
    // Pages of a closed context went with it.
    pages_.clear();
    generation_ = generation;
    pageWidth_ = std::min(PAGE_WIDTH, TGlContext::MaxTextureSize());
    pageHeight_ = std::min(PAGE_WIDTH / 2, TGlContext::MaxTextureSize());
    shelfX_ = shelfY_ = shelfHeight_ = 0;
}

void TTextureAtlas::StartShelf(int height) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = height;
}

TTextureAtlas::TPlace TTextureAtlas::Place(int width, int height) {
    if (generation_ == 0 || width <= 0 || height <= 0 || width > pageWidth_ ||
        height > pageHeight_) {
        return {};
    }
    if (pages_.empty() || shelfX_ + width > pageWidth_) {
        StartShelf(height);
    }
    // Only the newest shelf takes blocks and nothing lies below it, so a taller block may deepen
    // it while the page has room. With a shelf 20 high at y 1000 on a page 1024 high, a block 30
    // high would end at 1030, so it opens a new page.
    if (pages_.empty() || shelfY_ + std::max(shelfHeight_, height) > pageHeight_) {
        pages_.push_back(std::make_shared<TGlTexture>(pageWidth_, pageHeight_, filtered_));
        shelfY_ = shelfX_ = 0;
        shelfHeight_ = height;
    }
    shelfHeight_ = std::max(shelfHeight_, height);
    TPlace place{pages_.back(), shelfX_, shelfY_};
    shelfX_ += width;
    return place;
}
