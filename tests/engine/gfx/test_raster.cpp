// Triangle and polygon fills, bounds, fast distances, overlap, colour scans
// and surface loading from a bitmap cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/gfx/bmp.h"
#include "engine/gfx/gfx.h"
#include "engine/gfx/math2d.h"
#include "engine/gfx/raster.h"

namespace {

// Sets the global clip rectangle, whose bounds are inclusive on both ends, as the lit_outside
// checks show.
void set_clip(int x0, int x1, int y0, int y1) {
    min_clip_x = x0;
    max_clip_x = x1;
    min_clip_y = y0;
    max_clip_y = y1;
}

// A w x h 8-bit canvas; row_span reports the lit run of a row.
struct Canvas {
    int w, h;
    std::vector<uint8_t> px;
    // The canvas is row-major with a pitch of w bytes, one byte per pixel.
    Canvas(int w_, int h_) : w(w_), h(h_), px(size_t(w_) * h_, 0) {}
    uint8_t* data() { return px.data(); }
    uint8_t at(int x, int y) const { return px[size_t(y) * w + x]; }
    // {first, last} lit column of row y, {-1, -1} if none; fails the test if
    // the row's lit pixels are not one run.
    std::pair<int, int> row_span(int y) const {
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x) {
            if (at(x, y)) {
                if (first < 0) first = x;
                EXPECT_TRUE(last < 0 || last == x - 1) << "gap in row " << y;
                last = x;
            }
        }
        return {first, last};
    }
    // Counts lit pixels that lie outside the inclusive rectangle x0..x1, y0..y1.
    int lit_outside(int x0, int x1, int y0, int y1) const {
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (at(x, y) && (x < x0 || x > x1 || y < y0 || y > y1)) ++n;
        return n;
    }
    int lit() const { return int(std::count_if(px.begin(), px.end(), [](uint8_t v) { return v; })); }
};

using Triangle8 = int (*)(int, int, int, int, int, int, int, uint8_t*, int);

TEST(Triangle, FlatTopRowsFloatAndFixed) {
    set_clip(0, 39, 0, 29);
    // Rows 10..20 of (10,10) (20,10) (15,20): float edges start the right
    // edge half a pixel out and truncate; fixed edges round half up.
    const std::pair<int, int> float_rows[11] = {{10, 20}, {10, 19}, {11, 19}, {11, 18},
                                                {12, 18}, {12, 17}, {13, 17}, {13, 16},
                                                {14, 16}, {14, 15}, {15, 15}};
    const std::pair<int, int> fixed_rows[11] = {{10, 20}, {11, 20}, {11, 19}, {12, 19},
                                                {12, 18}, {13, 18}, {13, 17}, {14, 17},
                                                {14, 16}, {15, 16}, {15, 15}};
    Canvas f(40, 30), x(40, 30);
    // Row 11 shows the difference: the left edge sits at 10.5, which the float fill truncates to
    // 10 and the fixed-point fill rounds to 11; the right edge sits at 19.5, which the fixed-point
    // fill rounds to 20.
    draw_triangle8(10, 10, 20, 10, 15, 20, 3, f.data(), 40);
    draw_triangle8_fx(15, 20, 10, 10, 20, 10, 3, x.data(), 40);  // order does not matter
    for (int k = 0; k <= 10; ++k) {
        EXPECT_EQ(f.row_span(10 + k), float_rows[k]) << "float row " << 10 + k;
        EXPECT_EQ(x.row_span(10 + k), fixed_rows[k]) << "fixed row " << 10 + k;
    }
    EXPECT_EQ(f.lit_outside(0, 39, 10, 20), 0);
    EXPECT_EQ(x.lit_outside(0, 39, 10, 20), 0);
    EXPECT_EQ(f.at(10, 10), 3);

    // The 16-bit fill writes the same rows through a padded pitch.
    std::vector<uint16_t> wide(42 * 30, 0);
    // The pitch of 84 bytes is 42 pixels, two more than the clip allows, so columns 40 and 41 must
    // stay 0.
    draw_triangle16(10, 10, 20, 10, 15, 20, 0xBEEF, wide.data(), 84);
    for (int k = 0; k <= 10; ++k) {
        const uint16_t* row = wide.data() + (10 + k) * 42;
        for (int c = 0; c < 42; ++c) {
            const bool in = c >= float_rows[k].first && c <= float_rows[k].second;
            EXPECT_EQ(row[c], in ? 0xBEEF : 0) << c << "," << 10 + k;
        }
    }
}

// The cases cover zero height, zero width and triangles wholly outside the clip range 5..30,
// 5..25; neither fill may light anything.
TEST(Triangle, NothingForDegenerateOrInvisibleTriangles) {
    set_clip(5, 30, 5, 25);
    struct Case {
        const char* what;
        int v[6];
    } cases[] = {
        {"one row", {6, 10, 20, 10, 12, 10}},
        {"one column", {8, 6, 8, 20, 8, 12}},
        {"above the clip rectangle", {6, 0, 20, 2, 12, 4}},
        {"below", {6, 26, 20, 40, 12, 30}},
        {"left of it", {0, 6, 4, 20, 2, 12}},
        {"right of it", {31, 6, 40, 20, 35, 12}},
    };
    const Triangle8 fills[] = {draw_triangle8, draw_triangle8_fx};
    for (Triangle8 fill : fills) {
        for (const Case& c : cases) {
            Canvas cv(40, 40);
            fill(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5], 1, cv.data(), 40);
            EXPECT_EQ(cv.lit(), 0) << c.what;
        }
    }
    Canvas cv(40, 40);
    // The flat-top and flat-bottom helpers, called directly with all three y values equal, also
    // draw nothing.
    fill_flat_top8_fx(6, 10, 20, 10, 12, 10, 1, cv.data(), 40);  // y1 = y3
    fill_flat_top8(6, 10, 20, 10, 12, 10, 1, cv.data(), 40);      // no height
    fill_flat_bottom8(6, 10, 20, 10, 12, 10, 1, cv.data(), 40);
    EXPECT_EQ(cv.lit(), 0);
}

TEST(Triangle, CutAtTheClipEdges) {
    set_clip(5, 30, 4, 25);
    const Triangle8 fills[] = {draw_triangle8, draw_triangle8_fx};
    for (Triangle8 fill : fills) {
        Canvas cv(40, 40);
        // Crosses the left and top edges.
        fill(-10, -6, 20, 2, 2, 22, 1, cv.data(), 40);
        EXPECT_EQ(cv.lit_outside(5, 30, 4, 25), 0);
        EXPECT_EQ(cv.row_span(4).first, 5);
        EXPECT_EQ(cv.row_span(10).first, 5);
        EXPECT_GT(cv.lit(), 100);
    }
}

// Pixels whose centre lies well inside the true triangle are filled, and none
// lies far outside it: catches wrong slopes, splits and edge swaps.
TEST(Triangle, CoversTheTrueTriangle) {
    set_clip(0, 79, 0, 59);
    const int tris[][6] = {{3, 2, 70, 20, 30, 55}, {70, 5, 5, 30, 60, 50}, {40, 1, 41, 58, 2, 30},
                           {10, 50, 75, 48, 20, 3}};
    const Triangle8 fills[] = {draw_triangle8, draw_triangle8_fx};
    for (Triangle8 fill : fills) {
        for (const auto& t : tris) {
            Canvas cv(80, 60);
            fill(t[0], t[1], t[2], t[3], t[4], t[5], 1, cv.data(), 80);
            // Signed distances of a point to the three edges (positive inside).
            auto dist = [&](double px, double py) {
                // The sign of the cross product gives the winding, so s makes inside distances
                // positive whatever the vertex order.
                double area = (t[2] - t[0]) * double(t[5] - t[1]) - (t[3] - t[1]) * double(t[4] - t[0]);
                double s = area > 0 ? 1 : -1, d = 1e9;
                for (int e = 0; e < 3; ++e) {
                    const double ax = t[2 * e], ay = t[2 * e + 1];
                    const double bx = t[(2 * e + 2) % 6], by = t[(2 * e + 3) % 6];
                    const double len = std::hypot(bx - ax, by - ay);
                    // The cross product of the edge with the point, divided by the edge length, is
                    // the signed distance to that edge; the nearest edge decides.
                    d = std::min(d, s * ((bx - ax) * (py - ay) - (by - ay) * (px - ax)) / len);
                }
                return d;
            };
            for (int y = 0; y < 60; ++y) {
                for (int x = 0; x < 80; ++x) {
                    const double d = dist(x, y);
                    // The 1.5-pixel margin allows for rounding differences between the two fills
                    // on either side of an edge.
                    if (d > 1.5) {
                        EXPECT_TRUE(cv.at(x, y)) << "hole at " << x << "," << y;
                    }
                    if (d < -1.5) {
                        EXPECT_FALSE(cv.at(x, y)) << "spill at " << x << "," << y;
                    }
                }
            }
        }
    }
}

// Any input, however large, writes only inside the clip rectangle. One case
// is the fixed-point run whose rounded length would reach one pixel past the
// right edge: (0,0) (639,0) (639,2) on the second row.
TEST(Triangle, NeverWritesOutsideTheClipRectangle) {
    {
        set_clip(0, 639, 0, 2);
        Canvas cv(650, 3);
        draw_triangle8_fx(0, 0, 639, 0, 639, 2, 1, cv.data(), 650);
        EXPECT_EQ(cv.lit_outside(0, 639, 0, 2), 0);
        // On row 1, the left edge from (0, 0) to (639, 2) sits at 319.5, which rounds to 320, and
        // the right edge sits at 639, so the run must stop at the clip edge.
        EXPECT_EQ(cv.row_span(1), (std::pair<int, int>{320, 639}));
    }
    set_clip(10, 49, 8, 37);
    // A fixed-seed linear congruential generator makes failures repeatable; next returns values
    // within range of 30, around the clip rectangle, and dropping the low four bits avoids their
    // short cycles.
    uint32_t seed = 99;
    auto next = [&](int range) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 4) % uint32_t(2 * range + 1)) - range + 30;
    };
    // The larger ranges put vertices up to 2^29 away, which tests that slope and span arithmetic
    // on huge coordinates still keeps every write inside the clip.
    const int ranges[] = {40, 200, 100000, 1 << 29};
    for (int range : ranges) {
        for (int i = 0; i < 300; ++i) {
            int v[6];
            for (int& c : v) c = next(range);
            Canvas a(60, 46), b(60, 46);
            std::vector<uint16_t> w(60 * 46, 0);
            draw_triangle8(v[0], v[1], v[2], v[3], v[4], v[5], 1, a.data(), 60);
            draw_triangle8_fx(v[0], v[1], v[2], v[3], v[4], v[5], 1, b.data(), 60);
            // The 16-bit pitch of 120 bytes is 60 pixels, the same layout as the 8-bit canvases.
            draw_triangle16(v[0], v[1], v[2], v[3], v[4], v[5], 1, w.data(), 120);
            // ASSERT stops at the first failing triangle instead of reporting hundreds of repeats.
            ASSERT_EQ(a.lit_outside(10, 49, 8, 37), 0) << range << " " << i;
            ASSERT_EQ(b.lit_outside(10, 49, 8, 37), 0) << range << " " << i;
            for (int y = 0; y < 46; ++y)
                for (int x = 0; x < 60; ++x)
                    if (w[y * 60 + x]) {
                        ASSERT_TRUE(x >= 10 && x <= 49 && y >= 8 && y <= 37);
                    }
        }
    }
}

TEST(PolyFill, SquareAndTriangle) {
    set_clip(0, 29, 0, 29);
    Vertex2F square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    Polygon p{1, 4, 5, 5, 9, square};
    Canvas cv(30, 30);
    // With origin (5, 5) and sides of 10, the columns 5..15 are both lit, but row 15, the bottom
    // edge, is not.
    poly_fill8(&p, cv.data(), 30);
    // The walk fills from the top row down to the row above the bottom edge.
    for (int y = 5; y <= 14; ++y) EXPECT_EQ(cv.row_span(y), (std::pair<int, int>{5, 15})) << y;
    EXPECT_EQ(cv.lit_outside(5, 15, 5, 14), 0);
    EXPECT_EQ(cv.at(5, 5), 9);

    std::vector<uint16_t> wide(31 * 30, 0);
    // A pitch of 62 bytes is 31 pixels, so the extra column must stay 0.
    poly_fill16(&p, wide.data(), 62);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 31; ++x)
            EXPECT_EQ(wide[y * 31 + x], (x >= 5 && x <= 15 && y >= 5 && y <= 14) ? 9 : 0);

    // A triangle with its top vertex last in the list.
    Vertex2F tri[3] = {{10, 12}, {0, 12}, {5, 2}};
    // The origin (3, 0) puts the apex at (8, 2) and the base on row 12 from x 3 to 13; row 12
    // itself is not filled.
    Polygon t{1, 3, 3, 0, 4, tri};
    Canvas ct(30, 30);
    poly_fill8(&t, ct.data(), 30);
    EXPECT_EQ(ct.row_span(2), (std::pair<int, int>{8, 8}));
    EXPECT_EQ(ct.row_span(11), (std::pair<int, int>{3, 13}));
    for (int y = 2; y <= 11; ++y) {
        const auto s = ct.row_span(y);
        EXPECT_NEAR(s.first + s.second, 16, 1) << y;  // symmetric about x 8
    }
    EXPECT_EQ(ct.lit_outside(3, 13, 2, 12), 0);
}

TEST(PolyFill, OutsideTheClipRectangleNothingIsWritten) {
    set_clip(10, 29, 10, 29);
    // Convex but partly outside, and a bow-tie that is not convex at all.
    Vertex2F big[4] = {{-50, -40}, {70, -30}, {60, 60}, {-40, 55}};
    Vertex2F bow[4] = {{0, 0}, {30, 35}, {30, 0}, {0, 35}};
    Vertex2F empty[1] = {{0, 0}};
    // Besides the two shapes, the list holds a polygon with no vertices and one with three
    // vertices but a null list; none of them may write outside the clip.
    Polygon polys[] = {{1, 4, 20, 20, 1, big}, {1, 4, 5, 2, 1, bow}, {1, 0, 0, 0, 1, empty},
                       {1, 3, 0, 0, 1, nullptr}};
    for (const Polygon& p : polys) {
        Canvas cv(40, 40);
        poly_fill8(&p, cv.data(), 40);
        EXPECT_EQ(cv.lit_outside(10, 29, 10, 29), 0);
    }
    // A null polygon and a null buffer must return without writing anything.
    poly_fill8(nullptr, nullptr, 0);
}

TEST(PolyBounds, GrowsFromTheOrigin) {
    Vertex2F v[3] = {{5, 5}, {10, 5}, {7, 9}};
    Polygon p{1, 3, 100, 100, 1, v};
    float x0 = 1, x1 = 1, y0 = 1, y1 = 1;
    // The bounds start at zero rather than at the first vertex, so the box always includes the
    // local origin; the origin (100, 100) is not added.
    EXPECT_EQ(poly_bounds(&p, &x0, &x1, &y0, &y1), 1);
    EXPECT_EQ(x0, 0.0f);
    EXPECT_EQ(x1, 10.0f);
    EXPECT_EQ(y0, 0.0f);
    EXPECT_EQ(y1, 9.0f);
    Vertex2F n[2] = {{-3, 4}, {-8, -2}};
    Polygon q{1, 2, 0, 0, 1, n};
    EXPECT_EQ(poly_bounds(&q, &x0, &x1, &y0, &y1), 1);
    EXPECT_EQ(x0, -8.0f);
    EXPECT_EQ(x1, 0.0f);
    EXPECT_EQ(y0, -2.0f);
    EXPECT_EQ(y1, 4.0f);
    // With no vertices the call returns 0.
    q.num_verts = 0;
    EXPECT_EQ(poly_bounds(&q, &x0, &x1, &y0, &y1), 0);
}

TEST(FastDistance, Values) {
    struct Case2 {
        int dx, dy, d;
    } c2[] = {{3, 4, 6}, {10, 0, 10}, {10, 10, 13}, {-3, -4, 6}, {0, 0, 0}, {100, 30, 109}};
    // The 2D distance is an integer approximation that ignores sign: (3, 4) gives 6, not 5, and
    // (100, 30) gives 109.
    for (const Case2& c : c2) EXPECT_EQ(fast_dist2d(c.dx, c.dy), c.d) << c.dx << "," << c.dy;
    struct Case3 {
        float dx, dy, dz, d;
    } c3[] = {{1, 0, 0, 1}, {1, 1, 1, 1}, {3, 4, 0, 5}, {0, -2, 0, 2}, {0.5f, 0, 0, 0}};
    // These pin down the 3D approximation: (1, 1, 1) gives 1 and (0.5, 0, 0) gives 0.
    for (const Case3& c : c3) EXPECT_EQ(fast_dist3d(c.dx, c.dy, c.dz), c.d) << c.dx << "," << c.dy;
}

TEST(RectCollide, ShrunkBoxes) {
    EXPECT_EQ(rect_collide(10, 10, 8, 8, 10, 10, 8, 8), 1);
    EXPECT_EQ(rect_collide(10, 10, 8, 8, 15, 10, 8, 8), 1);  // centres 5 apart, limit 6
    EXPECT_EQ(rect_collide(10, 10, 8, 8, 16, 10, 8, 8), 0);  // touching the shrunk edge
    EXPECT_EQ(rect_collide(10, 10, 8, 8, 10, 16, 8, 8), 0);
    // A 64-pixel box against a 4-pixel one hits at (40, 40) and misses at (40, 50).
    EXPECT_EQ(rect_collide(0, 0, 64, 64, 40, 40, 4, 4), 1);
    EXPECT_EQ(rect_collide(0, 0, 64, 64, 40, 50, 4, 4), 0);
}

TEST(ScanColor, ClampsToTheScreenAndMatchesRanges) {
    // The scans clamp their rectangle to these screen globals, not to the clip rectangle.
    screen_width = 20;
    screen_height = 10;
    std::vector<uint8_t> buf(20 * 10, 0);
    buf[5 * 20 + 19] = 200;
    buf[0] = 7;
    // Column 10000 clamps to 19, which reaches the value 200 at (19, 5); stopping at column 18
    // misses it.
    EXPECT_EQ(scan_color8(15, 0, 10000, 9, 150, 250, buf.data(), 20), 1);
    EXPECT_EQ(scan_color8(15, 0, 18, 9, 150, 250, buf.data(), 20), 0);
    EXPECT_EQ(scan_color8(0, 0, 19, 9, 0x1C8, 200, buf.data(), 20), 1);  // low is the byte 200
    EXPECT_EQ(scan_color8(0, 0, 19, 9, 201, 255, buf.data(), 20), 0);
    // A rectangle entirely at negative coordinates clamps to the single pixel (0, 0), which holds
    // 7.
    EXPECT_EQ(scan_color8(-5, -5, -1, -1, 7, 7, buf.data(), 20), 1);  // clamps to (0, 0)
    EXPECT_EQ(scan_color8(10, 0, 2, 9, 200, 200, buf.data(), 20), 0);  // x1 > x2: no pixels

    // A pitch of 44 bytes is 22 pixels; the only set pixel is at (3, 9), so a scan starting at
    // column 4 misses it.
    std::vector<uint16_t> wide(22 * 10, 0);
    wide[9 * 22 + 3] = 0x1234;
    EXPECT_EQ(scan_color16(0, 0, 100, 100, 0x5555, 0x11234, wide.data(), 44), 1);
    EXPECT_EQ(scan_color16(4, 0, 100, 100, 0x5555, 0x1234, wide.data(), 44), 0);
}

TEST(SurfaceLoadFromBitmap, CopiesOneCell) {
    BitmapFile bmp{};
    bmp.info_header.biWidth = 9;
    bmp.info_header.biHeight = 5;
    bmp.info_header.biBitCount = 8;
    bmp.buffer = std::make_unique<uint8_t[]>(45);
    // Each bitmap pixel holds its own index, so every value read back gives its position: 14 is
    // row 1, column 5 of the 9-wide bitmap.
    for (int i = 0; i < 45; ++i) bmp.buffer[i] = uint8_t(i);
    VidSurface* s = vid_surface_create(3, 2, 8);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(surface_load_from_bitmap(&bmp, s, 1, 0), 1);
    int32_t pitch = 0;
    const uint8_t* p = vid_surface_lock(s, &pitch);
    // Cell (1, 0) of 4 x 3 cells with a border starts at (5, 1).
    EXPECT_EQ(p[0], 14);
    EXPECT_EQ(p[2], 16);
    // The second surface row starts at bitmap row 2: 2*9 + 5 = 23.
    EXPECT_EQ(p[pitch], 23);
    EXPECT_EQ(p[pitch + 2], 25);
    vid_surface_unlock(s);

    // Cell (2, 0) would start at x 9, and cell (0, 2) at y 7, both past the 9 x 5 bitmap.
    EXPECT_EQ(surface_load_from_bitmap(&bmp, s, 2, 0), 0);  // would run past the row
    EXPECT_EQ(surface_load_from_bitmap(&bmp, s, 0, 2), 0);  // past the last row
    EXPECT_EQ(surface_load_from_bitmap(&bmp, s, -1, 0), 0);
    p = vid_surface_lock(s, &pitch);
    // The refused loads leave the surface as the first load wrote it.
    EXPECT_EQ(p[0], 14);
    vid_surface_unlock(s);
    bmp.buffer.reset();
    // A bitmap whose buffer has been released is refused with 0.
    EXPECT_EQ(surface_load_from_bitmap(&bmp, s, 0, 0), 0);
    vid_surface_destroy(s);
}

}  // namespace
