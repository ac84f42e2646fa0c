// Video platform layer: blits (keyed, clipped, stretched), fills, the shared
// display palette, the window modes and presented frames (run under SDL's
// dummy video driver).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/vid.h"

namespace {

// Reads a surface's pixels as plain numbers, row by row.
std::vector<uint32_t> pixels_of(VidSurface* s)
{
    int32_t pitch = 0;
    // Rows are stepped by the pitch the lock reports, which may exceed width times bytes per
    // pixel; any depth other than 8 is read as 16-bit words.
    const uint8_t* p = vid_surface_lock(s, &pitch);
    std::vector<uint32_t> out;
    for (int y = 0; y < vid_surface_height(s); ++y)
        for (int x = 0; x < vid_surface_width(s); ++x)
            out.push_back(vid_surface_bpp(s) == 8 ? p[y * pitch + x]
                                                  : reinterpret_cast<const uint16_t*>(p + y * pitch)[x]);
    // The unlock matters: a locked surface makes later blits, fills and presents fail.
    vid_surface_unlock(s);
    return out;
}

// Writes in row-major order, value i going to column i % w of row i / w; a shorter list leaves
// later pixels alone, and each value is cut to the pixel width, so 0x1234 lands in 8 bits as 0x34.
void set_pixels(VidSurface* s, const std::vector<uint32_t>& values)
{
    int32_t pitch = 0;
    uint8_t* p = vid_surface_lock(s, &pitch);
    const int w = vid_surface_width(s);
    for (size_t i = 0; i < values.size(); ++i) {
        const int x = int(i) % w, y = int(i) / w;
        if (vid_surface_bpp(s) == 8)
            p[y * pitch + x] = uint8_t(values[i]);
        else
            reinterpret_cast<uint16_t*>(p + y * pitch)[x] = uint16_t(values[i]);
    }
    vid_surface_unlock(s);
}

// Destroys every surface that make created when it leaves scope, so a failed ASSERT that ends a
// test early still frees them.
struct Surfaces {
    std::vector<VidSurface*> made;
    VidSurface* make(int w, int h, int bpp)
    {
        VidSurface* s = vid_surface_create(w, h, bpp);
        made.push_back(s);
        return s;
    }
    ~Surfaces()
    {
        for (VidSurface* s : made)
            vid_surface_destroy(s);
    }
};

}  // namespace

TEST(VidBlit, KeyedAndOpaqueCopiesInBothDepths)
{
    for (int bpp : {8, 16}) {
        SCOPED_TRACE(bpp);
        Surfaces s;
        VidSurface* src = s.make(4, 2, bpp);
        VidSurface* dst = s.make(4, 2, bpp);
        const uint32_t key = bpp == 8 ? 3 : 0xF800;
        set_pixels(src, {1, key, 2, key, key, 5, key, 6});

        // The fill of 9 marks each pixel the keyed blit skips, giving the expected 1, 9, 2, 9, 9,
        // 5, 9, 6.
        vid_surface_fill(dst, nullptr, 9);
        vid_surface_set_colorkey(src, key);
        ASSERT_EQ(vid_blit(dst, nullptr, src, nullptr, VID_BLIT_KEYSRC), 1);
        EXPECT_EQ(pixels_of(dst), (std::vector<uint32_t>{1, 9, 2, 9, 9, 5, 9, 6}));

        // Without the flag the key colour is copied like any other.
        ASSERT_EQ(vid_blit(dst, nullptr, src, nullptr, 0), 1);
        EXPECT_EQ(pixels_of(dst), pixels_of(src));
    }
}

TEST(VidBlit, KeyedRowsMatchAPixelByPixelCopy)
{
    // Rows long enough for the word-at-a-time path and its tail, with keys in
    // runs, alone, at the edges, and values that differ from the key in one bit.
    for (int bpp : {8, 16}) {
        SCOPED_TRACE(bpp);
        const uint32_t key = bpp == 8 ? 0x5A : 0x5AA5;
        // 27 is no multiple of 2, 4 or 8, so every row ends in a leftover tail.
        const int w = 27, h = 3;
        std::vector<uint32_t> src_pixels, expected;
        uint32_t seed = 7;
        for (int i = 0; i < w * h; ++i) {
            // A fixed seed makes the same picture on every run.
            seed = seed * 1103515245u + 12345u;
            const uint32_t r = seed >> 16;
            // r % 3 picks the key, the key with one bit flipped (bit r % 8 or r % 16, so it stays
            // inside the pixel), or r itself.
            uint32_t v = (r % 3 == 0) ? key : (r % 3 == 1 ? key ^ (1u << (r % (bpp == 8 ? 8 : 16))) : r);
            // Masking may turn r into the key; expected is built after the mask, so that case
            // stays consistent.
            if (bpp == 8)
                v &= 0xFF;
            // Indices 0 to 8 open row 0; 40 to 47 are columns 13 to 20 of row 1, which begins at
            // index 27.
            if (i < 9 || (i >= 40 && i < 48))
                v = key;  // a whole word of keys
            src_pixels.push_back(v);
            expected.push_back(v == key ? 1 : v);
        }
        Surfaces s;
        VidSurface* src = s.make(w, h, bpp);
        VidSurface* dst = s.make(w, h, bpp);
        set_pixels(src, src_pixels);
        vid_surface_set_colorkey(src, key);
        vid_surface_fill(dst, nullptr, 1);
        ASSERT_EQ(vid_blit(dst, nullptr, src, nullptr, VID_BLIT_KEYSRC), 1);
        EXPECT_EQ(pixels_of(dst), expected);
    }
}

TEST(VidBlit, KeyWiderThanThePixelsMatchesNothing)
{
    Surfaces s;
    VidSurface* src = s.make(9, 1, 8);
    VidSurface* dst = s.make(9, 1, 8);
    set_pixels(src, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Cut to 8 bits this key would be 0, the value of every source pixel; all nine zeros must
    // still arrive, so the whole key is compared.
    vid_surface_set_colorkey(src, 0x100);
    vid_surface_fill(dst, nullptr, 9);
    ASSERT_EQ(vid_blit(dst, nullptr, src, nullptr, VID_BLIT_KEYSRC), 1);
    EXPECT_EQ(pixels_of(dst), std::vector<uint32_t>(9, 0));
}

TEST(VidBlit, KeyedBlitWithoutKeySetCopiesEverything)
{
    Surfaces s;
    VidSurface* src = s.make(2, 1, 8);
    VidSurface* dst = s.make(2, 1, 8);
    // With no key set, pixel 0 is copied like 4 despite the flag.
    set_pixels(src, {0, 4});
    vid_surface_fill(dst, nullptr, 9);
    ASSERT_EQ(vid_blit(dst, nullptr, src, nullptr, VID_BLIT_KEYSRC), 1);
    EXPECT_EQ(pixels_of(dst), (std::vector<uint32_t>{0, 4}));
}

TEST(VidBlit, ClippedByEveryRectangleOfTheClipperAndTheSurface)
{
    Surfaces s;
    VidSurface* src = s.make(6, 4, 8);
    VidSurface* dst = s.make(6, 4, 8);
    vid_surface_fill(src, nullptr, 7);
    VidClipper* clipper = vid_clipper_create();
    // Two areas, the second reaching past the surface's right and bottom edges.
    const VidRect list[] = {{0, 0, 2, 2}, {4, 2, 9, 9}};
    // Rectangles are left, top, right, bottom with right and bottom excluded; cut to the 6 by 4
    // surface, the second keeps columns 4 and 5 of rows 2 and 3.
    ASSERT_EQ(vid_clipper_set_list(clipper, list, 2), 1);
    vid_surface_set_clipper(dst, clipper);

    ASSERT_EQ(vid_blit(dst, nullptr, src, nullptr, 0), 1);
    EXPECT_EQ(pixels_of(dst), (std::vector<uint32_t>{
                                  7, 7, 0, 0, 0, 0,
                                  7, 7, 0, 0, 0, 0,
                                  0, 0, 0, 0, 7, 7,
                                  0, 0, 0, 0, 7, 7,
                              }));

    // An empty list lets nothing through, and the blit still succeeds.
    vid_surface_fill(dst, nullptr, 0);
    // A null list with count 0 is accepted and leaves no area open.
    ASSERT_EQ(vid_clipper_set_list(clipper, nullptr, 0), 1);
    EXPECT_EQ(vid_blit(dst, nullptr, src, nullptr, 0), 1);
    EXPECT_EQ(pixels_of(dst), std::vector<uint32_t>(24, 0));

    // A destroyed clipper no longer clips (and is not read again).
    vid_clipper_destroy(clipper);
    EXPECT_EQ(vid_surface_clipper(dst), nullptr);
    EXPECT_EQ(vid_blit(dst, nullptr, src, nullptr, 0), 1);
    EXPECT_EQ(pixels_of(dst), std::vector<uint32_t>(24, 7));
}

TEST(VidBlit, DestinationPartlyOffTheSurfaceShowsTheMatchingSourcePart)
{
    Surfaces s;
    VidSurface* src = s.make(4, 2, 8);
    VidSurface* dst = s.make(4, 2, 8);
    set_pixels(src, {1, 2, 3, 4, 5, 6, 7, 8});
    const VidRect left_top{-2, -1, 2, 1};
    // Unstretched, the rectangle from (-2,-1) to (2,1) shows only its bottom-right quarter: source
    // columns 2 and 3 of row 1, values 7 and 8.
    ASSERT_EQ(vid_blit(dst, &left_top, src, nullptr, 0), 1);
    EXPECT_EQ(pixels_of(dst), (std::vector<uint32_t>{7, 8, 0, 0, 0, 0, 0, 0}));

    const VidRect far_away{100, 100, 104, 102};
    EXPECT_EQ(vid_blit(dst, &far_away, src, nullptr, 0), 1);
}

TEST(VidBlit, KeyedStretchUpDownAndClipped)
{
    Surfaces s;
    VidSurface* src = s.make(2, 2, 8);
    set_pixels(src, {1, 0, 2, 3});
    vid_surface_set_colorkey(src, 0);

    VidSurface* big = s.make(4, 4, 8);
    vid_surface_fill(big, nullptr, 9);
    // Doubling makes each source pixel a 2 by 2 block; the keyed 0 leaves the top-right block at
    // 9.
    ASSERT_EQ(vid_blit(big, nullptr, src, nullptr, VID_BLIT_KEYSRC), 1);
    EXPECT_EQ(pixels_of(big), (std::vector<uint32_t>{
                                  1, 1, 9, 9,
                                  1, 1, 9, 9,
                                  2, 2, 3, 3,
                                  2, 2, 3, 3,
                              }));

    // Shrinking picks every second pixel, starting with the first.
    VidSurface* wide = s.make(4, 1, 8);
    set_pixels(wide, {5, 6, 7, 8});
    VidSurface* narrow = s.make(2, 1, 8);
    ASSERT_EQ(vid_blit(narrow, nullptr, wide, nullptr, 0), 1);
    EXPECT_EQ(pixels_of(narrow), (std::vector<uint32_t>{5, 7}));

    // Clipping does not shift the scale: the visible half of a doubled
    // picture is the doubled right half of the source.
    VidSurface* half = s.make(2, 2, 8);
    vid_surface_fill(half, nullptr, 9);
    const VidRect hanging_left{-2, 0, 2, 2};
    // The 4 by 2 rectangle starting at -2 doubles only across; surface columns 0 and 1 are its
    // columns 2 and 3, both from source column 1: the keyed 0 above, 3 below.
    ASSERT_EQ(vid_blit(half, &hanging_left, src, nullptr, VID_BLIT_KEYSRC), 1);
    EXPECT_EQ(pixels_of(half), (std::vector<uint32_t>{9, 9, 3, 3}));

    // A destination rectangle far wider than any surface neither overflows
    // nor builds a map for columns that are never drawn.
    VidSurface* strip = s.make(4, 1, 8);
    vid_surface_fill(strip, nullptr, 9);
    const VidRect huge{-2000000000, 0, 2000000000, 1};
    // The surface lies 2,000,000,000 pixels into a 4,000,000,000-wide rectangle, more than an
    // int32 holds: halfway, so source column 1 of 2; height 1 from 2 rows takes row 0, and with no
    // flag its 0 is copied.
    ASSERT_EQ(vid_blit(strip, &huge, src, nullptr, 0), 1);
    EXPECT_EQ(pixels_of(strip), (std::vector<uint32_t>{0, 0, 0, 0}));  // source row 0, column 1

    // 16-bit stretches too.
    VidSurface* src16 = s.make(1, 1, 16);
    set_pixels(src16, {0x1234});
    VidSurface* dst16 = s.make(3, 2, 16);
    ASSERT_EQ(vid_blit(dst16, nullptr, src16, nullptr, 0), 1);
    EXPECT_EQ(pixels_of(dst16), std::vector<uint32_t>(6, 0x1234));
}

TEST(VidBlit, OntoItselfReadsTheOriginalPixels)
{
    Surfaces s;
    VidSurface* row = s.make(5, 1, 8);
    set_pixels(row, {1, 2, 3, 4, 0});
    vid_surface_set_colorkey(row, 9);
    const VidRect from{0, 0, 4, 1}, to{1, 0, 5, 1};
    // The rectangles overlap by three pixels, and each destination pixel gets the value from
    // before the blit: 1, 2, 3, 4 move one place right and column 0 keeps its 1. Key 9 matches
    // nothing.
    ASSERT_EQ(vid_blit(row, &to, row, &from, VID_BLIT_KEYSRC), 1);
    EXPECT_EQ(pixels_of(row), (std::vector<uint32_t>{1, 1, 2, 3, 4}));
}

TEST(VidBlit, RefusedWhenLockedMismatchedOrOutsideTheSource)
{
    Surfaces s;
    VidSurface* a = s.make(4, 4, 8);
    VidSurface* b = s.make(4, 4, 8);
    VidSurface* wide = s.make(4, 4, 16);

    int32_t pitch = 0;
    // While a is locked it is refused as destination, as source and for fills.
    vid_surface_lock(a, &pitch);
    EXPECT_EQ(vid_blit(a, nullptr, b, nullptr, 0), 0);
    EXPECT_EQ(vid_blit(b, nullptr, a, nullptr, 0), 0);
    EXPECT_EQ(vid_surface_fill(a, nullptr, 1), 0);
    vid_surface_unlock(a);

    EXPECT_EQ(vid_blit(a, nullptr, wide, nullptr, 0), 0);
    const VidRect outside{2, 2, 6, 4};
    // Unlike a destination rectangle, a source rectangle reaching past the 4 by 4 source is
    // refused, not clipped.
    EXPECT_EQ(vid_blit(a, nullptr, b, &outside, 0), 0);
    const VidRect inverted{3, 0, 1, 4};
    EXPECT_EQ(vid_blit(a, &inverted, b, nullptr, 0), 0);
    EXPECT_EQ(vid_blit(nullptr, nullptr, b, nullptr, 0), 0);
}

TEST(VidSurface, LockNestsAndFillCutsRectAndColour)
{
    Surfaces s;
    VidSurface* a = s.make(3, 2, 16);
    int32_t pitch = 0;
    uint8_t* first = vid_surface_lock(a, &pitch);
    EXPECT_GE(pitch, 6);
    // A second lock returns the same pixels, accepts a null pitch and nests, so two unlocks are
    // needed to release it.
    EXPECT_EQ(vid_surface_lock(a, nullptr), first);
    vid_surface_unlock(a);
    EXPECT_EQ(vid_surface_locked(a), 1);
    vid_surface_unlock(a);
    vid_surface_unlock(a);  // one too many is ignored
    EXPECT_EQ(vid_surface_locked(a), 0);

    const VidRect r{1, -5, 10, 1};
    // The rectangle is cut to columns 1 and 2 of row 0 and the colour to 16 bits, 0x1ABCD to
    // 0xABCD; the other pixels stay at the new surface's 0.
    ASSERT_EQ(vid_surface_fill(a, &r, 0x1ABCD), 1);
    EXPECT_EQ(pixels_of(a), (std::vector<uint32_t>{0, 0xABCD, 0xABCD, 0, 0, 0}));
}

TEST(VidPalette, EightBitSurfacesShareOnePaletteSoSdlBlitsCopyIndices)
{
    Surfaces s;
    VidSurface* a = s.make(2, 1, 8);
    VidSurface* b = s.make(2, 1, 8);
    SDL_Surface* sa = vid_surface_sdl(a);
    SDL_Surface* sb = vid_surface_sdl(b);
    ASSERT_NE(sa, nullptr);
    EXPECT_EQ(sa->format->palette, sb->format->palette);

    // Colours that would make a remapping blit pick other indices.
    VidColor grey[256];
    for (int i = 0; i < 256; ++i)
        grey[i] = VidColor{uint8_t(i / 2), uint8_t(i / 2), uint8_t(i / 2), 0};
    VidPalette* palette = vid_palette_create(grey);
    vid_palette_attach(palette);
    set_pixels(a, {201, 77});
    // SDL's own blit between the two surfaces must deliver 201 and 77 unchanged, though 200 and 76
    // carry the same greys as them.
    ASSERT_EQ(SDL_BlitSurface(sa, nullptr, sb, nullptr), 0);
    EXPECT_EQ(pixels_of(b), (std::vector<uint32_t>{201, 77}));
    vid_palette_destroy(palette);
}

TEST(VidPalette, SetAndGetRespectTheRange)
{
    VidPalette* p = vid_palette_create(nullptr);
    const VidColor c[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    // Index 254 with count 2 fills the last two entries, 254 and 255.
    vid_palette_set(p, 254, 2, c);
    vid_palette_set(p, 255, 2, c);  // would run past the end: ignored
    VidColor out[2] = {};
    vid_palette_get(p, 254, 2, out);
    EXPECT_EQ(std::memcmp(out, c, sizeof c), 0);
    vid_palette_destroy(p);
}

class VidDisplay : public ::testing::Test {
protected:
    // Each test starts with a 320 by 240 window and closes it afterwards; a failed open prints
    // vid_error.
    void SetUp() override { ASSERT_EQ(vid_open_window("Tarvoth", 0, 0, 320, 240), 1) << vid_error(); }
    void TearDown() override { vid_close_window(); }
};

TEST_F(VidDisplay, ModeNeedsAWindowAndASupportedDepth)
{
    vid_close_window();
    // With no window a mode cannot be set, and the failure leaves an error message.
    EXPECT_EQ(vid_set_mode(640, 480, 8, VID_FULLSCREEN), 0);
    EXPECT_NE(std::string(vid_error()), "");
    ASSERT_EQ(vid_open_window("Tarvoth", 0, 0, 320, 240), 1);
    EXPECT_EQ(vid_set_mode(640, 480, 24, VID_FULLSCREEN), 0);
    EXPECT_EQ(vid_open_window("again", 0, 0, 10, 10), 0);
}

TEST_F(VidDisplay, FullScreenCoversTheDisplayWithACentredIntegerScaledPicture)
{
    VidRect window{}, display{}, out{};
    ASSERT_TRUE(vid_window_rect(&window));
    EXPECT_EQ(window.right - window.left, 320);
    ASSERT_EQ(vid_set_mode(640, 480, 8, VID_FULLSCREEN), 1) << vid_error();
    ASSERT_TRUE(vid_window_rect(&window));
    ASSERT_TRUE(vid_display_bounds(&display));
    // In full screen the window takes the display's size, not the mode's.
    EXPECT_EQ(window.right - window.left, display.right - display.left);
    EXPECT_EQ(window.bottom - window.top, display.bottom - display.top);

    ASSERT_TRUE(vid_output_rect(&out));
    const int w = display.right - display.left, h = display.bottom - display.top;
    // The scale is the largest whole factor fitting both ways: a 1920 by 1080 display gives min(3,
    // 2) = 2, a 1280 by 960 picture at left 320 and top 60.
    const int scale = std::min(w / 640, h / 480);
    ASSERT_GE(scale, 1);
    EXPECT_EQ(out.right - out.left, 640 * scale);
    EXPECT_EQ(out.bottom - out.top, 480 * scale);
    EXPECT_EQ(out.left, (w - 640 * scale) / 2);
    EXPECT_EQ(out.top, (h - 480 * scale) / 2);
}

TEST_F(VidDisplay, WindowedModeSizesTheWindow)
{
    ASSERT_EQ(vid_set_mode(200, 100, 16, VID_WINDOWED), 1) << vid_error();
    VidRect window{}, out{};
    ASSERT_TRUE(vid_window_rect(&window));
    EXPECT_EQ(window.right - window.left, 200);
    EXPECT_EQ(window.bottom - window.top, 100);
    ASSERT_TRUE(vid_output_rect(&out));
    EXPECT_EQ(out.left, 0);
    EXPECT_EQ(out.right, 200);
    // Depth 16 reports 16 here; 15 comes only after vid_select_555(1), as the sixteen-bit present
    // test shows.
    EXPECT_EQ(vid_pixel_format(), 16);
}

TEST_F(VidDisplay, PresentsEightBitFramesThroughTheAttachedPalette)
{
    ASSERT_EQ(vid_set_mode(4, 2, 8, VID_FULLSCREEN), 1) << vid_error();
    EXPECT_EQ(vid_pixel_format(), 8);
    std::vector<uint32_t> frame(8, 0xDEAD);
    // Before any present there is no frame to read back.
    EXPECT_EQ(vid_last_frame(frame.data(), 4, 2), 0);

    VidColor colors[256] = {};
    // Frames read back as 0xRRGGBB; the fourth byte, 0x02 here, does not show.
    colors[1] = {0xFF, 0x00, 0x00, 0x02};
    colors[2] = {0x12, 0x34, 0x56, 0x00};
    colors[255] = {0xFF, 0xFF, 0xFF, 0x00};
    VidPalette* palette = vid_palette_create(colors);
    vid_palette_attach(palette);

    Surfaces s;
    VidSurface* back = s.make(4, 2, 8);
    set_pixels(back, {0, 1, 2, 255, 255, 2, 1, 0});
    ASSERT_EQ(vid_present(back), 1) << vid_error();
    ASSERT_EQ(vid_last_frame(frame.data(), 4, 2), 1);
    EXPECT_EQ(frame, (std::vector<uint32_t>{0, 0xFF0000, 0x123456, 0xFFFFFF, 0xFFFFFF, 0x123456,
                                            0xFF0000, 0}));

    // A palette change shows in the next frame without touching the pixels.
    const VidColor green{0, 0xFF, 0, 0};
    vid_palette_set(palette, 1, 1, &green);
    ASSERT_EQ(vid_present(back), 1);
    ASSERT_EQ(vid_last_frame(frame.data(), 4, 2), 1);
    EXPECT_EQ(frame[1], 0x00FF00u);

    // Frames that do not fit the mode are refused; so are locked ones.
    VidSurface* wrong = s.make(4, 3, 8);
    EXPECT_EQ(vid_present(wrong), 0);
    vid_surface_lock(back, nullptr);
    EXPECT_EQ(vid_present(back), 0);
    vid_surface_unlock(back);
    EXPECT_EQ(vid_last_frame(frame.data(), 2, 4), 0);
    vid_palette_destroy(palette);
}

TEST_F(VidDisplay, PresentsSixteenBitFramesInBothPackings)
{
    struct Case {
        int select_555;
        int format;
        std::vector<uint32_t> pixels;
        std::vector<uint32_t> shown;
    };
    // Full channels show as 0xFF and the lowest step of each (1 in the 5-bit channels, 2 in the
    // 6-bit green) as 0x08, so 0x0841 and 0x0421 both show as 0x080808.
    const Case cases[] = {
        {0, 16, {0xF800, 0x07E0, 0x001F, 0x0841, 0xFFFF, 0x0000},
         {0xFF0000, 0x00FF00, 0x0000FF, 0x080808, 0xFFFFFF, 0}},
        // 5.5.5 ignores the top bit.
        {1, 15, {0x7C00, 0x03E0, 0x001F, 0x0421, 0x7FFF, 0x8000},
         {0xFF0000, 0x00FF00, 0x0000FF, 0x080808, 0xFFFFFF, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // The packing is chosen before the mode is set; with 5.5.5 selected the 16-bit mode
        // reports format 15.
        vid_select_555(c.select_555);
        ASSERT_EQ(vid_set_mode(3, 2, 16, VID_FULLSCREEN), 1) << vid_error();
        EXPECT_EQ(vid_pixel_format(), c.format);
        Surfaces s;
        VidSurface* back = s.make(3, 2, 16);
        set_pixels(back, c.pixels);
        ASSERT_EQ(vid_present(back), 1) << vid_error();
        std::vector<uint32_t> frame(6);
        ASSERT_EQ(vid_last_frame(frame.data(), 3, 2), 1);
        EXPECT_EQ(frame, c.shown);
    }
    vid_select_555(0);
}

// The first desktop event taken within a few polls (SDL's poll may report
// "none" once at the end of a pump before it hands out a pushed event).
VidEventKind next_event()
{
    VidEvent e{};
    for (int i = 0; i < 4; ++i)
        if (vid_poll_event(&e))
            return e.kind;
    return VID_EVENT_NONE;
}

TEST_F(VidDisplay, DesktopEventsBecomeCloseAndPaint)
{
    // Drain what is already queued so the next event taken is the pushed one.
    while (next_event() != VID_EVENT_NONE) {
    }
    SDL_Event expose{};
    expose.type = SDL_WINDOWEVENT;
    expose.window.event = SDL_WINDOWEVENT_EXPOSED;
    // The expose must name an existing window; the first id from 1 to 99 that has a window is
    // used.
    for (Uint32 id = 1; id < 100 && expose.window.windowID == 0; ++id)
        if (SDL_GetWindowFromID(id))
            expose.window.windowID = id;
    ASSERT_EQ(SDL_PushEvent(&expose), 1);
    EXPECT_EQ(next_event(), VID_EVENT_PAINT);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_EQ(next_event(), VID_EVENT_CLOSE);
    EXPECT_EQ(next_event(), VID_EVENT_NONE);
}

TEST(VidConvert, IndexedRowsOfAnyWidthAndPitch)
{
    // Width 11: one eight-pixel step and a three-pixel tail per row; padded
    // rows on both sides must be stepped by their own pitch and left alone.
    uint32_t lut[256];
    for (int i = 0; i < 256; ++i)
        lut[i] = 0xFF000000u | uint32_t(i) << 8 | uint32_t(255 - i);
    // Two 16-byte source rows with 11 bytes of each used; odd 37 makes all 32 bytes differ.
    std::vector<uint8_t> src(2 * 16);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = uint8_t(i * 37 + 1);
    std::vector<uint32_t> dst(2 * 12, 0xABCDEF);
    // Both pitches are in bytes: 16 for the source, 12 pixels of 4 bytes for the destination.
    vid_convert_indexed(src.data(), 16, dst.data(), 12 * 4, 11, 2, lut);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 11; ++x)
            EXPECT_EQ(dst[size_t(y * 12 + x)], lut[src[size_t(y * 16 + x)]]) << x << "," << y;
        // Column 11, the destination's padding, keeps its 0xABCDEF.
        EXPECT_EQ(dst[size_t(y * 12 + 11)], 0xABCDEFu);
    }
}
