#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/api/TPixmap.h"
#include "platform/media/TPngReader.h"

// Decodes a PNG file's bytes a piece at a time, so a large picture can be made
// over several frames instead of stalling one. It makes exactly what
// TPngReader::Decode makes of the same bytes: a file it cannot make the same way
// piece by piece (16-bit samples, a gamma other than the screen's, a colour
// profile) and a file that breaks off or goes wrong are handed to that reader
// whole, so they come out, or fail, just as they do there.
//
// Given a cut, it cuts the picture's cells as its rows come, with no whole
// picture kept between: no block of the picture's size to fill and copy out
// of again. A file whose rows come in several passes (interlaced), one handed
// to the whole reader, and a cut the picture cannot hold are made whole
// instead, for the caller to cut.
class TPngSlicedDecoder {
public:
    // Cells of width by height, read across then down from cell first, count
    // of them; width 0 takes the whole picture as the one cell. Pure black
    // becomes fully transparent on the way when maskBlack is set.
    struct TCut {
        int width = 0;
        int height = 0;
        int first = 0;
        int count = 1;
        bool maskBlack = false;
    };

    explicit TPngSlicedDecoder(TPngReader::TBytes bytes, int maxSide = TPngReader::MAX_SIDE);
    TPngSlicedDecoder(TPngReader::TBytes bytes, TCut cut);
    ~TPngSlicedDecoder();
    TPngSlicedDecoder(const TPngSlicedDecoder&) = delete;
    TPngSlicedDecoder& operator=(const TPngSlicedDecoder&) = delete;

    // Decodes the next count bytes of the file (at least one); true once the
    // picture is made or known not to be one.
    bool Feed(size_t count);
    bool Done() const { return stage_ == TStage::MADE || stage_ == TStage::FAILED; }
    // Finishes the decoding at once and gives the picture: empty when the bytes
    // are not one, or when its cells were cut as its rows came.
    TPixmapPtr Finish();
    // Once done, the cells cut as the rows came, masked if the cut asks; empty
    // when the picture was made whole instead (or is no picture).
    std::vector<TPixmapPtr> TakeCells() { return std::move(cells_); }
    // Whether the picture was handed to the whole-file reader.
    bool DecodedWhole() const { return whole_; }

private:
    enum class TStage { RUNNING, WHOLE, MADE, FAILED };

    TPngSlicedDecoder(TPngReader::TBytes bytes, int maxSide, std::optional<TCut> cut);
    // libpng's reading state and what it has made so far.
    class TPngState;

    void DecodeWhole();

    TPngReader::TBytes bytes_;
    int maxSide_;
    std::optional<TCut> cut_;
    std::vector<TPixmapPtr> cells_;
    size_t fed_ = 0;
    std::unique_ptr<TPngState> state_;
    TPixmapPtr pixmap_;
    TStage stage_ = TStage::RUNNING;
    bool whole_ = false;
};
