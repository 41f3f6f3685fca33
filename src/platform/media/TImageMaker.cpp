#include "platform/media/TImageMaker.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "platform/media/FilePath.h"
#include "platform/media/TPngSlicedDecoder.h"

namespace {

constexpr uint32_t RGB_MASK = 0x00ffffffu;
constexpr uint32_t ALPHA_SHIFT = 24;

// A step decodes this much of a file...
constexpr size_t DECODE_BYTES = 2048;
// ...or masks or bleeds about this many pixels of a cell.
constexpr int BAND_PIXELS = 16 * 1024;

bool Transparent(uint32_t argb) {
    return (argb >> ALPHA_SHIFT) == 0;
}

// Pure black becomes fully transparent, on rows top to bottom (not included).
void MaskBlack(TPixmap& pixmap, int top, int bottom) {
    uint32_t* pixels = pixmap.Pixels();
    const size_t end = static_cast<size_t>(pixmap.Width()) * bottom;
    for (size_t i = static_cast<size_t>(pixmap.Width()) * top; i < end; ++i) {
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

// Which columns of the three rows around row y hold anything opaque (with
// room for a column either side); false when none does.
bool FindOpaqueColumns(const TPixmap& pixmap, int y, std::vector<uint8_t>& opaqueColumn) {
    const int width = pixmap.Width();
    const uint32_t* row = pixmap.Pixels() + static_cast<size_t>(y) * width;
    const uint32_t* above = y > 0 ? row - width : row;
    const uint32_t* below = y + 1 < pixmap.Height() ? row + width : row;
    uint8_t any = 0;
    for (int x = 0; x < width; ++x) {
        const auto opaque =
            static_cast<uint8_t>(((above[x] | row[x] | below[x]) >> ALPHA_SHIFT) != 0);
        opaqueColumn[static_cast<size_t>(x) + 1] = opaque;
        any |= opaque;
    }
    return any != 0;
}

// Transparent texels next to opaque ones take their neighbours' colour (still
// transparent), so filtered drawing does not pull dark fringes into the edges.
// A texel given a colour stays transparent and so never counts as anyone's
// neighbour, which lets the pass work in place, and in bands of rows taken
// top to bottom once the rows below a band are masked.
//
// Most transparent texels have no opaque neighbour at all: which columns of
// the three rows around a row hold anything opaque is found first, in one
// plain pass, then which texels are transparent beside such a column, and
// only those (found eight at a time) look at their neighbours.
void BleedIntoTransparent(TPixmap& pixmap, int top, int bottom) {
    constexpr int RUN = 8;
    const int width = pixmap.Width();
    std::vector<uint8_t> opaqueColumn(static_cast<size_t>(width) + 2);
    // Whole runs of eight, read as one word.
    std::vector<uint8_t> bleeds(static_cast<size_t>(width) + RUN);
    for (int y = top; y < bottom; ++y) {
        if (!FindOpaqueColumns(pixmap, y, opaqueColumn)) {
            continue;
        }
        uint32_t* row = pixmap.Pixels() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const uint8_t* around = opaqueColumn.data() + x;
            bleeds[static_cast<size_t>(x)] =
                (around[0] | around[1] | around[2]) & static_cast<uint8_t>(Transparent(row[x]));
        }
        for (int x = 0; x < width; x += RUN) {
            uint64_t run = 0;
            std::memcpy(&run, bleeds.data() + x, sizeof run);
            if (run == 0) {
                continue;
            }
            for (int i = x; i < std::min(x + RUN, width); ++i) {
                uint32_t colour = 0;
                if (bleeds[static_cast<size_t>(i)] != 0 && NeighbourColour(pixmap, i, y, colour)) {
                    row[i] = colour;
                }
            }
        }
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

} // namespace

TImageMaker::TImageMaker(TImageLoad load, TPace pace) : load_(std::move(load)), pace_(pace) {}

// Cells made again from a file's bytes, all at once.
TImageMaker::TImageMaker(TPngReader::TBytes bytes, TImageLoad load)
    : load_(std::move(load)), pace_(TPace::WHOLE), stage_(TStage::DECODE), bytes_(std::move(bytes)),
      cellsOnly_(true) {}

TImageMaker::~TImageMaker() = default;

bool TImageMaker::Step() {
    Advance();
    return Done();
}

TImagePtr TImageMaker::Finish() {
    while (!Step()) {
    }
    return std::move(image_);
}

TImagePtr TImageMaker::MakeWhole(const TImageLoad& load) {
    return TImageMaker(load, TPace::WHOLE).Finish();
}

TImagePtr TImageMaker::MakeWhole(const TImageLoad& load, const std::atomic<bool>& stop) {
    TImageMaker maker(load, TPace::WHOLE);
    while (!maker.Step()) {
        if (stop) {
            return nullptr;
        }
    }
    return std::move(maker.image_);
}

std::vector<TPixmapPtr> TImageMaker::CellsOf(TPngReader::TBytes bytes, const TImageLoad& load) {
    TImageMaker maker(std::move(bytes), load);
    maker.Finish();
    return std::move(maker.cells_);
}

void TImageMaker::Advance() {
    switch (stage_) {
    case TStage::READ:
        Read();
        break;
    case TStage::DECODE:
        Decode();
        break;
    case TStage::CUT:
        Cut();
        break;
    case TStage::DONE:
        break;
    }
}

// The picture keeps its file's bytes, a fraction of its pixels' size, so the
// display may let the pixels go once it has them.
void TImageMaker::Read() {
    bytes_ = TPngReader::ReadFile(ResolvePath(load_.path));
    if (!bytes_) {
        Fail();
        return;
    }
    stage_ = TStage::DECODE;
}

// The cells are cut as the rows are decoded, and masked on the way, when the
// file allows: no sheet of the whole picture is filled only to be copied out
// of again.
void TImageMaker::Decode() {
    if (!decoder_) {
        const bool cells = load_.cellWidth > 0;
        decoder_ = std::make_unique<TPngSlicedDecoder>(
            bytes_,
            TPngSlicedDecoder::TCut{cells ? load_.cellWidth : 0, cells ? load_.cellHeight : 0,
                                    cells ? load_.first : 0, cells ? load_.count : 1,
                                    (load_.flags & ImageFlag::MASKED) != 0});
    }
    if (pace_ == TPace::SLICED && !decoder_->Feed(DECODE_BYTES)) {
        return;
    }
    sheet_ = decoder_->Finish();
    cut_ = decoder_->TakeCells();
    decoder_.reset();
    if (!cut_.empty()) {
        stage_ = TStage::CUT;
        return;
    }
    if (!sheet_ || !StartCutting()) {
        Fail();
        return;
    }
    stage_ = TStage::CUT;
}

// Whether the sheet holds the cells of the load; a picture loaded whole is its
// own one cell.
bool TImageMaker::StartCutting() {
    if (load_.cellWidth <= 0) {
        cell_ = std::move(sheet_);
        return true;
    }
    columns_ = sheet_->Width() / load_.cellWidth;
    const int rows = sheet_->Height() / load_.cellHeight;
    return columns_ != 0 &&
           static_cast<long>(load_.first) + load_.count <= static_cast<long>(columns_) * rows;
}

// A cell a step, then its rows masked and bled a band a step.
void TImageMaker::Cut() {
    if (cell_) {
        PrepareRows();
        return;
    }
    const size_t wanted = load_.cellWidth <= 0 ? 1 : static_cast<size_t>(std::max(load_.count, 0));
    if (cells_.size() == wanted) {
        Assemble();
        return;
    }
    bledRows_ = 0;
    if (!cut_.empty()) {
        // Cut, and masked if asked, as the rows came.
        cell_ = std::move(cut_[cells_.size()]);
        maskedRows_ = cell_->Height();
        return;
    }
    const int index = load_.first + static_cast<int>(cells_.size());
    cell_ = CutCell(*sheet_, (index % columns_) * load_.cellWidth,
                    (index / columns_) * load_.cellHeight, load_.cellWidth, load_.cellHeight);
    maskedRows_ = 0;
}

void TImageMaker::PrepareRows() {
    const int height = cell_->Height();
    const int band = std::max(1, BAND_PIXELS / std::max(1, cell_->Width()));
    if ((load_.flags & ImageFlag::MASKED) && maskedRows_ < height) {
        const int end = std::min(height, maskedRows_ + band);
        MaskBlack(*cell_, maskedRows_, end);
        maskedRows_ = end;
        return;
    }
    if ((load_.flags & ImageFlag::FILTERED) && bledRows_ < height) {
        const int end = std::min(height, bledRows_ + band);
        BleedIntoTransparent(*cell_, bledRows_, end);
        bledRows_ = end;
        return;
    }
    cells_.push_back(std::move(cell_));
}

void TImageMaker::Assemble() {
    sheet_.reset();
    cut_.clear();
    if (cells_.empty()) {
        Fail();
        return;
    }
    stage_ = TStage::DONE;
    if (cellsOnly_) {
        return;
    }
    const int width = cells_.front()->Width();
    const int height = cells_.front()->Height();
    image_ = std::make_shared<TImage>(width, height, std::move(cells_), load_.flags);
    image_->SetSource([bytes = bytes_, load = load_] {
        try {
            return CellsOf(bytes, load);
        } catch (const std::bad_alloc&) {
            return std::vector<TPixmapPtr>{};
        }
    });
}

void TImageMaker::Fail() {
    stage_ = TStage::DONE;
    decoder_.reset();
    sheet_.reset();
    cut_.clear();
    cell_.reset();
    cells_.clear();
    image_.reset();
}
