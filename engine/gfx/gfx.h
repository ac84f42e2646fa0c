// Display module: the primary and back surfaces, the display palette and the
// engine's copy of it, clippers, locks, flips and 16-bit colour packing.
// Every other graphics module reads the state declared here. Needs the video
// platform layer (vid.h) and the diagnostic log.
#pragma once

#include <cstdint>

#include "engine/platform/vid.h"

// A surface of the display layer. The engine passes these around the way the
// game passes sprite frames and the back surface.
using Surface = VidSurface;
using Clipper = VidClipper;

// Rectangle: left and top inside, right and bottom one past the last pixel.
using Rect = VidRect;

// One palette entry: red, green, blue, flags (one byte each).
using PaletteEntry = VidColor;

// Palette entry flags as the palette files carry them.
inline constexpr uint8_t PC_RESERVED = 0x01;
inline constexpr uint8_t PC_EXPLICIT = 0x02;
inline constexpr uint8_t PC_NOCOLLAPSE = 0x04;

// Memory flag for gfx_create_surface and bob_create: system memory. Every
// surface lives in system memory here; the flag is accepted and recorded.
inline constexpr int DDSCAPS_SYSTEMMEMORY = 0x800;

inline constexpr int SCREEN_DEFAULT_WIDTH = 640;
inline constexpr int SCREEN_DEFAULT_HEIGHT = 480;

// ---- Module state (one instance; initial values as at program start) -------

extern Surface* gfx_primary;          // what the display shows (null before gfx_init)
extern Surface* gfx_back;             // all drawing goes here
extern VidPalette* gfx_palette;       // the display palette (8-bit modes)
extern Clipper* gfx_back_clipper;     // clipper on the back surface: the screen
extern Clipper* gfx_window_clipper;   // windowed mode only
extern uint8_t* gfx_primary_buffer;   // primary memory while locked, else null
extern int32_t gfx_primary_pitch;
extern uint8_t* gfx_back_buffer;      // back memory while locked, else null
extern int32_t gfx_back_pitch;        // bytes per row of the locked back surface
extern int32_t screen_width;          // 640
extern int32_t screen_height;         // 480
extern int32_t screen_bpp;            // 8
extern int32_t screen_windowed;       // 0
extern int32_t pixel_format;          // 16 at start; 8, 15 or 16 after gfx_init
extern int32_t min_clip_x;            // inclusive clip rectangle: 0, 639, 0, 479
extern int32_t max_clip_x;
extern int32_t min_clip_y;
extern int32_t max_clip_y;
extern int32_t window_client_x0;
extern int32_t window_client_y0;
extern int (*rgb16)(int r, int g, int b);         // rgb16_565 or rgb16_555
extern PaletteEntry gfx_palette_entries[256];     // the engine's palette copy

// ---- Operations ------------------------------------------------------------

// Starts the display at width x height, bpp 8 or 16, windowed 1 or 0. The
// window must exist. Returns 1 when ready, 0 at the first failing step.
int gfx_init(int width, int height, int bpp, int windowed);

// Releases clippers, palette and surfaces of the display. Returns 1.
int gfx_shutdown();

// A new off-screen surface of the display's depth, cleared, with colour key
// key & 0xFFFF. mem_flags are recorded only. Returns null on failure.
Surface* gfx_create_surface(int width, int height, int mem_flags, int color_key);

// A new clipper with count rectangles attached to surface. The caller owns the
// returned clipper. Returns null on failure.
Clipper* gfx_attach_clipper(Surface* surface, int count, const Rect* rects);

// Presents the back surface. Returns 0 while the primary or back surface is
// locked through this module, 1 when presented.
int gfx_flip();

// Waits for the display's vertical blank (a no-op here). Returns 1.
int gfx_wait_vsync();

// Fills rect (null = whole) of surface with color & 0xFFFF. Returns 1.
int gfx_fill_surface(Surface* surface, int color, const Rect* rect);

// Locks any surface; stores the pitch when pitch is non-null. Null surface: null.
uint8_t* gfx_lock_surface(Surface* surface, int32_t* pitch);
int gfx_unlock_surface(Surface* surface);

// Lock bookkeeping of the primary and back surfaces: a second lock returns the
// same memory; unlock returns 0 when not locked.
uint8_t* gfx_lock_primary_surface();
int gfx_unlock_primary_surface();
uint8_t* gfx_lock_back_surface();
int gfx_unlock_back_surface();

// 16-bit colour packing of 0-255 components.
int rgb16_565(int r, int g, int b);
int rgb16_555(int r, int g, int b);

// The bounding rectangle of a clip list: starts at (64000, 64000, -64000,
// -64000) and takes the smallest left and top and the largest right and
// bottom of the count rectangles.
Rect gfx_clip_bounds(int count, const Rect* rects);

// Frees a clipper made by gfx_attach_clipper (detaching it from its surface)
// before gfx_shutdown would. Returns 0 for null, else 1. gfx_shutdown frees
// every clipper the module made that is still alive.
int gfx_release_clipper(Clipper* clipper);
