// Bitmap images: pictures in ordinary memory, copied row by row into locked
// surface memory, cut from bitmaps, copied between images and scrolled.
#include "engine/gfx/image.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Source position of a cut: cell grid with a one-pixel border, or absolute.
void cut_position(int mode, int cx, int cy, int width, int height, long long* sx, long long* sy)
{
    if (mode == CUT_CELL) {
        *sx = static_cast<long long>(cx) * (width + 1) + 1;
        *sy = static_cast<long long>(cy) * (height + 1) + 1;
    } else {
        *sx = cx;
        *sy = cy;
    }
}

// True when a w x h block at (x, y) lies inside an area_w x area_h picture.
bool inside(long long x, long long y, long long w, long long h, long long area_w, long long area_h)
{
    return x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= area_w && y + h <= area_h;
}

int load_from_bitmap(BitmapImage* image, const BitmapFile* bitmap, int cx, int cy, int mode,
                     int bytes)
{
    if (image == nullptr || bitmap == nullptr || !image->buffer || !bitmap->buffer)
        return 0;
    if (image->bpp != bytes * 8 || bitmap->info_header.biBitCount != bytes * 8)
        return 0;
    long long sx = 0, sy = 0;
    cut_position(mode, cx, cy, image->width, image->height, &sx, &sy);
    const long long bw = bitmap->info_header.biWidth;
    if (!inside(sx, sy, image->width, image->height, bw, bitmap->info_header.biHeight))
        return 0;
    const size_t row = static_cast<size_t>(image->width) * bytes;
    const uint8_t* src = bitmap->buffer.get() + (sy * bw + sx) * bytes;
    uint8_t* dst = image->buffer.get();
    for (int r = 0; r < image->height; r++) {
        std::memcpy(dst, src, row);
        src += bw * bytes;
        dst += row;
    }
    image->flags |= IMAGE_FLAG_LOADED;
    return 1;
}

// Copies one row, leaving the destination where the source is 0. Runs of
// zero pixels are skipped eight at a time (the common case of sprite edges).
void copy_row_transparent8(uint8_t* dst, const uint8_t* src, int width)
{
    int i = 0;
    for (; i + 8 <= width; i += 8) {
        uint64_t word;
        std::memcpy(&word, src + i, 8);
        if (word == 0)
            continue;
        for (int k = 0; k < 8; k++)
            if (src[i + k] != 0)
                dst[i + k] = src[i + k];
    }
    for (; i < width; i++)
        if (src[i] != 0)
            dst[i] = src[i];
}

} // namespace

int image_create(BitmapImage* image, int x, int y, int width, int height, int bpp)
{
    if (image == nullptr || width < 0 || height < 0 || (bpp != 8 && bpp != 16))
        return 0;
    const long long n = static_cast<long long>(width) * height * (bpp >> 3);
    if (n > INT32_MAX)
        return 0;
    std::unique_ptr<uint8_t[]> buffer;
    try {
        // Value-initialised: the picture starts all zeros.
        buffer = std::make_unique<uint8_t[]>(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    image->buffer = std::move(buffer);
    image->state = 1;
    image->flags = 0;
    image->width = width;
    image->height = height;
    image->bpp = bpp;
    image->x = x;
    image->y = y;
    image->num_bytes = static_cast<int32_t>(n);
    return 1;
}

int image_destroy(BitmapImage* image)
{
    if (image == nullptr || !image->buffer)
        return 0;
    *image = BitmapImage{};
    return 1;
}

int image_load_from_bitmap(BitmapImage* image, const BitmapFile* bitmap, int cx, int cy, int mode)
{
    return load_from_bitmap(image, bitmap, cx, cy, mode, 1);
}

int image_load_from_bitmap16(BitmapImage* image, const BitmapFile* bitmap, int cx, int cy, int mode)
{
    return load_from_bitmap(image, bitmap, cx, cy, mode, 2);
}

int image_draw(const BitmapImage* image, uint8_t* dest, int pitch, int transparent)
{
    if (image == nullptr || dest == nullptr || !image->buffer || !(image->flags & IMAGE_FLAG_LOADED))
        return 0;
    const uint8_t* src = image->buffer.get();
    uint8_t* dst = dest + static_cast<ptrdiff_t>(image->y) * pitch + image->x;
    const size_t width = static_cast<size_t>(image->width);
    for (int r = 0; r < image->height; r++) {
        if (transparent)
            copy_row_transparent8(dst, src, image->width);
        else
            std::memcpy(dst, src, width);
        src += width;
        dst += pitch;
    }
    return 1;
}

int image_draw16(const BitmapImage* image, uint8_t* dest, int pitch, int transparent)
{
    if (image == nullptr || dest == nullptr || !image->buffer || !(image->flags & IMAGE_FLAG_LOADED))
        return 0;
    const int pitch16 = pitch / 2;
    const uint8_t* src = image->buffer.get();
    uint8_t* dst = dest + 2 * (static_cast<ptrdiff_t>(image->y) * pitch16 + image->x);
    const size_t row = static_cast<size_t>(image->width) * 2;
    for (int r = 0; r < image->height; r++) {
        if (transparent) {
            for (int i = 0; i < image->width; i++) {
                // Byte-wise access: the destination row need not be 2-aligned.
                if (src[2 * i] != 0 || src[2 * i + 1] != 0) {
                    dst[2 * i] = src[2 * i];
                    dst[2 * i + 1] = src[2 * i + 1];
                }
            }
        } else {
            std::memcpy(dst, src, row);
        }
        src += row;
        dst += 2 * static_cast<ptrdiff_t>(pitch16);
    }
    return 1;
}

int image_copy(BitmapImage* dest, int dx, int dy, const BitmapImage* src, int sx, int sy, int w,
               int h)
{
    if (dest == nullptr || src == nullptr || !dest->buffer || !src->buffer)
        return 0;
    const int b = src->bpp / 8;
    // The block is measured in source pixels in both images, so it must fit
    // the destination's bytes as well as its rows.
    if (!inside(sx, sy, w, h, src->width, src->height))
        return 0;
    const long long dest_row_bytes = static_cast<long long>(dest->width) * b;
    if (!inside(static_cast<long long>(dx) * b, dy, static_cast<long long>(w) * b, h,
                dest_row_bytes, dest->height) ||
        dest_row_bytes * dest->height > dest->num_bytes)
        return 0;
    const uint8_t* s = src->buffer.get() + static_cast<size_t>(b) * (sx + static_cast<size_t>(sy) * src->width);
    uint8_t* d = dest->buffer.get() + static_cast<size_t>(b) * (dx + static_cast<size_t>(dy) * dest->width);
    for (int r = 0; r < h; r++) {
        std::memmove(d, s, static_cast<size_t>(w) * b);
        s += static_cast<size_t>(b) * src->width;
        d += static_cast<size_t>(b) * dest->width;
    }
    return 1;
}

int image_scroll(BitmapImage* image, int dx, int dy)
{
    if (image == nullptr || (dx == 0 && dy == 0))
        return 0;
    if (dx == 0 || !image->buffer || image->width <= 0)
        return 1;
    dx %= image->width;  // truncating: keeps the sign of dx
    if (dx == 0)
        return 1;
    const size_t b = static_cast<size_t>(image->bpp / 8);
    const size_t row = static_cast<size_t>(image->width) * b;
    // Moving right by dx is the same rotation as the last dx pixels coming first.
    const size_t split = (dx > 0 ? static_cast<size_t>(image->width - dx) : static_cast<size_t>(-dx)) * b;
    uint8_t* p = image->buffer.get();
    for (int r = 0; r < image->height; r++, p += row)
        std::rotate(p, p + split, p + row);
    return 1;
}
