// Trig tables, polygon transforms and outlines, matrix products.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "engine/gfx/gfx.h"
#include "engine/gfx/math2d.h"

namespace {

// Compares bit patterns rather than values, so the direct and matrix rotations must agree exactly,
// down to the sign of a zero, and not just within a tolerance.
bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Before math_init_tables runs, the tables are zero, so a rotation multiplies every coordinate by
// zero and still reports success; this only holds while no earlier test in the process has filled
// the tables.
TEST(MathTables, ZeroUntilInitialisedThenSinglePrecision) {
    Vertex2F v[2] = {{10, 0}, {3, -4}};
    // Polygon fields in order are state, vertex count, origin x0 and y0, colour and the vertex
    // list; the transforms change the vertices in place.
    Polygon p{1, 2, 0, 0, 1, v};
    EXPECT_EQ(poly_rotate(&p, 30), 1);  // tables still zero
    EXPECT_EQ(v[0].x, 0.0f);
    EXPECT_EQ(v[1].y, 0.0f);

    // The tables are indexed by whole degrees, and index 360 is valid as well as 0 to 359.
    math_init_tables();
    EXPECT_EQ(cos_table[0], 1.0f);
    EXPECT_EQ(sin_table[0], 0.0f);
    EXPECT_EQ(sin_table[90], 1.0f);
    EXPECT_EQ(cos_table[180], -1.0f);
    EXPECT_EQ(cos_table[360], 1.0f);  // 360 is the angle 2 pi
    EXPECT_NEAR(sin_table[360], 0.0f, 1e-6f);
    // The single-precision pi leaves cos 90 at about -4.37e-8 (not 6e-17).
    EXPECT_NEAR(cos_table[90], -4.371139e-08f, 1e-13f);
    EXPECT_NEAR(sin_table[30], 0.5f, 1e-7f);
}

TEST(PolyRotate, QuarterTurnsBothWaysDirectAndThroughMatrix) {
    math_init_tables();
    struct Case {
        int angle;
        float x, y;
    } cases[] = {{90, 0, 10}, {-90, 0, -10}, {180, -10, 0}, {450, 0, 10}, {-360, 10, 0}};
    for (const Case& c : cases) {
        Vertex2F a[1] = {{10, 0}};
        Vertex2F b[1] = {{10, 0}};
        Polygon pa{1, 1, 0, 0, 1, a};
        Polygon pb{1, 1, 0, 0, 1, b};
        EXPECT_EQ(poly_rotate(&pa, c.angle), 1);
        EXPECT_EQ(poly_rotate_mat(&pb, c.angle), 1);
        EXPECT_NEAR(a[0].x, c.x, 1e-5f) << c.angle;
        EXPECT_NEAR(a[0].y, c.y, 1e-5f) << c.angle;
        EXPECT_TRUE(same_bits(a[0].x, b[0].x) && same_bits(a[0].y, b[0].y)) << c.angle;
    }
    // Both rotation forms return 0 for a null polygon rather than touching memory.
    EXPECT_EQ(poly_rotate(nullptr, 10), 0);
    EXPECT_EQ(poly_rotate_mat(nullptr, 10), 0);
}

// Translation moves only the origin and leaves the vertices alone: 5 - 2 = 3 and 7 + 3 = 10, then
// 3 + 4 = 7 and 10 - 1 = 9.
TEST(PolyTransforms, TranslateAndScale) {
    Vertex2F v[2] = {{1.5f, -2}, {4, 3}};
    Polygon p{1, 2, 5, 7, 1, v};
    EXPECT_EQ(poly_translate_mat(&p, -2, 3), 1);
    EXPECT_EQ(p.x0, 3);
    EXPECT_EQ(p.y0, 10);
    EXPECT_EQ(poly_translate(&p, 4, -1), 1);
    EXPECT_EQ(p.x0, 7);
    EXPECT_EQ(p.y0, 9);

    // Scaling multiplies the local vertices, not the origin: (1.5, -2) becomes (3, 2), and (4, 3)
    // becomes (8, -3) and then, scaled by (0.5, 3), becomes (4, -9).
    EXPECT_EQ(poly_scale(&p, 2.0f, -1.0f), 1);
    EXPECT_EQ(v[0].x, 3.0f);
    EXPECT_EQ(v[0].y, 2.0f);
    EXPECT_EQ(poly_scale_mat(&p, 0.5f, 3.0f), 1);
    EXPECT_EQ(v[1].x, 4.0f);
    EXPECT_EQ(v[1].y, -9.0f);

    EXPECT_EQ(poly_translate(nullptr, 1, 1), 0);
    EXPECT_EQ(poly_translate_mat(nullptr, 1, 1), 0);
    EXPECT_EQ(poly_scale(nullptr, 1, 1), 0);
    EXPECT_EQ(poly_scale_mat(nullptr, 1, 1), 0);
}

using Pixels = std::set<std::pair<int, int>>;

// Turns every nonzero byte of a row-major buffer of width w into its (column, row) pair, so whole
// drawings can be compared as sets.
Pixels lit(const std::vector<uint8_t>& buf, int w) {
    Pixels out;
    for (size_t i = 0; i < buf.size(); ++i)
        if (buf[i]) out.insert({int(i % w), int(i / w)});
    return out;
}

// A polygon with state 0 draws nothing and returns 0; only a nonzero state draws.
TEST(PolyDraw, ClosedOutlineInactiveAndSinglePoint) {
    min_clip_x = 0, max_clip_x = 11, min_clip_y = 0, max_clip_y = 11;
    std::vector<uint8_t> buf(12 * 12, 0);
    Vertex2F square[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    // With origin (2, 3), the square's corners land at (2, 3) and (6, 7), and each edge lights
    // both of its end pixels.
    Polygon p{0, 4, 2, 3, 5, square};
    EXPECT_EQ(poly_draw8(&p, buf.data(), 12), 0);
    EXPECT_TRUE(lit(buf, 12).empty());

    p.state = 1;
    EXPECT_EQ(poly_draw8(&p, buf.data(), 12), 1);
    Pixels border;
    for (int i = 0; i <= 4; ++i) {
        border.insert({2 + i, 3});
        border.insert({2 + i, 7});
        border.insert({2, 3 + i});
        border.insert({6, 3 + i});
    }
    EXPECT_EQ(lit(buf, 12), border);
    EXPECT_EQ(buf[3 * 12 + 2], 5);

    // One vertex: the closing line from vertex 0 to itself, one pixel. The
    // sum 0 + -0.7 truncates toward zero.
    std::vector<uint8_t> one(12 * 12, 0);
    // At origin (0, 1), the vertex gives x 0 + -0.7, which truncates to 0, and y 1 + 2.9 = 3.9,
    // which truncates to 3.
    Vertex2F v[1] = {{-0.7f, 2.9f}};
    Polygon q{1, 1, 0, 1, 3, v};
    EXPECT_EQ(poly_draw8(&q, one.data(), 12), 1);
    EXPECT_EQ(lit(one, 12), (Pixels{{0, 3}}));

    // Outlines are clipped; none of this polygon is inside.
    std::vector<uint16_t> wide(12 * 12, 0);
    // Origin (100, 100) puts the whole outline beyond the 0..11 clip, yet the call still returns
    // 1; the pitch of 24 is bytes, twelve 16-bit pixels.
    Polygon far{1, 4, 100, 100, 7, square};
    EXPECT_EQ(poly_draw16(&far, wide.data(), 24), 1);
    for (uint16_t px : wide) EXPECT_EQ(px, 0);

    // A polygon with no vertices returns 0 even when it is active.
    Polygon none{1, 0, 0, 0, 1, nullptr};
    EXPECT_EQ(poly_draw8(&none, buf.data(), 12), 0);
}

// The product is row by column: r[0][0] = 1*9 + 2*6 + 3*3 = 30.
TEST(Matrices, ProductsAndInit) {
    const Matrix3x3 a{{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}};
    const Matrix3x3 b{{{9, 8, 7}, {6, 5, 4}, {3, 2, 1}}};
    Matrix3x3 r{};
    EXPECT_EQ(mat_mul_3x3(&a, &b, &r), 1);
    const float expect[3][3] = {{30, 24, 18}, {84, 69, 54}, {138, 114, 90}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(r.M[i][j], expect[i][j]);

    // The row vector {1, 0, 2} picks rows 0 and 2 of a: 1 + 2*7 = 15, 2 + 2*8 = 18 and 3 + 2*9 =
    // 21.
    const Matrix1x3 row{{1, 0, 2}};
    Matrix1x3 rr{};
    EXPECT_EQ(mat_mul_1x3_3x3(&row, &a, &rr), 1);
    EXPECT_EQ(rr.M[0], 15.0f);
    EXPECT_EQ(rr.M[1], 18.0f);
    EXPECT_EQ(rr.M[2], 21.0f);

    // Initialisation fills the matrix row by row, and its third row acts as a translation added to
    // a 1x2 point: 10*1 + 100*3 + 5 = 315.
    Matrix3x2 m{};
    EXPECT_EQ(mat_init_3x2(&m, 1, 2, 3, 4, 5, 6), 1);
    EXPECT_EQ(m.M[0][1], 2.0f);
    EXPECT_EQ(m.M[1][0], 3.0f);
    EXPECT_EQ(m.M[2][1], 6.0f);
    const Matrix1x2 pt{{10, 100}};
    Matrix1x2 out{};
    EXPECT_EQ(mat_mul_1x2_3x2(&pt, &m, &out), 1);
    EXPECT_EQ(out.M[0], 10 * 1 + 100 * 3 + 5.0f);
    EXPECT_EQ(out.M[1], 10 * 2 + 100 * 4 + 6.0f);
}

}  // namespace
