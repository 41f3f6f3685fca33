#include "PixelCountingBackend.h"

#include <cmath>

#include "base/Strings.h"
#include "platform/api/Fonts.h"

namespace {
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
} // namespace

PixelCountingBackend::Counts& PixelCountingBackend::Counts::operator+=(const Counts& other) {
    quadPixels += other.quadPixels;
    shownPixels += other.shownPixels;
    opaquePicturePixels += other.opaquePicturePixels;
    return *this;
}

// With no frames the result is all zeros instead of a division by zero.
PixelCountingBackend::Counts PixelCountingBackend::Counts::PerFrame(int frames) const {
    if (frames <= 0) {
        return {};
    }
    return {quadPixels / frames, shownPixels / frames, opaquePicturePixels / frames};
}

void PixelCountingBackend::Draw(const TDrawOp& op) {
    if (!counting_) {
        TSdlBackend::Draw(op);
        return;
    }
    // A mirrored picture has a negative scale, so the sign is dropped. Half size both ways gives
    // 0.25 of the area.
    const double scale = std::fabs(op.state.scaleX * op.state.scaleY);
    switch (op.kind) {
    case TDrawKind::Image:
        CountCell(op.image, op.frame, op.state, true);
        break;
    case TDrawKind::SubImageRect:
    case TDrawKind::Rect: {
        // For these kinds x2 and y2 are a width and a height, whereas for a line they are its end
        // point.
        const double area = std::fabs(op.x2 * op.y2) * scale;
        frame_.quadPixels += area;
        frame_.shownPixels += area;
        break;
    }
    case TDrawKind::Line: {
        // The added 1 takes in the end pixel: from (10, 5) to (13, 9) the distance is 5 and the
        // count 6.
        const double length = std::hypot(op.x2 - op.x, op.y2 - op.y) + 1.0;
        frame_.quadPixels += length;
        frame_.shownPixels += length;
        break;
    }
    case TDrawKind::Text:
        CountText(op);
        break;
    // Clearing adds nothing here, because FillProbe's floor already includes one clear and swap
    // for each frame.
    case TDrawKind::Cls:
        break;
    }
}

const PixelCountingBackend::CellPixels& PixelCountingBackend::Cell(const TImagePtr& image,
                                                                   int cell) {
    static const CellPixels none;
    const auto pixels = image ? image->Cell(cell) : nullptr;
    if (!pixels) {
        return none;
    }
    // Results are stored under the pixmap's address, so its texels are read only the first time.
    // This relies on the pixels staying unchanged afterwards.
    auto [found, added] = cells_.try_emplace(pixels.get());
    if (added) {
        const int count = pixels->Width() * pixels->Height();
        for (int i = 0; i < count; ++i) {
            // The top byte is alpha, so even a texel with alpha 1 counts as showing.
            found->second.shown += (pixels->Pixels()[i] >> 24) != 0 ? 1 : 0;
        }
        bool opaque = true;
        for (int i = 0; i < count && opaque; ++i) {
            opaque = (pixels->Pixels()[i] >> 24) == 0xff;
        }
        found->second.opaque = opaque;
    }
    return found->second;
}

void PixelCountingBackend::CountCell(const TImagePtr& image, int cell, const TDrawState& state,
                                     bool mayBeOpaque) {
    if (!image) {
        return;
    }
    const double scale = std::fabs(state.scaleX * state.scaleY);
    const double area = static_cast<double>(image->Width()) * image->Height() * scale;
    frame_.quadPixels += area;
    const auto& pixels = Cell(image, cell);
    const bool screenSized = image->Width() >= SCREEN_WIDTH && image->Height() >= SCREEN_HEIGHT;
    // A picture that misses any one of these conditions is counted as blended. Passing them all
    // returns early, so its pixels are not in shownPixels as well.
    if (mayBeOpaque && pixels.opaque && screenSized && state.alpha >= 1.0f && scale == 1.0 &&
        state.rotation == 0.0f) {
        // Counts exactly one screen, 786,432 pixels, even when the picture is larger.
        frame_.opaquePicturePixels += SCREEN_WIDTH * SCREEN_HEIGHT;
        return;
    }
    frame_.shownPixels += pixels.shown * scale;
}

void PixelCountingBackend::CountText(const TDrawOp& op) {
    const auto font = op.state.font ? op.state.font : BuiltinFont();
    if (!font) {
        return;
    }
    // Goes by code point rather than byte, so an accented letter stored in two bytes is one glyph.
    // Glyphs are always counted as blended.
    for (char32_t code : DecodeUtf8(op.text)) {
        CountCell(font->Glyph(code).image, 0, op.state, false);
    }
}
