// Video platform layer on SDL2: the window and its events, plain-memory
// surfaces with colour keys and clippers, our own clipped, keyed and
// stretching blits, the display palette, and presenting through a streaming
// texture into a letterboxed renderer.
#include "engine/platform/vid.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// The engine's surface: an SDL surface plus the state this module checks itself. While lock_count
// is above zero, fill, blit and present refuse the surface. The key is used by keyed blits only
// when has_key is set and the key fits the depth. The clipper link is mirrored in the clipper's
// users list, so destroying either side clears it.
struct VidSurface {
    SDL_Surface* sdl = nullptr;
    int bpp = 8;
    uint32_t key = 0;
    bool has_key = false;
    // Stored and returned as given; nothing in this module reads it.
    uint32_t caps = 0;
    // A nesting count, not an SDL lock: each vid_surface_lock adds one and each vid_surface_unlock
    // takes one away.
    int lock_count = 0;
    VidClipper* clipper = nullptr;
};

// A clipper's rectangles are destination areas in surface coordinates, kept as given and cut to
// the surface only at blit time.
struct VidClipper {
    std::vector<VidRect> rects;
    // Kept by vid_surface_set_clipper; vid_clipper_destroy walks it to null each surface's
    // pointer.
    std::vector<VidSurface*> users;  // surfaces this clipper is attached to
};

// Only the attached palette reaches the screen; any other is plain storage until
// vid_palette_attach.
struct VidPalette {
    std::array<VidColor, 256> entries{};
};

namespace {

// Written by every failing call, cleared by a successful vid_open_window or vid_set_mode;
// vid_error hands out its c_str, which is valid until the next change.
std::string error_text;

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
// Set only when this module started SDL's video subsystem, so vid_close_window quits it exactly
// once.
bool video_started = false;

int mode_width = 0;
int mode_height = 0;
int mode_bpp = 0;
// 8, 15 or 16: 15 means RGB555 and 16 means RGB565 for 16-bit modes.
int mode_format = 0;
// Read by vid_set_mode (for mode_format) and by vid_surface_create (for the SDL pixel format), so
// vid_select_555 must run before both for the two to agree.
bool want_555 = false;

// The last presented frame for vid_last_frame: the surface's pixels, packed
// rows, and the colour table it was shown with. Kept in the surface's own
// depth (a quarter of the converted size at 8 bits) and expanded only when
// someone asks for it.
std::vector<uint8_t> last_pixels;
// A copy of present_lut taken at each present, so later palette changes do not recolour
// vid_last_frame.
std::array<uint32_t, 256> last_lut{};
int last_width = 0;
int last_height = 0;
int last_format = 0;

// The display palette: the attached VidPalette feeds the lookup table used
// when presenting and the one SDL palette every 8-bit surface shares (so SDL
// blits between them stay raw index copies).
VidPalette* attached = nullptr;
// Colours packed as 0xFFRRGGBB, the form the RGB888 texture takes; red 0x12, green 0x34, blue 0x56
// becomes 0xFF123456.
std::array<uint32_t, 256> present_lut{};
std::array<SDL_Color, 256> shared_colors{};
SDL_Palette* shared_palette = nullptr;
// Counts live 8-bit surfaces; when it falls to zero the shared SDL palette is freed.
int indexed_surfaces = 0;

void set_error(const std::string& what)
{
    error_text = what;
}

void set_sdl_error(const char* what)
{
    error_text = std::string(what) + ": " + SDL_GetError();
}

// Rebuilds entries [first, first + count) of both tables from the attached palette, or black when
// none is attached, then pushes the same range to the SDL palette if one exists. Callers keep the
// range inside 0..256; vid_palette_set(p, 10, 3, ...) refreshes entries 10 to 12 only.
void palette_changed(int first = 0, int count = 256)
{
    for (int i = first; i < first + count; ++i) {
        VidColor c = attached ? attached->entries[i] : VidColor{0, 0, 0, 0};
        present_lut[i] = 0xFF000000u | (uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | c.blue;
        shared_colors[i] = SDL_Color{c.red, c.green, c.blue, 0xFF};
    }
    if (shared_palette)
        SDL_SetPaletteColors(shared_palette, shared_colors.data() + first, first, count);
}

// Edges are exclusive on the right and bottom, so right may equal width; zero-sized rectangles
// pass.
bool rect_valid_in(const VidRect& r, int width, int height)
{
    return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom &&
           r.right <= width && r.bottom <= height;
}

// Disjoint inputs give an inverted rectangle (left past right), which empty() reports as empty.
VidRect intersect(const VidRect& a, const VidRect& b)
{
    return VidRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                   std::min(a.bottom, b.bottom)};
}

bool empty(const VidRect& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

// Source pixels as seen by a blit: rows pitch bytes apart, origin at the
// source rectangle's top-left corner.
struct SourceView {
    const uint8_t* origin;
    int32_t pitch;
};

// Copies count pixels from s to d, leaving d alone where s holds key. Works
// on eight bytes at a time without branching per pixel: lanes equal to the
// key give a zero lane in s ^ key, turned into a byte mask that blends the
// source word into the destination word.
template <typename Pixel>
void keyed_row(Pixel* d, const Pixel* s, int count, uint32_t key)
{
    constexpr int LANES = 8 / sizeof(Pixel);
    // ONES holds a 1 in the lowest bit of each lane; LOW holds every bit of each lane except the
    // top one.
    constexpr uint64_t ONES = sizeof(Pixel) == 1 ? 0x0101010101010101ull : 0x0001000100010001ull;
    constexpr uint64_t LOW = ONES * (sizeof(Pixel) == 1 ? 0x7Full : 0x7FFFull);
    constexpr int TOP = sizeof(Pixel) * 8 - 1;
    constexpr uint64_t FULL = sizeof(Pixel) == 1 ? 0xFFull : 0xFFFFull;
    // Multiplying by ONES copies the key into every lane, which holds only when the key fits a
    // lane; vid_blit passes keyed only for such keys.
    const uint64_t keys = ONES * key;
    int i = 0;
    for (; i + LANES <= count; i += LANES) {
        uint64_t src, dst;
        std::memcpy(&src, s + i, 8);
        const uint64_t x = src ^ keys;
        // High bit of each lane set when the lane is non-zero.
        const uint64_t nonzero = (((x & LOW) + LOW) | x) & ~LOW;
        // Shifts each lane's top bit to its lowest bit and spreads it over the lane: 0x01 times
        // 0xFF is 0xFF, so lanes to copy become all ones and keyed lanes zero.
        const uint64_t mask = (nonzero >> TOP) * FULL;
        // Every pixel in the word is the key: the destination stays as it is.
        if (mask == 0)
            continue;
        // The destination is read only for mixed words; a word with no keyed pixel is stored
        // whole.
        if (mask != ~0ull) {
            std::memcpy(&dst, d + i, 8);
            src = (src & mask) | (dst & ~mask);
        }
        std::memcpy(d + i, &src, 8);
    }
    // The last count % LANES pixels, one at a time.
    for (; i < count; ++i)
        if (s[i] != key)
            d[i] = s[i];
}

// Copies one clipped destination area. When stretching, destination column x
// reads source column xmap[x - xmap_left] and row y reads source row
// (y - dst_rect.top) * src_h / dst_h; without stretching both map one to one.
template <typename Pixel, bool Keyed, bool Stretch>
void copy_area(uint8_t* dst_pixels, int32_t dst_pitch, const VidRect& area, const VidRect& dst_rect,
               const SourceView& src, int src_h, const int32_t* xmap, int xmap_left, uint32_t key)
{
    // 64-bit so that offset times height cannot overflow for large rectangles.
    const int64_t dst_h = int64_t(dst_rect.bottom) - dst_rect.top;
    const int count = area.right - area.left;
    for (int y = area.top; y < area.bottom; ++y) {
        int64_t sy = int64_t(y) - dst_rect.top;
        if constexpr (Stretch)
            sy = sy * src_h / dst_h;
        const Pixel* s = reinterpret_cast<const Pixel*>(src.origin + sy * src.pitch);
        Pixel* d = reinterpret_cast<Pixel*>(dst_pixels + int64_t(y) * dst_pitch) + area.left;
        if constexpr (Stretch) {
            const int32_t* map = xmap + (area.left - xmap_left);
            for (int i = 0; i < count; ++i) {
                const Pixel v = s[map[i]];
                if (!Keyed || v != key)
                    d[i] = v;
            }
        } else {
            // Clipping may move the area's left edge inside dst_rect; the source start moves by
            // the same number of columns.
            s += int64_t(area.left) - dst_rect.left;
            if constexpr (!Keyed)
                std::memmove(d, s, size_t(count) * sizeof(Pixel));
            else
                keyed_row(d, s, count, key);
        }
    }
}

template <typename Pixel>
void blit_areas(VidSurface* dst, const std::vector<VidRect>& areas, const VidRect& dst_rect,
                const SourceView& src, int src_w, int src_h, bool keyed, uint32_t key)
{
    // The full destination size, not the clipped size, sets the scale, so a clipped stretch
    // samples the same source pixels as an unclipped one.
    const int64_t dst_w = int64_t(dst_rect.right) - dst_rect.left;
    const int64_t dst_h = int64_t(dst_rect.bottom) - dst_rect.top;
    const bool stretch = dst_w != src_w || dst_h != src_h;
    // The column map covers only the columns the areas reach (all inside the
    // surface), however wide the destination rectangle is. Kept between
    // calls, like the area list, so frames do not allocate.
    static std::vector<int32_t> xmap;
    int xmap_left = 0;
    if (stretch) {
        // The map spans from the leftmost to the rightmost edge of all areas.
        xmap_left = areas.front().left;
        int xmap_right = areas.front().right;
        for (const VidRect& a : areas) {
            xmap_left = std::min(xmap_left, a.left);
            xmap_right = std::max(xmap_right, a.right);
        }
        xmap.resize(size_t(xmap_right - xmap_left));
        for (int x = xmap_left; x < xmap_right; ++x)
            xmap[size_t(x - xmap_left)] =
                static_cast<int32_t>((int64_t(x) - dst_rect.left) * src_w / dst_w);
    }
    uint8_t* pixels = static_cast<uint8_t*>(dst->sdl->pixels);
    const int32_t pitch = dst->sdl->pitch;
    const int32_t* map = xmap.data();
    for (const VidRect& area : areas) {
        // One of four instantiations is picked per area, so the per-pixel loops test neither
        // keying nor stretching at run time.
        if (stretch && keyed)
            copy_area<Pixel, true, true>(pixels, pitch, area, dst_rect, src, src_h, map, xmap_left, key);
        else if (stretch)
            copy_area<Pixel, false, true>(pixels, pitch, area, dst_rect, src, src_h, map, xmap_left, key);
        else if (keyed)
            copy_area<Pixel, true, false>(pixels, pitch, area, dst_rect, src, src_h, map, xmap_left, key);
        else
            copy_area<Pixel, false, false>(pixels, pitch, area, dst_rect, src, src_h, map, xmap_left, key);
    }
}

// Places a borderless window over the display's bounds and raises it; when the bounds cannot be
// read the window is left as it is.
void cover_display()
{
    VidRect bounds{};
    if (!vid_display_bounds(&bounds))
        return;
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, bounds.left, bounds.top);
    SDL_SetWindowSize(window, bounds.right - bounds.left, bounds.bottom - bounds.top);
    SDL_RaiseWindow(window);
}

}  // namespace

// ---- Window and events -----------------------------------------------------

int vid_open_window(const char* title, int x, int y, int width, int height)
{
    // Only one window exists at a time.
    if (window) {
        set_error("the window is already open");
        return 0;
    }
    if (!video_started) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            set_sdl_error("cannot start the video system");
            return 0;
        }
        video_started = true;
    }
    window = SDL_CreateWindow(title ? title : "", x, y, width, height,
                              SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
    if (!window) {
        set_sdl_error("cannot create the window");
        // The subsystem is shut again and the flag cleared, so a later call starts it afresh.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        video_started = false;
        return 0;
    }
    error_text.clear();
    return 1;
}

void vid_close_window()
{
    // Teardown runs texture, renderer, window, each depending on the next.
    if (texture)
        SDL_DestroyTexture(texture);
    texture = nullptr;
    if (renderer)
        SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    if (window)
        SDL_DestroyWindow(window);
    window = nullptr;
    // With the mode cleared, vid_present and vid_output_rect fail until vid_set_mode runs again.
    // want_555, palettes and surfaces are left alone.
    mode_width = mode_height = mode_bpp = mode_format = 0;
    if (video_started)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_started = false;
}

const char* vid_error()
{
    return error_text.c_str();
}

// Takes at most one event per call. It returns 1 for every event taken, even one reported as
// VID_EVENT_OTHER, and 0 once the queue is empty. A null event discards the event. SDL_PollEvent
// also pumps SDL's queue, which keeps SDL's keyboard and mouse state current.
int vid_poll_event(VidEvent* event)
{
    if (!video_started)
        return 0;
    SDL_Event e;
    if (!SDL_PollEvent(&e))
        return 0;
    VidEventKind kind = VID_EVENT_OTHER;
    if (e.type == SDL_QUIT)
        kind = VID_EVENT_CLOSE;
    else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)
        kind = VID_EVENT_CLOSE;
    else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED)
        kind = VID_EVENT_PAINT;
    if (event)
        event->kind = kind;
    return 1;
}

void vid_show_cursor(int show)
{
    if (video_started)
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

int vid_window_open()
{
    return window ? 1 : 0;
}

int vid_window_rect(VidRect* out)
{
    if (!window || !out)
        return 0;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    *out = VidRect{x, y, x + w, y + h};
    return 1;
}

int vid_display_bounds(VidRect* out)
{
    if (!window || !out)
        return 0;
    int index = SDL_GetWindowDisplayIndex(window);
    // When the window's display cannot be found, the first display is used.
    if (index < 0)
        index = 0;
    SDL_Rect b;
    if (SDL_GetDisplayBounds(index, &b) != 0)
        return 0;
    *out = VidRect{b.x, b.y, b.x + b.w, b.y + b.h};
    return 1;
}

// ---- Display ---------------------------------------------------------------

int vid_set_mode(int width, int height, int bpp, VidMode mode)
{
    // Order matters here: the window shape is set first, then the renderer (made once), then a
    // texture of the mode's size. The window and the mode may differ in size; the picture is
    // scaled to fit at present.
    if (!window) {
        set_error("cannot set the display mode: no window is open");
        return 0;
    }
    if ((bpp != 8 && bpp != 16) || width <= 0 || height <= 0) {
        set_error("cannot set the display mode " + std::to_string(width) + "x" +
                  std::to_string(height) + "x" + std::to_string(bpp) + ": unsupported");
        return 0;
    }

    // On X11 the display is always covered by hand; other drivers try desktop full-screen and
    // cover the display only when that fails.
    if (mode == VID_FULLSCREEN) {
        // Without a window manager, X11 leaves a "desktop full-screen" window
        // at its old size while SDL believes it covers the screen; a borderless
        // window placed over the display bounds works with or without one.
        const char* driver = SDL_GetCurrentVideoDriver();
        const bool x11 = driver && std::strcmp(driver, "x11") == 0;
        if (x11 || SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            cover_display();
    } else {
        // Windowed: leaves full-screen and sizes the window to the mode, so the picture shows at
        // scale 1.
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, width, height);
    }

    if (!renderer) {
        // An accelerated renderer first, then the software one; the renderer survives later mode
        // changes.
        renderer = SDL_CreateRenderer(window, -1, 0);
        if (!renderer)
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer) {
            set_sdl_error("cannot create the renderer");
            return 0;
        }
    }
    if (texture)
        SDL_DestroyTexture(texture);
    // Set before the texture is made, since SDL reads this hint when it creates a texture; pixels
    // scale without smoothing.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                width, height);
    if (!texture) {
        set_sdl_error("cannot create the display texture");
        return 0;
    }
    // The frame replaces what is there: no blending (SDL would blend an
    // ARGB texture by default, a multiply per pixel for nothing).
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    mode_width = width;
    mode_height = height;
    mode_bpp = bpp;
    mode_format = bpp == 8 ? 8 : (want_555 ? 15 : 16);
    // The saved frame has the old size; vid_last_frame returns 0 until the next present.
    last_pixels.clear();
    last_width = last_height = 0;
    error_text.clear();
    return 1;
}

int vid_pixel_format()
{
    return mode_format;
}

void vid_select_555(int on)
{
    want_555 = on != 0;
}

int vid_output_rect(VidRect* out)
{
    // A set mode is required, which also keeps mode_width and mode_height non-zero for the
    // divisions below.
    if (!renderer || !out || mode_width <= 0)
        return 0;
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0 || ow <= 0 || oh <= 0)
        return 0;
    int w = 0, h = 0;
    // The largest whole scale that fits: mode 320x200 in a 1920x1080 output gives min(6, 5) = 5, a
    // 1600x1000 picture at (160, 40).
    const int scale = std::min(ow / mode_width, oh / mode_height);
    if (scale >= 1) {
        w = mode_width * scale;
        h = mode_height * scale;
    } else if (int64_t(ow) * mode_height < int64_t(oh) * mode_width) {
        // Smaller than the picture: shrink to fit, keeping its shape.
        w = ow;
        h = static_cast<int>(int64_t(mode_height) * ow / mode_width);
    } else {
        h = oh;
        w = static_cast<int>(int64_t(mode_width) * oh / mode_height);
    }
    const int x = (ow - w) / 2;
    const int y = (oh - h) / 2;
    *out = VidRect{x, y, x + w, y + h};
    return 1;
}

// Pitches are in bytes. Each source byte indexes lut; the output takes the table's values as they
// are.
void vid_convert_indexed(const uint8_t* src, int32_t src_pitch, uint32_t* dst, int32_t dst_pitch,
                         int width, int height, const uint32_t lut[256])
{
    for (int y = 0; y < height; ++y) {
        const uint8_t* s = src + int64_t(y) * src_pitch;
        uint32_t* d = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dst) + int64_t(y) * dst_pitch);
        int x = 0;
        // Eight pixels per step from one 64-bit load: fewer loads and loop
        // tests than a byte at a time.
        for (; x + 8 <= width; x += 8) {
            uint64_t eight;
            // On a little-endian machine the low byte of the load is s[x], so the shifts take the
            // indices in order.
            std::memcpy(&eight, s + x, 8);
            d[x + 0] = lut[eight & 0xFF];
            d[x + 1] = lut[(eight >> 8) & 0xFF];
            d[x + 2] = lut[(eight >> 16) & 0xFF];
            d[x + 3] = lut[(eight >> 24) & 0xFF];
            d[x + 4] = lut[(eight >> 32) & 0xFF];
            d[x + 5] = lut[(eight >> 40) & 0xFF];
            d[x + 6] = lut[(eight >> 48) & 0xFF];
            d[x + 7] = lut[eight >> 56];
        }
        for (; x < width; ++x)
            d[x] = lut[s[x]];
    }
}

namespace {
// One row of 16-bit pixels; written per layout so the compiler can
// vectorise the shifts.
#if defined(__GNUC__) && !defined(__clang__)
#define VID_VECTORISE __attribute__((optimize("tree-vectorize")))
#else
#define VID_VECTORISE
#endif

// Each channel widens to 8 bits by repeating its top bits in the new low bits: 5-bit 31 gives 248
// | 7 = 255, 16 gives 128 | 4 = 132 and 0 stays 0, so full and zero intensity map exactly.
template <bool Five55>
VID_VECTORISE void convert_row_16(const uint16_t* s, uint32_t* d, int width)
{
    for (int x = 0; x < width; ++x) {
        const uint32_t p = s[x];
        uint32_t r, g;
        if constexpr (Five55) {
            // 555 keeps red in bits 10 to 14 and green in 5 to 9; bit 15 is ignored.
            r = (p >> 10) & 31;
            g = (p >> 5) & 31;
            r = (r << 3) | (r >> 2);
            g = (g << 3) | (g >> 2);
        } else {
            // 565 keeps red in bits 11 to 15 and 6-bit green in 5 to 10.
            r = p >> 11;
            g = (p >> 5) & 63;
            r = (r << 3) | (r >> 2);
            g = (g << 2) | (g >> 4);
        }
        uint32_t b = p & 31;
        b = (b << 3) | (b >> 2);
        d[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
}
}

void vid_convert_16(const uint8_t* src, int32_t src_pitch, uint32_t* dst, int32_t dst_pitch,
                    int width, int height, int format)
{
    for (int y = 0; y < height; ++y) {
        const uint16_t* s = reinterpret_cast<const uint16_t*>(src + int64_t(y) * src_pitch);
        uint32_t* d = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dst) + int64_t(y) * dst_pitch);
        // Only 15 selects 555; every other value converts as 565.
        if (format == 15)
            convert_row_16<true>(s, d, width);
        else
            convert_row_16<false>(s, d, width);
    }
}

int vid_present(VidSurface* surface)
{
    if (!renderer || !texture) {
        set_error("cannot present: no display mode is set");
        return 0;
    }
    // The surface must match the mode in depth and size; the surface's pitch may differ from the
    // texture's.
    if (!surface || surface->bpp != mode_bpp || surface->sdl->w != mode_width ||
        surface->sdl->h != mode_height) {
        set_error("cannot present: the surface does not match the display mode");
        return 0;
    }
    if (surface->lock_count > 0) {
        set_error("cannot present: the surface is locked");
        return 0;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        set_sdl_error("cannot lock the display texture");
        return 0;
    }
    uint32_t* out = static_cast<uint32_t*>(pixels);
    const uint8_t* src = static_cast<const uint8_t*>(surface->sdl->pixels);
    // 8-bit frames go through present_lut, the table the attached palette keeps current.
    if (mode_bpp == 8)
        vid_convert_indexed(src, surface->sdl->pitch, out, pitch, mode_width, mode_height,
                            present_lut.data());
    else
        vid_convert_16(src, surface->sdl->pitch, out, pitch, mode_width, mode_height, mode_format);
    SDL_UnlockTexture(texture);
    // The saved copy drops the surface's row padding: width * 1 or width * 2 bytes a row.
    const size_t row_bytes = size_t(mode_width) * (mode_bpp == 8 ? 1 : 2);
    last_pixels.resize(row_bytes * size_t(mode_height));
    for (int y = 0; y < mode_height; ++y)
        std::memcpy(last_pixels.data() + row_bytes * size_t(y),
                    src + int64_t(y) * surface->sdl->pitch, row_bytes);
    // The frame is saved before drawing, so it holds this surface even when drawing fails below.
    last_lut = present_lut;
    last_format = mode_format;
    last_width = mode_width;
    last_height = mode_height;

    // Read again on every present, so a resized window is filled correctly on the next frame.
    VidRect r{};
    int ow = 0, oh = 0;
    if (!vid_output_rect(&r) || SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0) {
        set_sdl_error("cannot read the window's output size");
        return 0;
    }
    const SDL_Rect dst{r.left, r.top, r.right - r.left, r.bottom - r.top};
    // Black letterbox bars around the picture; the picture covers the rest,
    // so the window is never cleared twice over.
    const SDL_Rect bars[4] = {
        {0, 0, ow, r.top},
        {0, r.bottom, ow, oh - r.bottom},
        {0, r.top, r.left, dst.h},
        {r.right, r.top, ow - r.right, dst.h},
    };
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    if (SDL_RenderFillRects(renderer, bars, 4) != 0 ||
        SDL_RenderCopy(renderer, texture, nullptr, &dst) != 0) {
        set_sdl_error("cannot draw the frame");
        return 0;
    }
    SDL_RenderPresent(renderer);
    return 1;
}

// Returns 0 before the first present, after vid_set_mode, or when width and height differ from the
// last frame. The output is packed at width * 4 bytes a row.
int vid_last_frame(uint32_t* out, int width, int height)
{
    if (!out || last_pixels.empty() || width != last_width || height != last_height)
        return 0;
    const int32_t out_pitch = width * 4;
    if (last_format == 8)
        vid_convert_indexed(last_pixels.data(), width, out, out_pitch, width, height, last_lut.data());
    else
        vid_convert_16(last_pixels.data(), width * 2, out, out_pitch, width, height, last_format);
    // Alpha is cleared, so each pixel reads 0x00RRGGBB: 0xFF123456 becomes 0x00123456.
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i)
        out[i] &= 0x00FFFFFFu;
    return 1;
}

// ---- Palette ---------------------------------------------------------------

VidPalette* vid_palette_create(const VidColor entries[256])
{
    // Entries are value-initialised, so a null entries table gives an all-black palette. The
    // caller owns the result and frees it with vid_palette_destroy.
    auto palette = std::make_unique<VidPalette>();
    if (entries)
        std::copy(entries, entries + 256, palette->entries.begin());
    return palette.release();
}

void vid_palette_destroy(VidPalette* palette)
{
    if (!palette)
        return;
    // Destroying the attached palette detaches it first and turns the display tables black, so
    // they never read freed memory.
    if (attached == palette) {
        attached = nullptr;
        palette_changed();
    }
    std::unique_ptr<VidPalette> owned(palette);
}

void vid_palette_set(VidPalette* palette, int first, int count, const VidColor* entries)
{
    // first must be 0..256 and count 1..256 - first, so first 250 accepts a count of 6 and refuses
    // 7. Calls out of range are ignored silently.
    if (!palette || !entries || first < 0 || count <= 0 || first > 256 || count > 256 - first)
        return;
    std::copy(entries, entries + count, palette->entries.begin() + first);
    if (palette == attached)
        palette_changed(first, count);
}

void vid_palette_get(VidPalette* palette, int first, int count, VidColor* entries)
{
    if (!palette || !entries || first < 0 || count <= 0 || first > 256 || count > 256 - first)
        return;
    std::copy(palette->entries.begin() + first, palette->entries.begin() + first + count, entries);
}

// Null is allowed and shows black; re-attaching the same palette rebuilds all 256 entries.
void vid_palette_attach(VidPalette* palette)
{
    attached = palette;
    palette_changed();
}

// ---- Surfaces --------------------------------------------------------------

VidSurface* vid_surface_create(int width, int height, int bpp)
{
    if (width <= 0 || height <= 0 || (bpp != 8 && bpp != 16)) {
        set_error("cannot create a " + std::to_string(width) + "x" + std::to_string(height) + "x" +
                  std::to_string(bpp) + " surface: unsupported size or depth");
        return nullptr;
    }
    // The 16-bit layout is fixed when the surface is made; a later vid_select_555 does not change
    // it.
    const Uint32 format = bpp == 8 ? SDL_PIXELFORMAT_INDEX8
                                   : (want_555 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565);
    SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, width, height, bpp, format);
    if (!sdl) {
        set_sdl_error("cannot create a surface");
        return nullptr;
    }
    if (bpp == 8) {
        // The shared palette is made at the first 8-bit surface and filled from the colours kept
        // so far, so a palette attached earlier already applies.
        if (!shared_palette) {
            shared_palette = SDL_AllocPalette(256);
            if (!shared_palette) {
                set_sdl_error("cannot create the shared palette");
                SDL_FreeSurface(sdl);
                return nullptr;
            }
            SDL_SetPaletteColors(shared_palette, shared_colors.data(), 0, 256);
        }
        SDL_SetSurfacePalette(sdl, shared_palette);
        ++indexed_surfaces;
    }
    // SDL_CreateRGBSurface clears the pixels already.
    auto surface = std::make_unique<VidSurface>();
    surface->sdl = sdl;
    surface->bpp = bpp;
    return surface.release();
}

void vid_surface_destroy(VidSurface* surface)
{
    if (!surface)
        return;
    std::unique_ptr<VidSurface> owned(surface);
    // Detached before freeing, so the clipper's users list is never left pointing at this surface.
    vid_surface_set_clipper(surface, nullptr);
    const bool indexed = surface->bpp == 8;
    SDL_FreeSurface(surface->sdl);
    // Freeing the last 8-bit surface frees the shared palette; the next 8-bit surface makes a new
    // one.
    if (indexed && --indexed_surfaces == 0 && shared_palette) {
        SDL_FreePalette(shared_palette);
        shared_palette = nullptr;
    }
}

int vid_surface_width(const VidSurface* surface)
{
    return surface ? surface->sdl->w : 0;
}

int vid_surface_height(const VidSurface* surface)
{
    return surface ? surface->sdl->h : 0;
}

int vid_surface_bpp(const VidSurface* surface)
{
    return surface ? surface->bpp : 0;
}

uint8_t* vid_surface_lock(VidSurface* surface, int32_t* pitch)
{
    if (!surface)
        return nullptr;
    // Nothing moves or changes on lock: the pointer stays the same while the surface lives, and
    // the count only makes fill, blit and present refuse until every lock is undone.
    ++surface->lock_count;
    if (pitch)
        *pitch = surface->sdl->pitch;
    return static_cast<uint8_t*>(surface->sdl->pixels);
}

void vid_surface_unlock(VidSurface* surface)
{
    // Extra unlocks are ignored; the count never goes below zero.
    if (surface && surface->lock_count > 0)
        --surface->lock_count;
}

int vid_surface_locked(const VidSurface* surface)
{
    return surface && surface->lock_count > 0 ? 1 : 0;
}

void vid_surface_set_colorkey(VidSurface* surface, uint32_t key)
{
    if (!surface)
        return;
    surface->key = key;
    // There is no call here that clears the key once it is set; a new key replaces the old one.
    surface->has_key = true;
    // Keep SDL's own key in step for platform modules that blit with SDL.
    SDL_SetColorKey(surface->sdl, SDL_TRUE, key);
}

uint32_t vid_surface_colorkey(const VidSurface* surface)
{
    return surface ? surface->key : 0;
}

int vid_surface_has_colorkey(const VidSurface* surface)
{
    return surface && surface->has_key ? 1 : 0;
}

void vid_surface_set_caps(VidSurface* surface, uint32_t caps)
{
    if (surface)
        surface->caps = caps;
}

uint32_t vid_surface_caps(const VidSurface* surface)
{
    return surface ? surface->caps : 0;
}

SDL_Surface* vid_surface_sdl(VidSurface* surface)
{
    return surface ? surface->sdl : nullptr;
}

int vid_surface_fill(VidSurface* surface, const VidRect* rect, uint32_t color)
{
    if (!surface || surface->lock_count > 0)
        return 0;
    const int w = surface->sdl->w;
    const int h = surface->sdl->h;
    VidRect area{0, 0, w, h};
    // A null rectangle fills the whole surface; the clipper is not consulted.
    if (rect)
        area = intersect(area, *rect);
    // A rectangle wholly outside the surface is a success that changes nothing.
    if (empty(area))
        return 1;
    uint8_t* pixels = static_cast<uint8_t*>(surface->sdl->pixels);
    const int32_t pitch = surface->sdl->pitch;
    for (int y = area.top; y < area.bottom; ++y) {
        uint8_t* row = pixels + int64_t(y) * pitch;
        if (surface->bpp == 8) {
            // Only the colour's low byte (8-bit) or low 16 bits are used.
            std::memset(row + area.left, int(color & 0xFF), size_t(area.right - area.left));
        } else {
            uint16_t* p = reinterpret_cast<uint16_t*>(row);
            std::fill(p + area.left, p + area.right, uint16_t(color & 0xFFFF));
        }
    }
    return 1;
}

// ---- Clippers --------------------------------------------------------------

VidClipper* vid_clipper_create()
{
    return std::make_unique<VidClipper>().release();
}

void vid_clipper_destroy(VidClipper* clipper)
{
    if (!clipper)
        return;
    // The clipper is deleted when owned goes out of scope, after the loop below has read its
    // users.
    std::unique_ptr<VidClipper> owned(clipper);
    // No surface may keep pointing at a clipper that is gone.
    for (VidSurface* s : clipper->users)
        s->clipper = nullptr;
}

int vid_clipper_set_list(VidClipper* clipper, const VidRect* rects, int count)
{
    if (!clipper || count < 0 || (count > 0 && !rects))
        return 0;
    // A count of 0 empties the list, after which blits to an attached surface draw nothing.
    clipper->rects.assign(rects, rects + count);
    return 1;
}

int vid_clipper_get_list(const VidClipper* clipper, VidRect* out, int max)
{
    if (!clipper)
        return 0;
    const int count = static_cast<int>(clipper->rects.size());
    // Copies at most max rectangles but always returns the full count, so a null out asks only for
    // the size.
    if (out)
        std::copy_n(clipper->rects.begin(), std::clamp(max, 0, count), out);
    return count;
}

void vid_surface_set_clipper(VidSurface* surface, VidClipper* clipper)
{
    if (!surface)
        return;
    if (surface->clipper) {
        auto& users = surface->clipper->users;
        // Removing first and then adding keeps one entry even when the same clipper is set twice.
        users.erase(std::remove(users.begin(), users.end(), surface), users.end());
    }
    surface->clipper = clipper;
    if (clipper)
        clipper->users.push_back(surface);
}

VidClipper* vid_surface_clipper(const VidSurface* surface)
{
    return surface ? surface->clipper : nullptr;
}

// Clips, maps and copies on its own rather than through SDL: same-depth surfaces only, optional
// keying, and stretching whenever the two rectangles differ in size.
int vid_blit(VidSurface* dst, const VidRect* dst_rect, VidSurface* src, const VidRect* src_rect,
             unsigned flags)
{
    if (!dst || !src) {
        set_error("blit: no surface");
        return 0;
    }
    if (dst->lock_count > 0 || src->lock_count > 0) {
        set_error("blit: a surface is locked");
        return 0;
    }
    if (dst->bpp != src->bpp) {
        set_error("blit: the surfaces differ in depth");
        return 0;
    }
    const int dw = dst->sdl->w, dh = dst->sdl->h;
    const int sw = src->sdl->w, sh = src->sdl->h;
    const VidRect sr = src_rect ? *src_rect : VidRect{0, 0, sw, sh};
    const VidRect dr = dst_rect ? *dst_rect : VidRect{0, 0, dw, dh};
    // The source rectangle must lie inside the source, but the destination rectangle only needs to
    // be ordered; it may reach past the surface and is cut below.
    if (!rect_valid_in(sr, sw, sh) || dr.right < dr.left || dr.bottom < dr.top) {
        set_error("blit: invalid rectangle");
        return 0;
    }
    // An empty source or destination rectangle is a success that draws nothing.
    if (empty(sr) || empty(dr))
        return 1;

    // The destination areas: dst_rect cut by every rectangle of the clipper
    // (or by the surface bounds), each also cut to the surface.
    const VidRect bounds{0, 0, dw, dh};
    // Kept between calls so that a frame's blits allocate nothing.
    static std::vector<VidRect> areas;
    areas.clear();
    if (dst->clipper) {
        for (const VidRect& c : dst->clipper->rects) {
            // Overlapping clipper rectangles draw their shared part more than once, with the same
            // pixels each time.
            const VidRect a = intersect(intersect(c, bounds), dr);
            if (!empty(a))
                areas.push_back(a);
        }
    } else {
        const VidRect a = intersect(bounds, dr);
        if (!empty(a))
            areas.push_back(a);
    }
    if (areas.empty())
        return 1;

    const int bytes = src->bpp / 8;
    const int src_w = sr.right - sr.left;
    const int src_h = sr.bottom - sr.top;
    // The origin is the source rectangle's top-left pixel; copy_area counts rows and columns from
    // there.
    SourceView view{static_cast<const uint8_t*>(src->sdl->pixels) + int64_t(sr.top) * src->sdl->pitch +
                        int64_t(sr.left) * bytes,
                    src->sdl->pitch};
    // Blitting a surface onto itself reads from a copy, so overlapping
    // areas never read pixels this blit already wrote.
    static std::vector<uint8_t> copy;
    // Copies only the source rectangle, packed, so the view's pitch becomes the row width.
    if (src == dst) {
        const int32_t row = src_w * bytes;
        copy.resize(size_t(row) * size_t(src_h));
        for (int y = 0; y < src_h; ++y)
            std::memcpy(copy.data() + size_t(y) * size_t(row), view.origin + int64_t(y) * view.pitch,
                        size_t(row));
        view = SourceView{copy.data(), row};
    }
    // A key wider than the pixels matches none of them: an opaque copy.
    const uint32_t widest = bytes == 1 ? 0xFFu : 0xFFFFu;
    // Keys only when the caller asks for it and the source has a key that fits its depth; a 16-bit
    // key on an 8-bit surface copies opaquely.
    const bool keyed = (flags & VID_BLIT_KEYSRC) && src->has_key && src->key <= widest;
    if (bytes == 1)
        blit_areas<uint8_t>(dst, areas, dr, view, src_w, src_h, keyed, src->key);
    else
        blit_areas<uint16_t>(dst, areas, dr, view, src_w, src_h, keyed, src->key);
    return 1;
}
