// Bitmap images: pictures in ordinary memory copied by the processor into a
// locked surface (opaque or with colour 0 transparent), copying between
// images and horizontal scrolling with wrap-around. Needs bmp.h.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/gfx/bmp.h"

inline constexpr int32_t IMAGE_FLAG_LOADED = 0x80;

// How a picture is cut out of a sheet: CUT_CELL takes cell (cx, cy) of a grid
// of (width + 1) x (height + 1) cells with a one-pixel border before each;
// CUT_ABSOLUTE (any non-zero mode) takes the pixel position (cx, cy).
inline constexpr int CUT_CELL = 0;
inline constexpr int CUT_ABSOLUTE = 1;

// A picture of width x height pixels at bpp 8 or 16, rows packed top first.
// Owned by the caller; buffer is owned by the record.
struct BitmapImage {
    int32_t state;      // 1 after image_create, 0 after image_destroy
    int32_t flags;      // IMAGE_FLAG_LOADED once filled from a bitmap
    int32_t x;          // where image_draw puts the top-left corner
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t num_bytes;  // width * height * bpp / 8
    int32_t bpp;
    std::unique_ptr<uint8_t[]> buffer;
};

// Allocates a zeroed width x height picture at bpp (8 or 16) placed at (x, y).
// Returns 1, or 0 when the size is unusable or memory runs out.
int image_create(BitmapImage* image, int x, int y, int width, int height, int bpp);

// Frees the buffer and zeroes the record. Returns 1; 0 if nothing was created.
int image_destroy(BitmapImage* image);

// Copies the image's size out of an 8-bit (or, for the 16 variant, 16-bit)
// bitmap at the cell or position given. Returns 1; 0 if a record is null or
// the area lies outside the bitmap (nothing copied then).
int image_load_from_bitmap(BitmapImage* image, const BitmapFile* bitmap, int cx, int cy, int mode);
int image_load_from_bitmap16(BitmapImage* image, const BitmapFile* bitmap, int cx, int cy, int mode);

// Copies the image to (x, y) of locked memory dest with pitch bytes per row;
// transparent non-zero leaves the destination where the image has colour 0.
// No clipping: the image must lie inside the destination. Returns 1; 0 when
// the image was never loaded.
int image_draw(const BitmapImage* image, uint8_t* dest, int pitch, int transparent);
int image_draw16(const BitmapImage* image, uint8_t* dest, int pitch, int transparent);

// Copies a w x h block from (sx, sy) of src to (dx, dy) of dest, in the
// source's pixel size. Returns 1; 0 if an image is null or the block does not
// lie inside both images.
int image_copy(BitmapImage* dest, int dx, int dy, const BitmapImage* src, int sx, int sy, int w,
               int h);

// Rotates the picture dx pixels to the right (negative: left), wrapping.
// Vertical scrolling is not done. Returns 0 if the image is null or dx and dy
// are both 0, else 1.
int image_scroll(BitmapImage* image, int dx, int dy);
