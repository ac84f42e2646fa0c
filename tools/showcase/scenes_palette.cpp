// Showcase scenes of the palette: the nine screen transitions, colour
// rotation, blinking colours, and a palette written to a file and read back.
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/gfx/bmp.h"
#include "engine/gfx/gfx.h"
#include "engine/gfx/image.h"
#include "engine/gfx/line.h"
#include "engine/gfx/pal.h"
#include "engine/gfx/transition.h"
#include "engine/input/input.h"
#include "tools/showcase/showcase.h"

namespace {

// ---- Transitions -------------------------------------------------------------

constexpr std::array<const char*, 9> TRANSITION_NAMES = {
    "fade to black", "fade to white", "vertical bars",  "horizontal bars", "dissolve",
    "bars both ways", "fade to blue",  "fade to red",    "fade to green",
};

// Loaded on enter and copied into the back surface every frame, so each effect starts from the
// same image.
BitmapImage transition_picture;
// Copy of the palette in force after showcase_background; restored every frame so a palette that
// one effect leaves changed is undone before the next.
PaletteEntry transition_palette[256];
int next_transition = 0;
int last_transition = -1;
// Indices of the effects run since enter, for example "0,1,2" after three; the report returns it.
std::string transitions_ran;

// Frames the picture stays before the next effect.
int transition_period() {
    // Headless, an effect runs on frames 1, 3, 5 and so on; with a user, on frames 74, 149, 224.
    return showcase_headless() ? 2 : 75;
}

int transitions_enter() {
    // The scene runs whether the file or the drawn pattern fills the picture, so the result is not
    // checked.
    showcase_background(&transition_picture, "INTRO.BMP");
    // Taken after the background call so it holds the palette the picture was drawn in.
    pal_save_palette(transition_palette);
    next_transition = 0;
    last_transition = -1;
    transitions_ran.clear();
    return 1;
}

void transitions_frame(int n) {
    // Each effect starts from the picture in its own colours.
    pal_set_palette(transition_palette);
    // The raw buffer exists only while the surface is locked; it is unlocked before the rectangle
    // and text calls, which draw on the unlocked surface.
    uint8_t* buffer = gfx_lock_back_surface();
    image_draw(&transition_picture, buffer, gfx_back_pitch, 0);
    gfx_unlock_back_surface();

    const int period = transition_period();
    // SPACE runs an effect at once without shifting the period, which counts from frame 0 of the
    // scene.
    if (n % period == period - 1 || showcase_pressed(DIK_SPACE)) {
        last_transition = next_transition;
        next_transition = (next_transition + 1) % int(TRANSITION_NAMES.size());
        // The effect runs on the picture on screen, step by step.
        buffer = gfx_lock_primary_surface();
        // Works on the primary surface, what is displayed now, not on the back surface just drawn.
        gfx_screen_transition(last_transition, buffer, gfx_primary_pitch);
        gfx_unlock_primary_surface();
        if (!transitions_ran.empty()) {
            transitions_ran += ",";
        }
        transitions_ran += std::to_string(last_transition);
    }
    // Drawn after the picture, so it covers its bottom rows; the colour is the palette entry
    // nearest a dark grey-blue.
    gfx_fill_rect(0, 414, screen_width, 470, showcase_color8(16, 16, 24), gfx_back);
    if (last_transition >= 0) {
        showcase_text(20, 420, RGB(255, 255, 255), "ran %d: %s", last_transition, TRANSITION_NAMES[size_t(last_transition)]);
    }
    showcase_text(20, 444, RGB(255, 255, 255), "next %d: %s  (SPACE runs it now)", next_transition,
                  TRANSITION_NAMES[size_t(next_transition)]);
}

void transitions_leave() {
    image_destroy(&transition_picture);
}

std::string transitions_report() {
    return "ran=" + transitions_ran;
}

// ---- Palette rotation, blinkers, palette files ---------------------------------

constexpr int ROTATE_FIRST = 224;
constexpr int ROTATE_LAST = 255;
// Entries 220 to 222 sit just below the band, so rotation never moves them.
constexpr int BLINK_FIRST = 220;
constexpr int BLINK_COUNT = 3;
std::array<int, BLINK_COUNT> blinker_ids{};
// Entries, 0 to 256, that matched byte for byte after the round trip; 0 when saving or loading
// failed.
int file_entries_equal = 0;
std::string palette_file;

// Maps step of steps onto a six-sector wheel: h/256 picks which channel ramps and f how far. With
// steps 32, step 5 gives h=240, sector 0, so r=255, g=240, b=0; step 16 gives h=768, sector 3, so
// r=0, g=255, b=255.
void hue(int step, int steps, uint8_t* r, uint8_t* g, uint8_t* b) {
    const int h = step * 1536 / steps;  // six sectors of 256
    const int f = h % 256;
    switch (h / 256) {
        case 0: *r = 255; *g = uint8_t(f); *b = 0; break;
        case 1: *r = uint8_t(255 - f); *g = 255; *b = 0; break;
        case 2: *r = 0; *g = 255; *b = uint8_t(f); break;
        case 3: *r = 0; *g = uint8_t(255 - f); *b = 255; break;
        case 4: *r = uint8_t(f); *g = 0; *b = 255; break;
        default: *r = 255; *g = 0; *b = uint8_t(255 - f); break;
    }
}

int palette_enter() {
    // A rainbow in the entries that rotate.
    const int count = ROTATE_LAST - ROTATE_FIRST + 1;
    for (int i = 0; i < count; ++i) {
        PaletteEntry e{0, 0, 0, PC_NOCOLLAPSE};
        hue(i, count, &e.red, &e.green, &e.blue);
        pal_set_entry(ROTATE_FIRST + i, &e);
    }
    // Three blinking entries at different rates.
    const PaletteEntry on_colors[BLINK_COUNT] = {{255, 0, 0, 0}, {0, 255, 0, 0}, {255, 255, 255, 0}};
    for (int i = 0; i < BLINK_COUNT; ++i) {
        Blinker b{};
        b.color_index = BLINK_FIRST + i;
        b.on_color = on_colors[i];
        b.off_color = {20, 20, 20, 0};
        // Entry 220 is on 8 and off 8, entry 221 on 16 and off 12, entry 222 on 24 and off 16.
        b.on_time = 8 + 8 * i;
        b.off_time = 8 + 4 * i;
        blinker_ids[size_t(i)] = pal_blink_colors(BLINKER_ADD, &b, 0);
    }

    // A palette written as text and read back.
    std::error_code ec;
    // On failure the error_code form yields an empty path, so the file then goes to the working
    // directory.
    palette_file = (std::filesystem::temp_directory_path(ec) / "tarvoth-showcase.pal").string();
    PaletteEntry saved[256];
    PaletteEntry loaded[256];
    pal_save_palette(saved);
    std::memset(loaded, 0, sizeof loaded);
    file_entries_equal = 0;
    // Loading is tried only after a successful save; either failure shows "0 of 256".
    if (pal_save_file(palette_file.c_str(), saved) && pal_load_file(palette_file.c_str(), loaded)) {
        for (int i = 0; i < 256; ++i) {
            // memcmp covers the flags too, so an entry counts only when colour and flags both
            // survive.
            file_entries_equal += std::memcmp(&saved[i], &loaded[i], sizeof(PaletteEntry)) == 0;
        }
    }
    return 1;
}

void palette_frame(int n) {
    if (n % 2 == 0) {
        pal_rotate_colors(ROTATE_FIRST, ROTATE_LAST);
    }
    pal_blink_colors(BLINKER_RUN, nullptr, 0);

    // The whole palette as a 16 x 16 grid of swatches.
    for (int i = 0; i < 256; ++i) {
        // Entry 37 falls in column 5, row 2, at x=100, y=92.
        const int x = 20 + (i % 16) * 16;
        const int y = 60 + (i / 16) * 16;
        gfx_fill_rect(x, y, x + 14, y + 14, i, gfx_back);
    }
    // The rotating band.
    for (int i = ROTATE_FIRST; i <= ROTATE_LAST; ++i) {
        // Bar i always uses index i, so the motion comes from the palette alone; the last bar,
        // entry 255, is at x=610.
        const int x = 300 + (i - ROTATE_FIRST) * 10;
        gfx_fill_rect(x, 80, x + 10, 240, i, gfx_back);
    }
    for (int i = 0; i < BLINK_COUNT; ++i) {
        gfx_fill_rect(320 + i * 100, 290, 380 + i * 100, 350, BLINK_FIRST + i, gfx_back);
    }
    showcase_text(300, 60, RGB(255, 255, 255), "pal_rotate_colors %d..%d", ROTATE_FIRST, ROTATE_LAST);
    showcase_text(320, 268, RGB(255, 255, 255), "pal_blink_colors");
    showcase_text(20, 330, RGB(255, 255, 255), "the palette");
    showcase_text(20, 380, RGB(255, 255, 255), "pal_save_file then pal_load_file:");
    showcase_text(20, 400, RGB(255, 255, 255), "%s", palette_file.c_str());
    showcase_text(20, 420, RGB(255, 255, 255), "%d of 256 entries read back equal", file_entries_equal);
}

void palette_leave() {
    for (int id : blinker_ids) {
        if (id >= 0) {
            pal_blink_colors(BLINKER_DELETE, nullptr, id);
        }
    }
}

std::string palette_report() {
    char text[96];
    std::snprintf(text, sizeof text, "file_equal=%d rotate=%d..%d blinkers=%d,%d,%d", file_entries_equal, ROTATE_FIRST,
                  ROTATE_LAST, blinker_ids[0], blinker_ids[1], blinker_ids[2]);
    return text;
}

}  // namespace

const Scene scene_transitions = {"transitions", "The nine screen transitions", DIK_4, 8, 0,
                                 transitions_enter, transitions_frame, transitions_leave, transitions_report};
const Scene scene_palette = {"palette", "Palette rotation, blinking colours, palette files", DIK_5, 8, 0,
                             palette_enter, palette_frame, palette_leave, palette_report};
