// BMP loader: row order, colour table, 24-bit packing, agreement with SDL's
// own loader, and refusal of broken files without touching the record.
#include <SDL.h>

#include <cstring>
#include <functional>

#include "engine/gfx/bmp.h"
#include "test_bmp_files.h"

using bmptest::make_bmp;
using bmptest::test_palette;
using bmptest::write_temp;

namespace {

// Bytes are start + i * 13 + i / 7, kept to 8 bits; with start 1 that gives 1, 14, 27, and 93 at i
// = 7, so neighbouring pixels and rows differ and a swapped or shifted row shows.
std::vector<uint8_t> ramp(size_t n, uint8_t start = 0)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; i++)
        v[i] = static_cast<uint8_t>(start + i * 13 + i / 7);
    return v;
}

} // namespace

TEST(Bmp, BottomUpRowsBecomeTopDown)
{
    // Stored: bottom row 0 1 2 3, then top row 4 5 6 7.
    const auto file = make_bmp(4, 2, 8, {4, 5, 6, 7, 0, 1, 2, 3}, test_palette());
    // Offset 54 skips both headers and 1024 skips the 256 four-byte colour entries, so this is the
    // first pixel byte; 0 confirms make_bmp stored the bottom row first.
    ASSERT_EQ(file[54 + 1024], 0);  // the first stored row is the bottom one
    BitmapFile bitmap{};
    ASSERT_EQ(bmp_load_file(&bitmap, write_temp("rows.bmp", file).c_str()), 1);
    const uint8_t want[] = {4, 5, 6, 7, 0, 1, 2, 3};
    // The loader's buffer is top-down, so 4 5 6 7 comes first.
    EXPECT_EQ(std::memcmp(bitmap.buffer.get(), want, 8), 0);
    EXPECT_EQ(bitmap.info_header.biWidth, 4);
    EXPECT_EQ(bitmap.info_header.biHeight, 2);
    EXPECT_EQ(bitmap.info_header.biBitCount, 8);
    EXPECT_EQ(bmp_unload_file(&bitmap), 1);
    EXPECT_EQ(bitmap.buffer, nullptr);
}

TEST(Bmp, ColourTableBecomesRedGreenBlueWithNoCollapse)
{
    std::vector<PaletteEntry> colors(256, PaletteEntry{0, 0, 0, 0});
    colors[9] = {30, 20, 10, 0};  // stored as blue 10, green 20, red 30
    BitmapFile bitmap{};
    // Two builds of the same file supply data and size; both produce identical bytes.
    ASSERT_EQ(bmp_load_memory(&bitmap, make_bmp(4, 1, 8, {0, 0, 0, 0}, colors).data(),
                              make_bmp(4, 1, 8, {0, 0, 0, 0}, colors).size()), 1);
    const PaletteEntry e = bitmap.palette[9];
    EXPECT_EQ(e.red, 30);
    EXPECT_EQ(e.green, 20);
    EXPECT_EQ(e.blue, 10);
    // Every loaded entry gets PC_NOCOLLAPSE, whatever the file's fourth byte held (0 here).
    EXPECT_EQ(e.flags, PC_NOCOLLAPSE);
}

TEST(Bmp, TwentyFourBitPixelsPackToTheDisplayLayout)
{
    // b, g, r per pixel: white, then pure red; 2 pixels = 6 bytes, padded to 8.
    const auto file = make_bmp(2, 1, 24, {255, 255, 255, 0, 0, 255});
    struct Case { int format; uint16_t white; uint16_t red; };
    // Format 16 packs 5-6-5 and format 15 packs 5-5-5, so full red is 31 << 11 = 0xF800 or 31 <<
    // 10 = 0x7C00, and white fills every field.
    for (const Case c : {Case{16, 0xFFFF, 0xF800}, Case{15, 0x7FFF, 0x7C00}}) {
        pixel_format = c.format;
        BitmapFile bitmap{};
        ASSERT_EQ(bmp_load_memory(&bitmap, file.data(), file.size()), 1);
        // After packing, the header reports 16 bits per pixel, not the 24 stored in the file.
        EXPECT_EQ(bitmap.info_header.biBitCount, 16);
        uint16_t px[2];
        std::memcpy(px, bitmap.buffer.get(), 4);
        EXPECT_EQ(px[0], c.white) << "format " << c.format;
        EXPECT_EQ(px[1], c.red) << "format " << c.format;
    }
    // Restores the global for the tests that follow, which expect format 16.
    pixel_format = 16;
}

TEST(Bmp, ReloadingReplacesTheEarlierBuffer)
{
    // Run under the leak checker: neither path may leak the first picture.
    BitmapFile bitmap{};
    const auto eight = make_bmp(4, 1, 8, {1, 2, 3, 4}, test_palette());
    const auto deep = make_bmp(4, 1, 24, std::vector<uint8_t>(12, 0xFF));
    ASSERT_EQ(bmp_load_memory(&bitmap, eight.data(), eight.size()), 1);
    // The 24-bit picture needs a different buffer size than the 8-bit one, so each reload replaces
    // the buffer rather than reusing it.
    ASSERT_EQ(bmp_load_memory(&bitmap, deep.data(), deep.size()), 1);
    ASSERT_EQ(bmp_load_memory(&bitmap, eight.data(), eight.size()), 1);
    // The fourth byte of the last 8-bit load shows that the last load wins.
    EXPECT_EQ(bitmap.buffer[3], 4);
}

TEST(Bmp, FlipRowsReversesRowOrder)
{
    uint8_t rows[] = {1, 2, 3, 4, 5, 6};
    // Three rows of two bytes each: the first and last rows swap and the middle one stays.
    EXPECT_EQ(bmp_flip_rows(rows, 2, 3), 1);
    const uint8_t want[] = {5, 6, 3, 4, 1, 2};
    EXPECT_EQ(std::memcmp(rows, want, 6), 0);
    // A null buffer is refused with 0.
    EXPECT_EQ(bmp_flip_rows(nullptr, 2, 3), 0);
}

TEST(Bmp, MatchesSdlLoaderOnEveryPixel)
{
    // Odd widths need row padding; negative heights are stored top-down;
    // short colour tables name fewer than 256 entries.
    struct Case { int width; int height; int bits; bool top_down; size_t colors; };
    const Case cases[] = {
        {4, 3, 8, false, 256}, {1, 1, 8, false, 256}, {3, 5, 8, false, 256}, {5, 2, 8, true, 256},
        {7, 7, 8, false, 16},  {6, 3, 24, false, 0},  {5, 4, 24, true, 0},   {640, 480, 8, false, 256},
    };
    pixel_format = 16;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bits
                                        << (c.top_down ? " top-down" : ""));
        // Unpadded bytes per row: 6 x 3 at 24 bits gives 18, which the file pads to 20.
        const size_t row = static_cast<size_t>(c.width) * (c.bits / 8);
        auto pixels = ramp(row * static_cast<size_t>(c.height), 1);
        // Colour indexes are kept inside a short table; with 16 colours each byte becomes p % 16.
        if (c.bits == 8)
            for (auto& p : pixels)
                p = static_cast<uint8_t>(p % c.colors);
        const auto path = write_temp("sdl.bmp", make_bmp(c.width, c.height, c.bits, pixels,
                                                         test_palette(c.colors), c.top_down));
        BitmapFile bitmap{};
        ASSERT_EQ(bmp_load_file(&bitmap, path.c_str()), 1);
        SDL_Surface* sdl = SDL_LoadBMP(path.c_str());
        ASSERT_NE(sdl, nullptr) << SDL_GetError();
        ASSERT_EQ(sdl->w, bitmap.info_header.biWidth);
        ASSERT_EQ(sdl->h, bitmap.info_header.biHeight);
        const auto* sp = static_cast<const uint8_t*>(sdl->pixels);
        if (c.bits == 8) {
            ASSERT_NE(sdl->format->palette, nullptr);
            // Only the entries SDL reports are compared, which is 16 for the short table.
            for (int i = 0; i < sdl->format->palette->ncolors; i++) {
                const SDL_Color s = sdl->format->palette->colors[i];
                const PaletteEntry e = bitmap.palette[i];
                ASSERT_TRUE(s.r == e.red && s.g == e.green && s.b == e.blue) << "palette entry " << i;
            }
            for (int y = 0; y < sdl->h; y++)
                ASSERT_EQ(std::memcmp(sp + y * sdl->pitch, bitmap.buffer.get() + y * c.width, row), 0)
                    << "row " << y;
        } else {
            const int bytes = sdl->format->BytesPerPixel;
            for (int y = 0; y < sdl->h; y++)
                for (int x = 0; x < sdl->w; x++) {
                    uint32_t raw = 0;
                    std::memcpy(&raw, sp + y * sdl->pitch + x * bytes, static_cast<size_t>(bytes));
                    uint8_t r, g, b;
                    SDL_GetRGB(raw, sdl->format, &r, &g, &b);
                    uint16_t ours;
                    std::memcpy(&ours, bitmap.buffer.get() + 2 * (y * c.width + x), 2);
                    // Expected 5-6-5 value: the top 5 bits of blue lowest, the top 6 bits of green
                    // next and the top 5 bits of red highest; pure red (255, 0, 0) gives 31 << 11
                    // = 0xF800, at 2 bytes per pixel with no row padding.
                    ASSERT_EQ(ours, (b >> 3) + ((g >> 2) << 5) + ((r >> 3) << 11)) << x << "," << y;
                }
        }
        SDL_FreeSurface(sdl);
    }
}

TEST(Bmp, MissingFileLeavesTheRecordUntouched)
{
    BitmapFile bitmap{};
    bitmap.info_header.biWidth = 77;
    // A file that cannot be opened returns 0 before anything in the record is written, and a null
    // record is refused too.
    EXPECT_EQ(bmp_load_file(&bitmap, "no/such/file.bmp"), 0);
    EXPECT_EQ(bitmap.info_header.biWidth, 77);
    EXPECT_EQ(bmp_load_file(nullptr, "x"), 0);
}

TEST(Bmp, BrokenFilesAreRefusedAndTheEarlierPictureStays)
{
    const auto good8 = make_bmp(4, 2, 8, {4, 5, 6, 7, 0, 1, 2, 3}, test_palette());
    const auto good24 = make_bmp(3, 2, 24, ramp(9 * 2));
    using Edit = std::function<void(std::vector<uint8_t>&)>;
    // Builders of the edits: set32 and set16 overwrite a little-endian field at a byte offset, and
    // cut truncates the file to n bytes.
    auto set32 = [](size_t at, uint32_t v) { return Edit([=](auto& f) { bmptest::put32(f, at, v); }); };
    auto set16 = [](size_t at, uint32_t v) { return Edit([=](auto& f) { bmptest::put16(f, at, v); }); };
    auto cut = [](size_t n) { return Edit([=](auto& f) { f.resize(n); }); };
    struct Case { const char* what; const std::vector<uint8_t>* base; Edit edit; };
    // Offsets follow make_bmp: 0 is the magic, 18 the width, 22 the height, 28 the bit count, 30
    // the compression and 34 the size of the pixel data. For example, a width of 5 on the 24-bit
    // picture needs 15 bytes per row where only 12 are stored.
    const Case cases[] = {
        {"empty file", &good8, cut(0)},
        {"inside the file header", &good8, cut(10)},
        {"file header only", &good8, cut(14)},
        {"inside the info header", &good8, cut(30)},
        {"headers only", &good8, cut(54)},
        {"inside the colour table", &good8, cut(54 + 512)},
        {"colour table only", &good8, cut(54 + 1024)},
        {"pixels cut short", &good8, cut(good8.size() - 1)},
        {"24-bit pixels cut short", &good24, cut(good24.size() - 3)},
        {"bad magic", &good8, set16(0, 0x4D43)},
        {"bit count 4", &good8, set16(28, 4)},
        {"bit count 32", &good8, set16(28, 32)},
        {"run-length compressed", &good8, set32(30, 1)},
        {"zero width", &good8, set32(18, 0)},
        {"negative width", &good8, set32(18, static_cast<uint32_t>(-4))},
        {"huge width", &good8, set32(18, 16385)},
        {"zero height", &good8, set32(22, 0)},
        {"huge height", &good8, set32(22, 100000)},
        {"huge top-down height", &good8, set32(22, static_cast<uint32_t>(-100000))},
        {"most negative height", &good8, set32(22, 0x80000000u)},
        {"width beyond the data", &good8, set32(18, 8)},
        {"height beyond the data", &good8, set32(22, 3)},
        {"24-bit width beyond the padded rows", &good24, set32(18, 5)},
        {"size of pixel data 0", &good8, set32(34, 0)},
        {"size of pixel data too small", &good8, set32(34, 7)},
        {"size of pixel data beyond the file", &good8, set32(34, 1u << 30)},
        {"size of pixel data reaching into the colour table", &good8, set32(34, 9)},
        {"size of pixel data reaching into the headers", &good24, set32(34, static_cast<uint32_t>(good24.size() - 20))},
        {"size of pixel data 0xFFFFFFFF", &good8, set32(34, 0xFFFFFFFFu)},
    };
    // A 4 x 1 picture whose first pixel is 9 is loaded before every case; each refusal must leave
    // its buffer pointer, pixels, info header and palette exactly as they were.
    const auto earlier = make_bmp(4, 1, 8, {9, 8, 7, 6}, test_palette());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto file = *c.base;
        c.edit(file);
        BitmapFile bitmap{};
        ASSERT_EQ(bmp_load_memory(&bitmap, earlier.data(), earlier.size()), 1);
        // Only the headers are copied here; the palette and the buffer pointer are snapshotted
        // separately below.
        const BitmapFile before_headers = {bitmap.file_header, bitmap.info_header, {}, nullptr};
        PaletteEntry palette_before[256];
        std::memcpy(palette_before, bitmap.palette, sizeof palette_before);
        const uint8_t* buffer_before = bitmap.buffer.get();
        EXPECT_EQ(bmp_load_memory(&bitmap, file.data(), file.size()), 0);
        // The same broken bytes go through both the memory path and the file path.
        EXPECT_EQ(bmp_load_file(&bitmap, write_temp("broken.bmp", file).c_str()), 0);
        // The same pointer shows the earlier buffer was neither freed nor reallocated.
        EXPECT_EQ(bitmap.buffer.get(), buffer_before);
        EXPECT_EQ(bitmap.buffer[0], 9);
        EXPECT_EQ(std::memcmp(&bitmap.info_header, &before_headers.info_header, sizeof(BITMAPINFOHEADER)), 0);
        EXPECT_EQ(std::memcmp(bitmap.palette, palette_before, sizeof palette_before), 0);
    }
}
