#include "platform/media/TPngSlicedDecoder.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <bit>
#include <csetjmp>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t RGB_MASK = 0x00ffffffu;

uint32_t Masked(uint32_t argb) {
    return argb & (0u - static_cast<uint32_t>((argb & RGB_MASK) != 0));
}

// Pixels copied with pure black made fully transparent: eight at a time
// without a branch, which the compiler turns into vector instructions.
void CopyMasked(const uint32_t* __restrict from, uint32_t* __restrict to, int count) {
    constexpr int RUN = 8;
    int x = 0;
    for (; x + RUN <= count; x += RUN) {
        for (int i = 0; i < RUN; ++i) {
            to[x + i] = Masked(from[x + i]);
        }
    }
    for (; x < count; ++x) {
        to[x] = Masked(from[x]);
    }
}

// The gamma the screen shows (sRGB's, as libpng writes it): pictures in it are
// shown as they are, with no gamma tables.
constexpr png_fixed_point SCREEN_GAMMA = 45455;

[[noreturn]] void Stop(png_structp png, png_const_charp /*message*/) {
    png_longjmp(png, 1);
}

void Ignore(png_structp /*png*/, png_const_charp /*message*/) {}

bool ShownAsItIs(png_const_structp png, png_const_infop info) {
    png_fixed_point gamma = 0;
    const bool gammaGiven = png_get_gAMA_fixed(png, info, &gamma) != 0;
    return (!gammaGiven || gamma == SCREEN_GAMMA) && png_get_valid(png, info, PNG_INFO_iCCP) == 0;
}

// The whole reader's layout: 0xAARRGGBB words in memory, whatever the byte order,
// every kind of file widened to eight-bit colour with alpha.
void AskForArgbWords(png_structp png, int colourType) {
    png_set_expand(png);
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0) {
        png_set_gray_to_rgb(png);
    }
    if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(png);
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    } else {
        png_set_swap_alpha(png);
        png_set_add_alpha(png, 0xff, PNG_FILLER_BEFORE);
    }
}

// A palette picture's colours as 0xAARRGGBB words, index by index, as the whole
// reader widens them: alpha from the transparency chunk where it gives one,
// and opaque black for indices past the palette.
using TPaletteWords = std::array<uint32_t, 256>;

TPaletteWords PaletteWords(png_structp png, png_infop info) {
    TPaletteWords words;
    words.fill(0xff000000u);
    png_colorp palette = nullptr;
    int colours = 0;
    if (png_get_PLTE(png, info, &palette, &colours) != 0) {
        for (int i = 0; i < std::min(colours, 256); ++i) {
            words[i] = 0xff000000u | uint32_t{palette[i].red} << 16 |
                       uint32_t{palette[i].green} << 8 | palette[i].blue;
        }
    }
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    if (png_get_tRNS(png, info, &alphas, &alphaCount, nullptr) != 0 && alphas) {
        for (int i = 0; i < std::min(alphaCount, 256); ++i) {
            words[i] = (words[i] & RGB_MASK) | uint32_t{alphas[i]} << 24;
        }
    }
    return words;
}

// A row of palette indices widened through the palette.
void Widen(const uint8_t* __restrict indices, const TPaletteWords& words, uint32_t* __restrict to,
           int count) {
    for (int x = 0; x < count; ++x) {
        to[x] = words[indices[x]];
    }
}

} // namespace

class TPngSlicedDecoder::TPngState {
public:
    // Why the decoding stopped short, when it did.
    enum class TStop { NONE, WHOLE, FAILED, NO_MEMORY };

    TPngState(int64_t fileBytes, int maxSide, std::optional<TCut> cut)
        : fileBytes_(fileBytes), maxSide_(maxSide), cut_(cut) {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, Stop, Ignore);
        info_ = png_ ? png_create_info_struct(png_) : nullptr;
        if (info_) {
            png_set_progressive_read_fn(png_, this, OnInfo, OnRow, OnEnd);
        }
    }
    ~TPngState() { png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }
    TPngState(const TPngState&) = delete;
    TPngState& operator=(const TPngState&) = delete;

    bool Valid() const { return info_ != nullptr; }

    // Decodes these bytes; false when libpng stopped on an error.
    bool Process(const uint8_t* data, size_t count) {
        // Nothing here has a destructor for libpng's long jump to skip.
        png_structp png = png_;
        png_infop info = info_;
        auto* bytes = const_cast<png_bytep>(data);
        if (setjmp(png_jmpbuf(png)) != 0) {
            return false;
        }
        png_process_data(png, info, bytes, count);
        return true;
    }

    // Every row of the last pass came and the file reached its end.
    bool Complete() const { return ended_ && lastRowSeen_; }
    TStop Stopped() const { return stop_; }
    TPixmapPtr TakePixmap() { return std::move(pixmap_); }
    std::vector<TPixmapPtr> TakeCells() { return std::move(cells_); }

private:
    static TPngState& Of(png_structp png) {
        return *static_cast<TPngState*>(png_get_progressive_ptr(png));
    }

    static void OnInfo(png_structp png, png_infop info) {
        if (!Of(png).Begin(png, info)) {
            png_error(png, "not decoded in slices");
        }
    }

    static void OnRow(png_structp png, png_bytep row, png_uint_32 y, int pass) {
        Of(png).TakeRow(png, row, y, pass);
    }

    static void OnEnd(png_structp png, png_infop /*info*/) { Of(png).ended_ = true; }

    // Sets up the decoding once the header is read; false (and why) when the
    // picture is refused or left to the whole reader.
    bool Begin(png_structp png, png_infop info) {
        png_uint_32 width = 0;
        png_uint_32 height = 0;
        int depth = 0;
        int colourType = 0;
        int interlace = 0;
        png_get_IHDR(png, info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
        if (!TPngReader::AcceptsSize(fileBytes_, width, height, maxSide_)) {
            stop_ = TStop::FAILED;
            return false;
        }
        if (depth > 8 || !ShownAsItIs(png, info)) {
            stop_ = TStop::WHOLE;
            return false;
        }
        // A palette picture's rows stay indices, widened by a table as they are
        // taken: one step for what libpng would do in three passes of its own.
        indexed_ = colourType == PNG_COLOR_TYPE_PALETTE && interlace == PNG_INTERLACE_NONE;
        if (indexed_) {
            png_set_packing(png);
            UsePalette(png, info);
        } else {
            AskForArgbWords(png, colourType);
        }
        lastPass_ = interlace == PNG_INTERLACE_NONE ? 0 : png_set_interlace_handling(png) - 1;
        png_read_update_info(png, info);
        if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * (indexed_ ? 1 : 4)) {
            stop_ = TStop::WHOLE;
            return false;
        }
        try {
            if (lastPass_ == 0 && StartCutting(static_cast<int>(width), static_cast<int>(height))) {
                return true;
            }
            // Interlaced rows are laid over what earlier passes left.
            pixmap_ =
                lastPass_ == 0
                    ? TPixmap::CreateForOverwrite(static_cast<int>(width), static_cast<int>(height))
                    : TPixmap::Create(static_cast<int>(width), static_cast<int>(height));
        } catch (const std::bad_alloc&) {
            // Not thrown across libpng: it goes on once libpng has stopped.
            stop_ = TStop::NO_MEMORY;
            return false;
        }
        return true;
    }

    void UsePalette(png_structp png, png_infop info) {
        plainWords_ = PaletteWords(png, info);
        cellWords_ = plainWords_;
        if (cut_ && cut_->maskBlack) {
            for (auto& word : cellWords_) {
                word = Masked(word);
            }
        }
    }

    // The cells of the cut, made ready for the rows, when the picture holds
    // them; false leaves it to be made whole.
    bool StartCutting(int width, int height) {
        if (!cut_) {
            return false;
        }
        const int cellWidth = cut_->width > 0 ? cut_->width : width;
        const int cellHeight = cut_->width > 0 ? cut_->height : height;
        if (cellWidth <= 0 || cellHeight <= 0 || cut_->first < 0 || cut_->count <= 0) {
            return false;
        }
        columns_ = width / cellWidth;
        const int rows = height / cellHeight;
        if (columns_ == 0 ||
            static_cast<long>(cut_->first) + cut_->count > static_cast<long>(columns_) * rows) {
            return false;
        }
        height_ = height;
        cellWidth_ = cellWidth;
        cellHeight_ = cellHeight;
        // Every pixel of every cell is written by its row.
        for (int i = 0; i < cut_->count; ++i) {
            cells_.push_back(TPixmap::CreateForOverwrite(cellWidth, cellHeight));
        }
        return true;
    }

    // A row's part of each cell it crosses goes straight to that cell.
    void CutRow(const png_bytep row, png_uint_32 y) {
        const int cellRow = static_cast<int>(y) / cellHeight_;
        const int rowInCell = static_cast<int>(y) % cellHeight_;
        const auto* words = reinterpret_cast<const uint32_t*>(row);
        for (int column = 0; column < columns_; ++column) {
            const int index = cellRow * columns_ + column - cut_->first;
            if (index < 0 || index >= cut_->count) {
                continue;
            }
            const size_t left = static_cast<size_t>(column) * cellWidth_;
            uint32_t* to = cells_[static_cast<size_t>(index)]->Pixels() +
                           static_cast<size_t>(rowInCell) * cellWidth_;
            if (indexed_) {
                Widen(row + left, cellWords_, to, cellWidth_);
                continue;
            }
            const uint32_t* from = words + left;
            if (cut_->maskBlack) {
                CopyMasked(from, to, cellWidth_);
            } else {
                std::memcpy(to, from, static_cast<size_t>(cellWidth_) * 4);
            }
        }
    }

    void TakeRow(png_structp png, png_bytep row, png_uint_32 y, int pass) {
        const auto height = static_cast<png_uint_32>(cells_.empty() ? pixmap_->Height() : height_);
        if (y >= height) {
            return;
        }
        if (pass == lastPass_ && y == height - 1) {
            lastRowSeen_ = true;
        }
        if (row == nullptr) {
            return;
        }
        if (!cells_.empty()) {
            CutRow(row, y);
            return;
        }
        auto* out = reinterpret_cast<png_bytep>(pixmap_->Pixels() +
                                                static_cast<size_t>(y) * pixmap_->Width());
        if (indexed_) {
            Widen(row, plainWords_, reinterpret_cast<uint32_t*>(out), pixmap_->Width());
        } else if (lastPass_ == 0) {
            std::memcpy(out, row, static_cast<size_t>(pixmap_->Width()) * 4);
        } else {
            png_progressive_combine_row(png, out, row);
        }
    }

    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    int64_t fileBytes_;
    int maxSide_;
    TPixmapPtr pixmap_;
    std::optional<TCut> cut_;
    // The cells being cut, when they are.
    std::vector<TPixmapPtr> cells_;
    int columns_ = 0;
    int height_ = 0;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    int lastPass_ = 0;
    // Rows of palette indices, and the colours they stand for: as they are,
    // and as cells take them (masked when the cut asks).
    bool indexed_ = false;
    TPaletteWords plainWords_{};
    TPaletteWords cellWords_{};
    bool lastRowSeen_ = false;
    bool ended_ = false;
    TStop stop_ = TStop::NONE;
};

TPngSlicedDecoder::TPngSlicedDecoder(TPngReader::TBytes bytes, TCut cut)
    : TPngSlicedDecoder(std::move(bytes), TPngReader::MAX_SIDE, cut) {}

TPngSlicedDecoder::TPngSlicedDecoder(TPngReader::TBytes bytes, int maxSide)
    : TPngSlicedDecoder(std::move(bytes), maxSide, std::nullopt) {}

TPngSlicedDecoder::TPngSlicedDecoder(TPngReader::TBytes bytes, int maxSide, std::optional<TCut> cut)
    : bytes_(std::move(bytes)), maxSide_(maxSide), cut_(cut) {
    if (!bytes_) {
        stage_ = TStage::FAILED;
        return;
    }
    state_ = std::make_unique<TPngState>(static_cast<int64_t>(bytes_->size()), maxSide_, cut_);
    if (!state_->Valid()) {
        stage_ = TStage::FAILED;
    }
}

TPngSlicedDecoder::~TPngSlicedDecoder() = default;

bool TPngSlicedDecoder::Feed(size_t count) {
    if (stage_ == TStage::RUNNING) {
        const size_t size = std::min(std::max<size_t>(count, 1), bytes_->size() - fed_);
        const bool going = state_->Process(bytes_->data() + fed_, size);
        fed_ += size;
        if (!going && state_->Stopped() == TPngState::TStop::NO_MEMORY) {
            throw std::bad_alloc();
        }
        if (!going) {
            // Broken files fail, or not, as the whole reader says.
            stage_ = state_->Stopped() == TPngState::TStop::FAILED ? TStage::FAILED : TStage::WHOLE;
        } else if (state_->Complete()) {
            pixmap_ = state_->TakePixmap();
            cells_ = state_->TakeCells();
            stage_ = TStage::MADE;
        } else if (fed_ == bytes_->size()) {
            // The file ends early or goes on after its last row.
            stage_ = TStage::WHOLE;
        }
        if (stage_ != TStage::RUNNING) {
            state_.reset();
        }
    }
    if (stage_ == TStage::WHOLE) {
        DecodeWhole();
    }
    return Done();
}

void TPngSlicedDecoder::DecodeWhole() {
    whole_ = true;
    pixmap_ = TPngReader::Decode(*bytes_, maxSide_);
    stage_ = pixmap_ ? TStage::MADE : TStage::FAILED;
}

TPixmapPtr TPngSlicedDecoder::Finish() {
    while (!Done()) {
        Feed(bytes_->size());
    }
    return std::move(pixmap_);
}
