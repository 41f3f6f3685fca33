#include "platform/video/TGlRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/Strings.h"
#include "platform/api/Fonts.h"
#include "platform/video/TFontAtlas.h"
#include "platform/video/TImageTexture.h"

namespace {

// Position and axes of a drawing: a local point (lx, ly) lands on
// (ox + ix * lx + iy * ly, oy + jx * lx + jy * ly). Scale, then rotation
// (clockwise on screen, y growing downward) about the origin.
struct TTransform {
    float ox, oy, ix, iy, jx, jy;

    static TTransform Of(const TDrawState& state, float x, float y) {
        const double radians = state.rotation * std::numbers::pi / 180.0;
        const auto c = static_cast<float>(std::cos(radians));
        const auto s = static_cast<float>(std::sin(radians));
        return {x, y, c * state.scaleX, -s * state.scaleY, s * state.scaleX, c * state.scaleY};
    }

    TQuadCorner Corner(float lx, float ly, float u, float v) const {
        return {ox + ix * lx + iy * ly, oy + jx * lx + jy * ly, u, v};
    }

    // The rectangle (left, top) to (right, bottom) in local units, with texture coordinates.
    TQuad Rect(float left, float top, float right, float bottom, const TTextureRegion& r) const {
        return {Corner(left, top, r.u0, r.v0), Corner(right, top, r.u1, r.v0),
                Corner(right, bottom, r.u1, r.v1), Corner(left, bottom, r.u0, r.v1)};
    }
};

uint8_t ColourPart(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

TQuadColour ColourOf(const TDrawState& state) {
    const float alpha = std::clamp(state.alpha, 0.0f, 1.0f);
    return {ColourPart(state.r), ColourPart(state.g), ColourPart(state.b),
            static_cast<uint8_t>(std::lround(alpha * 255.0f))};
}

// Whether a drawing with its top-left corner at (left, top) lands texel for
// pixel, its texels being the picture's own pixels: neither scaled nor
// turned, and that corner on a whole pixel. Smoothing then gives each pixel
// its texel's colour as it is.
bool TexelForPixel(const TDrawState& state, float left, float top) {
    return state.scaleX == 1.0f && state.scaleY == 1.0f && state.rotation == 0.0f &&
           left == std::floor(left) && top == std::floor(top);
}

// How a region is best drawn: without smoothing when sharp (it lands texel
// for pixel), and without blending when every texel is opaque and it is
// drawn at full alpha.
TQuadStyle StyleOf(const TTextureRegion& region, bool sharp, TQuadColour colour) {
    return {sharp, region.opaque && colour.a == 255};
}

// Whether drawing only the part of a cell that shows leaves the same pixels
// with this blend: with alpha or additive blending a fully transparent texel
// changes nothing (solid drawing would copy it, shading would darken with
// it). Only for a cell drawn texel for pixel: scaled or turned, a smaller
// quad's texture coordinates come out a rounding apart, and colours with them.
bool Trimmable(int blend) {
    constexpr int ALPHA_BLEND = 3;
    constexpr int LIGHT_BLEND = 4;
    return blend == ALPHA_BLEND || blend == LIGHT_BLEND;
}

// The texture region of the cell's pixels (left, top) to (right, bottom).
TTextureRegion Part(const TTextureRegion& cell, int width, int height, float left, float top,
                    float right, float bottom) {
    const float du = (cell.u1 - cell.u0) / static_cast<float>(width);
    const float dv = (cell.v1 - cell.v0) / static_cast<float>(height);
    TTextureRegion part = cell;
    part.u0 = cell.u0 + left * du;
    part.v0 = cell.v0 + top * dv;
    part.u1 = cell.u0 + right * du;
    part.v1 = cell.v0 + bottom * dv;
    return part;
}

// The region of a cell in the live context, or null when there is nothing to
// draw; with every pixel of the cell on its texture when whole is set.
const TTextureRegion* RegionOf(const TImagePtr& image, int cell, bool whole = false) {
    if (!image) {
        return nullptr;
    }
    TImageTexture* texture = TImageTexture::For(*image);
    if (!texture) {
        return nullptr;
    }
    return whole ? texture->WholeCell(*image, cell) : texture->Cell(*image, cell);
}

} // namespace

TGlRenderer::TGlRenderer(int width, int height) : screen_(width, height), batcher_(width, height) {}

std::string TGlRenderer::Error() const {
    return batcher_.Valid() ? std::string() : "shader: " + batcher_.Error();
}

void TGlRenderer::BeginFrame(int windowWidth, int windowHeight) {
    batcher_.Flush();
    screen_.DrawFor(windowWidth, windowHeight);
}

void TGlRenderer::Prepare(TImage& image, int cell) {
    if (TImageTexture* texture = TImageTexture::For(image)) {
        texture->Cell(image, cell);
    }
}

void TGlRenderer::Draw(const TDrawOp& op) {
    if (op.kind == TDrawKind::Cls) {
        batcher_.Flush();
        screen_.Clear(op.state.clsR, op.state.clsG, op.state.clsB);
        return;
    }
    batcher_.SetBlend(op.state.blend);
    switch (op.kind) {
    case TDrawKind::Image:
        DrawImage(op);
        break;
    case TDrawKind::SubImageRect:
        DrawSubImage(op);
        break;
    case TDrawKind::Rect:
        DrawRect(op);
        break;
    case TDrawKind::Line:
        DrawLine(op);
        break;
    case TDrawKind::Text:
        DrawText(op);
        break;
    case TDrawKind::Cls:
        break;
    }
}

void TGlRenderer::DrawImage(const TDrawOp& op) {
    const TTextureRegion* region = RegionOf(op.image, op.frame);
    if (!region) {
        return;
    }
    const auto t = TTransform::Of(op.state, op.x, op.y);
    const TQuadColour colour = ColourOf(op.state);
    const int width = op.image->Width();
    const int height = op.image->Height();
    const bool exact =
        region->wholeTexels && TexelForPixel(op.state, op.x - op.handleX, op.y - op.handleY);
    if (region->shownPartOnly && !(exact && Trimmable(op.state.blend))) {
        // This drawing reaches past the part that shows.
        region = RegionOf(op.image, op.frame, true);
        if (!region) {
            return;
        }
    }
    // Sprites come now at whole pixels and now between them; the draw call
    // each switch costs is still less than smoothing what needs none.
    const TQuadStyle style = StyleOf(*region, exact, colour);
    // The cell's pixels drawn: all of them, or only the part that shows
    // where that leaves the same pixels.
    int left = 0;
    int top = 0;
    int right = width;
    int bottom = height;
    const TTextureRegion* drawn = region;
    TTextureRegion part;
    if (exact && Trimmable(op.state.blend)) {
        if (region->visibleLeft >= region->visibleRight) {
            return; // nothing of it shows
        }
        left = region->visibleLeft;
        top = region->visibleTop;
        right = region->visibleRight;
        bottom = region->visibleBottom;
        part = Part(*region, width, height, left, top, right, bottom);
        drawn = &part;
    }
    batcher_.Add(drawn->texture,
                 t.Rect(static_cast<float>(left) - op.handleX, static_cast<float>(top) - op.handleY,
                        static_cast<float>(right) - op.handleX,
                        static_cast<float>(bottom) - op.handleY, *drawn),
                 colour, style);
}

void TGlRenderer::DrawSubImage(const TDrawOp& op) {
    const TTextureRegion* cell = RegionOf(op.image, op.frame, true);
    if (!cell || op.sw <= 0.0f || op.sh <= 0.0f) {
        return;
    }
    // The source rectangle as a part of the cell's texture region.
    const TTextureRegion part = Part(*cell, op.image->Width(), op.image->Height(), op.sx, op.sy,
                                     op.sx + op.sw, op.sy + op.sh);
    // The handle is in source pixels; it stretches with the rectangle.
    const float left = -op.handleX * op.x2 / op.sw;
    const float top = -op.handleY * op.y2 / op.sh;
    const auto t = TTransform::Of(op.state, op.x, op.y);
    batcher_.Add(part.texture, t.Rect(left, top, left + op.x2, top + op.y2, part),
                 ColourOf(op.state));
}

void TGlRenderer::DrawRect(const TDrawOp& op) {
    const auto t = TTransform::Of(op.state, op.x, op.y);
    batcher_.Add(nullptr, t.Rect(0.0f, 0.0f, op.x2, op.y2, TTextureRegion{}), ColourOf(op.state));
}

// A line one pixel wide through the centres of the pixels at its ends; the
// end pixel is left out when asked. Scale and rotation move the end point
// about the start point.
void TGlRenderer::DrawLine(const TDrawOp& op) {
    const auto t = TTransform::Of(op.state, op.x, op.y);
    const TQuadCorner end = t.Corner(op.x2 - op.x, op.y2 - op.y, 0.0f, 0.0f);
    const float dx = end.x - op.x;
    const float dy = end.y - op.y;
    const float length = std::hypot(dx, dy);
    if (length < 1e-4f) {
        if (op.lastPixel) {
            batcher_.Add(nullptr,
                         TTransform{op.x, op.y, 1, 0, 0, 1}.Rect(0, 0, 1, 1, TTextureRegion{}),
                         ColourOf(op.state));
        }
        return;
    }
    // Along the line (ux, uy), across it (-uy, ux); a local x runs along, y across.
    const float ux = dx / length;
    const float uy = dy / length;
    const TTransform along{op.x + 0.5f, op.y + 0.5f, ux, -uy, uy, ux};
    const float stop = length + (op.lastPixel ? 0.5f : -0.5f);
    batcher_.Add(nullptr, along.Rect(-0.5f, -0.5f, stop, 0.5f, TTextureRegion{}),
                 ColourOf(op.state));
}

void TGlRenderer::DrawText(const TDrawOp& op) {
    const TImageFontPtr font = op.state.font ? op.state.font : BuiltinFont();
    TFontAtlas::Prepare(*font);
    const auto t = TTransform::Of(op.state, op.x, op.y);
    const TQuadColour colour = ColourOf(op.state);
    // The letters of a text (whole advances apart) land texel for pixel
    // together or not at all: one run either way.
    const bool sharp = TexelForPixel(op.state, op.x, op.y);
    float pen = 0.0f;
    for (char32_t code : DecodeUtf8(op.text)) {
        const TGlyph& glyph = font->Glyph(code);
        if (const TTextureRegion* region = RegionOf(glyph.image, 0)) {
            const auto left = pen + static_cast<float>(glyph.offsetX);
            const auto top = static_cast<float>(glyph.offsetY);
            batcher_.Add(region->texture,
                         t.Rect(left, top, left + static_cast<float>(glyph.image->Width()),
                                top + static_cast<float>(glyph.image->Height()), *region),
                         colour, StyleOf(*region, sharp && region->wholeTexels, colour));
        }
        pen +=
            static_cast<float>(glyph.advance ? glyph.advance : font->TextWidth(EncodeUtf8(code)));
    }
}

void TGlRenderer::ShowIn(int windowWidth, int windowHeight) {
    batcher_.Flush();
    screen_.ShowIn(windowWidth, windowHeight);
    lastFrameDrawCalls_ = batcher_.DrawCalls();
    batcher_.ResetCounters();
}

TPixmapPtr TGlRenderer::Read(int x, int y, int width, int height) {
    batcher_.Flush();
    return screen_.Read(x, y, width, height);
}
