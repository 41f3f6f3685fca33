#include "platform/api/TImage.h"

#include <algorithm>

TImage::TImage(int cellWidth, int cellHeight, int cellCount, int flags)
    : cellWidth_(std::max(0, cellWidth)), cellHeight_(std::max(0, cellHeight)), flags_(flags) {
    cells_.reserve(static_cast<size_t>(std::max(0, cellCount)));
    for (int i = 0; i < cellCount; ++i) {
        cells_.push_back(TPixmap::Create(cellWidth_, cellHeight_));
    }
}

TImage::TImage(int cellWidth, int cellHeight, std::vector<TPixmapPtr> cells, int flags)
    : cellWidth_(std::max(0, cellWidth)), cellHeight_(std::max(0, cellHeight)), flags_(flags),
      cells_(std::move(cells)) {}

TPixmapPtr TImage::Cell(int index) const {
    if (index < 0 || index >= CellCount()) {
        return nullptr;
    }
    if (!cells_[static_cast<size_t>(index)]) {
        Remake();
    }
    return cells_[static_cast<size_t>(index)];
}

TPixmapPtr TImage::CellToChange(int index) {
    return index >= 0 && index < CellCount() && KeepAll() ? cells_[static_cast<size_t>(index)]
                                                          : nullptr;
}

void TImage::SetCell(int index, TPixmapPtr pixels) {
    if (index >= 0 && index < CellCount() && pixels && KeepAll()) {
        cells_[static_cast<size_t>(index)] = std::move(pixels);
        ++version;
    }
}

bool TImage::ReleaseCell(int index) {
    if (!source_ || index < 0 || index >= CellCount()) {
        return false;
    }
    cells_[static_cast<size_t>(index)] = nullptr;
    return true;
}

bool TImage::Holds(int index) const {
    return index >= 0 && index < CellCount() && cells_[static_cast<size_t>(index)] != nullptr;
}

bool TImage::HoldsAll() const {
    return std::all_of(cells_.begin(), cells_.end(),
                       [](const auto& cell) { return cell != nullptr; });
}

bool TImage::KeepAll() {
    Remake();
    if (!HoldsAll()) {
        return false; // memory ran out remaking them
    }
    // The source no longer makes these pixels once they change.
    source_ = nullptr;
    return true;
}

void TImage::Remake() const {
    if (!HoldsAll()) {
        Adopt(source_ ? source_() : std::vector<TPixmapPtr>{});
    }
}

void TImage::Adopt(std::vector<TPixmapPtr> made) const {
    if (made.size() != cells_.size()) {
        return;
    }
    for (size_t i = 0; i < cells_.size(); ++i) {
        if (!cells_[i]) {
            cells_[i] = std::move(made[i]);
        }
    }
}
