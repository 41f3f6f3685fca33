#include "platform/media/TPngSlicedDecoder.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstring>
#include <new>

namespace {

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

} // namespace

class TPngSlicedDecoder::TPngState {
public:
    // Why the decoding stopped short, when it did.
    enum class TStop { NONE, WHOLE, FAILED };

    TPngState(int64_t fileBytes, int maxSide) : fileBytes_(fileBytes), maxSide_(maxSide) {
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
        AskForArgbWords(png, colourType);
        lastPass_ = interlace == PNG_INTERLACE_NONE ? 0 : png_set_interlace_handling(png) - 1;
        png_read_update_info(png, info);
        if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
            stop_ = TStop::WHOLE;
            return false;
        }
        try {
            // Interlaced rows are laid over what earlier passes left.
            pixmap_ =
                lastPass_ == 0
                    ? TPixmap::CreateForOverwrite(static_cast<int>(width), static_cast<int>(height))
                    : TPixmap::Create(static_cast<int>(width), static_cast<int>(height));
        } catch (const std::bad_alloc&) {
            stop_ = TStop::FAILED;
            return false;
        }
        return true;
    }

    void TakeRow(png_structp png, png_bytep row, png_uint_32 y, int pass) {
        const auto height = static_cast<png_uint_32>(pixmap_->Height());
        if (y >= height) {
            return;
        }
        if (pass == lastPass_ && y == height - 1) {
            lastRowSeen_ = true;
        }
        if (row == nullptr) {
            return;
        }
        auto* out = reinterpret_cast<png_bytep>(pixmap_->Pixels() +
                                                static_cast<size_t>(y) * pixmap_->Width());
        if (lastPass_ == 0) {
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
    int lastPass_ = 0;
    bool lastRowSeen_ = false;
    bool ended_ = false;
    TStop stop_ = TStop::NONE;
};

TPngSlicedDecoder::TPngSlicedDecoder(TPngReader::TBytes bytes, int maxSide)
    : bytes_(std::move(bytes)), maxSide_(maxSide) {
    if (!bytes_) {
        stage_ = TStage::FAILED;
        return;
    }
    try {
        state_ = std::make_unique<TPngState>(static_cast<int64_t>(bytes_->size()), maxSide_);
    } catch (const std::bad_alloc&) {
        stage_ = TStage::FAILED;
        return;
    }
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
        if (!going) {
            // Broken files fail, or not, as the whole reader says.
            stage_ = state_->Stopped() == TPngState::TStop::FAILED ? TStage::FAILED : TStage::WHOLE;
        } else if (state_->Complete()) {
            pixmap_ = state_->TakePixmap();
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
