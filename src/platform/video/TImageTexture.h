#pragma once

#include <memory>
#include <vector>

#include "platform/api/TImage.h"
#include "platform/video/TGlTexture.h"

// Where one cell of an image lies in a texture.
struct TTextureRegion {
    std::shared_ptr<TGlTexture> texture;
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 0.0f;
    float v1 = 0.0f;
    // Each texel is one pixel of the cell (it was not shrunk to fit).
    bool wholeTexels = false;
    // Every pixel of the cell is fully opaque.
    bool opaque = false;
    // The part of the cell that can show anything, in cell pixels: the box
    // around its pixels that are not fully transparent, one pixel wider all
    // round (what smoothing reaches); empty when nothing shows.
    int visibleLeft = 0;
    int visibleTop = 0;
    int visibleRight = 0;
    int visibleBottom = 0;
    // Only that part is on the texture (its coordinates run past the
    // texture's edges for the rest): the cell may be drawn only texel for
    // pixel and trimmed to that part; any other drawing asks for the whole
    // cell (TImageTexture::WholeCell).
    bool shownPartOnly = false;
};

// What the GL renderer keeps for an image: the cells of a small image go on
// pages shared with other small images (TTextureAtlas); each cell of a large
// image gets a texture of its own, made the first time that cell is drawn, so
// showing a big animation costs one cell's upload per frame rather than all of
// them at once. Each cell has a one-texel border copied from its edge so
// filtered drawing never picks up a neighbouring cell. Made again when the
// image's pixels change or the GL context was replaced.
//
// A cell larger than the largest texture the context takes is scaled down to
// fit (and drawn at its full size, so it only loses detail). A large cell
// much of which is fully transparent (the title's logo) keeps only the part
// that shows on its texture, until it is drawn otherwise than texel for pixel.
class TImageTexture : public TObject {
public:
    using TPages = std::vector<std::shared_ptr<TGlTexture>>;

    TImageTexture(unsigned generation, unsigned version, TPages pages,
                  std::vector<TTextureRegion> cells);

    // The up-to-date texture of image in the live context; null for an image
    // with no pixels or when there is no context.
    static TImageTexture* For(TImage& image);

    // The region of a cell of image (the image this texture was made for); a
    // cell of a large image is uploaded here the first time, and the image
    // then lets go of its pixels if it can make them again. Null for a cell
    // that does not exist.
    const TTextureRegion* Cell(TImage& image, int index);
    // The same with every pixel of the cell on its texture: a cell that kept
    // only its shown part is uploaded whole now, from its pixels (made again
    // if they were let go).
    const TTextureRegion* WholeCell(TImage& image, int index);
    bool UpToDate(const TImage& image) const;

    // Puts cell, resampled to width by height, at (x, y) of texture with a
    // one-texel border around it; the region covers (width + 2) by (height + 2).
    // Hands the memory of pixels let go of back to the system, once enough
    // of it has gathered; for the end of a frame.
    static void GiveBackReleasedMemory();

    static void UploadPadded(TGlTexture& texture, int x, int y, const TPixmap& cell, int width,
                             int height);
    // The part (left, top, width, height) of cell, as it is, at (x, y) of
    // texture with a one-texel border around it repeating its edges.
    static void UploadPaddedPart(TGlTexture& texture, int x, int y, const TPixmap& cell, int left,
                                 int top, int width, int height);

private:
    // The cells on the shared pages of small images; null when the image is
    // too large or the pages are full.
    static std::shared_ptr<TImageTexture> BuildPacked(TImage& image);
    // Room for the cells of a large image, each uploaded when first drawn.
    static std::shared_ptr<TImageTexture> BuildOwn(const TImage& image);
    // The cell's texture of its own: of only its shown part when that is
    // allowed and worth it.
    TTextureRegion OwnTexture(const TPixmap& cell, bool shownPartAllowed) const;
    // The cell's region once it is uploaded, letting go of its pixels when
    // the texture holds them all.
    void MakeOwn(TImage& image, int index, bool shownPartAllowed);

    unsigned generation_;
    unsigned version_;
    TPages pages_;
    std::vector<TTextureRegion> cells_;
    // The size a cell of a large image is uploaded at; 0 when all cells are in place.
    int ownWidth_ = 0;
    int ownHeight_ = 0;
    bool ownFiltered_ = false;

    // Bytes of pixels let go of since the memory was last given back.
    static size_t releasedBytes_;
};
