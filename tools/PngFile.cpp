#include "PngFile.h"

#include <zlib.h>
#include <zopfli/zopfli.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

namespace datagen {

namespace {

constexpr unsigned char kSignature[8] = {137, 'P', 'N', 'G', 13, 10, 26, 10};
// Zopfli's rounds of choosing how to deflate, each from what the last one found. Twice as
// many shrink the data by six bytes in ten thousand, for half as much time again.
constexpr int kZopfliRounds = 5;

struct Chunk {
    const unsigned char* type;
    const unsigned char* data;
    std::uint32_t size;
};

std::uint32_t bigEndian(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

void appendBigEndian(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift : {24, 16, 8, 0}) {
        out.push_back(static_cast<unsigned char>(v >> shift));
    }
}

// The chunks of a PNG that libpng has just written.
std::vector<Chunk> chunksOf(const std::vector<unsigned char>& png) {
    if (png.size() < sizeof kSignature || std::memcmp(png.data(), kSignature, 8) != 0) {
        throw std::runtime_error("libpng wrote no PNG signature");
    }
    std::vector<Chunk> chunks;
    for (std::size_t at = sizeof kSignature; at < png.size();) {
        if (png.size() - at < 12) {
            throw std::runtime_error("libpng wrote a cut chunk");
        }
        const std::uint32_t size = bigEndian(&png[at]);
        if (png.size() - at - 12 < size) {
            throw std::runtime_error("libpng wrote a cut chunk");
        }
        chunks.push_back({&png[at + 4], &png[at + 8], size});
        at += 12 + std::size_t{size};
    }
    return chunks;
}

bool isData(const Chunk& chunk) {
    return std::memcmp(chunk.type, "IDAT", 4) == 0;
}

// The rows as libpng filtered them, out of its zlib stream.
std::vector<unsigned char> inflated(const std::vector<unsigned char>& stream) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        throw std::runtime_error("zlib: cannot start inflating");
    }
    std::vector<unsigned char> out(stream.size() * 2 + 1024);
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    int status = Z_OK;
    while (status == Z_OK) {
        if (z.total_out == out.size()) {
            out.resize(out.size() * 2);
        }
        z.next_out = out.data() + z.total_out;
        z.avail_out = static_cast<uInt>(out.size() - z.total_out);
        status = inflate(&z, Z_NO_FLUSH);
    }
    out.resize(z.total_out);
    inflateEnd(&z);
    if (status != Z_STREAM_END) {
        throw std::runtime_error("zlib: libpng's image data does not inflate");
    }
    return out;
}

std::vector<unsigned char> zopfliDeflated(const std::vector<unsigned char>& rows) {
    ZopfliOptions options;
    ZopfliInitOptions(&options);
    options.numiterations = kZopfliRounds;
    unsigned char* packed = nullptr;
    std::size_t size = 0;
    ZopfliCompress(&options, ZOPFLI_FORMAT_ZLIB, rows.data(), rows.size(), &packed, &size);
    const std::unique_ptr<unsigned char, decltype(&std::free)> owned(packed, &std::free);
    return {packed, packed + size};
}

void appendChunk(std::vector<unsigned char>& out, const unsigned char* type,
                 const unsigned char* data, std::size_t size) {
    appendBigEndian(out, static_cast<std::uint32_t>(size));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    uLong crc = crc32(0, type, 4);
    crc = crc32(crc, data, static_cast<uInt>(size));
    appendBigEndian(out, static_cast<std::uint32_t>(crc));
}

// The same PNG, its image data (every IDAT chunk, in order) deflated again as one chunk.
std::vector<unsigned char> repacked(const std::vector<unsigned char>& png) {
    const std::vector<Chunk> chunks = chunksOf(png);
    std::vector<unsigned char> stream;
    for (const Chunk& chunk : chunks) {
        if (isData(chunk)) {
            stream.insert(stream.end(), chunk.data, chunk.data + chunk.size);
        }
    }
    const std::vector<unsigned char> data = zopfliDeflated(inflated(stream));
    std::vector<unsigned char> out(std::begin(kSignature), std::end(kSignature));
    bool dataWritten = false;
    for (const Chunk& chunk : chunks) {
        if (!isData(chunk)) {
            appendChunk(out, chunk.type, chunk.data, chunk.size);
        } else if (!dataWritten) {
            appendChunk(out, chunk.type, data.data(), data.size());
            dataWritten = true;
        }
    }
    return out;
}

} // namespace

PngFile::PngFile(const std::filesystem::path& path, Packing packing)
    : path_(path), packing_(packing) {
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    info_ = png_ != nullptr ? png_create_info_struct(png_) : nullptr;
    if (png_ == nullptr || info_ == nullptr) {
        png_destroy_write_struct(&png_, &info_);
        throw std::runtime_error("libpng: out of memory");
    }
    png_set_write_fn(png_, this, append, flush);
    // Packed tight, Zopfli deflates the rows again: libpng need only store them.
    png_set_compression_level(png_, packing == Packing::Tight ? 0 : 6);
}

PngFile::~PngFile() {
    png_destroy_write_struct(&png_, &info_);
}

void PngFile::append(png_structp png, png_bytep data, png_size_t length) {
    // Nothing may be thrown through libpng's C frames: a failure is kept for finish().
    auto* self = static_cast<PngFile*>(png_get_io_ptr(png));
    try {
        self->written_.insert(self->written_.end(), data, data + length);
    } catch (const std::bad_alloc&) {
        self->outOfMemory_ = true;
    }
}

void PngFile::finish(bool encoded) {
    if (!encoded || outOfMemory_) {
        throw std::runtime_error("libpng failed writing " + path_.string());
    }
    const std::vector<unsigned char> bytes =
        packing_ == Packing::Tight ? repacked(written_) : written_;
    std::ofstream file(path_, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    file.close();
    if (!file) {
        throw std::runtime_error("cannot write " + path_.string());
    }
}

} // namespace datagen
