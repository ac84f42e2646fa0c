// BMP loader: validates the headers against the file's real size before any
// pixel is touched, then turns the stored rows (bottom-up or top-down, padded
// to 4 bytes) into one packed top-down buffer.
#include "engine/gfx/bmp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr size_t FILE_HEADER_SIZE = 14;
constexpr size_t INFO_HEADER_SIZE = 40;
constexpr size_t HEADERS_SIZE = FILE_HEADER_SIZE + INFO_HEADER_SIZE;
constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_BITFIELDS = 3;
// Files above this are refused before reading: the largest picture accepted
// (16384 x 16384 x 3 bytes) fits well below it.
constexpr long MAX_FILE_SIZE = 1L << 30;

uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t get32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

std::unique_ptr<uint8_t[]> allocate(size_t bytes)
{
    try {
        return std::make_unique_for_overwrite<uint8_t[]>(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

int bmp_load_memory(BitmapFile* bitmap, const uint8_t* data, size_t size)
{
    if (bitmap == nullptr || data == nullptr || size < HEADERS_SIZE)
        return 0;

    BITMAPFILEHEADER fh{};
    fh.bfType = get16(data);
    fh.bfSize = get32(data + 2);
    fh.bfReserved1 = get16(data + 6);
    fh.bfReserved2 = get16(data + 8);
    fh.bfOffBits = get32(data + 10);
    if (fh.bfType != BITMAP_ID)
        return 0;

    const uint8_t* ih_bytes = data + FILE_HEADER_SIZE;
    BITMAPINFOHEADER ih{};
    ih.biSize = get32(ih_bytes);
    ih.biWidth = static_cast<int32_t>(get32(ih_bytes + 4));
    ih.biHeight = static_cast<int32_t>(get32(ih_bytes + 8));
    ih.biPlanes = get16(ih_bytes + 12);
    ih.biBitCount = get16(ih_bytes + 14);
    ih.biCompression = get32(ih_bytes + 16);
    ih.biSizeImage = get32(ih_bytes + 20);
    ih.biXPelsPerMeter = static_cast<int32_t>(get32(ih_bytes + 24));
    ih.biYPelsPerMeter = static_cast<int32_t>(get32(ih_bytes + 28));
    ih.biClrUsed = get32(ih_bytes + 32);
    ih.biClrImportant = get32(ih_bytes + 36);

    const int bits = ih.biBitCount;
    if (bits != 8 && bits != 16 && bits != 24)
        return 0;
    // Only raw pixels; 16-bit files may name their masks (kept as stored).
    if (ih.biCompression != BI_RGB && !(bits == 16 && ih.biCompression == BI_BITFIELDS))
        return 0;
    if (ih.biWidth <= 0 || ih.biWidth > BMP_MAX_DIMENSION)
        return 0;
    if (ih.biHeight == 0 || ih.biHeight > BMP_MAX_DIMENSION || ih.biHeight < -BMP_MAX_DIMENSION)
        return 0;
    const bool top_down = ih.biHeight < 0;
    const size_t width = static_cast<size_t>(ih.biWidth);
    const size_t height = static_cast<size_t>(top_down ? -ih.biHeight : ih.biHeight);

    // An 8-bit file's colour table follows the 40-byte header: biClrUsed
    // entries, or all 256 when it says 0.
    size_t colors = 0;
    size_t header_end = HEADERS_SIZE;
    if (bits == 8) {
        colors = (ih.biClrUsed == 0 || ih.biClrUsed > 256) ? 256 : ih.biClrUsed;
        header_end += colors * 4;
    } else if (ih.biCompression == BI_BITFIELDS) {
        header_end += 12;
    }

    // The pixel data is the last biSizeImage bytes of the file; it must hold
    // every stored row (each padded to 4 bytes) and must not overlap the
    // headers or colour table.
    const size_t bytes_per_pixel = static_cast<size_t>(bits / 8);
    const size_t stored_row = (width * bytes_per_pixel + 3) & ~static_cast<size_t>(3);
    if (ih.biSizeImage < stored_row * height || ih.biSizeImage > size)
        return 0;
    const size_t pixel_offset = size - ih.biSizeImage;
    if (pixel_offset < header_end)
        return 0;

    const size_t out_bytes_per_pixel = bits == 24 ? 2 : bytes_per_pixel;
    const size_t out_row = width * out_bytes_per_pixel;
    std::unique_ptr<uint8_t[]> pixels = allocate(out_row * height);
    if (!pixels)
        return 0;

    const uint8_t* stored = data + pixel_offset;
    const bool format_555 = pixel_format == 15;
    for (size_t r = 0; r < height; r++) {
        // Stored row r is the bottom row first unless the file is top-down.
        const uint8_t* src = stored + r * stored_row;
        uint8_t* dst = pixels.get() + (top_down ? r : height - 1 - r) * out_row;
        if (bits != 24) {
            std::memcpy(dst, src, out_row);
            continue;
        }
        for (size_t i = 0; i < width; i++) {
            const unsigned b = src[3 * i], g = src[3 * i + 1], r8 = src[3 * i + 2];
            const unsigned v = format_555 ? (b >> 3) + ((g >> 3) << 5) + ((r8 >> 3) << 10)
                                          : (b >> 3) + ((g >> 2) << 5) + ((r8 >> 3) << 11);
            dst[2 * i] = static_cast<uint8_t>(v);
            dst[2 * i + 1] = static_cast<uint8_t>(v >> 8);
        }
    }

    // Everything checked: only now does the record change.
    bitmap->file_header = fh;
    bitmap->info_header = ih;
    bitmap->info_header.biHeight = static_cast<int32_t>(height);
    if (bits == 24)
        bitmap->info_header.biBitCount = 16;
    if (bits == 8) {
        const uint8_t* table = data + HEADERS_SIZE;
        for (size_t i = 0; i < 256; i++) {
            PaletteEntry& e = bitmap->palette[i];
            if (i < colors) {
                e.red = table[4 * i + 2];
                e.green = table[4 * i + 1];
                e.blue = table[4 * i];
            } else {
                e.red = e.green = e.blue = 0;
            }
            e.flags = PC_NOCOLLAPSE;
        }
    }
    bitmap->buffer = std::move(pixels);
    return 1;
}

int bmp_load_file(BitmapFile* bitmap, const char* name)
{
    if (bitmap == nullptr || name == nullptr)
        return 0;
    FILE* file = std::fopen(name, "rb");
    if (file == nullptr)
        return 0;
    std::unique_ptr<uint8_t[]> contents;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    if (size >= 0 && size <= MAX_FILE_SIZE && std::fseek(file, 0, SEEK_SET) == 0) {
        contents = allocate(static_cast<size_t>(size) + 1);
        if (contents && std::fread(contents.get(), 1, static_cast<size_t>(size), file) !=
                            static_cast<size_t>(size))
            contents.reset();
    }
    std::fclose(file);
    if (!contents)
        return 0;
    return bmp_load_memory(bitmap, contents.get(), static_cast<size_t>(size));
}

int bmp_unload_file(BitmapFile* bitmap)
{
    if (bitmap == nullptr)
        return 0;
    bitmap->buffer.reset();
    return 1;
}

int bmp_flip_rows(uint8_t* buffer, int bytes_per_row, int rows)
{
    if (buffer == nullptr || bytes_per_row < 0 || rows < 0)
        return 0;
    std::vector<uint8_t> row;
    try {
        row.resize(static_cast<size_t>(bytes_per_row));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    const size_t n = row.size();
    for (int top = 0, bottom = rows - 1; top < bottom; top++, bottom--) {
        uint8_t* a = buffer + static_cast<size_t>(top) * n;
        uint8_t* b = buffer + static_cast<size_t>(bottom) * n;
        std::memcpy(row.data(), a, n);
        std::memcpy(a, b, n);
        std::memcpy(b, row.data(), n);
    }
    return 1;
}
