// Pixels, lines and line clipping straight into locked surface memory, in
// 8-bit and 16-bit variants, plus a rectangle colour fill through the
// platform's blitter. Reads the clip rectangle of the display module (gfx.h).
#pragma once

#include <cstdint>

#include "engine/gfx/gfx.h"

// Region codes of a point against the clip rectangle.
inline constexpr int CLIP_CODE_C = 0x0000;
inline constexpr int CLIP_CODE_N = 0x0008;  // y < min_clip_y
inline constexpr int CLIP_CODE_S = 0x0004;  // y > max_clip_y
inline constexpr int CLIP_CODE_E = 0x0002;  // x > max_clip_x
inline constexpr int CLIP_CODE_W = 0x0001;  // x < min_clip_x
inline constexpr int CLIP_CODE_NE = 0x000a;
inline constexpr int CLIP_CODE_SE = 0x0006;
inline constexpr int CLIP_CODE_NW = 0x0009;
inline constexpr int CLIP_CODE_SW = 0x0005;

// Stores color's low byte at byte y * pitch + x. The caller keeps (x, y)
// inside the buffer. Returns 1.
int plot_pixel8(int x, int y, int color, uint8_t* buffer, int pitch);

// Stores color's low 16 bits at element y * (pitch >> 1) + x; pitch in bytes.
// The caller keeps (x, y) inside the buffer. Returns 1.
int plot_pixel16(int x, int y, int color, uint16_t* buffer, int pitch);

// Clips the segment (x1, y1)-(x2, y2) to the inclusive clip rectangle
// (min_clip_x..max_clip_x, min_clip_y..max_clip_y). Returns 1 and replaces the
// four coordinates by the clipped ones when part of the segment is inside;
// returns 0 and leaves them untouched otherwise. A result of 1 always leaves
// both ends inside the rectangle.
[[nodiscard]] int clip_line(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2);

// Draws a line including both ends with integer error stepping, no clipping:
// both ends must lie inside the buffer. pitch in bytes. Returns 1.
int draw_line8(int x1, int y1, int x2, int y2, int color, uint8_t* buffer, int pitch);
int draw_line16(int x1, int y1, int x2, int y2, int color, uint16_t* buffer, int pitch);

// Clips a copy of the segment with clip_line and draws what is left with
// draw_line8 / draw_line16. The clip rectangle must lie inside the buffer.
// Returns 1 (also when nothing was inside).
int draw_clip_line8(int x1, int y1, int x2, int y2, int color, uint8_t* buffer, int pitch);
int draw_clip_line16(int x1, int y1, int x2, int y2, int color, uint16_t* buffer, int pitch);

// Fills the rectangle left x1, top y1, right x2, bottom y2 (right and bottom
// exclusive) of an unlocked surface with color through the platform's fill,
// which cuts the rectangle to the surface. The colour is passed whole (not
// cut to 16 bits). Returns 1; 0 for a null surface.
int gfx_fill_rect(int x1, int y1, int x2, int y2, int color, Surface* surface);
