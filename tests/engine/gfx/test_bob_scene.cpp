// A whole scene through the display: a full-screen picture loaded from a BMP,
// animated bobs over it with colour 0 transparent, and a line of text. The
// presented frame is checked and saved as TARVOTH_BINARY_DIR/pictures_scene.png.
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/gfx/bob.h"
#include "engine/gfx/image.h"
#include "engine/gfx/pal.h"
#include "engine/gfx/text.h"
#include "test_bmp_files.h"

namespace {

// The picture, the bobs and every pixel check are sized to this 640 x 480 screen.
constexpr int W = 640;
constexpr int H = 480;
// These indices lie above the sky (1 to 127) and grass (128 to 199) ranges that scene_palette
// fills, so a pixel of bob, border or text colour can never be mistaken for background.
constexpr uint8_t RED = 251, YELLOW = 250, WHITE = 255, BORDER = 254;

// Bitwise CRC-32 with the reflected polynomial 0xEDB88320, inverted on entry and exit, as PNG
// chunks need; a caller can pass an earlier result to continue a running CRC.
uint32_t crc32(const uint8_t* data, size_t n, uint32_t crc = 0)
{
    crc = ~crc;
    for (size_t i = 0; i < n; i++) {
        crc ^= data[i];
        // For each bit the low bit decides the XOR: 0u - (crc & 1) is all ones when it is set and
        // zero otherwise, so no branch is needed.
        for (int k = 0; k < 8; k++)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// PNG stores every length, size and CRC most significant byte first.
void put_be32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<uint8_t>(v >> s));
}

// The length field counts only the data, while the CRC covers the type and the data; start marks
// where the type begins so the length bytes stay out of the CRC.
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    put_be32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_be32(out, crc32(out.data() + start, out.size() - start));
}

// An RGB PNG with stored (uncompressed) deflate blocks: enough for a viewer.
bool write_png(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height)
{
    std::vector<uint8_t> raw;
    for (int y = 0; y < height; y++) {
        // Each scanline begins with filter type 0 (none), so a row of width pixels takes 1 + 3 *
        // width bytes.
        raw.push_back(0);
        for (int x = 0; x < width; x++) {
            const uint32_t p = pixels[static_cast<size_t>(y * width + x)];
            // Pixels are 0xRRGGBB as vid_last_frame returns them; the top byte is dropped.
            raw.push_back(static_cast<uint8_t>(p >> 16));
            raw.push_back(static_cast<uint8_t>(p >> 8));
            raw.push_back(static_cast<uint8_t>(p));
        }
    }
    // zlib header for deflate with a 32K window; 0x7801 is 30721 = 31 * 991, which satisfies the
    // header check.
    std::vector<uint8_t> z = {0x78, 0x01};
    // A stored block holds at most 65535 bytes: 480 rows of 1921 bytes are 922080 bytes, giving 14
    // full blocks and a last one of 4590.
    for (size_t at = 0; at < raw.size(); at += 65535) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        // Only the last block has BFINAL set; the block type bits stay 00 (stored).
        z.push_back(at + n == raw.size() ? 1 : 0);
        // LEN is little-endian, followed by NLEN, its one's complement.
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<ptrdiff_t>(at), raw.begin() + static_cast<ptrdiff_t>(at + n));
    }
    // Adler-32 of the uncompressed bytes ends the zlib stream, written big-endian as b then a.
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put_be32(z, (b << 16) | a);
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put_be32(ihdr, static_cast<uint32_t>(width));
    put_be32(ihdr, static_cast<uint32_t>(height));
    // Bit depth 8, colour type 2 (RGB), then default compression, filter and no interlace.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // The fclose result is checked too, so a failed final flush also reports false.
    return std::fclose(file) == 0 && ok;
}

std::vector<PaletteEntry> scene_palette()
{
    // Index 0 stays black, and the bobs use it as their transparent colour.
    std::vector<PaletteEntry> p(256, PaletteEntry{0, 0, 0, 0});
    // The sky runs from (41, 81, 230) at index 1 to (167, 207, 230) at index 127.
    for (int i = 1; i < 128; i++)  // sky, light at the horizon
        p[static_cast<size_t>(i)] = {static_cast<uint8_t>(40 + i), static_cast<uint8_t>(80 + i), 230, 0};
    for (int i = 128; i < 200; i++)  // grass
        p[static_cast<size_t>(i)] = {30, static_cast<uint8_t>(100 + (i - 128)), 40, 0};
    p[YELLOW] = {250, 220, 40, 0};
    p[RED] = {220, 40, 40, 0};
    p[BORDER] = {255, 0, 255, 0};
    p[WHITE] = {255, 255, 255, 0};
    return p;
}

// Rows 0 to 299 map onto 1 to 127 (y 299 gives 1 + 126 = 127); below that comes a 20-pixel
// checkerboard whose squares differ by 30 and darken every 6 rows, peaking at 128 + 30 + 29 = 187,
// so no pixel is ever 0 or a bob colour.
uint8_t background_index(int x, int y)
{
    if (y < 300)
        return static_cast<uint8_t>(1 + y * 126 / 299);
    return static_cast<uint8_t>(128 + ((x / 20 + y / 20) % 2) * 30 + (y - 300) / 6);
}

} // namespace

TEST(BobScene, PictureBobsAndTextReachTheScreen)
{
    // The window has to exist before gfx_init, which fails without one.
    ASSERT_EQ(vid_open_window("Tarvoth", 0, 0, W, H), 1) << vid_error();
    ASSERT_EQ(gfx_init(W, H, 8, 0), 1) << vid_error();
    const auto colors = scene_palette();

    // Full-screen picture.
    std::vector<uint8_t> pixels(static_cast<size_t>(W * H));
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            pixels[static_cast<size_t>(y * W + x)] = background_index(x, y);
    BitmapFile bitmap{};
    // The picture goes through a real BMP file and the loader rather than straight into the image.
    ASSERT_EQ(bmp_load_file(&bitmap, bmptest::write_temp("scene.bmp", bmptest::make_bmp(W, H, 8, pixels, colors)).c_str()), 1);
    // The display palette comes from the loaded file, so what is shown depends on the loader
    // keeping the colours.
    pal_set_palette(bitmap.palette);
    BitmapImage background{};
    ASSERT_EQ(image_create(&background, 0, 0, W, H, 8), 1);
    // A screen-sized image cut at (0, 0) in absolute mode takes the whole bitmap.
    ASSERT_EQ(image_load_from_bitmap(&background, &bitmap, 0, 0, CUT_ABSOLUTE), 1);

    // Sprite sheet: three 40 x 40 cells with a border line, a disc growing
    // from frame to frame on colour 0, with a yellow centre.
    const int cell = 41, sheet_w = 3 * cell + 1, sheet_h = cell + 1;
    // The sheet is 124 x 42 and starts as border colour, so the one-pixel lines around and between
    // the cells stay border while cell f starts at (f * 41 + 1, 1).
    std::vector<uint8_t> sheet(static_cast<size_t>(sheet_w * sheet_h), BORDER);
    for (int f = 0; f < 3; f++)
        for (int y = 0; y < 40; y++)
            for (int x = 0; x < 40; x++) {
                // The disc radius is 12, 15 and 18 in frames 0 to 2; the yellow centre has radius
                // 5 in every frame.
                const double d = std::hypot(x - 19.5, y - 19.5);
                uint8_t v = d < 12 + 3 * f ? RED : 0;
                if (d < 5)
                    v = YELLOW;
                sheet[static_cast<size_t>((y + 1) * sheet_w + f * cell + 1 + x)] = v;
            }
    ASSERT_EQ(bmp_load_file(&bitmap, bmptest::write_temp("sheet.bmp", bmptest::make_bmp(sheet_w, sheet_h, 8, sheet, colors)).c_str()), 1);
    std::array<Bob, 3> bobs{};
    for (int i = 0; i < 3; i++) {
        Bob& bob = bobs[static_cast<size_t>(i)];
        // Bobs start at (100, 150), (280, 210) and (460, 270), each 40 x 40 with three frames.
        ASSERT_EQ(bob_create(&bob, 100 + 180 * i, 150 + 60 * i, 40, 40, 3,
                             BOB_FLAG_VISIBLE | BOB_FLAG_FRAME_CYCLE | BOB_FLAG_BOUNCE, DDSCAPS_SYSTEMMEMORY, 0, 8), 1);
        for (int f = 0; f < 3; f++)
            ASSERT_EQ(bob_load_frame(&bob, &bitmap, f, f, 0, CUT_CELL), 1);
        // Horizontal speeds are 3, 1 and -1, and every bob moves down 2 per step.
        bob_set_vel(&bob, 3 - 2 * i, 2);
        bob_set_anim_speed(&bob, 2);
    }
    // The sheet is released only after every frame of every bob has been loaded from it.
    bmp_unload_file(&bitmap);
    const Rect screen{0, 0, W, H};
    gfx_back_clipper = gfx_attach_clipper(gfx_back, 1, &screen);  // the display releases it
    ASSERT_NE(gfx_back_clipper, nullptr);

    for (int frame = 0; frame < 12; frame++) {
        // The back surface is locked only for the background draw and unlocked before bob_draw,
        // which takes the surface itself; a flip is refused while the back surface is locked.
        gfx_fill_surface(gfx_back, 0, nullptr);
        uint8_t* memory = gfx_lock_back_surface();
        ASSERT_NE(memory, nullptr);
        ASSERT_EQ(image_draw(&background, memory, gfx_back_pitch, 0), 1);
        gfx_unlock_back_surface();
        for (Bob& bob : bobs) {
            // Moving before drawing leaves bob.x and bob.y at the last drawn position, which the
            // checks below rely on.
            bob_move(&bob);
            bob_animate(&bob);
            ASSERT_EQ(bob_draw(&bob, gfx_back), 1);
        }
        ASSERT_EQ(text_draw("Minions Killed   7", 20, 30, RGB(255, 255, 255), gfx_back), 1);
        ASSERT_EQ(gfx_flip(), 1);
    }

    std::vector<uint32_t> shown(static_cast<size_t>(W * H));
    // The presented frame comes back as 0xRRGGBB per pixel.
    ASSERT_EQ(vid_last_frame(shown.data(), W, H), 1);
    auto rgb = [](const PaletteEntry& e) { return (uint32_t{e.red} << 16) | (uint32_t{e.green} << 8) | e.blue; };
    auto at = [&](int x, int y) { return shown[static_cast<size_t>(y * W + x)]; };

    int white = 0;
    // The text box checked is 180 x 18 (3240 pixels); more than 150 pure white pixels show the
    // text was drawn.
    for (int y = 30; y < 48; y++)
        for (int x = 20; x < 200; x++)
            white += at(x, y) == 0xFFFFFF;
    EXPECT_GT(white, 150);
    for (const Bob& bob : bobs) {
        const int x = static_cast<int>(bob.x), y = static_cast<int>(bob.y);
        // Offset (20, 20) is 0.71 from the cell centre, so it is yellow in every frame.
        EXPECT_EQ(at(x + 20, y + 20), rgb(colors[YELLOW]));            // centre of the disc
        // Offset (20, 10) is about 9.5 from the centre: outside the yellow and inside even the
        // smallest disc, so it is red in any frame.
        EXPECT_EQ(at(x + 20, y + 10), rgb(colors[RED]));
        // Offset (1, 1) is about 26.2 from the centre, beyond every disc, so the sheet holds 0
        // there and the background must show through.
        EXPECT_EQ(at(x + 1, y + 1), rgb(colors[background_index(x + 1, y + 1)]));  // colour 0 let through
    }
    // Neither a bob nor the text reaches this corner, which must show grass index 186.
    EXPECT_EQ(at(600, 470), rgb(colors[background_index(600, 470)]));
    const std::string out = std::string(TARVOTH_BINARY_DIR) + "/pictures_scene.png";
    EXPECT_TRUE(write_png(out, shown, W, H)) << out;

    // Teardown runs in the reverse order of creation: bobs and image first, then the display, and
    // the window last.
    for (Bob& bob : bobs)
        bob_destroy(&bob);
    image_destroy(&background);
    gfx_shutdown();
    vid_close_window();
}
