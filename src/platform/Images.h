#pragma once

#include <string>
#include <vector>

#include "platform/TImage.h"

// Image flags. -1 sets them all.
namespace ImageFlag {
// Scaled drawing is filtered (linear) instead of taking the nearest texel.
constexpr int FILTERED = 1;
// Pure black (0, 0, 0) pixels are fully transparent.
constexpr int MASKED = 4;
} // namespace ImageFlag

// Loads a PNG picture as one cell. Flags -1: pure black is transparent and
// scaled drawing is filtered. An empty pointer when the file cannot be loaded.
TImagePtr LoadImage(const std::string& path, int flags);
// Loads count cells of cellWidth by cellHeight, read left to right and top to
// bottom from a strip or grid, starting at cell first.
TImagePtr LoadAnimImage(const std::string& path, int cellWidth, int cellHeight, int first,
                        int count, int flags);
// A picture file and the way it is going to be loaded: whole, as LoadImage
// does, or (cellWidth above 0) cut into cells as LoadAnimImage does.
struct TImageLoad {
    std::string path;
    int flags = -1;
    int cellWidth = 0;
    int cellHeight = 0;
    int first = 0;
    int count = 1;
};
// Starts loading these pictures on a worker thread, in order, so the loads
// that follow with the same path, flags and cells find them ready, decoded,
// cut and masked; StopPreloadingImages drops what was not loaded.
void PreloadImages(const std::vector<TImageLoad>& loads);
// Whether the load can be made now without waiting on a worker: its picture
// is decoded, or it is not being preloaded.
bool ImageReady(const TImageLoad& load);
void StopPreloadingImages();
TImagePtr CreateImage(int width, int height, int cells = 1, int flags = -1);

// Size of one cell.
int ImageWidth(const TImagePtr& image);
int ImageHeight(const TImagePtr& image);
int CountFrames(const TImagePtr& image);
int MidHandleImage(const TImagePtr& image);
int SetImageHandle(const TImagePtr& image, float x, float y);

// The pixels of a cell for reading and writing; UnlockImage marks them changed.
TPixmapPtr LockImage(const TImagePtr& image, int cell = 0);
int UnlockImage(const TImagePtr& image, int cell = 0);

// Makes a cell ready for drawing now (its texture made) rather than at its
// first draw. Pixels let go of (LetGoOfImage) are made again on a thread of
// their own first: a call that finds them still being made returns at once,
// and a later one makes the texture. True once the cell is ready (or nothing
// more can be done for it).
bool PrepareImageCell(const TImagePtr& image, int cell);
// Whether drawing a cell would make nothing first (no decoding, no upload).
bool ImageCellReady(const TImagePtr& image, int cell);
// Starts making again, on a thread of its own, the pixels of a picture let go
// of, for a screen that will soon need them: PrepareImageCell then finds them
// made. Nothing for a picture whose pixels it or the display holds.
void MakeImageAhead(const TImagePtr& image);
// Lets go of a picture loaded from a file while no screen shows it: what the
// display made for it and its pixels, keeping the file's bytes to make them
// again (PrepareImageCell a piece at a time, or a draw at once). True when it
// did. A picture that cannot be made again (changed since it was loaded, or
// made in memory), one on the pages shared by small pictures, and every
// picture where no thread can be spared to make it again (a browser) stay as
// they are.
bool LetGoOfImage(const TImagePtr& image);
