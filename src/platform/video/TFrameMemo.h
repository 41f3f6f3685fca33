#pragma once

#include <cstddef>
#include <vector>

#include "platform/seam/TDrawOp.h"

// The drawing calls of the frame being made, kept until it is drawn, and
// those of the frame shown last. A frame that starts by clearing the screen
// and then asks for exactly what the last one did (the same calls, on images
// whose pixels have not changed since) makes the same picture, so it need not
// be drawn or shown again: a quiet screen rests.
class TFrameMemo {
public:
    void Record(const TDrawOp& op);
    // The calls of the frame being made, in order.
    std::size_t Size() const { return count_; }
    const TDrawOp& At(std::size_t index) const { return current_[index].op; }

    // Whether the frame being made would draw the picture shown last.
    bool SameAsShown() const;
    // The frame being made is now the one shown; the next one starts empty.
    void Shown();
    // Drops the calls of the frame being made (they were drawn as they are).
    void Clear() { count_ = 0; }
    // Nothing is known of what was shown (a new display, say).
    void Forget();

private:
    struct TEntry {
        TDrawOp op;
        unsigned imageVersion = 0;
    };
    static bool SameDrawing(const TEntry& a, const TEntry& b);

    // Entries are reused from frame to frame, so recording a frame like the
    // last one allocates nothing.
    std::vector<TEntry> current_;
    std::vector<TEntry> shown_;
    std::size_t count_ = 0;
    std::size_t shownCount_ = 0;
    bool known_ = false;
};
