// Showcase scenes of pictures: bobs that bounce, wrap, clone and draw scaled;
// a scrolling bitmap image; text in palette colours. Also the background
// picture loader the other scenes share.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/gfx/bmp.h"
#include "engine/gfx/bob.h"
#include "engine/gfx/gfx.h"
#include "engine/gfx/image.h"
#include "engine/gfx/line.h"
#include "engine/gfx/pal.h"
#include "engine/gfx/text.h"
#include "engine/input/input.h"
#include "tools/showcase/showcase.h"

namespace {

// ---- Bobs --------------------------------------------------------------------

constexpr int CLONES = 3;
Bob bouncer;
Bob wrapper;
// Never moved; drawn each frame at a size that follows the frame count.
Bob scaled;
Bob clones[CLONES];
// Counts frames in which bouncer and wrapper overlap, so one long meeting adds several.
int collisions = 0;
std::string bobs_missing;

// Declared early because each enter calls its leave on failure to free what was already made.
void bobs_leave();
void scroll_leave();

// Creates bob from a sheet of `frames` cells of width x height, four to a row.
bool load_bob(Bob* bob, const char* sheet, int width, int height, int frames, uint32_t flags) {
    BitmapFile bitmap{};
    if (!bmp_load_file(&bitmap, sheet)) {
        bobs_missing += std::string(bobs_missing.empty() ? "" : ", ") + sheet;
        return false;
    }
    bool ok = bob_create(bob, 0, 0, width, height, frames, int(flags), DDSCAPS_SYSTEMMEMORY, 0, 8) != 0;
    // Frame i is cell column i%4, row i/4: frame 9 of the ten-frame sheet is column 1, row 2; the
    // loop stops at the first cell that fails.
    for (int i = 0; ok && i < frames; ++i) {
        ok = bob_load_frame(bob, &bitmap, i, i % 4, i / 4, CUT_CELL) != 0;
    }
    // Every sheet shares the game's palette.
    pal_set_palette(bitmap.palette);
    bmp_unload_file(&bitmap);
    if (!ok) {
        bobs_missing += std::string(bobs_missing.empty() ? "" : ", ") + sheet + " (cells)";
    }
    return ok;
}

int bobs_enter() {
    bobs_missing.clear();
    collisions = 0;
    const uint32_t cycle = BOB_FLAG_FRAME_CYCLE | BOB_FLAG_VISIBLE;
    bool ok = load_bob(&bouncer, "BOBS/FIRBOLG.BMP", 56, 52, 10, cycle | BOB_FLAG_BOUNCE);
    // The call comes before "&& ok", so every sheet is tried and every missing name collected.
    ok = load_bob(&wrapper, "BOBS/ZAVOROD.BMP", 44, 60, 23, cycle | BOB_FLAG_WRAP) && ok;
    ok = load_bob(&scaled, "BOBS/FOMORIAN.BMP", 62, 76, 12, cycle) && ok;
    if (!ok) {
        showcase_set_note("Missing sprite sheets: " + bobs_missing);
        bobs_leave();
        return 0;
    }
    bob_set_pos(&bouncer, 100, 120);
    bob_set_vel(&bouncer, 5, 3);
    bob_set_anim_speed(&bouncer, 4);
    bob_set_pos(&wrapper, 500, 300);
    bob_set_vel(&wrapper, 6, 1);
    bob_set_anim_speed(&wrapper, 3);
    bob_set_pos(&scaled, 440, 260);
    bob_set_anim_speed(&scaled, 5);
    // Clones are made after bouncer is set up, then each gets its own place and velocity: clone 2
    // starts at 390,280 moving -5,4.
    for (int i = 0; i < CLONES; ++i) {
        bob_clone(&bouncer, &clones[i]);
        bob_set_pos(&clones[i], 150 + 120 * i, 200 + 40 * i);
        bob_set_vel(&clones[i], -3 - i, 2 + i);
    }
    return 1;
}

void bobs_frame(int n) {
    // Bobs bounce and wrap at the clip rectangle: keep them below the header.
    min_clip_y = SHOWCASE_TOP;
    Bob* moving[] = {&bouncer, &wrapper, &clones[0], &clones[1], &clones[2]};
    for (Bob* bob : moving) {
        bob_move(bob);
        bob_animate(bob);
        bob_draw(bob, gfx_back);
    }
    // Set back to 0 so the scaled bob and text below use the full height; it is raised only around
    // the moving bobs.
    min_clip_y = 0;
    bob_animate(&scaled);
    // Grows from half size to triple size and back.
    const float t = 0.5f + 1.25f * (1.0f - std::cos(float(n) * 0.05f));
    // t is 0.5 at n=0 and peaks at 3.0 near n=63, where 0.05n reaches pi; 62 x 76 is the cell size
    // from load_bob, so t=3 draws 186 x 228.
    bob_draw_scaled(&scaled, int(62 * t), int(76 * t), gfx_back);

    if (bob_collide(&bouncer, &wrapper)) {
        ++collisions;
    }
    showcase_text(20, 450, RGB(255, 255, 255), "bounce, wrap, 3 clones, scaled x%.2f   collisions: %d", double(t),
                  collisions);
}

void bobs_leave() {
    for (Bob& clone : clones) {
        bob_destroy(&clone);
    }
    bob_destroy(&bouncer);
    bob_destroy(&wrapper);
    bob_destroy(&scaled);
}

std::string bobs_report() {
    char text[160];
    std::snprintf(text, sizeof text, "bounce=%d,%d wrap=%d,%d clone0=%d,%d clone_flag=%d collisions=%d",
                  int(bouncer.x), int(bouncer.y), int(wrapper.x), int(wrapper.y), int(clones[0].x),
                  int(clones[0].y), (clones[0].flags & BOB_FLAG_CLONE) != 0, collisions);
    return text;
}

// ---- Scrolling image ----------------------------------------------------------

BitmapImage scroll_picture;
// A 640 x 100 band placed at y=330 and filled from the picture's rows starting at 190.
BitmapImage scroll_strip;
int scrolled = 0;

int scroll_enter() {
    showcase_background(&scroll_picture, "GAMEWIN.BMP");
    scrolled = 0;
    // A band cut out of the picture with image_copy, scrolling the other way.
    if (!image_create(&scroll_strip, 0, 330, 640, 100, 8) ||
        !image_copy(&scroll_strip, 0, 0, &scroll_picture, 0, 190, 640, 100)) {
        showcase_set_note("image_create or image_copy failed");
        // Frees both images, whichever step failed, before the loop shows the note.
        scroll_leave();
        return 0;
    }
    // Marked loaded by hand, as showcase_background does after filling a buffer itself.
    scroll_strip.flags |= IMAGE_FLAG_LOADED;
    return 1;
}

void scroll_frame(int) {
    // The band moves twice as fast as the picture, the other way.
    image_scroll(&scroll_picture, 4, 0);
    image_scroll(&scroll_strip, -8, 0);
    scrolled += 4;
    uint8_t* buffer = gfx_lock_back_surface();
    image_draw(&scroll_picture, buffer, gfx_back_pitch, 0);
    image_draw(&scroll_strip, buffer, gfx_back_pitch, 1);
    gfx_unlock_back_surface();
    // After the unlock, since the rectangle and text calls draw on the unlocked surface.
    gfx_fill_rect(0, 298, screen_width, 320, showcase_color8(16, 16, 24), gfx_back);
    showcase_text(20, 300, RGB(255, 255, 255), "image_scroll: picture +4, band -8 pixels a frame");
}

void scroll_leave() {
    image_destroy(&scroll_strip);
    image_destroy(&scroll_picture);
}

std::string scroll_report() {
    return "scrolled=" + std::to_string(scrolled);
}

// ---- Text ----------------------------------------------------------------------

int text_enter() {
    return 1;
}

void text_frame(int n) {
    gfx_fill_rect(0, SHOWCASE_TOP, screen_width, screen_height, showcase_color8(64, 64, 64), gfx_back);
    // Every other palette entry by index.
    for (int i = 0; i < 128; ++i) {
        // Even entries only, shifted by 2 every 30 frames: at n=0 labels run 000 to 254; at n=30
        // they start at 002 and the %256 brings 000 back as the last.
        const int index = (i * 2 + n / 30 * 2) % 256;
        char label[8];
        std::snprintf(label, sizeof label, "%03d", index);
        // Eight columns 78 pixels apart and sixteen rows 21 apart, the last row at y=365.
        text_draw_indexed(label, 14 + (i % 8) * 78, 50 + (i / 8) * 21, index, gfx_back);
    }
    // And by RGB, matched to the nearest entry.
    const struct {
        const char* name;
        COLORREF color;
    } named[] = {{"red", RGB(255, 0, 0)},     {"green", RGB(0, 255, 0)},    {"blue", RGB(0, 0, 255)},
                 {"yellow", RGB(255, 255, 0)}, {"white", RGB(255, 255, 255)}, {"orange", RGB(255, 128, 0)}};
    int x = 14;
    for (const auto& c : named) {
        text_draw(c.name, x, 400, c.color, gfx_back);
        x += 100;
    }
    text_draw("text_draw_indexed by palette index; text_draw in RGB", 14, 430, RGB(255, 255, 255), gfx_back);
}

}  // namespace

int showcase_background(BitmapImage* image, const char* name) {
    image_destroy(image);
    // On failure the function returns 0 without drawing the pattern.
    if (!image_create(image, 0, 0, SCREEN_DEFAULT_WIDTH, SCREEN_DEFAULT_HEIGHT, 8)) {
        return 0;
    }
    BitmapFile bitmap{};
    const std::string path = std::string("BACKGROUNDS/") + name;
    if (bmp_load_file(&bitmap, path.c_str())) {
        // Only 8-bit bitmaps at least as large as the image are used; a 24-bit or 320-wide file
        // falls through to the pattern.
        const bool fits = bitmap.info_header.biBitCount == 8 && bitmap.info_header.biWidth >= image->width &&
                          bitmap.info_header.biHeight >= image->height;
        const bool ok = fits && image_load_from_bitmap(image, &bitmap, 0, 0, CUT_ABSOLUTE);
        if (ok) {
            // Palette set only on success; the pattern uses whatever palette is current.
            pal_set_palette(bitmap.palette);
        }
        bmp_unload_file(&bitmap);
        if (ok) {
            return 1;
        }
    }
    // No picture yet: rings of colour from the current palette.
    int ring[16];
    // Sixteen palette indices nearest to a colour ramp: i=1 asks for 239,32,16, and i=8 for
    // 127,0,128 since 256%256 is 0.
    for (int i = 0; i < 16; ++i) {
        const int v = i * 16;
        ring[i] = showcase_color8(255 - v, (v * 2) % 256, v);
    }
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const int dx = x - 320;
            const int dy = y - 240;
            // Distance from the centre 320,240 picks a 20-pixel ring; 40-pixel checkers shift it
            // by one colour. At 340,240, d=20 and checker is 0, so ring[1].
            const int d = int(std::sqrt(float(dx * dx + dy * dy)));
            const int checker = ((x / 40) + (y / 40)) % 2;
            image->buffer[size_t(y) * size_t(image->width) + size_t(x)] = uint8_t(ring[(d / 20 + checker) % 16]);
        }
    }
    image->flags |= IMAGE_FLAG_LOADED;
    return 0;
}

const Scene scene_bobs = {"bobs", "Bobs: bounce, wrap, clones, scaled drawing", DIK_6, 8, 0,
                          bobs_enter, bobs_frame, bobs_leave, bobs_report};
const Scene scene_scroll = {"scroll", "A scrolling bitmap image", DIK_7, 8, 0,
                            scroll_enter, scroll_frame, scroll_leave, scroll_report};
const Scene scene_text = {"text", "Text in palette colours", DIK_8, 8, 0, text_enter, text_frame, nullptr, nullptr};
