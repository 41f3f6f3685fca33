#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/api/Images.h"
#include "platform/media/TPngReader.h"

class TPngSlicedDecoder;

// Makes the image of a load: reads its file, decodes it, cuts the cells, masks
// black and bleeds colour into the transparent texels, and keeps the file's
// bytes so the image can decode itself again. Step does a small piece of that
// work at a time, so a picture can be made between frames; Finish does what is
// left at once. The image is the same either way. Memory running out is no
// picture that failed to load: std::bad_alloc goes on to the caller.
class TImageMaker {
public:
    // How the file is decoded: in pieces, or whole in one step.
    enum class TPace { SLICED, WHOLE };

    TImageMaker(TImageLoad load, TPace pace);
    ~TImageMaker();
    TImageMaker(const TImageMaker&) = delete;
    TImageMaker& operator=(const TImageMaker&) = delete;

    // Does the next small piece of the work; true once the image is made.
    bool Step();
    bool Done() const { return stage_ == TStage::DONE; }
    // Does what is left and gives the image, once: empty when the file
    // could not be loaded.
    TImagePtr Finish();

    // The image of a load, made in one go.
    static TImagePtr MakeWhole(const TImageLoad& load);
    // The same, given up with an empty image at the first step after stop is set.
    static TImagePtr MakeWhole(const TImageLoad& load, const std::atomic<bool>& stop);

private:
    enum class TStage { READ, DECODE, CUT, DONE };

    TImageMaker(TPngReader::TBytes bytes, TImageLoad load);
    static std::vector<TPixmapPtr> CellsOf(TPngReader::TBytes bytes, const TImageLoad& load);

    void Advance();
    void Read();
    void Decode();
    void Cut();
    bool StartCutting();
    void PrepareRows();
    void Assemble();
    void Fail();

    TImageLoad load_;
    TPace pace_;
    TStage stage_ = TStage::READ;
    TPngReader::TBytes bytes_;
    std::unique_ptr<TPngSlicedDecoder> decoder_;
    TPixmapPtr sheet_;
    // The cells cut as the rows were decoded, when they were: no sheet then.
    std::vector<TPixmapPtr> cut_;
    int columns_ = 0;
    std::vector<TPixmapPtr> cells_;
    // The cell being masked and bled, and how many of its rows are done.
    TPixmapPtr cell_;
    int maskedRows_ = 0;
    int bledRows_ = 0;
    bool cellsOnly_ = false;
    TImagePtr image_;
};
