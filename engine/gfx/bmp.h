// BMP loader: reads 8-, 16- and 24-bit uncompressed BMP files into a
// BitmapFile (headers, 256-entry palette, top-down pixel buffer). 24-bit files
// become 16-bit pixels of the display's layout (pixel_format of gfx.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/gfx/gfx.h"

inline constexpr uint16_t BITMAP_ID = 0x4D42;  // "BM"

// Largest width or height the loader accepts.
inline constexpr int32_t BMP_MAX_DIMENSION = 16384;

// The first 14 bytes of a BMP file, as read (little-endian on disk).
struct BITMAPFILEHEADER {
    uint16_t bfType;
    uint32_t bfSize;
    uint16_t bfReserved1;
    uint16_t bfReserved2;
    uint32_t bfOffBits;
};

// The 40-byte information header that follows.
struct BITMAPINFOHEADER {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};

// A BMP picture in memory. After a successful load buffer holds biHeight rows
// (biHeight is positive then, also for files stored top-down), top row first,
// each exactly biWidth * biBitCount / 8 bytes. The record owns buffer. A
// scratch holder: load, cut what is needed, unload.
struct BitmapFile {
    BITMAPFILEHEADER file_header;
    BITMAPINFOHEADER info_header;
    PaletteEntry palette[256];          // colour table of an 8-bit file
    std::unique_ptr<uint8_t[]> buffer;  // null when nothing is loaded
};

// Loads the named file. Returns 1 when loaded, 0 when the file cannot be
// opened or is not a well-formed uncompressed 8/16/24-bit BMP; on 0 the record
// is left as it was (an earlier picture stays loaded).
[[nodiscard]] int bmp_load_file(BitmapFile* bitmap, const char* name);

// The same from a file image in memory (size bytes at data).
[[nodiscard]] int bmp_load_memory(BitmapFile* bitmap, const uint8_t* data, size_t size);

// Frees the pixel buffer (headers and palette stay). Returns 1; 0 for null.
int bmp_unload_file(BitmapFile* bitmap);

// Reverses the order of rows (bytes_per_row each) in buffer. Returns 1, or 0
// when the arguments are unusable or the temporary row cannot be allocated.
int bmp_flip_rows(uint8_t* buffer, int bytes_per_row, int rows);
