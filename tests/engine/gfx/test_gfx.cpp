// Display module under SDL's dummy video driver: start-up in both modes and
// depths, lock bookkeeping, flips, fills, colour keys, clippers and the
// 16-bit colour packers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/gfx/gfx.h"
#include "engine/platform/vid.h"
#include "shell/log.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes.
std::string read_file(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs in a scratch folder holding a palette file: entry i is (i, 255 - i, 7)
// with flags 4, so both the colours and the flags can be told apart.
class Gfx : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The starting directory is saved so TearDown can return to it before the scratch folder
        // is removed.
        home = fs::current_path();
        // The process id in the name keeps separate test processes out of each other's folders.
        dir = fs::temp_directory_path() / ("tarvoth-gfx-" + std::to_string(getpid()));
        fs::create_directories(dir);
        // The scratch folder becomes the working directory, and the palette file below is written
        // there.
        fs::current_path(dir);
        std::ofstream pal("PALDATA2.PAL");
        // Each line is red, green, blue and flags: entry i becomes (i, 255 - i, 7) with flags 4.
        for (int i = 0; i < 256; ++i)
            pal << i << ' ' << 255 - i << " 7 4\n";
        ASSERT_EQ(vid_open_window("Tarvoth", 0, 0, 320, 240), 1) << vid_error();
    }
    void TearDown() override
    {
        // The display is shut down before the log and the window it uses are closed.
        gfx_shutdown();
        log_close();
        vid_close_window();
        // The folder is left before it is deleted, so the working directory never points at a
        // removed path.
        fs::current_path(home);
        fs::remove_all(dir);
    }
    std::vector<uint32_t> shown()
    {
        // One 0xRRGGBB value per pixel at the current screen size; the vector comes back empty
        // when nothing has been presented.
        std::vector<uint32_t> frame(size_t(screen_width) * size_t(screen_height));
        if (!vid_last_frame(frame.data(), screen_width, screen_height))
            frame.clear();
        return frame;
    }
    fs::path home, dir;
};

}  // namespace

TEST(GfxState, StartValuesAndNoDisplayWithoutAWindow)
{
    // These are the values the globals hold before any gfx_init, checked on a fixture that opens
    // no window.
    EXPECT_EQ(gfx_back, nullptr);
    EXPECT_EQ(pixel_format, 16);
    EXPECT_EQ(screen_width, 640);
    EXPECT_EQ(screen_height, 480);
    EXPECT_EQ(screen_bpp, 8);
    EXPECT_EQ(max_clip_x, 639);
    EXPECT_EQ(max_clip_y, 479);
    // Without a window, start-up fails and leaves no back surface, so flip and locking fail too
    // while shutdown still reports success.
    EXPECT_EQ(gfx_init(640, 480, 8, 0), 0);
    EXPECT_EQ(gfx_back, nullptr);
    EXPECT_EQ(gfx_flip(), 0);
    EXPECT_EQ(gfx_lock_back_surface(), nullptr);
    EXPECT_EQ(gfx_unlock_back_surface(), 0);
    EXPECT_EQ(gfx_shutdown(), 1);
}

TEST_F(Gfx, FullScreenEightBitStartUp)
{
    const fs::path log = dir / "log.txt";
    ASSERT_EQ(log_open(log.c_str(), nullptr), 1);
    ASSERT_EQ(gfx_init(640, 480, 8, 0), 1);
    log_close();
    const std::string text = read_file(log);
    // An 8-bit display still logs the 5.6.5 layout, and the rgb16 check below agrees with it.
    const std::string lines = "\n\npixel format = 8\npixel format = 5.6.5\nClosing";
    EXPECT_NE(text.find(lines), std::string::npos) << text;

    EXPECT_EQ(pixel_format, 8);
    EXPECT_EQ(rgb16, &rgb16_565);
    EXPECT_EQ(screen_windowed, 0);
    EXPECT_EQ(min_clip_x, 0);
    EXPECT_EQ(max_clip_x, 639);
    EXPECT_EQ(min_clip_y, 0);
    EXPECT_EQ(max_clip_y, 479);
    ASSERT_NE(gfx_primary, nullptr);
    ASSERT_NE(gfx_back, nullptr);
    EXPECT_NE(gfx_primary, gfx_back);
    EXPECT_EQ(vid_surface_width(gfx_back), 640);
    EXPECT_EQ(vid_surface_bpp(gfx_back), 8);
    // Full-screen mode gets no window clipper.
    EXPECT_EQ(gfx_window_clipper, nullptr);

    // The palette file went into the engine's copy untouched.
    EXPECT_EQ(gfx_palette_entries[0].green, 255);
    // Entry 0 has green 255 and entry 5 has red 5, exactly as the file gives them, and the flags 4
    // reach both ends of the table.
    EXPECT_EQ(gfx_palette_entries[5].red, 5);
    EXPECT_EQ(gfx_palette_entries[0].flags, 4);
    EXPECT_EQ(gfx_palette_entries[255].flags, 4);

    // The back surface's clipper is the screen.
    ASSERT_NE(gfx_back_clipper, nullptr);
    EXPECT_EQ(vid_surface_clipper(gfx_back), gfx_back_clipper);
    VidRect r{};
    ASSERT_EQ(vid_clipper_get_list(gfx_back_clipper, &r, 1), 1);
    // The clip list covers the whole screen with right and bottom exclusive, so it ends at 640 and
    // 480.
    EXPECT_EQ(r.right, 640);
    EXPECT_EQ(r.bottom, 480);

    // A flip shows the back surface through the file's palette.
    const Rect box{10, 20, 11, 21};
    // The box (10, 20, 11, 21) is the single pixel (10, 20), filled with index 5.
    gfx_fill_surface(gfx_back, 5, &box);
    ASSERT_EQ(gfx_flip(), 1);
    const std::vector<uint32_t> frame = shown();
    ASSERT_FALSE(frame.empty());
    // Index 5 is (5, 250, 7), shown as 0x05FA07; the untouched pixel 0 shows index 0, (0, 255, 7).
    EXPECT_EQ(frame[20 * 640 + 10], 0x05FA07u);
    EXPECT_EQ(frame[0], 0x00FF07u);
}

TEST_F(Gfx, WindowedEightBitReservesTheDesktopEntries)
{
    ASSERT_EQ(gfx_init(640, 480, 8, 1), 1);
    // In windowed 8-bit mode the first and last ten entries, 20 in all, are marked PC_EXPLICIT and
    // the rest keep the file's flags.
    for (int i = 0; i < 256; ++i) {
        const int expected = (i < 10 || i >= 246) ? PC_EXPLICIT : 4;
        EXPECT_EQ(gfx_palette_entries[i].flags, expected) << i;
    }
    VidColor display[256];
    vid_palette_get(gfx_palette, 0, 256, display);
    EXPECT_EQ(display[3].flags, PC_EXPLICIT);
    EXPECT_EQ(display[100].flags, 4);

    VidRect window{};
    ASSERT_TRUE(vid_window_rect(&window));
    EXPECT_EQ(window.right - window.left, 640);
    EXPECT_EQ(window.bottom - window.top, 480);
    EXPECT_NE(gfx_window_clipper, nullptr);
    // The back surface in windowed mode has colour key 0.
    EXPECT_EQ(vid_surface_colorkey(gfx_back), 0u);

    ASSERT_EQ(gfx_flip(), 1);
    EXPECT_FALSE(shown().empty());
}

TEST_F(Gfx, SixteenBitStartUpPacksAndShowsBothLayouts)
{
    struct Case {
        int select_555;
        int format;
        const char* layout;
        int (*packer)(int, int, int);
    };
    const Case cases[] = {
        {0, 16, "5.6.5", rgb16_565},
        {1, 15, "5.5.5", rgb16_555},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // The selection decides which 16-bit layout gfx_init finds, and so the logged format,
        // pixel_format and the rgb16 packer.
        vid_select_555(c.select_555);
        const fs::path log = dir / "log16.txt";
        ASSERT_EQ(log_open(log.c_str(), nullptr), 1);
        ASSERT_EQ(gfx_init(64, 32, 16, 0), 1);
        log_close();
        const std::string lines = "\npixel format = " + std::to_string(c.format) + "\npixel format = " +
                                  c.layout + "\nClosing";
        EXPECT_NE(read_file(log).find(lines), std::string::npos);
        EXPECT_EQ(pixel_format, c.format);
        EXPECT_EQ(rgb16, c.packer);
        // A 16-bit display has no palette.
        EXPECT_EQ(gfx_palette, nullptr);

        const Rect left{0, 0, 32, 32}, right{32, 0, 64, 32};
        // The left half is filled with red and the right half with cyan; x 3 and x 40 of row 5
        // fall in each half.
        gfx_fill_surface(gfx_back, rgb16(255, 0, 0), &left);
        gfx_fill_surface(gfx_back, rgb16(0, 255, 255), &right);
        ASSERT_EQ(gfx_flip(), 1);
        const std::vector<uint32_t> frame = shown();
        ASSERT_EQ(frame.size(), 64u * 32u);
        EXPECT_EQ(frame[5 * 64 + 3], 0xFF0000u);
        EXPECT_EQ(frame[5 * 64 + 40], 0x00FFFFu);
        // Each case shuts down so the next start-up begins from a fresh display.
        gfx_shutdown();
    }
    // Putting the selection back to 5.6.5 keeps it from leaking into later tests.
    vid_select_555(0);
}

TEST_F(Gfx, LockBookkeepingAndFlipRefusedWhileLocked)
{
    ASSERT_EQ(gfx_init(640, 480, 8, 0), 1);
    uint8_t* first = gfx_lock_back_surface();
    ASSERT_NE(first, nullptr);
    EXPECT_GE(gfx_back_pitch, 640);
    // A second lock while locked hands back the same pointer without locking again.
    EXPECT_EQ(gfx_lock_back_surface(), first);

    first[0] = 3;
    // The flip is refused while the back surface is locked, and nothing reaches the screen.
    EXPECT_EQ(gfx_flip(), 0);
    EXPECT_TRUE(shown().empty());  // nothing was presented

    EXPECT_EQ(gfx_unlock_back_surface(), 1);
    // Because the second lock did not lock again, one unlock fully releases the surface and clears
    // the buffer and pitch.
    EXPECT_EQ(vid_surface_locked(gfx_back), 0);  // locked once, released once
    EXPECT_EQ(gfx_back_buffer, nullptr);
    EXPECT_EQ(gfx_back_pitch, 0);
    // Unlocking when nothing is locked returns 0.
    EXPECT_EQ(gfx_unlock_back_surface(), 0);

    ASSERT_NE(gfx_lock_primary_surface(), nullptr);
    // A locked primary surface blocks the flip as well.
    EXPECT_EQ(gfx_flip(), 0);
    EXPECT_EQ(gfx_unlock_primary_surface(), 1);
    EXPECT_EQ(gfx_unlock_primary_surface(), 0);

    ASSERT_EQ(gfx_flip(), 1);
    // The primary surface now holds the frame on the screen.
    int32_t pitch = 0;
    uint8_t* primary = gfx_lock_primary_surface();
    // After a flip the primary surface holds what the back surface had, including the 3 written
    // while it was locked.
    EXPECT_EQ(primary[0], 3);
    gfx_unlock_primary_surface();
    (void)pitch;

    // A null surface cannot be locked or unlocked.
    EXPECT_EQ(gfx_lock_surface(nullptr, &pitch), nullptr);
    EXPECT_EQ(gfx_unlock_surface(nullptr), 0);
}

TEST_F(Gfx, FlipThatCannotPresentGivesUpInsteadOfHanging)
{
    ASSERT_EQ(gfx_init(640, 480, 8, 0), 1);
    // Locked behind the bookkeeping's back: the present itself keeps failing.
    int32_t pitch = 0;
    // gfx_lock_surface locks without touching the bookkeeping, so gfx_flip finds no lock recorded,
    // tries to present and fails each time.
    ASSERT_NE(gfx_lock_surface(gfx_back, &pitch), nullptr);
    EXPECT_GE(pitch, 640);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(gfx_flip(), 0);
    // The flip must give up and return 0 well within a second rather than retry forever.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    gfx_unlock_surface(gfx_back);
    // Once the surface is unlocked, the same flip succeeds.
    EXPECT_EQ(gfx_flip(), 1);
}

TEST_F(Gfx, FillColourAndColourKeyKeepTheLowSixteenBits)
{
    ASSERT_EQ(gfx_init(8, 4, 16, 0), 1);
    // On a 16-bit display only the low 16 bits of the colour are stored: 0x12345678 gives 0x5678.
    EXPECT_EQ(gfx_fill_surface(gfx_back, 0x12345678, nullptr), 1);
    int32_t pitch = 0;
    const uint8_t* p = gfx_lock_surface(gfx_back, &pitch);
    EXPECT_EQ(reinterpret_cast<const uint16_t*>(p)[0], 0x5678);
    gfx_unlock_surface(gfx_back);

    // The colour key 0x1ABCD is cut to 0xABCD, and the surface takes the display's 16-bit depth.
    Surface* s = gfx_create_surface(4, 4, DDSCAPS_SYSTEMMEMORY, 0x1ABCD);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(vid_surface_colorkey(s), 0xABCDu);
    EXPECT_EQ(vid_surface_bpp(s), 16);
    EXPECT_EQ(vid_surface_caps(s), uint32_t(DDSCAPS_SYSTEMMEMORY));
    vid_surface_destroy(s);
    EXPECT_EQ(gfx_fill_surface(nullptr, 0, nullptr), 0);
}

TEST_F(Gfx, ClipperListAndBoundingRectangle)
{
    const Rect rects[] = {{10, 10, 20, 20}, {0, 30, 5, 40}};
    // The bounds are the smallest left and top and the largest right and bottom: (0, 10) to (20,
    // 40) for these two rectangles.
    const Rect b = gfx_clip_bounds(2, rects);
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.top, 10);
    EXPECT_EQ(b.right, 20);
    EXPECT_EQ(b.bottom, 40);
    const Rect none = gfx_clip_bounds(0, nullptr);
    // With no rectangles the result stays at inverted limits, left 64000 and right -64000.
    EXPECT_EQ(none.left, 64000);
    EXPECT_EQ(none.right, -64000);

    ASSERT_EQ(gfx_init(640, 480, 8, 0), 1);
    // The game replaces the back clipper after start-up; the first one must
    // still be freed at shutdown (the leak checker watches this test).
    const Rect screen{0, 0, 640, 480};
    Clipper* again = gfx_attach_clipper(gfx_back, 1, &screen);
    ASSERT_NE(again, nullptr);
    // The global now points at the new clipper, so shutdown frees that one while the first must
    // not leak.
    gfx_back_clipper = again;

    Surface* sprite = gfx_create_surface(40, 40, 0, 0);
    Clipper* c = gfx_attach_clipper(sprite, 2, rects);
    ASSERT_NE(c, nullptr);
    Rect got[2]{};
    ASSERT_EQ(vid_clipper_get_list(c, got, 2), 2);
    EXPECT_EQ(got[1].top, 30);
    EXPECT_EQ(gfx_attach_clipper(nullptr, 1, rects), nullptr);
    // Releasing a clipper also detaches it from its surface.
    EXPECT_EQ(gfx_release_clipper(c), 1);
    EXPECT_EQ(vid_surface_clipper(sprite), nullptr);
    vid_surface_destroy(sprite);

    EXPECT_EQ(gfx_shutdown(), 1);
    // Shutdown clears the back surface and back clipper globals, which is why a second shutdown
    // has nothing left to free.
    EXPECT_EQ(gfx_back, nullptr);
    EXPECT_EQ(gfx_back_clipper, nullptr);
    EXPECT_EQ(gfx_shutdown(), 1);  // a second shutdown finds nothing to free
}

TEST_F(Gfx, StartingAgainReplacesTheDisplay)
{
    // The leak checker watches this test: the first display's surfaces,
    // palette and clippers must be released by the second start.
    ASSERT_EQ(gfx_init(640, 480, 8, 0), 1);
    // The second start-up changes size, depth and mode; the checks below show the 16-bit display
    // and no palette.
    ASSERT_EQ(gfx_init(64, 32, 16, 1), 1);
    EXPECT_EQ(vid_surface_bpp(gfx_back), 16);
    EXPECT_EQ(vid_surface_width(gfx_back), 64);
    EXPECT_EQ(gfx_palette, nullptr);
    // The clip limits follow the new size: a width of 64 gives a max_clip_x of 63.
    EXPECT_EQ(max_clip_x, 63);
    EXPECT_EQ(gfx_flip(), 1);
}

TEST(GfxPack, SixteenBitPackers)
{
    struct Case {
        int (*pack)(int, int, int);
        int r, g, b;
        int expected;
    };
    // The expected values follow a 5.6.5 or 5.5.5 shift: for example 565 (8, 4, 8) gives 1 << 11 |
    // 1 << 5 | 1 = 0x0821.
    const Case cases[] = {
        {rgb16_565, 255, 255, 255, 0xFFFF}, {rgb16_565, 255, 0, 0, 0xF800},
        {rgb16_565, 0, 255, 0, 0x07E0},     {rgb16_565, 8, 4, 8, 0x0821},
        {rgb16_555, 255, 255, 255, 0x7FFF}, {rgb16_555, 0, 255, 0, 0x03E0},
        {rgb16_555, 255, 0, 0, 0x7C00},     {rgb16_555, 8, 8, 8, 0x0421},
        // Out-of-range components keep only their own bits.
        {rgb16_565, 256 + 8, 0, 0, 0x0800}, {rgb16_555, 0, 0, -8, 0x001F},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.pack(c.r, c.g, c.b), c.expected) << c.r << "," << c.g << "," << c.b;
}
