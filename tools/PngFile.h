#pragma once

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace datagen {

// A PNG file being written: the open file and libpng's write state, both let go
// on every way out. Throws when either cannot be had.
class PngFile {
public:
    explicit PngFile(const std::filesystem::path& path);
    ~PngFile();
    PngFile(const PngFile&) = delete;
    PngFile& operator=(const PngFile&) = delete;

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }
    std::FILE* file() const { return file_.get(); }

    // Throws, naming the file, when the encoding did not succeed.
    void check(bool written) const;

private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    std::filesystem::path path_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

} // namespace datagen
