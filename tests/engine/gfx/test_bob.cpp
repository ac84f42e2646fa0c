// Bobs: frame cutting, animation timelines, movement at the clip rectangle,
// collision boxes, clones and keyed drawing onto a surface.
#include <cstring>
#include <tuple>
#include <vector>

#include "engine/gfx/bob.h"
#include "test_bmp_files.h"

namespace {

std::vector<int> animate_frames(Bob* bob, int calls)
{
    std::vector<int> frames;
    for (int i = 0; i < calls; i++) {
        bob_animate(bob);
        frames.push_back(bob->frame);
    }
    return frames;
}

uint8_t pixel_at(Surface* surface, int x, int y)
{
    int32_t pitch = 0;
    const uint8_t* p = vid_surface_lock(surface, &pitch);
    const uint8_t v = p[y * pitch + x];
    vid_surface_unlock(surface);
    return v;
}

} // namespace

TEST(Bob, CreateAndDestroyZeroedOrClonedRecords)
{
    Bob never{};
    EXPECT_EQ(bob_destroy(&never), 1);  // nothing created, nothing released
    EXPECT_EQ(bob_destroy(nullptr), 0);

    Bob source{};
    ASSERT_EQ(bob_create(&source, 100, 200, 44, 60, 3, BOB_FLAG_VISIBLE | BOB_FLAG_SEQUENCES,
                         DDSCAPS_SYSTEMMEMORY, 0, 8), 1);
    EXPECT_EQ(source.state, 1);
    EXPECT_EQ(source.x, 100.0f);
    EXPECT_EQ(vid_surface_width(source.frames[2]), 44);
    EXPECT_EQ(source.frames[3], nullptr);
    const int seq[] = {0, 1, 2};
    ASSERT_EQ(bob_load_animation(&source, 0, 3, seq), 1);
    ASSERT_EQ(bob_load_animation(&source, 0, 2, seq), 1);  // replaces the first

    Bob clone{};
    EXPECT_EQ(bob_clone(&source, &source), 0);
    EXPECT_EQ(bob_clone(nullptr, &clone), 0);
    ASSERT_EQ(bob_clone(&source, &clone), 1);
    // The source replacing a sequence leaves the clone's copy readable (the
    // sanitizers would see a use after free); both are freed with the source.
    const int other[] = {2};
    ASSERT_EQ(bob_load_animation(&source, 0, 1, other), 1);
    EXPECT_EQ(clone.sequences[0][1], 1);
    EXPECT_EQ(source.sequences[0][0], 2);
    EXPECT_TRUE(clone.flags & BOB_FLAG_CLONE);
    EXPECT_EQ(clone.frames[0], source.frames[0]);
    // The clone lets go of the shared frames; the source still uses them.
    EXPECT_EQ(bob_destroy(&clone), 1);
    EXPECT_EQ(clone.frames[0], nullptr);
    EXPECT_EQ(vid_surface_width(source.frames[0]), 44);
    // Released once (the sanitizers see a double release), then harmless.
    EXPECT_EQ(bob_destroy(&source), 1);
    EXPECT_EQ(bob_destroy(&source), 1);
    EXPECT_EQ(bob_create(&source, 0, 0, 8, 8, BOB_MAX_FRAMES + 1, 0, 0, 0, 8), 0);
}

TEST(Bob, LoadFrameCutsCellsOfTheSheet)
{
    // Hero-sized cells: 44 x 60 frames in 45 x 61 cells, four per row.
    const int sheet_w = 4 * 45 + 1, sheet_h = 2 * 61 + 1;
    std::vector<uint8_t> sheet(static_cast<size_t>(sheet_w * sheet_h));
    for (int y = 0; y < sheet_h; y++)
        for (int x = 0; x < sheet_w; x++)
            sheet[static_cast<size_t>(y * sheet_w + x)] = static_cast<uint8_t>(x * 3 + y * 7);
    const auto file = bmptest::make_bmp(sheet_w, sheet_h, 8, sheet, bmptest::test_palette());
    BitmapFile bitmap{};
    ASSERT_EQ(bmp_load_memory(&bitmap, file.data(), file.size()), 1);
    Bob hero{};
    ASSERT_EQ(bob_create(&hero, 0, 0, 44, 60, 2, 0, 0, 0, 8), 1);
    ASSERT_EQ(bob_load_frame(&hero, &bitmap, 1, 1, 1, CUT_CELL), 1);
    EXPECT_TRUE(hero.flags & BOB_FLAG_LOADED);
    EXPECT_EQ(pixel_at(hero.frames[1], 0, 0), static_cast<uint8_t>(46 * 3 + 62 * 7));
    EXPECT_EQ(pixel_at(hero.frames[1], 43, 59), static_cast<uint8_t>(89 * 3 + 121 * 7));
    ASSERT_EQ(bob_load_frame(&hero, &bitmap, 0, 5, 6, CUT_ABSOLUTE), 1);
    EXPECT_EQ(pixel_at(hero.frames[0], 0, 0), static_cast<uint8_t>(5 * 3 + 6 * 7));

    // Cells and frames that do not exist are refused.
    EXPECT_EQ(bob_load_frame(&hero, &bitmap, 0, 4, 0, CUT_CELL), 0);
    EXPECT_EQ(bob_load_frame(&hero, &bitmap, 0, 0, 2, CUT_CELL), 0);
    EXPECT_EQ(bob_load_frame(&hero, &bitmap, 0, sheet_w - 43, 0, CUT_ABSOLUTE), 0);
    EXPECT_EQ(bob_load_frame(&hero, &bitmap, 2, 0, 0, CUT_CELL), 0);
    EXPECT_EQ(bob_load_frame(&hero, &bitmap, -1, 0, 0, CUT_CELL), 0);
    EXPECT_EQ(bob_load_frame16(&hero, &bitmap, 0, 0, 0, CUT_CELL), 0);  // 8-bit frames
    bob_destroy(&hero);
}

TEST(Bob, AnimationTimelines)
{
    Bob bob{};
    ASSERT_EQ(bob_create(&bob, 0, 0, 4, 4, 3, BOB_FLAG_FRAME_CYCLE, 0, 0, 8), 1);
    bob_set_anim_speed(&bob, 2);
    EXPECT_EQ(animate_frames(&bob, 6), (std::vector<int>{0, 1, 1, 2, 2, 0}));

    bob.flags = BOB_FLAG_ONE_FRAME | BOB_FLAG_FRAME_CYCLE | BOB_FLAG_SEQUENCES;
    EXPECT_EQ(animate_frames(&bob, 3), (std::vector<int>{0, 0, 0}));

    const int seq[] = {3, 4, 5};
    ASSERT_EQ(bob_load_animation(&bob, 2, 3, seq), 1);
    EXPECT_EQ(bob.sequences[2][3], BOB_SEQ_END);
    bob.flags = BOB_FLAG_SEQUENCES;
    bob_set_anim_speed(&bob, 1);
    bob_set_animation(&bob, 2);
    EXPECT_EQ(animate_frames(&bob, 6), (std::vector<int>{4, 5, 3, 4, 5, 3}));
    EXPECT_EQ(bob.anim_done, 0);

    bob.flags |= BOB_FLAG_SEQ_ONCE;
    bob_set_animation(&bob, 2);
    EXPECT_EQ(animate_frames(&bob, 5), (std::vector<int>{4, 5, 5, 5, 5}));
    EXPECT_EQ(bob.anim_done, 1);

    // The game's speed: one step every tenth call.
    bob.flags = BOB_FLAG_SEQUENCES;
    bob_set_animation(&bob, 2);
    bob.anim_tick = 0;
    bob_set_anim_speed(&bob, 10);
    const auto frames = animate_frames(&bob, 20);
    EXPECT_EQ(frames[8], 5);  // held from the last step
    EXPECT_EQ(frames[9], 4);
    EXPECT_EQ(frames[19], 5);

    // A sequence that was never loaded is refused rather than read.
    bob_set_animation(&bob, 7);
    EXPECT_EQ(bob_animate(&bob), 0);
    bob_destroy(&bob);
}

TEST(Bob, CollisionBoxesAreThreeQuartersAnchoredTopLeft)
{
    Bob hero{}, minion{};
    hero.width = 44;
    hero.height = 60;
    bob_set_pos(&hero, 100, 200);
    minion.width = 56;
    minion.height = 52;
    struct Case { int x; int y; int hit; };
    for (const Case c : {Case{133, 200, 1}, Case{134, 200, 0}, Case{59, 200, 1}, Case{58, 200, 0},
                         Case{100, 161, 1}, Case{100, 160, 0}, Case{100, 245, 1}, Case{100, 246, 0}}) {
        bob_set_pos(&minion, c.x, c.y);
        EXPECT_EQ(bob_collide(&hero, &minion), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(bob_collide(&minion, &hero), c.hit) << c.x << "," << c.y;
    }
    // Fractions are cut toward zero after the sum.
    bob_set_pos(&minion, 0, 200);
    minion.x = 133.9f;
    EXPECT_EQ(bob_collide(&hero, &minion), 1);

    Bob tiny{};
    for (const auto& [w, h, self] : {std::tuple{1, 1, 0}, std::tuple{1, 8, 0}, std::tuple{8, 1, 0},
                                    std::tuple{2, 2, 1}, std::tuple{8, 8, 1}}) {
        tiny.width = w;
        tiny.height = h;
        EXPECT_EQ(bob_collide(&tiny, &tiny), self) << w << "x" << h;
    }
    EXPECT_EQ(bob_collide(&hero, nullptr), 0);
}

TEST(Bob, MoveWrapsOrBouncesAtTheClipRectangle)
{
    Bob bob{};
    bob.width = 44;
    bob.height = 10;
    bob.flags = BOB_FLAG_WRAP | BOB_FLAG_BOUNCE;  // wrap wins
    bob.x = 639.5f;
    bob.vx = 1.0f;
    bob_move(&bob);
    EXPECT_EQ(bob.x, -44.0f);
    EXPECT_EQ(bob.vx, 1.0f);
    bob.x = -44.0f;
    bob.vx = -1.0f;
    bob_move(&bob);
    EXPECT_EQ(bob.x, 639.0f);
    bob.vx = 0.0f;
    bob.y = 480.0f;
    bob_move(&bob);
    EXPECT_EQ(bob.y, -10.0f);

    // Bounce: outside the right limit the velocity flips on every move.
    bob.flags = BOB_FLAG_BOUNCE;
    bob.x = 600.0f;
    bob.y = 100.0f;
    bob_set_vel(&bob, 1, 0);
    bob_move(&bob);
    EXPECT_EQ(bob.vx, -1.0f);
    EXPECT_EQ(bob.x, 601.0f);  // not clamped
    bob_move(&bob);
    EXPECT_EQ(bob.vx, 1.0f);
    EXPECT_EQ(bob.x, 600.0f);

    // A smaller clip rectangle moves the limits.
    max_clip_x = 99;
    bob.flags = BOB_FLAG_WRAP;
    bob.x = 99.0f;
    bob_move(&bob);
    EXPECT_EQ(bob.x, -44.0f);
    max_clip_x = 639;
}

TEST(Bob, DrawIsKeyedClippedAndHonoursVisibility)
{
    // A 2 x 2 frame with colour 0 at its top-left, drawn onto an 8 x 4 surface.
    std::vector<uint8_t> sheet = {0, 6, 7, 8};
    const auto file = bmptest::make_bmp(2, 2, 8, sheet, bmptest::test_palette());
    BitmapFile bitmap{};
    ASSERT_EQ(bmp_load_memory(&bitmap, file.data(), file.size()), 1);
    Bob bob{};
    ASSERT_EQ(bob_create(&bob, 0, 0, 2, 2, 1, 0, 0, 0, 8), 1);
    ASSERT_EQ(bob_load_frame(&bob, &bitmap, 0, 0, 0, CUT_ABSOLUTE), 1);
    Surface* dest = vid_surface_create(8, 4, 8);
    ASSERT_NE(dest, nullptr);
    vid_surface_fill(dest, nullptr, 3);

    bob.x = 1.9f;  // truncated to 1
    bob.y = 1.0f;
    EXPECT_EQ(bob_draw(&bob, dest), 1);  // not visible: nothing drawn
    EXPECT_EQ(pixel_at(dest, 2, 1), 3);
    bob_show(&bob);
    EXPECT_EQ(bob_draw(&bob, dest), 1);
    EXPECT_EQ(pixel_at(dest, 1, 1), 3);  // key colour 0 left the surface alone
    EXPECT_EQ(pixel_at(dest, 2, 1), 6);
    EXPECT_EQ(pixel_at(dest, 1, 2), 7);
    EXPECT_EQ(pixel_at(dest, 2, 2), 8);

    // Partly off the left and bottom edges: the rest is cut, nothing breaks.
    bob.x = -1.0f;
    bob.y = 3.0f;
    EXPECT_EQ(bob_draw(&bob, dest), 1);
    EXPECT_EQ(pixel_at(dest, 0, 3), 6);
    bob.x = -100.0f;
    bob.y = -100.0f;
    EXPECT_EQ(bob_draw(&bob, dest), 1);

    // Stretched to 4 x 4 at (4, 0): each source pixel covers 2 x 2.
    bob.x = 4.0f;
    bob.y = 0.0f;
    EXPECT_EQ(bob_draw_scaled(&bob, 4, 4, dest), 1);
    EXPECT_EQ(pixel_at(dest, 4, 0), 3);
    EXPECT_EQ(pixel_at(dest, 7, 1), 6);
    EXPECT_EQ(pixel_at(dest, 5, 3), 7);

    // A locked destination refuses the blit.
    int32_t pitch = 0;
    vid_surface_lock(dest, &pitch);
    EXPECT_EQ(bob_draw(&bob, dest), 0);
    vid_surface_unlock(dest);
    bob_hide(&bob);
    EXPECT_FALSE(bob.flags & BOB_FLAG_VISIBLE);
    vid_surface_destroy(dest);
    bob_destroy(&bob);
}

TEST(Bob, SixteenBitFramesKeepTheirPixels)
{
    screen_bpp = 16;
    const uint16_t px[] = {0x0000, 0xF800, 0x07E0, 0x001F};
    std::vector<uint8_t> bytes(8);
    std::memcpy(bytes.data(), px, 8);
    const auto file = bmptest::make_bmp(2, 2, 16, bytes);
    BitmapFile bitmap{};
    ASSERT_EQ(bmp_load_memory(&bitmap, file.data(), file.size()), 1);
    Bob bob{};
    ASSERT_EQ(bob_create(&bob, 0, 0, 2, 2, 1, BOB_FLAG_VISIBLE, 0, 0, 16), 1);
    EXPECT_EQ(bob_load_frame(&bob, &bitmap, 0, 0, 0, CUT_ABSOLUTE), 0);  // 16-bit sheet
    ASSERT_EQ(bob_load_frame16(&bob, &bitmap, 0, 0, 0, CUT_ABSOLUTE), 1);
    Surface* dest = vid_surface_create(2, 2, 16);
    vid_surface_fill(dest, nullptr, 0x1234);
    EXPECT_EQ(bob_draw16(&bob, dest), 1);
    int32_t pitch = 0;
    const uint8_t* p = vid_surface_lock(dest, &pitch);
    uint16_t got[4];
    std::memcpy(&got[0], p, 4);
    std::memcpy(&got[2], p + pitch, 4);
    vid_surface_unlock(dest);
    EXPECT_EQ(got[0], 0x1234);
    EXPECT_EQ(got[1], 0xF800);
    EXPECT_EQ(got[2], 0x07E0);
    EXPECT_EQ(got[3], 0x001F);
    vid_surface_destroy(dest);
    bob_destroy(&bob);
    screen_bpp = 8;
}
