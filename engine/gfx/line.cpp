// Pixels, lines and line clipping into locked surface memory; rectangle fill
// through the platform. Reads the clip rectangle of the display module.
#include "engine/gfx/line.h"

#include <cstddef>

namespace {

// Wide enough for the products of two 33-bit coordinate differences.
using Wide = __int128;

int region_code(int64_t x, int64_t y) {
    int code = CLIP_CODE_C;
    if (y < min_clip_y) {
        code = CLIP_CODE_N;
    } else if (y > max_clip_y) {
        code = CLIP_CODE_S;
    }
    if (x < min_clip_x) {
        code |= CLIP_CODE_W;
    } else if (x > max_clip_x) {
        code |= CLIP_CODE_E;
    }
    return code;
}

// Rounds a computed crossing the way the line clipper always has: a negative
// value moves one toward zero, as if v + 0.5 were truncated.
int64_t round_half(int64_t v) { return v < 0 ? v + 1 : v; }

// x where the segment from a toward b meets row `edge` (quotient truncated).
int64_t cross_row(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t edge) {
    return ax + static_cast<int64_t>(Wide(edge - ay) * Wide(bx - ax) / Wide(by - ay));
}

// y where the segment from a toward b meets column `edge`.
int64_t cross_col(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t edge) {
    return ay + static_cast<int64_t>(Wide(edge - ax) * Wide(by - ay) / Wide(bx - ax));
}

bool inside_x(int64_t x) { return x >= min_clip_x && x <= max_clip_x; }
bool inside_y(int64_t y) { return y >= min_clip_y && y <= max_clip_y; }

// Moves end a of the segment a-b onto the edge its region code names.
// round_single: whether single-edge crossings are rounded (end 1) or taken as
// computed (end 2); corner crossings are always rounded.
void clip_end(int code, int64_t ax, int64_t ay, int64_t bx, int64_t by, bool round_single,
              int64_t* out_x, int64_t* out_y) {
    auto single = [&](int64_t v) { return round_single ? round_half(v) : v; };
    auto on_row = [&](int64_t edge) {
        *out_y = edge;
        *out_x = cross_row(ax, ay, bx, by, edge);
    };
    auto on_col = [&](int64_t edge) {
        *out_x = edge;
        *out_y = cross_col(ax, ay, bx, by, edge);
    };
    // Corners: try the horizontal edge first, fall back to the vertical one
    // when the crossing found lies beyond the sides.
    auto corner = [&](int64_t row, int64_t col) {
        on_row(row);
        *out_x = round_half(*out_x);
        if (!inside_x(*out_x)) {
            on_col(col);
            *out_y = round_half(*out_y);
        }
    };
    switch (code) {
    case CLIP_CODE_N:
        on_row(min_clip_y);
        *out_x = single(*out_x);
        break;
    case CLIP_CODE_S:
        on_row(max_clip_y);
        *out_x = single(*out_x);
        break;
    case CLIP_CODE_W:
        on_col(min_clip_x);
        *out_y = single(*out_y);
        break;
    case CLIP_CODE_E:
        on_col(max_clip_x);
        *out_y = single(*out_y);
        break;
    case CLIP_CODE_NW:
        corner(min_clip_y, min_clip_x);
        break;
    case CLIP_CODE_NE:
        corner(min_clip_y, max_clip_x);
        break;
    case CLIP_CODE_SW:
        corner(max_clip_y, min_clip_x);
        break;
    case CLIP_CODE_SE:
        corner(max_clip_y, max_clip_x);
        break;
    default:
        *out_x = ax;
        *out_y = ay;
        break;
    }
}

template <typename Pixel>
void line_steps(int x1, int y1, int x2, int y2, Pixel color, Pixel* buffer, ptrdiff_t row) {
    int64_t dx = int64_t(x2) - x1;
    int64_t dy = int64_t(y2) - y1;
    ptrdiff_t x_step = 1;
    ptrdiff_t y_step = row;
    if (dx < 0) {
        x_step = -1;
        dx = -dx;
    }
    if (dy < 0) {
        y_step = -row;
        dy = -dy;
    }
    ptrdiff_t at = static_cast<ptrdiff_t>(y1) * row + x1;
    const int64_t dx2 = dx * 2;
    const int64_t dy2 = dy * 2;
    if (dy < dx) {
        int64_t error = dy2 - dx;
        for (int64_t i = 0; i <= dx; ++i) {
            buffer[at] = color;
            if (error >= 0) {
                at += y_step;
                error -= dx2;
            }
            error += dy2;
            at += x_step;
        }
    } else {
        int64_t error = dx2 - dy;
        for (int64_t i = 0; i <= dy; ++i) {
            buffer[at] = color;
            if (error >= 0) {
                at += x_step;
                error -= dy2;
            }
            error += dx2;
            at += y_step;
        }
    }
}

}  // namespace

int plot_pixel8(int x, int y, int color, uint8_t* buffer, int pitch) {
    buffer[static_cast<ptrdiff_t>(y) * pitch + x] = static_cast<uint8_t>(color);
    return 1;
}

int plot_pixel16(int x, int y, int color, uint16_t* buffer, int pitch) {
    buffer[static_cast<ptrdiff_t>(y) * (pitch >> 1) + x] = static_cast<uint16_t>(color);
    return 1;
}

int clip_line(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2) {
    const int64_t ax = *x1;
    const int64_t ay = *y1;
    const int64_t bx = *x2;
    const int64_t by = *y2;
    const int code1 = region_code(ax, ay);
    const int code2 = region_code(bx, by);
    if (code1 & code2) {
        return 0;
    }
    if (code1 == CLIP_CODE_C && code2 == CLIP_CODE_C) {
        return 1;
    }
    // Both ends are computed from the segment as given; nothing is written
    // until both results are known to lie inside.
    int64_t nx1 = 0;
    int64_t ny1 = 0;
    int64_t nx2 = 0;
    int64_t ny2 = 0;
    clip_end(code1, ax, ay, bx, by, true, &nx1, &ny1);
    clip_end(code2, bx, by, ax, ay, false, &nx2, &ny2);
    if (!inside_x(nx1) || !inside_y(ny1) || !inside_x(nx2) || !inside_y(ny2)) {
        return 0;
    }
    *x1 = static_cast<int32_t>(nx1);
    *y1 = static_cast<int32_t>(ny1);
    *x2 = static_cast<int32_t>(nx2);
    *y2 = static_cast<int32_t>(ny2);
    return 1;
}

int draw_line8(int x1, int y1, int x2, int y2, int color, uint8_t* buffer, int pitch) {
    line_steps<uint8_t>(x1, y1, x2, y2, static_cast<uint8_t>(color), buffer, pitch);
    return 1;
}

int draw_line16(int x1, int y1, int x2, int y2, int color, uint16_t* buffer, int pitch) {
    line_steps<uint16_t>(x1, y1, x2, y2, static_cast<uint16_t>(color), buffer, pitch >> 1);
    return 1;
}

int draw_clip_line8(int x1, int y1, int x2, int y2, int color, uint8_t* buffer, int pitch) {
    int32_t cx1 = x1;
    int32_t cy1 = y1;
    int32_t cx2 = x2;
    int32_t cy2 = y2;
    if (clip_line(&cx1, &cy1, &cx2, &cy2)) {
        draw_line8(cx1, cy1, cx2, cy2, color, buffer, pitch);
    }
    return 1;
}

int draw_clip_line16(int x1, int y1, int x2, int y2, int color, uint16_t* buffer, int pitch) {
    int32_t cx1 = x1;
    int32_t cy1 = y1;
    int32_t cx2 = x2;
    int32_t cy2 = y2;
    if (clip_line(&cx1, &cy1, &cx2, &cy2)) {
        draw_line16(cx1, cy1, cx2, cy2, color, buffer, pitch);
    }
    return 1;
}

int gfx_fill_rect(int x1, int y1, int x2, int y2, int color, Surface* surface) {
    if (surface == nullptr) {
        return 0;
    }
    const VidRect rect{x1, y1, x2, y2};
    // The blitter's result is not acted on, as with every colour fill.
    (void)vid_surface_fill(surface, &rect, static_cast<uint32_t>(color));
    return 1;
}
