// Screen transitions, the clipped line fills they draw with, and mem_fill16.
#include "engine/gfx/transition.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "engine/gfx/gfx.h"
#include "engine/gfx/line.h"
#include "engine/gfx/pal.h"
#include "shell/clock.h"

namespace {

// One step's pause: at least TRANSITION_STEP_MS from now.
void step_pause() {
    clock_start();
    clock_wait(TRANSITION_STEP_MS);
}

// Presents the primary surface: the picture on screen. The display turns
// indices into colours when presenting, so a palette change is seen only when
// the frame is presented again; the primary holds that frame (every flip
// copies it there). While the primary is locked through the display module the
// lock is let go for the present and taken again: the platform's surfaces are
// plain memory, so the caller's pointer stays valid. Without a display, or
// while someone else holds a lock, nothing is shown.
void show_primary() {
    if (gfx_primary == nullptr) {
        return;
    }
    const bool relock = gfx_primary_buffer != nullptr;
    if (vid_surface_locked(gfx_primary) && !relock) {
        return;
    }
    if (relock) {
        vid_surface_unlock(gfx_primary);
    }
    (void)vid_present(gfx_primary);
    if (relock) {
        int32_t pitch = 0;
        (void)vid_surface_lock(gfx_primary, &pitch);
    }
}

void show_palette_step() {
    show_primary();
}

// Bars and the dissolve draw into the memory the caller passes; when that is
// the primary surface's, each step is shown while the effect runs.
void show_drawn_step(const uint8_t* buffer) {
    if (buffer != nullptr && buffer == gfx_primary_buffer) {
        show_primary();
    }
}

uint8_t shift_clamped(uint8_t v, int delta) { return static_cast<uint8_t>(std::clamp(v + delta, 0, 255)); }

// One palette fade: steps times, take the current palette, change the
// colours of entries first..255 by rule (flags untouched), make it current,
// show it, and keep the step at least TRANSITION_STEP_MS long.
template <typename Rule>
void palette_fade(int steps, int first, Rule rule) {
    PaletteEntry work[256];
    for (int step = 0; step < steps; ++step) {
        pal_save_palette(work);
        for (int i = first; i < 256; ++i) {
            rule(work[i]);
        }
        pal_set_palette(work);
        // The step's time runs from the colour change, presenting included,
        // so a slow present does not stretch the fade.
        clock_start();
        show_palette_step();
        clock_wait(TRANSITION_STEP_MS);
    }
}

// The four colour fades: 64 steps, each moving every entry's red, green and
// blue by the given amounts, held within 0..255.
void tint_fade(int red, int green, int blue) {
    palette_fade(64, 0, [=](PaletteEntry& e) {
        e.red = shift_clamped(e.red, red);
        e.green = shift_clamped(e.green, green);
        e.blue = shift_clamped(e.blue, blue);
    });
}

// Draws one black column (x) or row (y) across the screen at the display's
// depth; other depths draw nothing.
void bar_column(int x, uint8_t* buffer, int pitch) {
    if (screen_bpp == 8) {
        gfx_vline8(0, screen_height - 1, x, 0, buffer, pitch);
    } else if (screen_bpp == 16) {
        gfx_vline16(0, screen_height - 1, x, 0, reinterpret_cast<uint16_t*>(buffer), pitch);
    }
}

void bar_row(int y, uint8_t* buffer, int pitch) {
    if (screen_bpp == 8) {
        gfx_hline8(0, screen_width - 1, y, 0, buffer, pitch);
    } else if (screen_bpp == 16) {
        gfx_hline16(0, screen_width - 1, y, 0, reinterpret_cast<uint16_t*>(buffer), pitch);
    }
}

void close_columns(int i, uint8_t* buffer, int pitch) {
    const int w = screen_width;
    bar_column(w - 1 - i, buffer, pitch);
    bar_column(i, buffer, pitch);
    bar_column(w - 1 - (i + 1), buffer, pitch);
    bar_column(i + 1, buffer, pitch);
}

void close_rows(int i, uint8_t* buffer, int pitch) {
    const int h = screen_height;
    bar_row(h - 1 - i, buffer, pitch);
    bar_row(i, buffer, pitch);
    bar_row(h - 1 - (i + 1), buffer, pitch);
    bar_row(i + 1, buffer, pitch);
}

void dissolve(uint8_t* buffer, int pitch) {
    const int w = screen_width;
    const int h = screen_height;
    if ((screen_bpp != 8 && screen_bpp != 16) || w <= 0 || h <= 0) {
        return;
    }
    const int64_t passes = 4 * int64_t(w) * h;
    // The dissolve has no pauses; the screen follows it 32 times.
    const int64_t show_every = std::max<int64_t>(1, passes / 32);
    for (int64_t n = 0; n <= passes; ++n) {
        if (n % show_every == 0) {
            show_drawn_step(buffer);
        }
        // Row first, then column: the order the random numbers are drawn in.
        const int y = std::rand() % h;
        const int x = std::rand() % w;
        if (screen_bpp == 8) {
            plot_pixel8(x, y, 0, buffer, pitch);
        } else {
            plot_pixel16(x, y, 0, reinterpret_cast<uint16_t*>(buffer), pitch);
        }
    }
    show_drawn_step(buffer);
}

}  // namespace

void gfx_screen_transition(int effect, uint8_t* buffer, int pitch) {
    switch (effect) {
    case TRANSITION_FADE_TO_BLACK:
        // Entry 0 keeps its colour.
        palette_fade(80, 1, [](PaletteEntry& e) {
            auto darker = [](uint8_t v) { return static_cast<uint8_t>(v <= 4 ? 0 : v - 3); };
            e.red = darker(e.red);
            e.green = darker(e.green);
            e.blue = darker(e.blue);
        });
        break;
    case TRANSITION_FADE_TO_WHITE:
        tint_fade(4, 4, 4);
        break;
    case TRANSITION_FADE_TO_BLUE:
        tint_fade(-4, -4, 6);
        break;
    case TRANSITION_FADE_TO_RED:
        tint_fade(6, -4, -4);
        break;
    case TRANSITION_FADE_TO_GREEN:
        tint_fade(-4, 6, -4);
        break;
    case TRANSITION_BARS_VERTICAL:
        for (int i = 0; i < screen_width / 2; i += 2) {
            step_pause();
            close_columns(i, buffer, pitch);
            show_drawn_step(buffer);
        }
        break;
    case TRANSITION_BARS_HORIZONTAL:
        for (int i = 0; i < screen_height / 2; i += 2) {
            step_pause();
            close_rows(i, buffer, pitch);
            show_drawn_step(buffer);
        }
        break;
    case TRANSITION_BARS_BOTH: {
        const int half_height = screen_height / 2;
        for (int i = 0; i < screen_width / 2; i += 2) {
            step_pause();
            // The rows start again at the edges once they met in the middle.
            if (half_height > 0) {
                close_rows(i % half_height, buffer, pitch);
            }
            close_columns(i, buffer, pitch);
            show_drawn_step(buffer);
        }
        break;
    }
    case TRANSITION_DISSOLVE:
        dissolve(buffer, pitch);
        break;
    default:
        break;
    }
}

void gfx_hline8(int x1, int x2, int y, int color, uint8_t* buffer, int pitch) {
    if (y > max_clip_y || y < min_clip_y) {
        return;
    }
    if (x1 > x2) {
        std::swap(x1, x2);
    }
    if (x1 > max_clip_x || x2 < min_clip_x) {
        return;
    }
    x1 = std::max(x1, min_clip_x);
    x2 = std::min(x2, max_clip_x);
    std::memset(buffer + static_cast<ptrdiff_t>(y) * pitch + x1, static_cast<uint8_t>(color),
                static_cast<size_t>(int64_t(x2) - x1 + 1));
}

void gfx_vline8(int y1, int y2, int x, int color, uint8_t* buffer, int pitch) {
    if (x > max_clip_x || x < min_clip_x) {
        return;
    }
    if (y1 > y2) {
        std::swap(y1, y2);
    }
    if (y1 > max_clip_y || y2 < min_clip_y) {
        return;
    }
    y1 = std::max(y1, min_clip_y);
    y2 = std::min(y2, max_clip_y);
    const uint8_t c = static_cast<uint8_t>(color);
    for (int y = y1; y <= y2; ++y) {
        buffer[static_cast<ptrdiff_t>(y) * pitch + x] = c;
    }
}

void gfx_hline16(int x1, int x2, int y, int color, uint16_t* buffer, int pitch) {
    if (y > max_clip_y || y < min_clip_y) {
        return;
    }
    if (x1 > x2) {
        std::swap(x1, x2);
    }
    if (x1 > max_clip_x || x2 < min_clip_x) {
        return;
    }
    x1 = std::max(x1, min_clip_x);
    x2 = std::min(x2, max_clip_x);
    mem_fill16(buffer + static_cast<ptrdiff_t>(y) * (pitch >> 1) + x1, static_cast<uint16_t>(color),
               x2 - x1 + 1);
}

void gfx_vline16(int y1, int y2, int x, int color, uint16_t* buffer, int pitch) {
    if (x > max_clip_x || x < min_clip_x) {
        return;
    }
    if (y1 > y2) {
        std::swap(y1, y2);
    }
    if (y1 > max_clip_y || y2 < min_clip_y) {
        return;
    }
    y1 = std::max(y1, min_clip_y);
    y2 = std::min(y2, max_clip_y);
    const uint16_t c = static_cast<uint16_t>(color);
    const ptrdiff_t row = pitch >> 1;
    for (int y = y1; y <= y2; ++y) {
        buffer[static_cast<ptrdiff_t>(y) * row + x] = c;
    }
}

void mem_fill16(uint16_t* dest, uint16_t value, int count) {
    // std::fill_n compiles to a vectorised store loop.
    if (count > 0) {
        std::fill_n(dest, count, value);
    }
}
