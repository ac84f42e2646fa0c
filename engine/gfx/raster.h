// Solid triangles (float edges for 8- and 16-bit buffers, 16.16 fixed-point
// edges for 8-bit) clipped to the clip rectangle, polygon fills, and small
// spatial helpers: polygon bounds, fast distances, rectangle overlap, colour
// scans of a screen region, and loading a surface from a bitmap cell.
// Needs the display state (gfx.h), Polygon (math2d.h), mem_fill16
// (transition.h) and BitmapFile (bmp.h).
#pragma once

#include <cstdint>

#include "engine/gfx/gfx.h"
#include "engine/gfx/math2d.h"

struct BitmapFile;

// Fills the triangle with color into a locked buffer (pitch in bytes), cut to
// the clip rectangle, which must lie inside the buffer. The result has no
// meaning. Triangles whose three points share a row or a column draw nothing.
int draw_triangle8(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint8_t* buffer,
                   int pitch);
int draw_triangle16(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint16_t* buffer,
                    int pitch);
int draw_triangle8_fx(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint8_t* buffer,
                      int pitch);

// Flat-top fills: top vertices (x1, y1) and (x2, y1), apex (x3, y3) below;
// y2 is ignored. Flat-bottom fills: apex (x1, y1), bottom vertices (x2, y3)
// and (x3, y3); y2 is ignored. Cut to the clip rectangle like the triangles;
// a fill of no height draws nothing. The result has no meaning.
int fill_flat_top8(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint8_t* buffer,
                   int pitch);
int fill_flat_bottom8(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint8_t* buffer,
                      int pitch);
int fill_flat_top16(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint16_t* buffer,
                    int pitch);
int fill_flat_bottom16(int x1, int y1, int x2, int y2, int x3, int y3, int color,
                       uint16_t* buffer, int pitch);
int fill_flat_top8_fx(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint8_t* buffer,
                      int pitch);
int fill_flat_bottom8_fx(int x1, int y1, int x2, int y2, int x3, int y3, int color,
                         uint8_t* buffer, int pitch);

// Fills a convex polygon (vertices at position + vertex, truncated) in its
// color. Pixels outside the clip rectangle are never written, so a polygon
// that leaves it is cut there.
void poly_fill8(const Polygon* poly, uint8_t* buffer, int pitch);
void poly_fill16(const Polygon* poly, uint16_t* buffer, int pitch);

// Bounding box of the vertices in the polygon's own coordinates, grown from
// the origin (so it always contains (0, 0)). Returns 1; 0 for a null polygon
// or one without vertices (outputs untouched).
int poly_bounds(const Polygon* poly, float* min_x, float* max_x, float* min_y, float* max_y);

// Approximate length of (dx, dy) in whole units, without a square root.
int fast_dist2d(int dx, int dy);
// Approximate length of (dx, dy, dz), a whole number returned as a float.
float fast_dist3d(float dx, float dy, float dz);

// Overlap of two rectangles by the sprite collision rule: each box is shrunk
// to its centre part before comparing. Returns 1 on overlap, else 0.
int rect_collide(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2);

// Whether any pixel of the region x1..x2, y1..y2 (inclusive, cut to the
// screen size) has a value from low to high (unsigned bytes). The buffer must
// cover screen_width x screen_height. Returns 1 or 0.
int scan_color8(int x1, int y1, int x2, int y2, int low, int high, uint8_t* buffer, int pitch);
// The same on a 16-bit buffer: a pixel matches when it equals key1 or key2.
int scan_color16(int x1, int y1, int x2, int y2, int key1, int key2, uint16_t* buffer, int pitch);

// Copies cell (cx, cy) of an 8-bit bitmap cut in cells of the surface's size
// plus a one-pixel border into the whole surface. Returns 1; 0 when the
// bitmap or surface is null, has no pixels, or the cell lies outside the
// bitmap (nothing copied then).
int surface_load_from_bitmap(const BitmapFile* bitmap, Surface* surface, int cx, int cy);
