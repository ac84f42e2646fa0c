// Showcase scenes that draw straight into locked memory: pixels and clipped
// lines, float and fixed-point triangles, polygons turned through the tables
// and through matrices, and the same primitives in the 16-bit mode.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/gfx/gfx.h"
#include "engine/gfx/line.h"
#include "engine/gfx/math2d.h"
#include "engine/gfx/raster.h"
#include "engine/gfx/transition.h"
#include "engine/input/input.h"
#include "tools/showcase/showcase.h"

namespace {

// A small deterministic generator, so every run draws the same picture.
uint32_t lcg_state = 1;
// Linear congruential step; the low 16 bits are dropped before the modulo. range must be positive.
int next_random(int range) {
    lcg_state = lcg_state * 1103515245u + 12345u;
    return int((lcg_state >> 16) % uint32_t(range));
}

int sin_deg(int degrees, int radius) {
    // Normalises any whole number of degrees into 0..359 first: -30 gives (-30 + 360) % 360 = 330.
    // The scaled result is truncated toward zero.
    return int(sin_table[size_t(((degrees % 360) + 360) % 360)] * float(radius));
}
int cos_deg(int degrees, int radius) {
    return int(cos_table[size_t(((degrees % 360) + 360) % 360)] * float(radius));
}

// ---- Pixels and lines --------------------------------------------------------

// The inner clip rectangle of the lines scene (inclusive).
constexpr int BOX_LEFT = 200;
// With BOX_LEFT these give an inclusive box 400 by 290 pixels: 599 - 200 + 1 and 439 - 150 + 1.
constexpr int BOX_TOP = 150;
constexpr int BOX_RIGHT = 599;
constexpr int BOX_BOTTOM = 439;
// Looked up once in lines_enter and reported by lines_report.
int line_color = 0;

int lines_enter() {
    line_color = showcase_color8(255, 255, 0);
    return 1;
}

void lines_frame(int n) {
    // Looked up every frame because the index depends on the current palette.
    const int white = showcase_color8(255, 255, 255);
    const int cyan = showcase_color8(0, 220, 255);
    uint8_t* buffer = gfx_lock_back_surface();
    const int pitch = gfx_back_pitch;

    // A star field of single pixels, twinkling with the frame number.
    lcg_state = 7;
    for (int i = 0; i < 300; ++i) {
        const int x = next_random(screen_width);
        const int y = SHOWCASE_TOP + next_random(screen_height - SHOWCASE_TOP);
        if ((i + n) % 5 != 0) {
            plot_pixel8(x, y, showcase_color8(120 + (i * 37) % 136, 120, 200), buffer, pitch);
        }
    }

    // A fan of plain lines (both ends on screen) at the left.
    for (int a = 0; a < 360; a += 15) {
        // 24 spokes of radius 80 around (100, 200), turning 2 degrees per frame. Both ends stay on
        // screen, so the unclipped draw is used.
        draw_line8(100, 200, 100 + cos_deg(a + n * 2, 80), 200 + sin_deg(a + n * 2, 80), cyan, buffer, pitch);
    }

    // Long lines through the box, clipped at its edges.
    gfx_hline8(BOX_LEFT - 1, BOX_RIGHT + 1, BOX_TOP - 1, white, buffer, pitch);
    gfx_hline8(BOX_LEFT - 1, BOX_RIGHT + 1, BOX_BOTTOM + 1, white, buffer, pitch);
    gfx_vline8(BOX_TOP - 1, BOX_BOTTOM + 1, BOX_LEFT - 1, white, buffer, pitch);
    gfx_vline8(BOX_TOP - 1, BOX_BOTTOM + 1, BOX_RIGHT + 1, white, buffer, pitch);
    // draw_clip_line8 clips against these globals. They are put back to the full screen before
    // unlocking so later drawing isn't cut.
    min_clip_x = BOX_LEFT;
    max_clip_x = BOX_RIGHT;
    min_clip_y = BOX_TOP;
    max_clip_y = BOX_BOTTOM;
    const int cx = (BOX_LEFT + BOX_RIGHT) / 2;
    const int cy = (BOX_TOP + BOX_BOTTOM) / 2;
    // From the centre (399, 294) each spoke runs from radius 120 to radius 500. The far end lies
    // outside the box, so every spoke gets clipped.
    for (int i = 0; i < 24; ++i) {
        const int a = i * 15 + n;
        draw_clip_line8(cx + cos_deg(a, 120), cy + sin_deg(a, 120), cx + cos_deg(a, 500), cy + sin_deg(a, 500),
                        line_color, buffer, pitch);
    }
    // Lines lying wholly outside draw nothing.
    draw_clip_line8(0, 60, 150, 60, line_color, buffer, pitch);
    min_clip_x = 0;
    max_clip_x = screen_width - 1;
    min_clip_y = 0;
    max_clip_y = screen_height - 1;
    gfx_unlock_back_surface();

    showcase_text(20, 300, RGB(0, 220, 255), "draw_line8");
    showcase_text(20, 320, RGB(200, 200, 200), "plot_pixel8 stars");
    showcase_text(BOX_LEFT, BOX_TOP - 22, RGB(255, 255, 255), "draw_clip_line8, clipped to the box");
}

std::string lines_report() {
    // The colour actually chosen for yellow, that is the nearest palette entry, in hex.
    const PaletteEntry& e = gfx_palette_entries[line_color];
    char text[160];
    std::snprintf(text, sizeof text, "box=%d,%d,%d,%d colour=%02x%02x%02x", BOX_LEFT, BOX_TOP, BOX_RIGHT, BOX_BOTTOM,
                  e.red, e.green, e.blue);
    return text;
}

// ---- Triangles ---------------------------------------------------------------

int triangles_enter() {
    return 1;
}

void triangles_frame(int n) {
    uint8_t* buffer = gfx_lock_back_surface();
    const int pitch = gfx_back_pitch;
    const int colors[] = {showcase_color8(255, 60, 60), showcase_color8(60, 255, 60), showcase_color8(80, 80, 255),
                          showcase_color8(255, 255, 0), showcase_color8(255, 0, 255), showcase_color8(0, 255, 255)};
    for (int half = 0; half < 2; ++half) {
        const int cx = half == 0 ? 160 : 480;
        const int cy = 260;
        // Largest first, so the smaller ones stay in view.
        for (int i = 5; i >= 0; --i) {
            const int a = n * (i + 1) + i * 60;
            const int r = 40 + i * 20;
            const int x1 = cx + cos_deg(a, r), y1 = cy + sin_deg(a, r);
            const int x2 = cx + cos_deg(a + 120, r), y2 = cy + sin_deg(a + 120, r);
            const int x3 = cx + cos_deg(a + 240, r / 2), y3 = cy + sin_deg(a + 240, r / 2);
            if (half == 0) {
                draw_triangle8(x1, y1, x2, y2, x3, y3, colors[i], buffer, pitch);
            } else {
                draw_triangle8_fx(x1, y1, x2, y2, x3, y3, colors[i], buffer, pitch);
            }
        }
    }
    // Triangles running off the screen are cut at its edges.
    const int dx = (n * 4) % 200;
    draw_triangle8(-60 + dx, 470, 80 + dx, 400, 40 + dx, 560, colors[4], buffer, pitch);
    draw_triangle8_fx(700 - dx, 420, 560 - dx, 470, 620 - dx, 540, colors[5], buffer, pitch);
    gfx_unlock_back_surface();
    showcase_text(90, 60, RGB(255, 255, 255), "float edges");
    showcase_text(400, 60, RGB(255, 255, 255), "16.16 fixed point");
}

// ---- Polygons ----------------------------------------------------------------

constexpr int SHAPE_POINTS = 10;
// Vertices are relative to the polygon's centre; the Polygon structs below point at these arrays.
Vertex2F table_shape[SHAPE_POINTS];
Vertex2F matrix_shape[SHAPE_POINTS];
constexpr int STAR_POINTS = 10;
Vertex2F outline_shape[STAR_POINTS];
Polygon table_poly;
Polygon matrix_poly;
Polygon outline_poly;
float matrix_scale = 1.0f;

// Even points take the outer radius and odd points the inner one. Angles are whole degrees, i *
// 360 / points, so 10 points lie 36 degrees apart.
void make_star(Vertex2F* v, int points, float outer, float inner) {
    for (int i = 0; i < points; ++i) {
        const float r = (i % 2 == 0) ? outer : inner;
        const int a = i * 360 / points;
        v[i] = {cos_table[size_t(a)] * r, sin_table[size_t(a)] * r};
    }
}

// Rebuilds every vertex and position, so each visit starts from the same shapes whatever earlier
// frames did to them.
int polygons_enter() {
    // A star is not convex; the fills take convex shapes, so the filled ones
    // are regular polygons and the star is drawn as an outline.
    for (int i = 0; i < SHAPE_POINTS; ++i) {
        const int a = i * 360 / SHAPE_POINTS;
        table_shape[i] = {cos_table[size_t(a)] * 90.0f, sin_table[size_t(a)] * 90.0f};
        matrix_shape[i] = {cos_table[size_t(a)] * 70.0f, sin_table[size_t(a)] * 40.0f};
    }
    make_star(outline_shape, STAR_POINTS, 70.0f, 30.0f);
    table_poly = {1, SHAPE_POINTS, 150, 250, showcase_color8(220, 80, 40), table_shape};
    matrix_poly = {1, SHAPE_POINTS, 470, 250, showcase_color8(60, 140, 255), matrix_shape};
    outline_poly = {1, STAR_POINTS, 320, 380, showcase_color8(255, 255, 255), outline_shape};
    matrix_scale = 1.0f;
    return 1;
}

void polygons_frame(int n) {
    // The turns add up frame by frame: 3 degrees per frame through the tables, -2 degrees per
    // frame through the matrix.
    poly_rotate(&table_poly, 3);
    poly_rotate_mat(&matrix_poly, -2);
    // Breathe in and out through the matrix scaling.
    const float factor = (n / 30) % 2 == 0 ? 1.02f : 1.0f / 1.02f;
    poly_scale_mat(&matrix_poly, factor, factor);
    poly_rotate(&outline_poly, 5);
    // Moves 2 pixels right per frame for 40 frames, then left for 40, so it sways 80 pixels.
    poly_translate(&outline_poly, (n / 40) % 2 == 0 ? 2 : -2, 0);

    uint8_t* buffer = gfx_lock_back_surface();
    const int pitch = gfx_back_pitch;
    poly_fill8(&table_poly, buffer, pitch);
    poly_draw8(&table_poly, buffer, pitch);
    poly_fill8(&matrix_poly, buffer, pitch);
    // Looked up again each frame so the outline follows the current palette.
    outline_poly.color = showcase_color8(255, 255, 255);
    poly_draw8(&outline_poly, buffer, pitch);
    gfx_unlock_back_surface();

    showcase_text(60, 120, RGB(255, 255, 255), "poly_rotate (tables)");
    showcase_text(380, 120, RGB(255, 255, 255), "poly_rotate_mat, poly_scale_mat");
    showcase_text(230, 456, RGB(255, 255, 255), "poly_draw8 outline, translated");
}

std::string polygons_report() {
    const PaletteEntry& e = gfx_palette_entries[table_poly.color];
    char text[96];
    std::snprintf(text, sizeof text, "table_fill=%02x%02x%02x radius=90 centre=%d,%d", e.red, e.green, e.blue,
                  table_poly.x0, table_poly.y0);
    return text;
}

// ---- 16-bit mode -------------------------------------------------------------

int hicolor_enter() {
    // The scene runs only in 16-bit mode; otherwise the not-ready message shows.
    return screen_bpp == 16;
}

void hicolor_frame(int n) {
    uint8_t* bytes = gfx_lock_back_surface();
    const int pitch = gfx_back_pitch;
    auto* buffer = reinterpret_cast<uint16_t*>(bytes);
    // A smooth gradient: far more colours than a palette holds.
    for (int y = SHOWCASE_TOP; y < screen_height; ++y) {
        // Rows are stepped by pitch in bytes, not by screen_width.
        uint16_t* row = reinterpret_cast<uint16_t*>(bytes + y * pitch);
        for (int x = 0; x < screen_width; ++x) {
            // Red follows x and green follows the height below the header. Blue is (x + y + 4n) %
            // 256, so its bands drift by 4 per frame.
            row[x] = uint16_t(rgb16(x * 255 / screen_width, (y - SHOWCASE_TOP) * 255 / (screen_height - SHOWCASE_TOP),
                                    (x + y + n * 4) % 256));
        }
    }
    const int white = rgb16(255, 255, 255);
    const int black = rgb16(0, 0, 0);
    for (int a = 0; a < 360; a += 10) {
        draw_clip_line16(160, 280, 160 + cos_deg(a + n, 300), 280 + sin_deg(a + n, 300), white, buffer, pitch);
    }
    draw_triangle16(420, 120, 600, 200 + (n % 40), 460, 300, rgb16(255, 0, 0), buffer, pitch);
    // Rebuilt every frame, so rotating by n % 360 starts from the same hexagon each time instead
    // of adding up.
    static Vertex2F hex[6];
    for (int i = 0; i < 6; ++i) {
        hex[i] = {cos_table[size_t(i * 60)] * 60.0f, sin_table[size_t(i * 60)] * 60.0f};
    }
    Polygon poly = {1, 6, 500, 380, rgb16(0, 0, 0), hex};
    poly_rotate(&poly, n % 360);
    // Filled black first, then outlined in white on top.
    poly_fill16(&poly, buffer, pitch);
    poly.color = white;
    poly_draw16(&poly, buffer, pitch);
    gfx_hline16(20, 300, 460, black, buffer, pitch);
    gfx_unlock_back_surface();
    showcase_text(20, 440, RGB(255, 255, 255), "16-bit mode, pixel format %s",
                  pixel_format == 15 ? "5.5.5" : "5.6.5");
}

std::string hicolor_report() {
    char text[64];
    std::snprintf(text, sizeof text, "bpp=%d format=%d", int(screen_bpp), int(pixel_format));
    return text;
}

}  // namespace

// Field order as main reads it: name, title, key, depth, windowed, enter, frame, leave, report.
// None of these scenes has a leave step.
const Scene scene_lines = {"lines", "Pixels, lines and clipped lines", DIK_1, 8, 0,
                           lines_enter, lines_frame, nullptr, lines_report};
const Scene scene_triangles = {"triangles", "Filled triangles: float and fixed point", DIK_2, 8, 0,
                               triangles_enter, triangles_frame, nullptr, nullptr};
const Scene scene_polygons = {"polygons", "Polygons: tables, matrices, fills and outlines", DIK_3, 8, 0,
                              polygons_enter, polygons_frame, nullptr, polygons_report};
// Declares depth 16, so switch_scene sets the 16-bit mode before hicolor_enter checks it.
const Scene scene_hicolor = {"hicolor", "The 16-bit display mode", DIK_9, 16, 0,
                             hicolor_enter, hicolor_frame, nullptr, hicolor_report};
