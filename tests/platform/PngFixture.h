#pragma once

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "TempFolder.h"

// Writes 0xAARRGGBB pixels, rows top to bottom, as an RGBA PNG file.
inline bool WritePng(const std::string& path, int width, int height,
                     const std::vector<uint32_t>& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_BGRA; // 0xAARRGGBB words on a little-endian machine
    const bool written =
        png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), width * 4, nullptr) != 0;
    png_image_free(&image);
    return written;
}

// A picture of width by height in one colour.
inline bool WriteSolidPng(const std::string& path, int width, int height, uint32_t argb) {
    return WritePng(path, width, height,
                    std::vector<uint32_t>(static_cast<size_t>(width) * height, argb));
}

// Writes a picture of width by height in one colour, a row at a time (so a
// huge picture needs no huge buffer), with no colour-space chunk: 8-bit grey,
// or 16-bit RGB when rgb16 gives the three samples.
inline bool WritePlainPng(const std::string& path, uint32_t width, uint32_t height,
                          const std::vector<uint16_t>& rgb16 = {}) {
    const bool sixteen = rgb16.size() == 3;
    std::vector<png_byte> row(static_cast<size_t>(width) * (sixteen ? 6 : 1), 0x40);
    for (size_t x = 0; sixteen && x < width; ++x) {
        for (size_t c = 0; c < 3; ++c) {
            row[x * 6 + c * 2] = static_cast<png_byte>(rgb16[c] >> 8);
            row[x * 6 + c * 2 + 1] = static_cast<png_byte>(rgb16[c] & 0xff);
        }
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Set after a longjmp can have returned here, so kept in memory.
    volatile bool written = false;
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, sixteen ? 16 : 8,
                     sixteen ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (uint32_t y = 0; y < height; ++y) {
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return written;
}
