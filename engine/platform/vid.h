// Video platform layer: the one window, desktop events, off-screen surfaces,
// clippers, blits, the display palette and presenting a back surface.
// Everything above this file speaks in these types; only vid.cpp sees SDL.
#pragma once

#include <cstdint>

// Inclusive-exclusive rectangle in surface pixels: left and top are the first
// column and row inside, right and bottom the first ones outside.
struct VidRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// One palette entry: red, green, blue and a flags byte that the display keeps
// but never interprets. 256 of them make a palette (1024 bytes).
struct VidColor {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t flags;
};

// Opaque handles. Surfaces and clippers are created and destroyed here; the
// caller owns what a create returns and gives it back with the matching destroy.
struct VidSurface;
struct VidClipper;
struct VidPalette;

// ---- Window and events -----------------------------------------------------

// Opens the one window (borderless, hidden cursor untouched) with the given
// title, position and size. Initialises SDL's video on first use. Returns 1 on
// success, 0 on failure with the reason in vid_error().
[[nodiscard]] int vid_open_window(const char* title, int x, int y, int width, int height);

// Closes the window and everything the display made (texture, renderer).
// Surfaces created with vid_surface_create stay valid (they are plain memory).
void vid_close_window();

// The last error text of this layer (never null; empty when none).
const char* vid_error();

enum VidEventKind {
    VID_EVENT_NONE = 0,
    VID_EVENT_CLOSE = 1,   // the desktop asks the window to close
    VID_EVENT_PAINT = 2,   // the window was exposed and wants repainting
    VID_EVENT_OTHER = 3,   // anything else (keys, mouse, focus...): state only
};

struct VidEvent {
    VidEventKind kind;
};

// Takes at most one pending desktop event without waiting. Returns 1 and fills
// *event when one was taken, 0 when none was pending. Keyboard and mouse state
// that the input layer reads are brought up to date by this call.
int vid_poll_event(VidEvent* event);

// Shows (1) or hides (0) the mouse cursor over the window.
void vid_show_cursor(int show);

// ---- Display ---------------------------------------------------------------

enum VidMode {
    VID_FULLSCREEN = 0,
    VID_WINDOWED = 1,
};

// Sets the display to width x height at bpp (8 or 16). Full-screen makes the
// window cover the desktop and shows the picture integer-scaled and
// letterboxed; windowed makes the window exactly width x height.
// Returns 1 on success, 0 with vid_error() set.
[[nodiscard]] int vid_set_mode(int width, int height, int bpp, VidMode mode);

// The RGB bit count the display reports: 8 in 8-bit modes; in 16-bit modes 16
// (5.6.5) unless vid_select_555 asked for 15 (5.5.5) before vid_set_mode.
int vid_pixel_format();
void vid_select_555(int on);

// Presents a surface of the display's size and depth: 8-bit through the
// display palette, 16-bit unpacked as 5.6.5 or 5.5.5 per vid_pixel_format.
// Returns 1 when shown, 0 on failure.
int vid_present(VidSurface* surface);

// Copies the last presented frame as 32-bit 0x00RRGGBB pixels, row by row,
// into out (width * height entries). Returns 0 when nothing was presented yet.
int vid_last_frame(uint32_t* out, int width, int height);

// ---- Palette ---------------------------------------------------------------

// The display palette: every 8-bit surface reads its colours from this one
// object, so blits between 8-bit surfaces stay raw index copies.
// Created with the given entries (all zero when entries is null); lives
// until vid_palette_destroy.
VidPalette* vid_palette_create(const VidColor entries[256]);
void vid_palette_destroy(VidPalette* palette);
// Sets/gets count entries starting at first (first + count <= 256).
void vid_palette_set(VidPalette* palette, int first, int count, const VidColor* entries);
void vid_palette_get(VidPalette* palette, int first, int count, VidColor* entries);
// Makes this palette the one presented for 8-bit surfaces.
void vid_palette_attach(VidPalette* palette);

// ---- Surfaces --------------------------------------------------------------

// A new off-screen surface of width x height at bpp (8 or 16), cleared to 0,
// with no colour key and no clipper. Returns null on failure (vid_error set).
VidSurface* vid_surface_create(int width, int height, int bpp);
void vid_surface_destroy(VidSurface* surface);

int vid_surface_width(const VidSurface* surface);
int vid_surface_height(const VidSurface* surface);
int vid_surface_bpp(const VidSurface* surface);

// Pixel memory and pitch (bytes per row, >= width * bytes per pixel). The
// memory stays valid until unlock; lock and unlock nest as a simple counter.
uint8_t* vid_surface_lock(VidSurface* surface, int32_t* pitch);
void vid_surface_unlock(VidSurface* surface);
int vid_surface_locked(const VidSurface* surface);

// Source colour key: pixels of this value are not copied by keyed blits.
void vid_surface_set_colorkey(VidSurface* surface, uint32_t key);
uint32_t vid_surface_colorkey(const VidSurface* surface);

// Fills rect (null = whole surface), cut to the surface; colour is an index
// (8-bit) or a packed pixel (16-bit). Returns 1, or 0 if the surface is locked.
int vid_surface_fill(VidSurface* surface, const VidRect* rect, uint32_t color);

// ---- Clippers --------------------------------------------------------------

VidClipper* vid_clipper_create();
void vid_clipper_destroy(VidClipper* clipper);
// Replaces the clipper's rectangle list (count may be 0: nothing passes).
int vid_clipper_set_list(VidClipper* clipper, const VidRect* rects, int count);
// Attaches a clipper (null detaches). The surface does not own it.
void vid_surface_set_clipper(VidSurface* surface, VidClipper* clipper);

enum VidBlitFlags {
    VID_BLIT_KEYSRC = 1,  // skip source pixels equal to the source's colour key
};

// Copies src_rect of src (null = whole) into dst_rect of dst (null = whole),
// nearest-neighbour stretched when the sizes differ, clipped by dst's clipper
// (or by dst's bounds when it has none). Depths must match. Returns 1 when
// done (also when clipped away), 0 when refused (a surface locked, depth
// mismatch, a source rectangle not inside src, a destination rectangle with
// right < left or bottom < top). A keyed blit from a surface without a colour
// key copies every pixel. A surface may be blitted onto itself.
int vid_blit(VidSurface* dst, const VidRect* dst_rect, VidSurface* src,
             const VidRect* src_rect, unsigned flags);

// ---- Additions for the engine, tools, tests and other platform modules -----

// 1 while the window is open.
int vid_window_open();

// The window's position and size on the desktop (left, top, right, bottom).
// Returns 0 when no window is open.
int vid_window_rect(VidRect* out);

// The bounds of the desktop display that holds the window. Returns 0 when no
// window is open.
int vid_display_bounds(VidRect* out);

// Where presented frames land inside the window, in window pixels: the
// integer-scaled, centred picture (letterboxed). Returns 0 before a mode is set.
int vid_output_rect(VidRect* out);

// Memory-type flags given when the surface was made; recorded, not used.
void vid_surface_set_caps(VidSurface* surface, uint32_t caps);
uint32_t vid_surface_caps(const VidSurface* surface);

// 1 when a colour key was set on the surface.
int vid_surface_has_colorkey(const VidSurface* surface);

// The surface's SDL surface, for other platform modules only (they include
// SDL themselves). Pixel format INDEX8 with the shared display palette, or
// RGB565 / RGB555.
struct SDL_Surface* vid_surface_sdl(VidSurface* surface);

// Copies up to max rectangles of the clipper's list into out (out may be null
// when max is 0). Returns the number of rectangles in the list.
int vid_clipper_get_list(const VidClipper* clipper, VidRect* out, int max);

// The clipper attached to the surface, or null.
VidClipper* vid_surface_clipper(const VidSurface* surface);

// The converters behind vid_present, exposed for benchmarks and tests: width x
// height pixels from src (rows src_pitch bytes apart) to 0xAARRGGBB pixels in
// dst (rows dst_pitch bytes apart). Indexed pixels go through lut (256
// entries); 16-bit pixels are unpacked as 5.5.5 when format is 15, else 5.6.5,
// each component widened by repeating its top bits, alpha 0xFF.
void vid_convert_indexed(const uint8_t* src, int32_t src_pitch, uint32_t* dst, int32_t dst_pitch,
                         int width, int height, const uint32_t lut[256]);
void vid_convert_16(const uint8_t* src, int32_t src_pitch, uint32_t* dst, int32_t dst_pitch,
                    int width, int height, int format);
