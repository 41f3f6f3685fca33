#include "platform/video/TImageTexture.h"

#include <algorithm>
#include <cstdint>
#include <malloc.h>
#include <memory>
#include <tuple>
#include <utility>

#include "platform/api/Images.h"
#include "platform/video/TGlContext.h"
#include "platform/video/TTextureAtlas.h"

namespace {

// The size a cell of width by height is uploaded at so that, with its
// border, it fits a texture of at most maxSide a side.
std::pair<int, int> FittedSize(int width, int height, int maxSide) {
    const int room = maxSide - 2;
    const double shrink =
        std::min({1.0, static_cast<double>(room) / width, static_cast<double>(room) / height});
    return {std::max(1, static_cast<int>(width * shrink)),
            std::max(1, static_cast<int>(height * shrink))};
}

uint32_t SampleNearest(const TPixmap& cell, int x, int y, int width, int height) {
    const int sx = static_cast<int>(static_cast<int64_t>(x) * cell.Width() / width);
    const int sy = static_cast<int>(static_cast<int64_t>(y) * cell.Height() / height);
    return cell.ReadPixel(sx, sy);
}

// Cell resampled to width by height with a one-texel border repeating its edge.
std::unique_ptr<uint32_t[]> PaddedPixels(const TPixmap& cell, int width, int height) {
    const int paddedWidth = width + 2;
    const int paddedHeight = height + 2;
    // Every texel is written below.
    auto padded =
        std::make_unique_for_overwrite<uint32_t[]>(static_cast<size_t>(paddedWidth) * paddedHeight);
    for (int py = 0; py < paddedHeight; ++py) {
        const int cy = std::clamp(py - 1, 0, height - 1);
        uint32_t* row = padded.get() + static_cast<size_t>(py) * paddedWidth;
        for (int x = 0; x < width; ++x) {
            row[x + 1] = SampleNearest(cell, x, cy, width, height);
        }
        row[0] = row[1];
        row[paddedWidth - 1] = row[paddedWidth - 2];
    }
    return padded;
}

// What of the cell shows and how, found in one pass as it is uploaded.
void Describe(TTextureRegion& region, const TPixmap& cell, bool wholeTexels) {
    region.wholeTexels = wholeTexels;
    region.opaque = true;
    const int width = cell.Width();
    const int height = cell.Height();
    int left = width;
    int top = height;
    int right = 0;
    int bottom = 0;
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = cell.Pixels() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const uint32_t alpha = row[x] >> 24;
            region.opaque = region.opaque && alpha == 0xff;
            if (alpha != 0) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    if (left >= right) {
        return; // nothing shows: an empty box
    }
    region.visibleLeft = std::max(0, left - 1);
    region.visibleTop = std::max(0, top - 1);
    region.visibleRight = std::min(width, right + 1);
    region.visibleBottom = std::min(height, bottom + 1);
}

// Whether a cell described so is better kept on its texture as only the part
// of it that shows: a large cell (sprites are small, and drawn between pixels
// as often as on them) whose shown part leaves out a good share of it.
bool WorthShowingPartOnly(const TTextureRegion& region, const TPixmap& cell) {
    constexpr int64_t LARGE_CELL_TEXELS = 512 * 256;
    const int64_t cellTexels = static_cast<int64_t>(cell.Width()) * cell.Height();
    const int64_t shownTexels = static_cast<int64_t>(region.visibleRight - region.visibleLeft) *
                                (region.visibleBottom - region.visibleTop);
    return region.wholeTexels && cellTexels >= LARGE_CELL_TEXELS &&
           region.visibleLeft < region.visibleRight && shownTexels * 4 <= cellTexels * 3;
}

} // namespace

size_t TImageTexture::releasedBytes_ = 0;

void TImageTexture::GiveBackReleasedMemory() {
    // Pixels let go of leave holes in the C library's heap that it keeps for
    // later; a few megabytes of them are worth handing back to the system.
    constexpr size_t WORTH_IT = 1024 * 1024;
    if (releasedBytes_ < WORTH_IT) {
        return;
    }
    releasedBytes_ = 0;
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

TImageTexture::TImageTexture(unsigned generation, unsigned version, TPages pages,
                             std::vector<TTextureRegion> cells)
    : generation_(generation), version_(version), pages_(std::move(pages)),
      cells_(std::move(cells)) {}

TImageTexture* TImageTexture::For(TImage& image) {
    if (TGlContext::Current() == 0) {
        return nullptr;
    }
    auto* known = dynamic_cast<TImageTexture*>(image.backendData.get());
    if (known && known->UpToDate(image)) {
        return known;
    }
    // An image changed after it was packed goes on a texture of its own, so
    // pictures edited again and again do not fill the shared pages.
    const bool changedSincePacked = known && known->generation_ == TGlContext::Current();
    auto built = changedSincePacked ? nullptr : BuildPacked(image);
    if (!built) {
        built = BuildOwn(image);
    }
    image.backendData = built;
    return built.get();
}

bool TImageTexture::UpToDate(const TImage& image) const {
    return generation_ == TGlContext::Current() && version_ == image.version;
}

const TTextureRegion* TImageTexture::Cell(TImage& image, int index) {
    if (index < 0 || index >= static_cast<int>(cells_.size())) {
        return nullptr;
    }
    TTextureRegion& region = cells_[static_cast<size_t>(index)];
    if (!region.texture && ownWidth_ > 0) {
        MakeOwn(image, index, true);
    }
    return region.texture ? &region : nullptr;
}

const TTextureRegion* TImageTexture::WholeCell(TImage& image, int index) {
    const TTextureRegion* region = Cell(image, index);
    if (region && region->shownPartOnly) {
        MakeOwn(image, index, false);
        region = &cells_[static_cast<size_t>(index)];
    }
    return region && region->texture ? region : nullptr;
}

void TImageTexture::MakeOwn(TImage& image, int index, bool shownPartAllowed) {
    const auto pixels = image.Cell(index);
    if (!pixels) {
        return;
    }
    TTextureRegion& region = cells_[static_cast<size_t>(index)];
    region = OwnTexture(*pixels, shownPartAllowed);
    if (region.wholeTexels && image.ReleaseCell(index)) {
        // The texture holds every pixel that shows as it is; a large picture
        // need not keep a second copy (it is made again if ever asked for).
        releasedBytes_ += static_cast<size_t>(image.Width()) * image.Height() * 4;
    }
}

std::shared_ptr<TImageTexture> TImageTexture::BuildPacked(TImage& image) {
    const int count = image.CellCount();
    const int paddedWidth = image.Width() + 2;
    const int paddedHeight = image.Height() + 2;
    if (count == 0 || image.Width() == 0 || image.Height() == 0 ||
        static_cast<long>(count) * paddedWidth * paddedHeight > TTextureAtlas::MAX_PACKED_AREA) {
        return nullptr;
    }
    const bool filtered = (image.Flags() & ImageFlag::FILTERED) != 0;
    auto& atlas = TTextureAtlas::Shared(filtered);
    std::vector<TTextureRegion> cells;
    for (int i = 0; i < count; ++i) {
        auto place = atlas.Place(paddedWidth, paddedHeight);
        if (!place.page) {
            return nullptr;
        }
        const auto pixels = image.Cell(i);
        if (!pixels) {
            return nullptr;
        }
        const TPixmap& cell = *pixels;
        UploadPadded(*place.page, place.x, place.y, cell, image.Width(), image.Height());
        const auto w = static_cast<float>(place.page->Width());
        const auto h = static_cast<float>(place.page->Height());
        TTextureRegion region{place.page, static_cast<float>(place.x + 1) / w,
                              static_cast<float>(place.y + 1) / h,
                              static_cast<float>(place.x + 1 + image.Width()) / w,
                              static_cast<float>(place.y + 1 + image.Height()) / h};
        Describe(region, cell, true);
        cells.push_back(region);
    }
    // The pages hold every pixel as it is: a picture made from a file need
    // not keep a second copy either (it is made again if ever asked for).
    for (int i = 0; i < count; ++i) {
        if (image.ReleaseCell(i)) {
            releasedBytes_ += static_cast<size_t>(image.Width()) * image.Height() * 4;
        }
    }
    return std::make_shared<TImageTexture>(TGlContext::Current(), image.version, TPages{},
                                           std::move(cells));
}

std::shared_ptr<TImageTexture> TImageTexture::BuildOwn(const TImage& image) {
    const int count = image.CellCount();
    if (count == 0 || image.Width() == 0 || image.Height() == 0) {
        return nullptr;
    }
    auto texture = std::make_shared<TImageTexture>(TGlContext::Current(), image.version, TPages{},
                                                   std::vector<TTextureRegion>(count));
    std::tie(texture->ownWidth_, texture->ownHeight_) =
        FittedSize(image.Width(), image.Height(), std::max(64, TGlContext::MaxTextureSize()));
    texture->ownFiltered_ = (image.Flags() & ImageFlag::FILTERED) != 0;
    return texture;
}

TTextureRegion TImageTexture::OwnTexture(const TPixmap& cell, bool shownPartAllowed) const {
    TTextureRegion region;
    Describe(region, cell, ownWidth_ == cell.Width() && ownHeight_ == cell.Height());
    if (shownPartAllowed && WorthShowingPartOnly(region, cell)) {
        const int left = region.visibleLeft;
        const int top = region.visibleTop;
        const int width = region.visibleRight - left;
        const int height = region.visibleBottom - top;
        region.texture = std::make_shared<TGlTexture>(width + 2, height + 2, ownFiltered_, nullptr);
        UploadPaddedPart(*region.texture, 0, 0, cell, left, top, width, height);
        // The whole cell's coordinates, running past the texture where
        // nothing shows.
        const auto w = static_cast<float>(width + 2);
        const auto h = static_cast<float>(height + 2);
        region.u0 = static_cast<float>(1 - left) / w;
        region.v0 = static_cast<float>(1 - top) / h;
        region.u1 = static_cast<float>(1 - left + cell.Width()) / w;
        region.v1 = static_cast<float>(1 - top + cell.Height()) / h;
        region.shownPartOnly = true;
        return region;
    }
    region.texture =
        std::make_shared<TGlTexture>(ownWidth_ + 2, ownHeight_ + 2, ownFiltered_, nullptr);
    UploadPadded(*region.texture, 0, 0, cell, ownWidth_, ownHeight_);
    const auto w = static_cast<float>(region.texture->Width());
    const auto h = static_cast<float>(region.texture->Height());
    region.u0 = 1.0f / w;
    region.v0 = 1.0f / h;
    region.u1 = static_cast<float>(1 + ownWidth_) / w;
    region.v1 = static_cast<float>(1 + ownHeight_) / h;
    return region;
}

void TImageTexture::UploadPadded(TGlTexture& texture, int x, int y, const TPixmap& cell, int width,
                                 int height) {
    if (width != cell.Width() || height != cell.Height()) {
        const auto padded = PaddedPixels(cell, width, height);
        texture.Upload(x, y, width + 2, height + 2, padded.get());
        return;
    }
    UploadPaddedPart(texture, x, y, cell, 0, 0, width, height);
}

void TImageTexture::UploadPaddedPart(TGlTexture& texture, int x, int y, const TPixmap& cell,
                                     int left, int top, int width, int height) {
    // The part goes up straight from the cell's pixels, and its border from
    // its edges: a padded copy of a large picture would cost a copy of it in
    // fresh memory, whose first touch is most of the work.
    const int rowLength = cell.Width();
    const uint32_t* pixels = cell.Pixels() + static_cast<size_t>(top) * rowLength + left;
    const uint32_t* lastRow = pixels + static_cast<size_t>(height - 1) * rowLength;
    texture.Upload(x + 1, y + 1, width, height, pixels, rowLength);
    texture.Upload(x + 1, y, width, 1, pixels);
    texture.Upload(x + 1, y + height + 1, width, 1, lastRow);
    std::vector<uint32_t> column(static_cast<size_t>(height) + 2);
    for (const int edge : {0, width - 1}) {
        for (int row = 0; row < height; ++row) {
            column[static_cast<size_t>(row) + 1] =
                pixels[static_cast<size_t>(row) * rowLength + edge];
        }
        column.front() = column[1];
        column.back() = column[static_cast<size_t>(height)];
        texture.Upload(edge == 0 ? x : x + width + 1, y, 1, height + 2, column.data());
    }
}
