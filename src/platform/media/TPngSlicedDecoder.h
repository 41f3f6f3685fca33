#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/TPixmap.h"
#include "platform/media/TPngReader.h"

// Decodes a PNG file's bytes a piece at a time, so a large picture can be made
// over several frames instead of stalling one. It makes exactly what
// TPngReader::Decode makes of the same bytes: a file it cannot make the same way
// piece by piece (16-bit samples, a gamma other than the screen's, a colour
// profile) and a file that breaks off or goes wrong are handed to that reader
// whole, so they come out, or fail, just as they do there.
class TPngSlicedDecoder {
public:
    explicit TPngSlicedDecoder(TPngReader::TBytes bytes, int maxSide = TPngReader::MAX_SIDE);
    ~TPngSlicedDecoder();
    TPngSlicedDecoder(const TPngSlicedDecoder&) = delete;
    TPngSlicedDecoder& operator=(const TPngSlicedDecoder&) = delete;

    // Decodes the next count bytes of the file (at least one); true once the
    // picture is made or known not to be one.
    bool Feed(size_t count);
    bool Done() const { return stage_ == TStage::MADE || stage_ == TStage::FAILED; }
    // Finishes the decoding at once and gives the picture: empty when the bytes
    // are not one.
    TPixmapPtr Finish();
    // Whether the picture was handed to the whole-file reader.
    bool DecodedWhole() const { return whole_; }

private:
    enum class TStage { RUNNING, WHOLE, MADE, FAILED };
    // libpng's reading state and what it has made so far.
    class TPngState;

    void DecodeWhole();

    TPngReader::TBytes bytes_;
    int maxSide_;
    size_t fed_ = 0;
    std::unique_ptr<TPngState> state_;
    TPixmapPtr pixmap_;
    TStage stage_ = TStage::RUNNING;
    bool whole_ = false;
};
