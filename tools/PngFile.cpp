/*
 * Opens a file for binary writing together with libpng's write and info structs, and turns a
 * failed encode into an exception naming the file.
 */
#include "PngFile.h"

#include <stdexcept>
#include <string>

namespace datagen {

PngFile::PngFile(const std::filesystem::path& path)
    : path_(path), file_(std::fopen(path.c_str(), "wb")) {
    if (!file_) {
        throw std::runtime_error("cannot write " + path.string());
    }
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    info_ = png_ != nullptr ? png_create_info_struct(png_) : nullptr;
    if (png_ == nullptr || info_ == nullptr) {
        // A throwing constructor never reaches the destructor, so the structs are released here;
        // file_ closes itself.
        png_destroy_write_struct(&png_, &info_);
        throw std::runtime_error("libpng: out of memory");
    }
}

PngFile::~PngFile() {
    png_destroy_write_struct(&png_, &info_);
}

void PngFile::check(bool written) const {
    if (!written) {
        throw std::runtime_error("libpng failed writing " + path_.string());
    }
}

} // namespace datagen
