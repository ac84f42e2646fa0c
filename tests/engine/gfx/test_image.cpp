// Bitmap images: cutting from a bitmap, opaque and transparent drawing,
// copying, scrolling with wrap-around and the record's life cycle.
#include <cstring>
#include <vector>

#include "engine/gfx/image.h"
#include "test_bmp_files.h"

namespace {

// An image of the given pixel bytes, marked loaded as a bitmap cut would.
void make_row_image(BitmapImage* image, const std::vector<uint8_t>& pixels, int height = 1, int bpp = 8)
{
    // Width is bytes / rows / bytes per pixel: 8 bytes in 2 rows of 16-bit pixels give a width of
    // 2.
    const int width = static_cast<int>(pixels.size()) / height / (bpp / 8);
    // A failed ASSERT here returns only from this helper, and the test carries on.
    ASSERT_EQ(image_create(image, 0, 0, width, height, bpp), 1);
    std::memcpy(image->buffer.get(), pixels.data(), pixels.size());
    // Drawing refuses an image without this flag, as UnloadedImageIsNotDrawn shows.
    image->flags |= IMAGE_FLAG_LOADED;
}

std::vector<uint8_t> pixels_of(const BitmapImage& image)
{
    // Copies all num_bytes of the buffer, rows of every depth alike.
    return {image.buffer.get(), image.buffer.get() + image.num_bytes};
}

} // namespace

TEST(Image, TransparentDrawSkipsColourZeroOpaqueCopiesIt)
{
    BitmapImage image{};
    make_row_image(&image, {0, 7});
    // Placed at (1, 1) with pitch 4, the two pixels land at bytes 5 and 6 of dest.
    image.x = 1;
    image.y = 1;
    // 2 rows of pitch 4 around the drawn pixels: only (1,1) and (2,1) may change.
    uint8_t dest[8];
    std::memset(dest, 5, sizeof dest);
    // The transparent draw leaves byte 5 alone for the source 0 and writes 7 at byte 6.
    EXPECT_EQ(image_draw(&image, dest, 4, 1), 1);
    const uint8_t transparent[] = {5, 5, 5, 5, 5, 5, 7, 5};
    EXPECT_EQ(std::memcmp(dest, transparent, 8), 0);
    // The opaque draw also copies the 0, so byte 5 becomes 0.
    EXPECT_EQ(image_draw(&image, dest, 4, 0), 1);
    const uint8_t opaque[] = {5, 5, 5, 5, 5, 0, 7, 5};
    EXPECT_EQ(std::memcmp(dest, opaque, 8), 0);
    image_destroy(&image);
}

TEST(Image, TransparentDrawOfLongRowsMatchesPixelRule)
{
    // Rows longer than the eight-at-a-time skip, with zero runs and isolated
    // pixels at every phase.
    std::vector<uint8_t> src(37 * 3);
    for (size_t i = 0; i < src.size(); i++)
        src[i] = (i % 11 < 6 || i % 5 == 0) ? 0 : static_cast<uint8_t>(i);
    BitmapImage image{};
    make_row_image(&image, src, 3);
    // A dest pitch of 40 against a width of 37 leaves three 0xEE bytes per row that must survive.
    std::vector<uint8_t> dest(40 * 3, 0xEE), want = dest;
    for (size_t y = 0; y < 3; y++)
        for (size_t x = 0; x < 37; x++)
            if (src[y * 37 + x] != 0)
                want[y * 40 + x] = src[y * 37 + x];
    EXPECT_EQ(image_draw(&image, dest.data(), 40, 1), 1);
    EXPECT_EQ(dest, want);
    image_destroy(&image);
}

TEST(Image, Draw16AdvancesByWholePixelsOfThePitch)
{
    BitmapImage image{};
    const uint16_t px[] = {0, 0x1234, 0xABCD, 0};
    std::vector<uint8_t> bytes(8);
    std::memcpy(bytes.data(), px, 8);
    make_row_image(&image, bytes, 2, 16);
    // Pitch 9 bytes = 4 whole pixels per row.
    std::vector<uint8_t> dest(20, 0x11);
    // With a pitch of 9 bytes the second row starts at element 4, since 9 / 2 = 4 whole pixels.
    ASSERT_EQ(image_draw16(&image, dest.data(), 9, 1), 1);
    uint16_t out[8];
    std::memcpy(out, dest.data(), 16);
    // The transparent pass leaves elements 0 and 5, the zero pixels, at 0x1111.
    EXPECT_EQ(out[0], 0x1111);
    EXPECT_EQ(out[1], 0x1234);
    EXPECT_EQ(out[4], 0xABCD);
    EXPECT_EQ(out[5], 0x1111);
    ASSERT_EQ(image_draw16(&image, dest.data(), 9, 0), 1);
    std::memcpy(out, dest.data(), 16);
    // The opaque pass writes those zeros too.
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[5], 0);
    image_destroy(&image);
}

TEST(Image, UnloadedImageIsNotDrawn)
{
    BitmapImage image{};
    ASSERT_EQ(image_create(&image, 0, 0, 2, 2, 8), 1);
    uint8_t dest[4] = {9, 9, 9, 9};
    // A created but never loaded image is refused and dest is left untouched.
    EXPECT_EQ(image_draw(&image, dest, 2, 0), 0);
    EXPECT_EQ(dest[0], 9);
    image_destroy(&image);
    EXPECT_EQ(image_draw(nullptr, dest, 2, 0), 0);
}

TEST(Image, ScrollRotatesRowsHorizontally)
{
    struct Case { int dx; int dy; int result; std::vector<uint8_t> row; };
    // A positive dx rotates pixels to the right with wrap-around, and shifts are taken modulo the
    // width of 5, so 7 acts as 2 and plus or minus 5 changes nothing. A vertical-only shift
    // returns 1 with the rows unchanged here, while (0, 0) returns 0.
    const Case cases[] = {
        {2, 0, 1, {4, 5, 1, 2, 3}},  {-2, 0, 1, {3, 4, 5, 1, 2}}, {7, 0, 1, {4, 5, 1, 2, 3}},
        {-7, 0, 1, {3, 4, 5, 1, 2}}, {5, 0, 1, {1, 2, 3, 4, 5}},  {-5, 0, 1, {1, 2, 3, 4, 5}},
        {0, 3, 1, {1, 2, 3, 4, 5}},  {0, 0, 0, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
        BitmapImage image{};
        make_row_image(&image, {1, 2, 3, 4, 5, 1, 2, 3, 4, 5}, 2);
        EXPECT_EQ(image_scroll(&image, c.dx, c.dy), c.result);
        auto want = c.row;
        // Both rows hold the same values and must rotate the same way.
        want.insert(want.end(), c.row.begin(), c.row.end());
        EXPECT_EQ(pixels_of(image), want);
        image_destroy(&image);
    }
    EXPECT_EQ(image_scroll(nullptr, 1, 0), 0);
}

TEST(Image, Scroll16MovesWholePixels)
{
    BitmapImage image{};
    const uint16_t px[] = {0x0102, 0x0304, 0x0506};
    std::vector<uint8_t> bytes(6);
    std::memcpy(bytes.data(), px, 6);
    make_row_image(&image, bytes, 1, 16);
    // In 16 bits the rotation moves whole 2-byte pixels, so no pixel is split between bytes.
    ASSERT_EQ(image_scroll(&image, 1, 0), 1);
    uint16_t out[3];
    std::memcpy(out, image.buffer.get(), 6);
    EXPECT_EQ(out[0], 0x0506);
    EXPECT_EQ(out[1], 0x0102);
    EXPECT_EQ(out[2], 0x0304);
    image_destroy(&image);
}

TEST(Image, CreateAndDestroyLifeCycle)
{
    BitmapImage image{};
    EXPECT_EQ(image_destroy(&image), 0);  // never created: harmless
    ASSERT_EQ(image_create(&image, 3, 4, 640, 480, 16), 1);
    // 640 x 480 at 2 bytes per pixel is 614400 bytes.
    EXPECT_EQ(image.num_bytes, 614400);
    EXPECT_EQ(image.state, 1);
    EXPECT_EQ(image.flags, 0);
    // The last byte being 0 shows the buffer starts zero-filled.
    EXPECT_EQ(image.buffer[614399], 0);
    EXPECT_EQ(image_destroy(&image), 1);
    EXPECT_EQ(image.state, 0);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.buffer, nullptr);
    // Destroying twice or destroying null returns 0.
    EXPECT_EQ(image_destroy(&image), 0);
    EXPECT_EQ(image_destroy(nullptr), 0);
    // A negative width and a depth of 24 bits are both refused.
    EXPECT_EQ(image_create(&image, 0, 0, -1, 4, 8), 0);
    EXPECT_EQ(image_create(&image, 0, 0, 4, 4, 24), 0);
}

TEST(Image, LoadFromBitmapCutsCellsAndRefusesAreasOutside)
{
    // 7 x 5 sheet of distinct pixels; 2 x 1 cells in a grid of 3 x 2.
    std::vector<uint8_t> sheet(7 * 5);
    for (size_t i = 0; i < sheet.size(); i++)
        sheet[i] = static_cast<uint8_t>(i + 1);
    BitmapFile bitmap{};
    const auto file = bmptest::make_bmp(7, 5, 8, sheet, bmptest::test_palette());
    ASSERT_EQ(bmp_load_memory(&bitmap, file.data(), file.size()), 1);
    BitmapImage image{};
    ASSERT_EQ(image_create(&image, 0, 0, 2, 1, 8), 1);

    // Cell (1, 1) starts at (1 * 3 + 1, 1 * 2 + 1) = (4, 3).
    EXPECT_EQ(image_load_from_bitmap(&image, &bitmap, 1, 1, CUT_CELL), 1);
    // (4, 3) and (5, 3) hold 3 * 7 + 4 + 1 = 26 and 27.
    EXPECT_EQ(pixels_of(image), (std::vector<uint8_t>{3 * 7 + 4 + 1, 3 * 7 + 5 + 1}));
    EXPECT_TRUE(image.flags & IMAGE_FLAG_LOADED);
    // Absolute (5, 4) takes the last two pixels of the bottom row, 34 and 35.
    EXPECT_EQ(image_load_from_bitmap(&image, &bitmap, 5, 4, CUT_ABSOLUTE), 1);
    EXPECT_EQ(pixels_of(image), (std::vector<uint8_t>{4 * 7 + 5 + 1, 4 * 7 + 6 + 1}));

    struct Case { int cx; int cy; int mode; };
    // Each case would reach past the 7 x 5 sheet or start at a negative position: cell 2 starts at
    // x 7 and cell row 2 at y 5.
    for (const Case c : {Case{2, 0, CUT_CELL}, Case{0, 2, CUT_CELL}, Case{6, 0, CUT_ABSOLUTE},
                         Case{0, 5, CUT_ABSOLUTE}, Case{-1, 0, CUT_ABSOLUTE}, Case{-1, 0, CUT_CELL}}) {
        SCOPED_TRACE(testing::Message() << c.cx << "," << c.cy << " mode " << c.mode);
        EXPECT_EQ(image_load_from_bitmap(&image, &bitmap, c.cx, c.cy, c.mode), 0);
    }
    EXPECT_EQ(image_load_from_bitmap16(&image, &bitmap, 0, 0, CUT_ABSOLUTE), 0);  // depths differ
    EXPECT_EQ(image_load_from_bitmap(nullptr, &bitmap, 0, 0, CUT_CELL), 0);
    image_destroy(&image);
}

TEST(Image, CopyMovesBlocksInsideBothImages)
{
    BitmapImage src{}, dest{};
    make_row_image(&src, {1, 2, 3, 4, 5, 6}, 2);  // 3 x 2
    ASSERT_EQ(image_create(&dest, 0, 0, 4, 2, 8), 1);
    // The 2 x 1 block at (1, 0) of the source, values 2 and 3, goes to (2, 1) of dest, which is
    // bytes 6 and 7.
    EXPECT_EQ(image_copy(&dest, 2, 1, &src, 1, 0, 2, 1), 1);
    EXPECT_EQ(pixels_of(dest), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 2, 3}));
    // Copying into an image does not mark it loaded.
    EXPECT_EQ(dest.flags, 0);
    // A 2-wide block at x 3 would end at x 5 of a 4-wide image.
    EXPECT_EQ(image_copy(&dest, 3, 1, &src, 1, 0, 2, 1), 0);  // past the destination
    EXPECT_EQ(image_copy(&dest, 0, 0, &src, 2, 1, 2, 1), 0);  // past the source
    EXPECT_EQ(image_copy(&dest, 0, 0, nullptr, 0, 0, 1, 1), 0);
    image_destroy(&src);
    image_destroy(&dest);
}
