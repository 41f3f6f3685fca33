#include "platform/Images.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>

#include "platform/media/FilePath.h"
#include "platform/media/TImagePreloader.h"
#include "platform/media/TPngReader.h"

namespace {

constexpr uint32_t RGB_MASK = 0x00ffffffu;
constexpr uint32_t ALPHA_SHIFT = 24;

bool Transparent(uint32_t argb) {
    return (argb >> ALPHA_SHIFT) == 0;
}

// Pure black becomes fully transparent.
void MaskBlack(TPixmap& pixmap) {
    uint32_t* pixels = pixmap.Pixels();
    const size_t count = static_cast<size_t>(pixmap.Width()) * pixmap.Height();
    for (size_t i = 0; i < count; ++i) {
        if ((pixels[i] & RGB_MASK) == 0) {
            pixels[i] = 0;
        }
    }
}

// The average colour of the opaque neighbours of (x, y), with alpha 0; false
// when it has none.
bool NeighbourColour(const TPixmap& pixmap, int x, int y, uint32_t& colour) {
    std::array<uint32_t, 3> sum{};
    uint32_t count = 0;
    const int left = std::max(0, x - 1);
    const int right = std::min(pixmap.Width() - 1, x + 1);
    const int top = std::max(0, y - 1);
    const int bottom = std::min(pixmap.Height() - 1, y + 1);
    for (int ny = top; ny <= bottom; ++ny) {
        const uint32_t* row = pixmap.Pixels() + static_cast<size_t>(ny) * pixmap.Width();
        for (int nx = left; nx <= right; ++nx) {
            const uint32_t argb = row[nx];
            if (Transparent(argb)) {
                continue; // (x, y) itself is transparent too
            }
            sum[0] += (argb >> 16) & 0xffu;
            sum[1] += (argb >> 8) & 0xffu;
            sum[2] += argb & 0xffu;
            ++count;
        }
    }
    if (count == 0) {
        return false;
    }
    colour = (sum[0] / count) << 16 | (sum[1] / count) << 8 | (sum[2] / count);
    return true;
}

// Transparent texels next to opaque ones take their neighbours' colour (still
// transparent), so filtered drawing does not pull dark fringes into the edges.
// A texel given a colour stays transparent and so never counts as anyone's
// neighbour, which lets the pass work in place.
void BleedIntoTransparent(TPixmap& pixmap) {
    uint32_t* pixels = pixmap.Pixels();
    for (int y = 0; y < pixmap.Height(); ++y) {
        uint32_t* row = pixels + static_cast<size_t>(y) * pixmap.Width();
        for (int x = 0; x < pixmap.Width(); ++x) {
            uint32_t colour = 0;
            if (Transparent(row[x]) && NeighbourColour(pixmap, x, y, colour)) {
                row[x] = colour;
            }
        }
    }
}

void PrepareCell(TPixmap& cell, int flags) {
    if (flags & ImageFlag::MASKED) {
        MaskBlack(cell);
    }
    if (flags & ImageFlag::FILTERED) {
        BleedIntoTransparent(cell);
    }
}

TPixmapPtr CutCell(const TPixmap& sheet, int left, int top, int width, int height) {
    auto cell = TPixmap::CreateForOverwrite(width, height);
    for (int y = 0; y < height; ++y) {
        const uint32_t* from = sheet.Pixels() + static_cast<size_t>(top + y) * sheet.Width() + left;
        std::copy(from, from + width, cell->Pixels() + static_cast<size_t>(y) * width);
    }
    return cell;
}

// The cells of a load, cut from its decoded sheet and masked; none when the
// sheet does not hold them.
std::vector<TPixmapPtr> MakeCells(TPixmapPtr sheet, const TImageLoad& load) {
    std::vector<TPixmapPtr> cells;
    if (load.cellWidth <= 0) {
        PrepareCell(*sheet, load.flags);
        cells.push_back(std::move(sheet));
        return cells;
    }
    const int columns = sheet->Width() / load.cellWidth;
    const int rows = sheet->Height() / load.cellHeight;
    if (columns == 0 ||
        static_cast<long>(load.first) + load.count > static_cast<long>(columns) * rows) {
        return cells;
    }
    for (int i = 0; i < load.count; ++i) {
        const int index = load.first + i;
        auto cell = CutCell(*sheet, (index % columns) * load.cellWidth,
                            (index / columns) * load.cellHeight, load.cellWidth, load.cellHeight);
        PrepareCell(*cell, load.flags);
        cells.push_back(std::move(cell));
    }
    return cells;
}

std::vector<TPixmapPtr> DecodeCells(const std::vector<uint8_t>& bytes, const TImageLoad& load) {
    auto sheet = TPngReader::Decode(bytes);
    return sheet ? MakeCells(std::move(sheet), load) : std::vector<TPixmapPtr>{};
}

// Reads, cuts and masks a picture; the preloader's workers run it too. The
// picture keeps its file's bytes, a fraction of its pixels' size, so the
// display may let the pixels go once it has them.
TImagePtr BuildImage(const TImageLoad& load) {
    try {
        auto bytes = TPngReader::ReadFile(ResolvePath(load.path));
        if (!bytes) {
            return nullptr;
        }
        auto cells = DecodeCells(*bytes, load);
        if (cells.empty()) {
            return nullptr;
        }
        const int width = cells.front()->Width();
        const int height = cells.front()->Height();
        auto image = std::make_shared<TImage>(width, height, std::move(cells), load.flags);
        image->SetSource([bytes = std::move(bytes), load] {
            try {
                return DecodeCells(*bytes, load);
            } catch (const std::bad_alloc&) {
                return std::vector<TPixmapPtr>{};
            }
        });
        return image;
    } catch (const std::bad_alloc&) {
        // Memory running out is one more reason a picture cannot be loaded,
        // met like the others, not an end of the game.
        return nullptr;
    }
}

// The image of a load, made ahead of time when it was preloaded.
TImagePtr TakeOrBuild(const TImageLoad& load) {
    if (auto preloaded = TImagePreloader::Instance().Take(load)) {
        return *preloaded;
    }
    return BuildImage(load);
}

} // namespace

void PreloadImages(const std::vector<TImageLoad>& loads) {
    TImagePreloader::Instance().Start(loads, BuildImage);
}

bool ImageReady(const TImageLoad& load) {
    return TImagePreloader::Instance().Ready(load);
}

void StopPreloadingImages() {
    TImagePreloader::Instance().Stop();
}

TImagePtr LoadImage(const std::string& path, int flags) {
    return TakeOrBuild({path, flags});
}

TImagePtr LoadAnimImage(const std::string& path, int cellWidth, int cellHeight, int first,
                        int count, int flags) {
    // A cellWidth of 0 would mean a whole picture in TImageLoad, so it must be stopped here.
    if (cellWidth <= 0 || cellHeight <= 0 || first < 0 || count <= 0) {
        return nullptr;
    }
    return TakeOrBuild({path, flags, cellWidth, cellHeight, first, count});
}
