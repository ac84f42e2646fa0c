// Display module: starts and stops the display, owns the primary and back
// surfaces, the display palette, the clippers and the lock bookkeeping.
#include "engine/gfx/gfx.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/gfx/pal.h"
#include "shell/log.h"

// The module's state is global and shared with other files: bob_move reads the clip limits, and
// the BMP loader reads pixel_format.
Surface* gfx_primary = nullptr;
Surface* gfx_back = nullptr;
VidPalette* gfx_palette = nullptr;
Clipper* gfx_back_clipper = nullptr;
Clipper* gfx_window_clipper = nullptr;
uint8_t* gfx_primary_buffer = nullptr;
int32_t gfx_primary_pitch = 0;
uint8_t* gfx_back_buffer = nullptr;
int32_t gfx_back_pitch = 0;
int32_t screen_width = SCREEN_DEFAULT_WIDTH;
int32_t screen_height = SCREEN_DEFAULT_HEIGHT;
int32_t screen_bpp = 8;
int32_t screen_windowed = 0;
// Stays 16 until gfx_init asks the display. A value of 15 means 5.5.5 pixels, and any other value
// is treated as 5.6.5.
int32_t pixel_format = 16;
int32_t min_clip_x = 0;
int32_t max_clip_x = SCREEN_DEFAULT_WIDTH - 1;
int32_t min_clip_y = 0;
int32_t max_clip_y = SCREEN_DEFAULT_HEIGHT - 1;
int32_t window_client_x0 = 0;
int32_t window_client_y0 = 0;
// Null until gfx_init picks a packer, so it must not be called before then.
int (*rgb16)(int r, int g, int b) = nullptr;
PaletteEntry gfx_palette_entries[256] = {};

namespace {
// Every clipper gfx_attach_clipper made and nobody released yet: callers may
// overwrite the pointer they were given (the game replaces gfx_back_clipper),
// so the module keeps the list and frees them all at shutdown.
std::vector<Clipper*> clippers;

// A present that keeps failing is tried this many times, then the frame is
// given up instead of spinning for ever.
constexpr int FLIP_ATTEMPTS = 3;

// The pointer is taken by reference so the caller's copy is nulled. A clipper missing from the
// list is still destroyed.
void release_clipper(Clipper*& clipper)
{
    if (!clipper)
        return;
    auto it = std::find(clippers.begin(), clippers.end(), clipper);
    if (it != clippers.end())
        clippers.erase(it);
    vid_clipper_destroy(clipper);
    clipper = nullptr;
}
}

Rect gfx_clip_bounds(int count, const Rect* rects)
{
    // The bounds start inverted so the first rectangle sets every edge. With no rectangles the
    // result keeps left > right. Example: {0,0,10,10} and {5,-2,20,8} give {0,-2,20,10}.
    Rect bounds{64000, 64000, -64000, -64000};
    for (int i = 0; rects && i < count; ++i) {
        bounds.left = std::min(bounds.left, rects[i].left);
        bounds.top = std::min(bounds.top, rects[i].top);
        bounds.right = std::max(bounds.right, rects[i].right);
        bounds.bottom = std::max(bounds.bottom, rects[i].bottom);
    }
    return bounds;
}

int gfx_init(int width, int height, int bpp, int windowed)
{
    // Starting again (another mode) releases the previous display's objects
    // instead of losing them.
    if (gfx_primary || gfx_back || gfx_palette || !clippers.empty())
        gfx_shutdown();
    const VidMode mode = windowed ? VID_WINDOWED : VID_FULLSCREEN;
    if (!vid_set_mode(width, height, bpp, mode))
        return 0;

    screen_width = width;
    screen_height = height;
    // screen_bpp must be set before gfx_create_surface runs below, because that function creates
    // its surfaces at this depth.
    screen_bpp = bpp;
    screen_windowed = windowed;

    gfx_primary = vid_surface_create(width, height, bpp);

    pixel_format = vid_pixel_format();
    log_write("\npixel format = %d", pixel_format);
    if (pixel_format == 15) {
        rgb16 = rgb16_555;
        log_write("\npixel format = 5.5.5");
    } else {
        rgb16 = rgb16_565;
        log_write("\npixel format = 5.6.5");
    }

    if (!windowed) {
        gfx_back = vid_surface_create(width, height, bpp);
        if (!gfx_back)
            return 0;
    } else {
        // In a window the back buffer is an ordinary off-screen surface, created with memory flags
        // 0 and colour key 0.
        gfx_back = gfx_create_surface(width, height, 0, 0);
    }

    if (screen_bpp == 8) {
        // The entries are zeroed first, so any entry the palette file does not write stays black.
        std::memset(gfx_palette_entries, 0, sizeof gfx_palette_entries);
        pal_load_file("PALDATA2.PAL", gfx_palette_entries);
        if (windowed) {
            // The desktop keeps the first and last ten entries for itself.
            for (int i = 0; i < 10; ++i) {
                gfx_palette_entries[i].flags = PC_EXPLICIT;
                gfx_palette_entries[255 - i].flags = PC_EXPLICIT;
            }
        }
        gfx_palette = vid_palette_create(gfx_palette_entries);
        if (!gfx_palette)
            return 0;
        vid_palette_attach(gfx_palette);
    }

    if (!windowed)
        gfx_fill_surface(gfx_primary, 0, nullptr);
    gfx_fill_surface(gfx_back, 0, nullptr);

    min_clip_x = 0;
    // The clip limits are inclusive: a 640 x 480 mode gives x 0..639 and y 0..479.
    max_clip_x = width - 1;
    min_clip_y = 0;
    max_clip_y = height - 1;

    const Rect screen{0, 0, width, height};
    gfx_back_clipper = gfx_attach_clipper(gfx_back, 1, &screen);

    if (!windowed)
        return 1;
    // The primary surface stands for the window: its clipper is the window.
    gfx_window_clipper = vid_clipper_create();
    if (!gfx_window_clipper)
        return 0;
    // The clipper is listed before its rectangle list is set, so gfx_shutdown still frees it if
    // the steps below fail and return 0.
    clippers.push_back(gfx_window_clipper);
    if (!vid_clipper_set_list(gfx_window_clipper, &screen, 1) || !gfx_primary)
        return 0;
    vid_surface_set_clipper(gfx_primary, gfx_window_clipper);
    return 1;
}

// The order is clippers, then palette, then surfaces. Every pointer is nulled, so a second call
// finds nothing left and releases nothing twice.
int gfx_shutdown()
{
    release_clipper(gfx_back_clipper);
    release_clipper(gfx_window_clipper);
    // Clippers made for other surfaces and never released go too.
    while (!clippers.empty()) {
        Clipper* c = clippers.back();
        // c is a copy of the last entry; release_clipper erases that entry, so the loop always
        // moves forward.
        release_clipper(c);
    }
    if (gfx_palette) {
        vid_palette_destroy(gfx_palette);
        gfx_palette = nullptr;
    }
    if (gfx_back) {
        vid_surface_destroy(gfx_back);
        gfx_back = nullptr;
    }
    if (gfx_primary) {
        vid_surface_destroy(gfx_primary);
        gfx_primary = nullptr;
    }
    // The released surfaces' memory must not be reachable through the lock
    // bookkeeping any more.
    gfx_back_buffer = nullptr;
    gfx_back_pitch = 0;
    gfx_primary_buffer = nullptr;
    gfx_primary_pitch = 0;
    return 1;
}

// The module's own pointers are cleared first, so neither can point at the destroyed clipper
// afterwards.
int gfx_release_clipper(Clipper* clipper)
{
    if (!clipper)
        return 0;
    if (clipper == gfx_back_clipper)
        gfx_back_clipper = nullptr;
    if (clipper == gfx_window_clipper)
        gfx_window_clipper = nullptr;
    release_clipper(clipper);
    return 1;
}

Surface* gfx_create_surface(int width, int height, int mem_flags, int color_key)
{
    Surface* surface = vid_surface_create(width, height, screen_bpp);
    if (!surface)
        return nullptr;
    vid_surface_set_caps(surface, static_cast<uint32_t>(mem_flags));
    // Only the low 16 bits are kept; for example -1 becomes 0xFFFF.
    vid_surface_set_colorkey(surface, static_cast<uint32_t>(color_key) & 0xFFFF);
    return surface;
}

Clipper* gfx_attach_clipper(Surface* surface, int count, const Rect* rects)
{
    // A count of 0 with null rects is accepted and sets an empty rectangle list.
    if (!surface || count < 0 || (count > 0 && !rects))
        return nullptr;
    Clipper* clipper = vid_clipper_create();
    if (!clipper)
        return nullptr;
    // A clipper whose list cannot be set is destroyed before it is listed, so the list holds only
    // clippers that were attached to a surface.
    if (!vid_clipper_set_list(clipper, rects, count)) {
        vid_clipper_destroy(clipper);
        return nullptr;
    }
    vid_surface_set_clipper(surface, clipper);
    clippers.push_back(clipper);
    return clipper;
}

int gfx_flip()
{
    // The flip is refused while a lock taken through the primary or back lock functions is held.
    // Locks taken directly with gfx_lock_surface are not tracked here.
    if (gfx_primary_buffer || gfx_back_buffer)
        return 0;
    if (!gfx_back)
        return 0;
    for (int attempt = 0; attempt < FLIP_ATTEMPTS; ++attempt) {
        if (vid_present(gfx_back)) {
            // The primary surface holds what is on the screen now.
            if (gfx_primary && !vid_surface_locked(gfx_primary))
                vid_blit(gfx_primary, nullptr, gfx_back, nullptr, 0);
            return 1;
        }
    }
    log_write("\nflip failed: %s", vid_error());
    return 0;
}

int gfx_wait_vsync()
{
    // Returns at once without waiting.
    return 1;
}

int gfx_fill_surface(Surface* surface, int color, const Rect* rect)
{
    if (!surface)
        return 0;
    vid_surface_fill(surface, rect, static_cast<uint32_t>(color) & 0xFFFF);
    return 1;
}

uint8_t* gfx_lock_surface(Surface* surface, int32_t* pitch)
{
    if (!surface)
        return nullptr;
    int32_t p = 0;
    uint8_t* memory = vid_surface_lock(surface, &p);
    if (pitch)
        *pitch = p;
    return memory;
}

int gfx_unlock_surface(Surface* surface)
{
    if (!surface)
        return 0;
    vid_surface_unlock(surface);
    return 1;
}

uint8_t* gfx_lock_primary_surface()
{
    // A second lock returns the cached pointer without locking again, so one unlock releases it.
    if (gfx_primary_buffer)
        return gfx_primary_buffer;
    gfx_primary_buffer = gfx_lock_surface(gfx_primary, &gfx_primary_pitch);
    if (!gfx_primary_buffer)
        gfx_primary_pitch = 0;
    return gfx_primary_buffer;
}

int gfx_unlock_primary_surface()
{
    if (!gfx_primary_buffer)
        return 0;
    gfx_unlock_surface(gfx_primary);
    gfx_primary_buffer = nullptr;
    gfx_primary_pitch = 0;
    return 1;
}

uint8_t* gfx_lock_back_surface()
{
    if (gfx_back_buffer)
        return gfx_back_buffer;
    gfx_back_buffer = gfx_lock_surface(gfx_back, &gfx_back_pitch);
    if (!gfx_back_buffer)
        gfx_back_pitch = 0;
    return gfx_back_buffer;
}

int gfx_unlock_back_surface()
{
    if (!gfx_back_buffer)
        return 0;
    gfx_unlock_surface(gfx_back);
    gfx_back_buffer = nullptr;
    gfx_back_pitch = 0;
    return 1;
}

int rgb16_565(int r, int g, int b)
{
    // Each masked field cannot spill into its neighbour's bits. Example: (255, 128, 0) gives 31 <<
    // 11 plus 32 << 5, which is 64512.
    return (((r >> 3) & 31) << 11) + (((g >> 2) & 63) << 5) + ((b >> 3) & 31);
}

int rgb16_555(int r, int g, int b)
{
    // Example: (255, 128, 0) gives 31 << 10 plus 16 << 5, which is 32256.
    return (((r >> 3) & 31) << 10) + (((g >> 3) & 31) << 5) + ((b >> 3) & 31);
}
