// Text: one-line strings drawn onto a surface with a transparent background,
// in an RGB colour or a palette index. Glyphs come from the font platform
// layer once; drawing afterwards rasterizes and allocates nothing.
#pragma once

#include <cstdint>

#include "engine/gfx/gfx.h"

// An RGB colour: 0x00BBGGRR.
using COLORREF = uint32_t;

constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// Draws text with the top-left of its cell at (x, y) of surface, cut at the
// surface edges. On 8-bit surfaces the colour becomes the nearest entry of
// gfx_palette_entries. Returns 1 when drawn (also for an empty string), 0 when
// the surface is null or locked, or the font could not be opened.
int text_draw(const char* text, int x, int y, COLORREF color, Surface* surface);

// The same in the colour of entry index of gfx_palette_entries.
int text_draw_indexed(const char* text, int x, int y, int index, Surface* surface);

// Chooses the font file and point size for the next draw and forgets the
// glyphs cached so far (they are rendered again once, on the next draw). The
// default is DejaVu Sans Bold at a size giving about 16 px per line.
void text_set_font(const char* path, int point_size);
