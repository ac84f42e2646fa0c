// Triangle and polygon fills into locked buffers, and small spatial helpers.
#include "engine/gfx/raster.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/gfx/bmp.h"
#include "engine/gfx/transition.h"

namespace {

// Writes pixels l..r of one row, cut to the clip rectangle's columns. Every
// fill in this file ends here, so no input can write beside the rectangle.
inline void put_span(uint8_t* row, int64_t l, int64_t r, uint8_t color) {
    // l and r are inclusive columns clamped to min_clip_x..max_clip_x: a span of -5..3 with the
    // clip starting at 0 writes columns 0..3, and a span wholly outside ends with l > r and writes
    // nothing.
    l = std::max<int64_t>(l, min_clip_x);
    r = std::min<int64_t>(r, max_clip_x);
    if (l <= r) {
        std::memset(row + l, color, static_cast<size_t>(r - l + 1));
    }
}

// Same clipping for 16-bit rows; the count passed to mem_fill16 is in pixels, not bytes.
inline void put_span(uint16_t* row, int64_t l, int64_t r, uint16_t color) {
    l = std::max<int64_t>(l, min_clip_x);
    r = std::min<int64_t>(r, max_clip_x);
    if (l <= r) {
        mem_fill16(row + l, color, static_cast<int>(r - l + 1));
    }
}

// True only when all three x lie in the clip columns; it selects the unclipped row path, while
// put_span still clips either way.
bool all_inside_x(int64_t a, int64_t b, int64_t c) {
    return a >= min_clip_x && a <= max_clip_x && b >= min_clip_x && b <= max_clip_x &&
           c >= min_clip_x && c <= max_clip_x;
}

// Rows of a float-edge fill from y_top to y_bottom (already cut to the clip
// rows) with left and right edges xl, xr moving by sl, sr per row.
template <typename Pixel>
void float_rows(int64_t y_top, int64_t y_bottom, float xl, float xr, float sl, float sr,
                bool unclipped, Pixel color, Pixel* buffer, ptrdiff_t row_elems) {
    // row_elems is pixels per row: the 16-bit callers pass pitch >> 1.
    Pixel* row = buffer + static_cast<ptrdiff_t>(y_top) * row_elems;
    // This path derives the width from both edges: xl 2.0 and xr 5.5 give start 2 and count
    // trunc(4.5) = 4, so pixels 2..5.
    if (unclipped) {
        for (int64_t y = y_top; y <= y_bottom; ++y) {
            const int64_t start = math_trunc_int(xl);
            const int64_t count = math_trunc_int(xr - xl + 1.0f);
            put_span(row, start, start + count - 1, color);
            xl += sl;
            xr += sr;
            row += row_elems;
        }
        return;
    }
    // Each edge is truncated on its own; math_trunc_int cuts toward zero, so an edge at -0.5 lands
    // on column 0.
    for (int64_t y = y_top; y <= y_bottom; ++y) {
        const int64_t l = math_trunc_int(xl);
        const int64_t r = math_trunc_int(xr);
        xl += sl;
        xr += sr;
        put_span(row, l, r, color);
        row += row_elems;
    }
}

template <typename Pixel>
void flat_top_float(int64_t x1, int64_t y1, int64_t x2, int64_t x3, int64_t y3, Pixel color,
                    Pixel* buffer, ptrdiff_t row_elems) {
    if (y3 <= y1) {
        return;  // no height: the slopes would divide by zero
    }
    // x1 and x2 share the top row y1 and x3 is the apex below; after the swap x1 is the left end.
    if (x2 < x1) {
        std::swap(x1, x2);
    }
    const float height = static_cast<float>(y3 - y1);
    // Example: top x 0 and 10, apex x 5 and height 10 give sl 0.5 and sr -0.5 pixels per row.
    const float sl = static_cast<float>(x3 - x1) / height;
    const float sr = static_cast<float>(x3 - x2) / height;
    float xl = static_cast<float>(x1);
    // The right edge starts half a pixel over so that truncation rounds it.
    float xr = static_cast<float>(x2) + 0.5f;
    // Rows above the clip are skipped by moving both edges as many rows down: y1 -4 with
    // min_clip_y 0 adds 4 * sl to xl and 4 * sr to xr.
    if (y1 < min_clip_y) {
        const float skipped = static_cast<float>(min_clip_y - y1);
        xr = xr + sr * skipped;
        xl = xl + sl * skipped;
        y1 = min_clip_y;
    }
    // Only the last row changes; the edges need no adjustment at the bottom.
    if (y3 > max_clip_y) {
        y3 = max_clip_y;
    }
    float_rows(y1, y3, xl, xr, sl, sr, all_inside_x(x1, x2, x3), color, buffer, row_elems);
}

template <typename Pixel>
void flat_bottom_float(int64_t x1, int64_t y1, int64_t x2, int64_t x3, int64_t y3, Pixel color,
                       Pixel* buffer, ptrdiff_t row_elems) {
    if (y3 <= y1) {
        return;
    }
    // Here x1 is the apex and x2, x3 share the bottom row y3; after the swap x2 is the left end.
    if (x3 < x2) {
        std::swap(x2, x3);
    }
    const float height = static_cast<float>(y3 - y1);
    const float sl = static_cast<float>(x2 - x1) / height;
    const float sr = static_cast<float>(x3 - x1) / height;
    float xl = static_cast<float>(x1);
    float xr = static_cast<float>(x1);
    // Both edges start from the apex x, so the skip is applied from x1 for each.
    if (y1 < min_clip_y) {
        const float skipped = static_cast<float>(min_clip_y - y1);
        xl = static_cast<float>(x1) + sl * skipped;
        xr = static_cast<float>(x1) + sr * skipped;
        y1 = min_clip_y;
    }
    if (y3 > max_clip_y) {
        y3 = max_clip_y;
    }
    float_rows(y1, y3, xl, xr, sl, sr, all_inside_x(x1, x2, x3), color, buffer, row_elems);
}

// Rows of a 16.16 fixed-point fill; see float_rows.
void fixed_rows(int64_t y_top, int64_t y_bottom, int64_t xl, int64_t xr, int64_t sl, int64_t sr,
                bool unclipped, uint8_t color, uint8_t* buffer, ptrdiff_t pitch) {
    // xl and xr are 16.16 fixed point; adding half (0.5) before the shift rounds, so 2.5 * 65536
    // becomes column 3.
    uint8_t* row = buffer + static_cast<ptrdiff_t>(y_top) * pitch;
    const int64_t half = 0x8000;
    for (int64_t y = y_top; y <= y_bottom; ++y) {
        if (unclipped) {
            const int64_t start = (xl + half) >> 16;
            const int64_t count = ((xr - xl + half) >> 16) + 1;
            put_span(row, start, start + count - 1, color);
        } else {
            put_span(row, (xl + half) >> 16, (xr + half) >> 16, color);
        }
        xl += sl;
        xr += sr;
        row += pitch;
    }
}

// A wrapper with the fill signature for the dispatcher.
using FlatFill8 = int (*)(int, int, int, int, int, int, int, uint8_t*, int);
using FlatFill16 = int (*)(int, int, int, int, int, int, int, uint16_t*, int);

// The common triangle dispatcher: drops degenerate and invisible triangles,
// sorts by row and splits a general triangle at its middle vertex into a
// flat-bottom and a flat-top half (the middle row belongs to both).
template <typename Pixel, typename Fill>
int triangle(int x1, int y1, int x2, int y2, int x3, int y3, int color, Pixel* buffer, int pitch,
             Fill flat_top, Fill flat_bottom) {
    // All x equal or all y equal means no area: nothing is drawn and 0 is returned.
    if ((x1 == x2 && x2 == x3) || (y1 == y2 && y2 == y3)) {
        return 0;
    }
    // Three compare-and-swaps sort the vertices so y1 <= y2 <= y3; rows 5, 1, 3 become 1, 5, 3 and
    // then 1, 3, 5.
    if (y2 < y1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (y3 < y1) {
        std::swap(x1, x3);
        std::swap(y1, y3);
    }
    if (y3 < y2) {
        std::swap(x2, x3);
        std::swap(y2, y3);
    }
    // A triangle wholly above, below, left or right of the clip rectangle returns 0; partial
    // overlap is left to the fills and put_span.
    if (y3 < min_clip_y || y1 > max_clip_y) {
        return 0;
    }
    if ((x1 < min_clip_x && x2 < min_clip_x && x3 < min_clip_x) ||
        (x1 > max_clip_x && x2 > max_clip_x && x3 > max_clip_x)) {
        return 0;
    }
    // With the rows sorted, a shared top row means a flat top and a shared bottom row a flat
    // bottom.
    if (y1 == y2) {
        flat_top(x1, y1, x2, y2, x3, y3, color, buffer, pitch);
    } else if (y2 == y3) {
        flat_bottom(x1, y1, x2, y2, x3, y3, color, buffer, pitch);
    } else {
        // t is where the long edge v1 to v3 crosses row y2, measured from x1 and rounded by the
        // 0.5: v1 (0,0), v2 (10,5), v3 (4,10) give t 2.5 and xs 2. The int64 differences keep
        // large coordinates from overflowing int.
        const float t = static_cast<float>(int64_t(y2) - y1) *
                            static_cast<float>(int64_t(x3) - x1) /
                            static_cast<float>(int64_t(y3) - y1) +
                        0.5f;
        const int xs = static_cast<int>(int64_t(x1) + math_trunc_int(t));
        // The upper half runs from v1 down to row y2 between xs and x2, the lower half from that
        // row down to v3, so row y2 is filled twice.
        flat_bottom(x1, y1, xs, y2, x2, y2, color, buffer, pitch);
        flat_top(x2, y2, xs, y2, x3, y3, color, buffer, pitch);
    }
    // 1 means the triangle reached the fills, even if clipping left no pixels.
    return 1;
}

// One chain of the polygon walk: from its current point toward its end.
struct Chain {
    // index is the vertex ending the current edge; dx and dy are absolute extents, count the steps
    // left on the edge and error the stepping accumulator.
    int index;          // vertex index of the end point
    int64_t x, y;       // current point
    int64_t end_x, end_y;
    int64_t dx, dy;
    int64_t step_x;
    bool x_major;
    int64_t count;
    int64_t error;
};

template <typename Pixel>
void polygon_fill(const Polygon* poly, Pixel* buffer, ptrdiff_t row_elems) {
    // A null polygon, a null list or no vertices draws nothing; the polygon's state is not
    // consulted.
    if (poly == nullptr || poly->vlist == nullptr || poly->num_verts <= 0) {
        return;
    }
    const int n = poly->num_verts;
    const Pixel color = static_cast<Pixel>(poly->color);
    // Screen coordinates add the position to the vertex and truncate toward zero.
    auto screen_x = [&](int i) -> int64_t {
        return math_trunc_int(static_cast<float>(poly->x0) + poly->vlist[i].x);
    };
    auto screen_y = [&](int i) -> int64_t {
        return math_trunc_int(static_cast<float>(poly->y0) + poly->vlist[i].y);
    };
    const auto inside = [](int64_t x, int64_t y) {
        return x >= min_clip_x && x <= max_clip_x && y >= min_clip_y && y <= max_clip_y;
    };

    // The top vertex has the smallest relative y, compared against the truncated running minimum;
    // on ties the earlier index stays.
    int top = 0;
    int top_y = math_trunc_int(poly->vlist[0].y);
    for (int i = 1; i < n; ++i) {
        if (poly->vlist[i].y < static_cast<float>(top_y)) {
            top = i;
            top_y = math_trunc_int(poly->vlist[i].y);
        }
    }

    Chain left{};
    Chain right{};
    // The left chain walks indices downward and the right chain upward, both wrapping, starting
    // from the top vertex.
    left.index = top == 0 ? n - 1 : top - 1;
    right.index = top == n - 1 ? 0 : top + 1;
    left.x = right.x = screen_x(top);
    left.y = right.y = screen_y(top);
    left.end_x = screen_x(left.index);
    left.end_y = screen_y(left.index);
    right.end_x = screen_x(right.index);
    right.end_y = screen_y(right.index);

    // An edge is x-major when wider than tall; its count is then dx steps, otherwise one step per
    // row.
    auto start_edge = [](Chain& c) {
        c.dy = std::abs(c.end_y - c.y);
        c.dx = std::abs(c.end_x - c.x);
        c.step_x = c.end_x < c.x ? -1 : 1;
        c.x_major = c.dy < c.dx;
        c.count = c.x_major ? c.dx : c.dy;
        c.error = 0;
    };
    // One row of a chain's walk; x-major edges store the pixels they pass.
    auto step_edge = [&](Chain& c) {
        // An x-major edge moves several columns per row until error reaches dx; pixels it passes
        // are written directly, within the clip, because the row span only joins the two chains'
        // current x.
        if (c.x_major) {
            while (c.error < c.dx && c.count > 0) {
                c.count -= 1;
                c.x += c.step_x;
                c.error += c.dy;
                if (c.error < c.dx && inside(c.x, c.y)) {
                    buffer[static_cast<ptrdiff_t>(c.y) * row_elems + c.x] = color;
                }
            }
            c.error -= c.dx;
        } else {
            // A y-major edge takes one row per step and moves one column when error reaches dy.
            c.error += c.dx;
            if (c.error >= c.dy) {
                c.error -= c.dy;
                c.x += c.step_x;
            }
            c.count -= 1;
        }
    };

    // Each finished edge takes one from remaining, so the walk stops after n - 1 edge ends counted
    // over both chains.
    int remaining = n - 1;
    while (remaining > 0) {
        start_edge(left);
        start_edge(right);
        // Rows are filled while both chains still have steps on their current edge.
        while (left.count != 0 && right.count != 0) {
            step_edge(left);
            step_edge(right);
            // Both chains descend one row per step, so they share the row.
            const int64_t y = left.y;
            // Rows outside the clip are skipped here; columns are clipped by put_span.
            if (y >= min_clip_y && y <= max_clip_y) {
                put_span(buffer + static_cast<ptrdiff_t>(y) * row_elems,
                         std::min(left.x, right.x), std::max(left.x, right.x), color);
            }
            left.y += 1;
            right.y += 1;
        }
        // A finished chain moves to the next vertex in its direction; its current point stays, so
        // the new edge starts where the old one ended.
        if (left.count == 0) {
            remaining -= 1;
            left.index = left.index == 0 ? n - 1 : left.index - 1;
            left.end_x = screen_x(left.index);
            left.end_y = screen_y(left.index);
        }
        if (right.count == 0) {
            remaining -= 1;
            right.index = right.index == n - 1 ? 0 : right.index + 1;
            right.end_x = screen_x(right.index);
            right.end_y = screen_y(right.index);
        }
    }
}

// Cuts a coordinate to 0..size-1 the way the colour scans do.
int64_t clamp_to_screen(int64_t v, int64_t size) {
    // With size 640, -3 becomes 0 and 700 becomes 639.
    if (v >= size) {
        return size - 1;
    }
    return v < 0 ? 0 : v;
}

template <typename Pixel, typename Match>
int scan_region(int x1, int y1, int x2, int y2, const Pixel* buffer, ptrdiff_t row_elems,
                Match match) {
    // Without a screen size nothing is read and 0 is returned.
    if (screen_width <= 0 || screen_height <= 0) {
        return 0;
    }
    const int64_t l = clamp_to_screen(x1, screen_width);
    const int64_t r = clamp_to_screen(x2, screen_width);
    const int64_t t = clamp_to_screen(y1, screen_height);
    const int64_t b = clamp_to_screen(y2, screen_height);
    // Bounds are inclusive; if x1 > x2 or y1 > y2 after clamping, no pixel is read. The first
    // matching pixel returns 1.
    for (int64_t y = t; y <= b; ++y) {
        const Pixel* row = buffer + static_cast<ptrdiff_t>(y) * row_elems;
        for (int64_t x = l; x <= r; ++x) {
            if (match(row[x])) {
                return 1;
            }
        }
    }
    return 0;
}

}  // namespace

// The unnamed fourth argument (y2) is ignored: both top vertices lie on row y1. Always returns 1.
int fill_flat_top8(int x1, int y1, int x2, int, int x3, int y3, int color, uint8_t* buffer,
                   int pitch) {
    flat_top_float<uint8_t>(x1, y1, x2, x3, y3, static_cast<uint8_t>(color), buffer, pitch);
    return 1;
}

int fill_flat_bottom8(int x1, int y1, int x2, int, int x3, int y3, int color, uint8_t* buffer,
                      int pitch) {
    flat_bottom_float<uint8_t>(x1, y1, x2, x3, y3, static_cast<uint8_t>(color), buffer, pitch);
    return 1;
}

int fill_flat_top16(int x1, int y1, int x2, int, int x3, int y3, int color, uint16_t* buffer,
                    int pitch) {
    // pitch >> 1 turns the byte pitch into 16-bit pixels per row.
    flat_top_float<uint16_t>(x1, y1, x2, x3, y3, static_cast<uint16_t>(color), buffer,
                             pitch >> 1);
    return 1;
}

int fill_flat_bottom16(int x1, int y1, int x2, int, int x3, int y3, int color,
                       uint16_t* buffer, int pitch) {
    flat_bottom_float<uint16_t>(x1, y1, x2, x3, y3, static_cast<uint16_t>(color), buffer,
                                pitch >> 1);
    return 1;
}

int fill_flat_top8_fx(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint8_t* buffer,
                      int pitch) {
    // Zero height, an inverted triangle or y2 equal to y3 returns 0 without drawing.
    if (y1 == y3 || y2 == y3 || y3 < y1) {
        return 0;
    }
    int64_t a = x1;
    int64_t b = x2;
    if (b < a) {
        std::swap(a, b);
    }
    const int64_t height = int64_t(y3) - y1;
    // Slopes are 16.16 per row and the division truncates toward zero: top x 0, apex x 5 and
    // height 10 give sl 32768, half a pixel per row.
    const int64_t sl = ((int64_t(x3) - a) * 65536) / height;
    const int64_t sr = ((int64_t(x3) - b) * 65536) / height;
    int64_t xl = a * 65536;
    int64_t xr = b * 65536;
    int64_t top = y1;
    int64_t bottom = y3;
    if (top < min_clip_y) {
        xl += sl * (min_clip_y - top);
        xr += sr * (min_clip_y - top);
        top = min_clip_y;
    }
    if (bottom > max_clip_y) {
        bottom = max_clip_y;
    }
    fixed_rows(top, bottom, xl, xr, sl, sr, all_inside_x(a, b, x3), static_cast<uint8_t>(color),
               buffer, pitch);
    return 1;
}

int fill_flat_bottom8_fx(int x1, int y1, int x2, int y2, int x3, int y3, int color,
                         uint8_t* buffer, int pitch) {
    // Rejects zero height, y1 equal to y2 and an inverted triangle; x1, y1 is the apex.
    if (y1 == y2 || y1 == y3 || y3 < y1) {
        return 0;
    }
    int64_t b = x2;
    int64_t c = x3;
    if (c < b) {
        std::swap(b, c);
    }
    const int64_t height = int64_t(y3) - y1;
    const int64_t sl = ((b - x1) * 65536) / height;
    const int64_t sr = ((c - x1) * 65536) / height;
    int64_t xl = int64_t(x1) * 65536;
    int64_t xr = xl;
    int64_t top = y1;
    int64_t bottom = y3;
    // Clipping above the rows restarts each edge from the apex, moved down by the skipped rows.
    if (top < min_clip_y) {
        xl = int64_t(x1) * 65536 + sl * (min_clip_y - top);
        xr = int64_t(x1) * 65536 + sr * (min_clip_y - top);
        top = min_clip_y;
    }
    if (bottom > max_clip_y) {
        bottom = max_clip_y;
    }
    fixed_rows(top, bottom, xl, xr, sl, sr, all_inside_x(x1, b, c), static_cast<uint8_t>(color),
               buffer, pitch);
    return 1;
}

// Float-edge fills for 8-bit buffers; draw_triangle8_fx below uses the 16.16 fills instead.
int draw_triangle8(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint8_t* buffer,
                   int pitch) {
    return triangle<uint8_t, FlatFill8>(x1, y1, x2, y2, x3, y3, color, buffer, pitch,
                                        fill_flat_top8, fill_flat_bottom8);
}

int draw_triangle16(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint16_t* buffer,
                    int pitch) {
    return triangle<uint16_t, FlatFill16>(x1, y1, x2, y2, x3, y3, color, buffer, pitch,
                                          fill_flat_top16, fill_flat_bottom16);
}

int draw_triangle8_fx(int x1, int y1, int x2, int y2, int x3, int y3, int color, uint8_t* buffer,
                      int pitch) {
    return triangle<uint8_t, FlatFill8>(x1, y1, x2, y2, x3, y3, color, buffer, pitch,
                                        fill_flat_top8_fx, fill_flat_bottom8_fx);
}

void poly_fill8(const Polygon* poly, uint8_t* buffer, int pitch) {
    polygon_fill<uint8_t>(poly, buffer, pitch);
}

void poly_fill16(const Polygon* poly, uint16_t* buffer, int pitch) {
    // The 16-bit fill walks pixels, so the byte pitch is halved.
    polygon_fill<uint16_t>(poly, buffer, pitch >> 1);
}

// Bounds of the relative vertices, without x0 and y0. They start at 0, so the origin is always
// inside: vertices with x from 5 to 9 give min_x 0 and max_x 9.
int poly_bounds(const Polygon* poly, float* min_x, float* max_x, float* min_y, float* max_y) {
    if (poly == nullptr || poly->num_verts <= 0 || poly->vlist == nullptr) {
        return 0;
    }
    *min_x = *max_x = *min_y = *max_y = 0.0f;
    for (int i = 0; i < poly->num_verts; ++i) {
        const Vertex2F v = poly->vlist[i];
        if (v.x > *max_x) {
            *max_x = v.x;
        }
        if (v.x < *min_x) {
            *min_x = v.x;
        }
        if (v.y > *max_y) {
            *max_y = v.y;
        }
        if (v.y < *min_y) {
            *min_y = v.y;
        }
    }
    return 1;
}

// Approximates the length of (dx, dy) as a + b - m/2 - m/4 + m/16 with m the smaller magnitude; dx
// 3, dy 4 give 7 - 1 - 0 + 0 = 6. The int64 abs keeps the smallest int from overflowing.
int fast_dist2d(int dx, int dy) {
    const int64_t a = std::abs(int64_t(dx));
    const int64_t b = std::abs(int64_t(dy));
    const int64_t m = std::min(a, b);
    return static_cast<int>(a + b - (m >> 1) - (m >> 2) + (m >> 4));
}

// Sorts the components so z is largest, then takes z + 11/32 y + x/4 in 1/1024 units and drops the
// fraction: 3, 4, 0 give 4096 + 11 * 96 = 5152, and 5152 >> 10 is 5.
float fast_dist3d(float dx, float dy, float dz) {
    // Components in 1/1024 units; saturated so huge input stays defined.
    auto scaled = [](float v) -> int64_t {
        return math_trunc_int(std::abs(v) * 1024.0f);
    };
    int64_t x = scaled(dx);
    int64_t y = scaled(dy);
    int64_t z = scaled(dz);
    if (y < x) {
        std::swap(x, y);
    }
    if (z < y) {
        std::swap(y, z);
    }
    if (y < x) {
        std::swap(x, y);
    }
    return static_cast<float>((z + 11 * (y >> 5) + (x >> 2)) >> 10);
}

// Each box is shrunk: hw = w/2 - w/8, so width 16 gives 6, and x + hw serves as its centre. Boxes
// at x 0 and 10, both 16 wide, give dx 10 < 12, an overlap on that axis; both axes must overlap
// for 1.
int rect_collide(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2) {
    const int64_t hw1 = (int64_t(w1) >> 1) - (int64_t(w1) >> 3);
    const int64_t hh1 = (int64_t(h1) >> 1) - (int64_t(h1) >> 3);
    const int64_t hw2 = (int64_t(w2) >> 1) - (int64_t(w2) >> 3);
    const int64_t hh2 = (int64_t(h2) >> 1) - (int64_t(h2) >> 3);
    const int64_t dx = std::abs((x2 + hw2) - (x1 + hw1));
    const int64_t dy = std::abs((y2 + hh2) - (y1 + hh1));
    return (dx < hw1 + hw2 && dy < hh1 + hh2) ? 1 : 0;
}

// low and high keep only their low eight bits; a pixel matches when it lies in lo..hi inclusive.
int scan_color8(int x1, int y1, int x2, int y2, int low, int high, uint8_t* buffer, int pitch) {
    const uint8_t lo = static_cast<uint8_t>(low);
    const uint8_t hi = static_cast<uint8_t>(high);
    return scan_region<uint8_t>(x1, y1, x2, y2, buffer, pitch,
                                [lo, hi](uint8_t v) { return v >= lo && v <= hi; });
}

// A pixel matches only when it equals one of the two keys after truncation to 16 bits.
int scan_color16(int x1, int y1, int x2, int y2, int key1, int key2, uint16_t* buffer,
                 int pitch) {
    const uint16_t k1 = static_cast<uint16_t>(key1);
    const uint16_t k2 = static_cast<uint16_t>(key2);
    return scan_region<uint16_t>(x1, y1, x2, y2, buffer, pitch >> 1,
                                 [k1, k2](uint16_t v) { return v == k1 || v == k2; });
}

// The bitmap is a grid of surface-sized cells with one pixel between them and around the edge:
// cell (cx, cy) starts at column cx * (width + 1) + 1, so width 32 and cx 2 give column 67.
int surface_load_from_bitmap(const BitmapFile* bitmap, Surface* surface, int cx, int cy) {
    if (bitmap == nullptr || surface == nullptr || !bitmap->buffer) {
        return 0;
    }
    const int64_t width = vid_surface_width(surface);
    const int64_t height = vid_surface_height(surface);
    const int64_t bmp_width = bitmap->info_header.biWidth;
    // biHeight may be negative, so its magnitude is the row count.
    const int64_t bmp_height = std::abs(int64_t(bitmap->info_header.biHeight));
    const int64_t sx = int64_t(cx) * (width + 1) + 1;
    const int64_t sy = int64_t(cy) * (height + 1) + 1;
    // The cell must lie wholly inside the bitmap's rows of biWidth bytes.
    if (width <= 0 || height <= 0 || cx < 0 || cy < 0 || sx + width > bmp_width ||
        sy + height > bmp_height) {
        return 0;
    }
    int32_t pitch = 0;
    // The lock supplies the surface pitch; each of the height rows copies width bytes, one byte
    // per pixel.
    uint8_t* dest = gfx_lock_surface(surface, &pitch);
    if (dest == nullptr) {
        return 0;
    }
    const uint8_t* source = bitmap->buffer.get() + sy * bmp_width + sx;
    for (int64_t row = 0; row < height; ++row) {
        std::memcpy(dest + row * pitch, source + row * bmp_width, static_cast<size_t>(width));
    }
    // The surface is unlocked only after every row is copied.
    gfx_unlock_surface(surface);
    return 1;
}
