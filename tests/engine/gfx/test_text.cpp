// Text: nearest-colour mapping on 8-bit surfaces, packing on 16-bit ones,
// transparency, clipping at the edges, locked surfaces and a missing font.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gfx/pal.h"
#include "engine/gfx/text.h"

namespace {

struct Pixels {
    std::vector<uint32_t> values;
    int width = 0;
    // Pixel values are widened to 32 bits and stored row by row, width values per row.
    uint32_t at(int x, int y) const { return values[static_cast<size_t>(y * width + x)]; }
};

Pixels read_surface(Surface* surface)
{
    Pixels out;
    out.width = vid_surface_width(surface);
    const int h = vid_surface_height(surface);
    // Any depth other than 8 bits is read as 16-bit pixels, built from two bytes with the low byte
    // first.
    const int bytes = vid_surface_bpp(surface) / 8;
    int32_t pitch = 0;
    const uint8_t* p = vid_surface_lock(surface, &pitch);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < out.width; x++)
            out.values.push_back(bytes == 1 ? p[y * pitch + x]
                                            : static_cast<uint32_t>(p[y * pitch + 2 * x] |
                                                                    (p[y * pitch + 2 * x + 1] << 8)));
    // Unlocking matters because text_draw refuses a locked surface.
    vid_surface_unlock(surface);
    return out;
}

std::set<uint32_t> distinct(const Pixels& pixels) { return {pixels.values.begin(), pixels.values.end()}; }

// A dark palette with one near-white entry at 7 and pure red at 9.
void set_test_palette()
{
    std::vector<PaletteEntry> palette(256);
    for (int i = 0; i < 256; i++)
        palette[static_cast<size_t>(i)] = {static_cast<uint8_t>(i % 50), 0, static_cast<uint8_t>(i % 30), 0};
    palette[7] = {250, 240, 250, 0};
    palette[9] = {255, 0, 0, 0};
    pal_set_palette(palette.data());
}

} // namespace

TEST(Text, WhiteBecomesTheNearestEntryOverATransparentBackground)
{
    set_test_palette();
    Surface* surface = vid_surface_create(160, 20, 8);
    vid_surface_fill(surface, nullptr, 3);
    ASSERT_EQ(text_draw("Minions Killed", 2, 1, RGB(255, 255, 255), surface), 1);
    const Pixels pixels = read_surface(surface);
    // Only the background 3 and the exact entry 7 appear, so the text is written as solid ink with
    // no blended indices, and untouched pixels keep the background.
    EXPECT_EQ(distinct(pixels), (std::set<uint32_t>{3, 7}));
    // The ink stays inside a line of about 16 px starting at y 1.
    int ink = 0, lowest = 0, rightmost = 0;
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 160; x++)
            if (pixels.at(x, y) == 7) {
                ink++;
                lowest = std::max(lowest, y);
                rightmost = std::max(rightmost, x);
            }
    EXPECT_GT(ink, 100);
    EXPECT_LE(lowest, 17);
    EXPECT_GT(rightmost, 80);  // fourteen characters of a 13-point bold face
    EXPECT_LT(rightmost, 150);

    // Indexed colour reads the engine's copy, whatever the display shows.
    EXPECT_EQ(text_draw_indexed("Hit Points", 2, 1, 9, surface), 1);
    EXPECT_EQ(distinct(read_surface(surface)), (std::set<uint32_t>{3, 7, 9}));
    vid_surface_destroy(surface);
}

TEST(Text, PaletteChangesReachTheCachedColour)
{
    set_test_palette();
    Surface* surface = vid_surface_create(40, 20, 8);
    // The first draw maps white to 7. After entry 200 becomes pure white through pal_set_entry,
    // the next draw uses 200, so the cached mapping follows palette changes.
    ASSERT_EQ(text_draw("W", 0, 0, RGB(255, 255, 255), surface), 1);
    const PaletteEntry whiter{255, 255, 255, 0};
    pal_set_entry(200, &whiter);
    vid_surface_fill(surface, nullptr, 0);
    ASSERT_EQ(text_draw("W", 0, 0, RGB(255, 255, 255), surface), 1);
    EXPECT_EQ(distinct(read_surface(surface)), (std::set<uint32_t>{0, 200}));
    vid_surface_destroy(surface);
}

TEST(Text, SixteenBitSurfacesGetThePackedColour)
{
    Surface* surface = vid_surface_create(40, 20, 16);
    // rgb16 chooses how colours are packed; 5-6-5 red is 0xF800. It is reset to nullptr so later
    // tests do not inherit it.
    rgb16 = rgb16_565;
    ASSERT_EQ(text_draw("Hi", 0, 0, RGB(255, 0, 0), surface), 1);
    EXPECT_EQ(distinct(read_surface(surface)), (std::set<uint32_t>{0, 0xF800}));
    rgb16 = nullptr;
    vid_surface_destroy(surface);
}

TEST(Text, EdgesEmptyStringsAndLockedSurfaces)
{
    set_test_palette();
    Surface* surface = vid_surface_create(30, 10, 8);
    // An empty string counts as success and draws nothing.
    EXPECT_EQ(text_draw("", 0, 0, RGB(255, 255, 255), surface), 1);
    EXPECT_EQ(distinct(read_surface(surface)), (std::set<uint32_t>{0}));
    // Past every edge: cut there, still drawn.
    for (const auto& [x, y] : {std::pair{20, 0}, std::pair{-7, -5}, std::pair{0, 6}, std::pair{-1000, 0},
                              std::pair{1000, 1000}, std::pair{-2147483647, 0}})
        EXPECT_EQ(text_draw("Bosses Killed 3", x, y, RGB(255, 255, 255), surface), 1) << x << "," << y;
    EXPECT_EQ(distinct(read_surface(surface)), (std::set<uint32_t>{0, 7}));
    // Characters outside printable ASCII draw as a stand-in, not out of bounds.
    EXPECT_EQ(text_draw("\x01\x7f\xff\t", 0, 0, RGB(255, 255, 255), surface), 1);

    int32_t pitch = 0;
    vid_surface_lock(surface, &pitch);
    // A surface that is already locked is refused with 0, as are a null surface and null text.
    EXPECT_EQ(text_draw("x", 0, 0, RGB(255, 255, 255), surface), 0);
    vid_surface_unlock(surface);
    EXPECT_EQ(text_draw("x", 0, 0, RGB(255, 255, 255), nullptr), 0);
    EXPECT_EQ(text_draw(nullptr, 0, 0, RGB(255, 255, 255), surface), 0);
    vid_surface_destroy(surface);
}

TEST(Text, MissingFontIsReportedOnceAndDrawsNothing)
{
    text_set_font("/no/such/font.ttf", 13);
    Surface* surface = vid_surface_create(30, 10, 8);
    testing::internal::CaptureStderr();
    // Two failing draws produce a single stderr line that names the path, and nothing is drawn.
    EXPECT_EQ(text_draw("x", 0, 0, RGB(255, 255, 255), surface), 0);
    EXPECT_EQ(text_draw_indexed("x", 0, 0, 1, surface), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("/no/such/font.ttf"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(distinct(read_surface(surface)), (std::set<uint32_t>{0}));
    vid_surface_destroy(surface);
    // Clearing the font path afterwards keeps the missing font out of later tests.
    text_set_font(nullptr, 13);
}
