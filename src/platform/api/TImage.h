#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/api/TPixmap.h"

// A drawable picture made of one or more cells of equal size, with a handle
// point that lands on the position it is drawn at.
//
// A picture loaded from a file may let go of a cell's pixels once a display
// holds them (ReleaseCell): it keeps the means to make them again (its
// source, usually the file's bytes) and does so, all cells at once, when
// anything asks for them. Pixels handed out to be changed (CellToChange) are
// kept from then on, since the file no longer makes them.
class TImage : public TObject {
public:
    // Makes the cells again, in order; an empty list when it cannot.
    using TSource = std::function<std::vector<TPixmapPtr>()>;

    // Cells of transparent black.
    TImage(int cellWidth, int cellHeight, int cellCount, int flags);
    // These cells, each cellWidth by cellHeight.
    TImage(int cellWidth, int cellHeight, std::vector<TPixmapPtr> cells, int flags);

    int Width() const { return cellWidth_; }
    int Height() const { return cellHeight_; }
    int CellCount() const { return static_cast<int>(cells_.size()); }
    int Flags() const { return flags_; }

    float handleX = 0.0f;
    float handleY = 0.0f;

    // The pixels of one cell, made again if they were let go; an empty
    // pointer for a cell that does not exist (or, when memory runs out, whose
    // pixels cannot be made again).
    TPixmapPtr Cell(int index) const;
    // The same, for pixels about to be changed.
    TPixmapPtr CellToChange(int index);
    void SetCell(int index, TPixmapPtr pixels);

    // Where the pixels can be made again from.
    void SetSource(TSource source) { source_ = std::move(source); }
    // Lets go of a cell's pixels when they can be made again; true when it did.
    bool ReleaseCell(int index);
    bool Holds(int index) const;

    // Bumped whenever the pixels change, so a display backend knows to upload again.
    unsigned version = 0;
    // What a display backend keeps for this image (its texture); survives a re-open.
    std::shared_ptr<TObject> backendData;

private:
    bool HoldsAll() const;
    void Remake() const;
    // Fills the cells let go of from cells made again (all of them, in order).
    void Adopt(std::vector<TPixmapPtr> made) const;
    // Remakes every cell let go and keeps them all from now on; false when
    // they cannot be remade.
    bool KeepAll();

    int cellWidth_;
    int cellHeight_;
    int flags_;
    // Remade on demand from the source, so reading a cell may fill them in.
    mutable std::vector<TPixmapPtr> cells_;
    TSource source_;
};

using TImagePtr = std::shared_ptr<TImage>;
