/*
 * Keeps two lists of drawing calls, the frame being made and the one shown last, and compares them
 * entry by entry. Record fills the first, and Shown swaps the lists. The counts, not the vector
 * sizes, say how many entries are valid; those beyond are leftovers waiting to be reused.
 */
#include "platform/video/TFrameMemo.h"

#include <utility>

void TFrameMemo::Record(const TDrawOp& op) {
    if (count_ == current_.size()) {
        current_.emplace_back();
    }
    TEntry& entry = current_[count_++];
    entry.op = op;
    // The version is copied now because the image may be repainted later through the same pointer,
    // which comparing pointers alone would miss.
    entry.imageVersion = op.image ? op.image->version : 0;
}

bool TFrameMemo::SameAsShown() const {
    // Only a frame that clears first is all its own calls' doing.
    if (!known_ || count_ != shownCount_ || count_ == 0 || current_[0].op.kind != TDrawKind::Cls) {
        return false;
    }
    for (std::size_t i = 0; i < count_; ++i) {
        if (!SameDrawing(current_[i], shown_[i])) {
            return false;
        }
    }
    return true;
}

void TFrameMemo::Shown() {
    // Swapping hands the older frame's entries to the next one to overwrite, so both lists keep
    // their storage.
    std::swap(current_, shown_);
    shownCount_ = count_;
    count_ = 0;
    known_ = true;
}

void TFrameMemo::Forget() {
    count_ = 0;
    shownCount_ = 0;
    known_ = false;
}

// Every field that can change the picture must be compared here; one left out would let a changed
// frame pass as the same and not be drawn.
bool TFrameMemo::SameDrawing(const TEntry& a, const TEntry& b) {
    const TDrawOp& x = a.op;
    const TDrawOp& y = b.op;
    const TDrawState& s = x.state;
    const TDrawState& t = y.state;
    return x.kind == y.kind && x.x == y.x && x.y == y.y && x.x2 == y.x2 && x.y2 == y.y2 &&
           x.sx == y.sx && x.sy == y.sy && x.sw == y.sw && x.sh == y.sh && x.frame == y.frame &&
           x.lastPixel == y.lastPixel && x.image == y.image && a.imageVersion == b.imageVersion &&
           x.handleX == y.handleX && x.handleY == y.handleY && x.text == y.text && s.r == t.r &&
           s.g == t.g && s.b == t.b && s.alpha == t.alpha && s.scaleX == t.scaleX &&
           s.scaleY == t.scaleY && s.rotation == t.rotation && s.blend == t.blend &&
           s.clsR == t.clsR && s.clsG == t.clsG && s.clsB == t.clsB && s.font == t.font;
}
