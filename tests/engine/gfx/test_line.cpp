// Pixels, lines, the line clipper and the rectangle fill.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "engine/gfx/gfx.h"
#include "engine/gfx/line.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

// The clip globals are shared by every test here, so each test sets its own rectangle first.
void set_clip(int x0, int x1, int y0, int y1) {
    min_clip_x = x0;
    max_clip_x = x1;
    min_clip_y = y0;
    max_clip_y = y1;
}

// The set of (x, y) pixels that differ from 0 in a w x h 8-bit buffer.
Pixels lit(const std::vector<uint8_t>& buf, int w, int h) {
    Pixels out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (buf[size_t(y) * w + x] != 0) out.insert({x, y});
    return out;
}

struct ClipCase {
    const char* what;
    int32_t in[4];
    int result;
    // On rejection the four coordinates come back unchanged.
    int32_t out[4];  // expected coordinates afterwards (unchanged on 0)
};

TEST(ClipLine, CasesOnTheScreenRectangle) {
    set_clip(0, 639, 0, 479);
    const ClipCase cases[] = {
        {"inside stays", {5, 6, 7, 8}, 1, {5, 6, 7, 8}},
        {"west end", {-10, 100, 100, 100}, 1, {0, 100, 100, 100}},
        {"east end", {100, 100, 700, 100}, 1, {100, 100, 639, 100}},
        {"both ends", {-10, 100, 700, 100}, 1, {0, 100, 639, 100}},
        {"south end first", {100, 500, 100, 400}, 1, {100, 479, 100, 400}},
        {"both west", {-10, 5, -1, 50}, 0, {-10, 5, -1, 50}},
        {"both north", {3, -5, 600, -1}, 0, {3, -5, 600, -1}},
        {"north-west corner, top edge", {-10, -10, 10, 10}, 1, {0, 0, 10, 10}},
        {"south-east corner, bottom edge", {650, 490, 600, 440}, 1, {639, 479, 600, 440}},
        {"south-west corner falls back to the west edge", {-20, 500, 20, 400}, 1, {0, 450, 20, 400}},
        {"corner to corner outside", {600, -610, -610, 600}, 0, {600, -610, -610, 600}},
        // Computed x of -1 on the top edge: end 1 rounds it to 0 ...
        {"end 1 rounds -1 to 0", {1, -1, -3, 1}, 1, {0, 0, 0, 0}},
        // ... while end 2 on a single edge keeps -1 and the segment goes.
        {"end 2 keeps -1", {-3, 1, 1, -1}, 0, {-3, 1, 1, -1}},
    };
    for (const ClipCase& c : cases) {
        int32_t x1 = c.in[0], y1 = c.in[1], x2 = c.in[2], y2 = c.in[3];
        // clip_line rewrites the coordinates in place through the pointers.
        EXPECT_EQ(clip_line(&x1, &y1, &x2, &y2), c.result) << c.what;
        EXPECT_EQ(x1, c.out[0]) << c.what;
        EXPECT_EQ(y1, c.out[1]) << c.what;
        EXPECT_EQ(x2, c.out[2]) << c.what;
        EXPECT_EQ(y2, c.out[3]) << c.what;
    }
}

TEST(ClipLine, ExtremeCoordinatesStayDefinedAndInside) {
    set_clip(0, 639, 0, 479);
    int32_t x1 = INT32_MIN, y1 = INT32_MIN, x2 = INT32_MAX, y2 = INT32_MAX;
    // Accepting or rejecting is not checked here; only an accepted segment must have both ends
    // inside.
    if (clip_line(&x1, &y1, &x2, &y2)) {
        EXPECT_TRUE(x1 >= 0 && x1 <= 639 && y1 >= 0 && y1 <= 479);
        EXPECT_TRUE(x2 >= 0 && x2 <= 639 && y2 >= 0 && y2 <= 479);
    }
}

struct LineCase {
    int x1, y1, x2, y2;
    Pixels expect;
};

TEST(DrawLine8, IntegerErrorStepping) {
    // Both ends are drawn, and swapping them gives the same pixels.
    const LineCase cases[] = {
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {3, 1, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {0, 0, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},  // the tie goes y-major
        {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {5, 5, 5, 5, {{5, 5}}},
        {6, 2, 1, 2, {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}},
    };
    for (const LineCase& c : cases) {
        std::vector<uint8_t> buf(8 * 8, 0);
        // draw_line8 returns 1 for every case here, including a single point.
        EXPECT_EQ(draw_line8(c.x1, c.y1, c.x2, c.y2, 7, buf.data(), 8), 1);
        EXPECT_EQ(lit(buf, 8, 8), c.expect) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST(DrawLine16, UsesHalfThePitchAndStoresSixteenBits) {
    // Rows of 5 elements plus one padding element (pitch 12 bytes).
    std::vector<uint16_t> buf(6 * 3, 0);
    // A pitch of 12 bytes is 6 elements, and the colour is stored as its low 16 bits, 0xABCD.
    draw_line16(0, 0, 3, 1, 0x1ABCD, buf.data(), 12);
    EXPECT_EQ(buf[0], 0xABCD);
    EXPECT_EQ(buf[1], 0xABCD);
    // The line lights (0, 0), (1, 0), (2, 1) and (3, 1), elements 0, 1, 8 and 9; nothing else may
    // change.
    EXPECT_EQ(buf[6 + 2], 0xABCD);
    EXPECT_EQ(buf[6 + 3], 0xABCD);
    int count = 0;
    for (uint16_t v : buf) count += v != 0;
    EXPECT_EQ(count, 4);
}

TEST(PlotPixel, AddressesByPitch) {
    std::vector<uint16_t> wide(641 * 3, 0);
    // 1282 bytes is 641 elements, so (5, 2) is element 1287, and the colour keeps only 0x2345.
    plot_pixel16(5, 2, 0x12345, wide.data(), 1282);
    EXPECT_EQ(wide[2 * 641 + 5], 0x2345);
    std::vector<uint8_t> bytes(10 * 3, 0);
    // (4, 2) with pitch 10 is byte 24, and 0x1FF is cut to 0xFF.
    plot_pixel8(4, 2, 0x1FF, bytes.data(), 10);
    EXPECT_EQ(bytes[24], 0xFF);
}

// Many segments in and around a small clip rectangle inside a larger buffer:
// whatever the clipper lets through, nothing lands outside the rectangle.
TEST(DrawClipLine, NeverWritesOutsideTheClipRectangle) {
    const int w = 40, h = 30;
    set_clip(10, 25, 8, 19);
    std::vector<uint8_t> buf(size_t(w) * h, 0);
    std::vector<uint16_t> buf16(size_t(w) * h, 0);
    uint32_t seed = 12345;
    // A fixed-seed linear congruential generator makes every run draw the same segments; bits from
    // 8 upward give a value in the inclusive range lo to hi.
    auto next = [&](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + int((seed >> 8) % uint32_t(hi - lo + 1));
    };
    for (int i = 0; i < 4000; ++i) {
        const int x1 = next(-30, 70), y1 = next(-30, 60), x2 = next(-30, 70), y2 = next(-30, 60);
        // draw_clip_line8 returns 1 even when the segment is clipped away.
        EXPECT_EQ(draw_clip_line8(x1, y1, x2, y2, 1, buf.data(), w), 1);
        // The 16-bit pitch is in bytes, twice the width.
        draw_clip_line16(x1, y1, x2, y2, 1, buf16.data(), w * 2);
    }
    int inside = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool in = x >= 10 && x <= 25 && y >= 8 && y <= 19;
            if (!in) {
                ASSERT_EQ(buf[size_t(y) * w + x], 0) << x << "," << y;
                ASSERT_EQ(buf16[size_t(y) * w + x], 0) << x << "," << y;
            }
            inside += in && buf[size_t(y) * w + x] != 0;
        }
    }
    // At least one pixel inside must be lit, so rejecting every segment cannot pass.
    EXPECT_GT(inside, 0);
}

TEST(DrawClipLine, DrawsTheClippedPart) {
    set_clip(0, 7, 0, 7);
    std::vector<uint8_t> buf(8 * 8, 0);
    // From -10 to 20 on row 3, only x 0 to 7, the inclusive clip range, may be drawn.
    draw_clip_line8(-10, 3, 20, 3, 9, buf.data(), 8);
    Pixels row;
    for (int x = 0; x < 8; ++x) row.insert({x, 3});
    EXPECT_EQ(lit(buf, 8, 8), row);
}

TEST(FillRect, RightAndBottomExclusiveThroughThePlatform) {
    VidSurface* s = vid_surface_create(8, 6, 8);
    ASSERT_NE(s, nullptr);
    // Right and bottom are exclusive: x 2 to 4 and y 1 to 2 get colour 4.
    EXPECT_EQ(gfx_fill_rect(2, 1, 5, 3, 4, s), 1);
    int32_t pitch = 0;
    const uint8_t* p = vid_surface_lock(s, &pitch);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(p[y * pitch + x], (x >= 2 && x < 5 && y >= 1 && y < 3) ? 4 : 0) << x << "," << y;
    vid_surface_unlock(s);
    vid_surface_destroy(s);
    // A null surface is refused.
    EXPECT_EQ(gfx_fill_rect(0, 0, 1, 1, 1, nullptr), 0);
}

}  // namespace
