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
constexpr size_t MAX_HEAD_SIZE = HEADERS_SIZE + 256 * 4;  // headers and a full colour table
constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_BITFIELDS = 3;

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

// What the headers say, once they were found consistent with the file size.
struct Layout {
    BITMAPFILEHEADER file_header;
    BITMAPINFOHEADER info_header;
    size_t width;
    size_t height;
    bool top_down;
    size_t colors;        // colour table entries of an 8-bit file
    size_t stored_row;    // bytes per row in the file, padding included
    size_t out_row;       // bytes per row in the loaded buffer
    size_t pixel_offset;  // where the pixel data starts in the file
};

// Reads and checks the headers from the first head_size bytes of a file of
// file_size bytes. The pixel data is the last biSizeImage bytes of the file;
// it must hold every stored row and must not overlap the headers or colour
// table. Returns false for anything this loader does not take.
bool parse_headers(const uint8_t* head, size_t head_size, size_t file_size, Layout* out)
{
    if (head_size < HEADERS_SIZE)
        return false;
    Layout l{};
    l.file_header.bfType = get16(head);
    l.file_header.bfSize = get32(head + 2);
    l.file_header.bfReserved1 = get16(head + 6);
    l.file_header.bfReserved2 = get16(head + 8);
    l.file_header.bfOffBits = get32(head + 10);
    if (l.file_header.bfType != BITMAP_ID)
        return false;

    const uint8_t* ih_bytes = head + FILE_HEADER_SIZE;
    BITMAPINFOHEADER& ih = l.info_header;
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
        return false;
    // Only raw pixels; 16-bit files may name their masks (kept as stored).
    if (ih.biCompression != BI_RGB && !(bits == 16 && ih.biCompression == BI_BITFIELDS))
        return false;
    if (ih.biWidth <= 0 || ih.biWidth > BMP_MAX_DIMENSION)
        return false;
    if (ih.biHeight == 0 || ih.biHeight > BMP_MAX_DIMENSION || ih.biHeight < -BMP_MAX_DIMENSION)
        return false;
    l.top_down = ih.biHeight < 0;
    l.width = static_cast<size_t>(ih.biWidth);
    l.height = static_cast<size_t>(l.top_down ? -ih.biHeight : ih.biHeight);

    // An 8-bit file's colour table follows the 40-byte header: biClrUsed
    // entries, or all 256 when it says 0.
    size_t header_end = HEADERS_SIZE;
    if (bits == 8) {
        l.colors = (ih.biClrUsed == 0 || ih.biClrUsed > 256) ? 256 : ih.biClrUsed;
        header_end += l.colors * 4;
        if (head_size < header_end)
            return false;
    } else if (ih.biCompression == BI_BITFIELDS) {
        header_end += 12;
    }

    const size_t bytes_per_pixel = static_cast<size_t>(bits / 8);
    l.stored_row = (l.width * bytes_per_pixel + 3) & ~static_cast<size_t>(3);
    l.out_row = l.width * (bits == 24 ? 2 : bytes_per_pixel);
    if (ih.biSizeImage < l.stored_row * l.height || ih.biSizeImage > file_size)
        return false;
    l.pixel_offset = file_size - ih.biSizeImage;
    if (l.pixel_offset < header_end)
        return false;
    *out = l;
    return true;
}

// Turns stored rows (at stored, layout.stored_row apart) into the packed
// top-down buffer out.
void convert_rows(const Layout& l, const uint8_t* stored, uint8_t* out)
{
    const bool deep = l.info_header.biBitCount == 24;
    const bool format_555 = pixel_format == 15;
    for (size_t r = 0; r < l.height; r++) {
        // Stored row r is the bottom row first unless the file is top-down.
        const uint8_t* src = stored + r * l.stored_row;
        uint8_t* dst = out + (l.top_down ? r : l.height - 1 - r) * l.out_row;
        if (!deep) {
            std::memcpy(dst, src, l.out_row);
            continue;
        }
        for (size_t i = 0; i < l.width; i++) {
            const unsigned b = src[3 * i], g = src[3 * i + 1], red = src[3 * i + 2];
            const unsigned v = format_555 ? (b >> 3) + ((g >> 3) << 5) + ((red >> 3) << 10)
                                          : (b >> 3) + ((g >> 2) << 5) + ((red >> 3) << 11);
            dst[2 * i] = static_cast<uint8_t>(v);
            dst[2 * i + 1] = static_cast<uint8_t>(v >> 8);
        }
    }
}

// Everything checked: only now does the record change.
void commit(BitmapFile* bitmap, const Layout& l, const uint8_t* head, std::unique_ptr<uint8_t[]> pixels)
{
    bitmap->file_header = l.file_header;
    bitmap->info_header = l.info_header;
    bitmap->info_header.biHeight = static_cast<int32_t>(l.height);
    if (l.info_header.biBitCount == 24)
        bitmap->info_header.biBitCount = 16;
    if (l.info_header.biBitCount == 8) {
        const uint8_t* table = head + HEADERS_SIZE;
        for (size_t i = 0; i < 256; i++) {
            PaletteEntry& e = bitmap->palette[i];
            if (i < l.colors) {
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
}

} // namespace

int bmp_load_memory(BitmapFile* bitmap, const uint8_t* data, size_t size)
{
    if (bitmap == nullptr || data == nullptr)
        return 0;
    Layout l{};
    if (!parse_headers(data, size, size, &l))
        return 0;
    std::unique_ptr<uint8_t[]> pixels = allocate(l.out_row * l.height);
    if (!pixels)
        return 0;
    convert_rows(l, data + l.pixel_offset, pixels.get());
    commit(bitmap, l, data, std::move(pixels));
    return 1;
}

int bmp_load_file(BitmapFile* bitmap, const char* name)
{
    if (bitmap == nullptr || name == nullptr)
        return 0;
    FILE* file = std::fopen(name, "rb");
    if (file == nullptr)
        return 0;
    // Closes the file on every way out.
    std::unique_ptr<FILE, int (*)(FILE*)> closer(file, std::fclose);

    if (std::fseek(file, 0, SEEK_END) != 0)
        return 0;
    const long end = std::ftell(file);
    if (end < 0 || std::fseek(file, 0, SEEK_SET) != 0)
        return 0;
    const size_t file_size = static_cast<size_t>(end);
    uint8_t head[MAX_HEAD_SIZE];
    const size_t head_size = std::fread(head, 1, std::min(file_size, MAX_HEAD_SIZE), file);
    Layout l{};
    if (!parse_headers(head, head_size, file_size, &l))
        return 0;

    std::unique_ptr<uint8_t[]> pixels = allocate(l.out_row * l.height);
    if (!pixels || std::fseek(file, static_cast<long>(l.pixel_offset), SEEK_SET) != 0)
        return 0;
    if (l.stored_row == l.out_row) {
        // Unpadded rows of the loaded depth: read straight into place.
        if (std::fread(pixels.get(), 1, l.out_row * l.height, file) != l.out_row * l.height)
            return 0;
        if (!l.top_down && !bmp_flip_rows(pixels.get(), static_cast<int>(l.out_row), static_cast<int>(l.height)))
            return 0;
    } else {
        const size_t stored_size = l.stored_row * l.height;
        std::unique_ptr<uint8_t[]> stored = allocate(stored_size);
        if (!stored || std::fread(stored.get(), 1, stored_size, file) != stored_size)
            return 0;
        convert_rows(l, stored.get(), pixels.get());
    }
    commit(bitmap, l, head, std::move(pixels));
    return 1;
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
