#include "platform/Images.h"

#include "platform/TPlatform.h"

TImagePtr CreateImage(int width, int height, int cells, int flags) {
    if (width <= 0 || height <= 0 || cells <= 0) {
        return nullptr;
    }
    return std::make_shared<TImage>(width, height, cells, flags);
}

int ImageWidth(const TImagePtr& image) {
    return image ? image->Width() : 0;
}

int ImageHeight(const TImagePtr& image) {
    return image ? image->Height() : 0;
}

int CountFrames(const TImagePtr& image) {
    return image ? image->CellCount() : 0;
}

int MidHandleImage(const TImagePtr& image) {
    if (image) {
        // Divided as floats, so a cell 33 pixels wide gets its handle at 16.5, not 16.
        image->handleX = static_cast<float>(image->Width()) / 2.0f;
        image->handleY = static_cast<float>(image->Height()) / 2.0f;
    }
    return 0;
}

int SetImageHandle(const TImagePtr& image, float x, float y) {
    if (image) {
        image->handleX = x;
        image->handleY = y;
    }
    return 0;
}

TPixmapPtr LockImage(const TImagePtr& image, int cell) {
    if (!image) {
        return nullptr;
    }
    // The backend hears of the change before the caller gets pixels to write to.
    TPlatform::Instance().Backend().ImageChanging(*image);
    return image->CellToChange(cell);
}

int UnlockImage(const TImagePtr& image, int) {
    if (image) {
        // The version counts for the whole image, whichever cell was locked, so each LockImage
        // that writes needs its UnlockImage.
        ++image->version;
    }
    return 0;
}

namespace {
// The display needs the cell's pixels, and the image has let go of them.
bool NeedsRemaking(const TImage& image, int cell) {
    return !image.Holds(cell) && !TPlatform::Instance().Backend().CellReady(image, cell);
}
} // namespace

bool PrepareImageCell(const TImagePtr& image, int cell) {
    if (!image || cell < 0 || cell >= image->CellCount()) {
        return true;
    }
    // Asking for the pixels would make again at once those the image let go of.
    if (NeedsRemaking(*image, cell) && !image->RemakeAhead()) {
        return false;
    }
    TPlatform::Instance().Backend().Prepare(*image, cell);
    return true;
}

bool ImageCellReady(const TImagePtr& image, int cell) {
    return !image || TPlatform::Instance().Backend().CellReady(*image, cell);
}

void MakeImageAhead(const TImagePtr& image) {
    if (!image) {
        return;
    }
    // Pixels the display still holds in its textures are not made again.
    for (int cell = 0; cell < image->CellCount(); ++cell) {
        if (NeedsRemaking(*image, cell)) {
            image->RemakeAhead();
            return;
        }
    }
}

bool LetGoOfImage(const TImagePtr& image) {
#ifdef __EMSCRIPTEN__
    // No thread would make it again: it would be decoded in a frame.
    return false;
#else
    if (!image || !image->CanRemake() || !TPlatform::Instance().Backend().LetGo(*image)) {
        return false;
    }
    for (int cell = 0; cell < image->CellCount(); ++cell) {
        image->ReleaseCell(cell);
    }
    return true;
#endif
}
