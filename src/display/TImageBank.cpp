/*
 * Loads images from one folder and keeps them in the map under their upper-cased names. Load and
 * LoadAnim build the file path, let a TGameImage load itself, then insert it under the name it
 * ended up with. The folder is put in front of file names at load time, so SetPath affects later
 * loads and leaves the images already held as they are. The totals and Precache walk the whole map
 * and pass over values that are not a TGameImage.
 */
#include "display/TImageBank.h"

#include "base/Strings.h"
#include "common/Common.h"
#include "display/ImageLoading.h"

namespace {
constexpr long long BYTES_PER_KILOBYTE = 1024;
}

std::shared_ptr<TImageBank> TImageBank::Create(const std::string& folder) {
    auto bank = std::make_shared<TImageBank>();
    bank->SetPath(folder);
    return bank;
}

long long TImageBank::CalcRAM() {
    long long total = 0;
    for (const auto& value : *this) {
        if (auto image = As<TGameImage>(value)) {
            total += image->CalcRAM();
        }
    }
    // Dividing the sum once loses less than rounding each image: two images of 1536 bytes give 3,
    // not 2.
    return total / BYTES_PER_KILOBYTE;
}

long long TImageBank::CalcVRAM() {
    long long total = 0;
    for (const auto& value : *this) {
        if (auto image = As<TGameImage>(value)) {
            total += image->CalcVRAM();
        }
    }
    return total / BYTES_PER_KILOBYTE;
}

TGameImagePtr TImageBank::Find(const std::string& name) {
    auto key = Upper(name);
    auto image = As<TGameImage>(ValueForKey(key));
    if (!image) {
        ccRunTimeError("Image '" + key + "' was not found in the ImageBank", 1);
    }
    return image;
}

TImagePtr TImageBank::FindTImage(const std::string& name) {
    auto image = As<TGameImage>(ValueForKey(Upper(name)));
    return image ? image->image : nullptr;
}

std::string TImageBank::FileFor(const std::string& file) const {
    std::string ext = "." + ExtractExt(file);
    // A lone dot means the file name had no extension: "ship" becomes "ship.png" under the initial
    // default, while "ship.jpg" keeps its own.
    if (ext == ".") {
        ext = defaultExt;
    }
    return path + StripExt(file) + ext;
}

std::string TImageBank::AnimFileFor(const std::string& file) const {
    // Nothing is stripped here, so callers pass the name without an extension.
    return path + file + defaultExt;
}

int TImageBank::Load(const std::string& file, const std::string& name, int flags, int mid) {
    auto image = std::make_shared<TGameImage>();
    image->Load(FileFor(file), flags, mid);
    // An empty name keeps the one TGameImage::Load made from the file path.
    if (!name.empty()) {
        image->name = Upper(name);
    }
    Insert(image->name, image);
    return 0;
}

int TImageBank::LoadAnim(const std::string& file, int cellWidth, int cellHeight, int first,
                         int count, int flags, int mid) {
    auto image = std::make_shared<TGameImage>();
    image->LoadAnim(AnimFileFor(file), cellWidth, cellHeight, first, count, flags, mid);
    Insert(image->name, image);
    return 0;
}

int TImageBank::LoadNoMidHandle(const std::string& file, const std::string& name, int flags) {
    return Load(file, name, flags, 0);
}

int TImageBank::Precache() {
    for (const auto& value : *this) {
        if (auto image = As<TGameImage>(value)) {
            image->Precache();
        }
    }
    return 0;
}

int TImageBank::SetPath(const std::string& folder) {
    path = ccAddSlash(folder);
    return 0;
}
