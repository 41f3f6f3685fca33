#pragma once

#include <png.h>

#include <filesystem>
#include <vector>

namespace datagen {

// How hard a PNG is packed: Tight for the files that ship (Zopfli, which packs some five to
// ten in a hundred tighter than zlib's best and reads back with any inflater, but takes
// many times as long), Quick for what only the developers look at.
enum class Packing { Quick, Tight };

// A PNG file being written: libpng's write state, let go on every way out, and the bytes it
// writes, gathered in memory. Once libpng is done, finish() writes the file, packed Tight
// with its image data deflated again by Zopfli. Throws when the state cannot be had.
class PngFile {
public:
    PngFile(const std::filesystem::path& path, Packing packing);
    ~PngFile();
    PngFile(const PngFile&) = delete;
    PngFile& operator=(const PngFile&) = delete;

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

    // Writes the file; throws, naming it, when the encoding did not succeed or the file
    // cannot be written.
    void finish(bool encoded);

private:
    static void append(png_structp png, png_bytep data, png_size_t length);
    static void flush(png_structp) {}

    std::filesystem::path path_;
    Packing packing_;
    std::vector<unsigned char> written_;
    bool outOfMemory_ = false;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

} // namespace datagen
