// Scenery pools and the placement table of the world's screens.
#include "game/scenery.h"

#include <array>
#include <span>

#include "engine/gfx/gfx.h"
#include "game/game.h"

namespace {

// Every scenery bob is created with only the visible flag; bob_create receives this value for each
// pool.
constexpr int SCENERY_FLAGS = static_cast<int>(BOB_FLAG_VISIBLE);

// Indexed by SceneryPool number, so the order must match the enum: scenery_pool_info, scenery_bob
// and scenery_load all use the pool number as the index here. The count is the bound that
// scenery_bob checks an index against, and the number of bobs scenery_load creates for that pool.
// The bridge, great tree and castle have a count of 1 because each maps to a single bob.
constexpr std::array<SceneryPoolInfo, POOL_COUNT> POOLS = {{
    {"BOBS/TREEBOB1.BMP", 82, 88, TREE1_COUNT},
    {"BOBS/TREEBOB2.BMP", 32, 84, TREE2_COUNT},
    {"BOBS/SWAMPBOB1.BMP", 80, 80, SWAMP1_COUNT},
    {"BOBS/SWAMPBOB2.BMP", 80, 80, SWAMP2_COUNT},
    {"BOBS/WATERBOB1.BMP", 80, 80, WATER1_COUNT},
    {"BOBS/WATERBOB2.BMP", 80, 80, WATER2_COUNT},
    {"BOBS/ROCKBOB1.BMP", 40, 44, ROCK1_COUNT},
    {"BOBS/ROCKBOB2.BMP", 40, 44, ROCK2_COUNT},
    {"BOBS/STONEBOB1.BMP", 56, 106, STONE1_COUNT},
    {"BOBS/STONEBOB2.BMP", 30, 104, STONE2_COUNT},
    {"BOBS/MOUNTAINBOB1.BMP", 80, 80, MOUNTAIN_COUNT},
    {"BOBS/BRIDGEBOB1.BMP", 80, 150, 1},
    {"BOBS/ANCIENTTREEBOB.BMP", 96, 126, 1},
    {"BOBS/DOORBOB.BMP", 40, 40, DOOR_COUNT},
    {"BOBS/CASTLEBOB.BMP", 256, 192, 1},
}};

// One placement: bob `index` of `pool` with its top-left corner at (x, y).
struct Placement {
    // pool is a SceneryPool value, and index must be below that pool's count, or scenery_bob
    // returns null for the entry.
    int pool;
    int index;
    int x;
    int y;
};

// Each screen's entries are drawn in order, so a later entry covers an earlier one where they
// overlap. Here the great tree (96x126 at (320, 240)) spans x 320-416 and y 240-366. The door at
// (348, 326), 40x40, lies inside that area and is listed after the tree, so it is drawn on top.
constexpr Placement SCREEN_0[] = {
    {POOL_TREE1, 0, 0, 100},
    {POOL_TREE1, 1, 82, 100},
    {POOL_TREE1, 2, 164, 100},
    {POOL_TREE1, 3, 246, 100},
    {POOL_TREE1, 4, 328, 100},
    {POOL_TREE1, 5, 410, 100},
    {POOL_TREE1, 6, 492, 100},
    {POOL_TREE1, 7, 0, 188},
    {POOL_TREE1, 8, 0, 276},
    {POOL_TREE1, 9, 0, 364},
    {POOL_TREE2, 0, 82, 332},
    {POOL_TREE2, 1, 164, 184},
    {POOL_TREE2, 2, 120, 268},
    {POOL_ANCIENT_TREE, 0, 320, 240},
    {POOL_DOOR, 1, 348, 326},
};
constexpr Placement SCREEN_1[] = {
    {POOL_TREE1, 0, 0, 100},
    {POOL_TREE1, 1, 0, 188},
    {POOL_TREE1, 2, 82, 332},
    {POOL_TREE1, 3, 0, 364},
    {POOL_TREE1, 4, 200, 200},
    {POOL_TREE1, 5, 290, 250},
    {POOL_TREE1, 6, 350, 300},
    {POOL_TREE1, 7, 320, 390},
    {POOL_TREE1, 8, 450, 190},
    {POOL_TREE2, 0, 40, 276},
    {POOL_TREE2, 1, 164, 184},
    {POOL_TREE2, 2, 120, 248},
    {POOL_TREE2, 3, 500, 280},
};
constexpr Placement SCREEN_2[] = {
    {POOL_TREE1, 0, 25, 100},
    {POOL_TREE1, 1, 50, 188},
    {POOL_TREE1, 2, 132, 332},
    {POOL_TREE1, 3, 50, 364},
    {POOL_TREE1, 4, 250, 200},
    {POOL_TREE1, 5, 340, 250},
    {POOL_TREE1, 6, 400, 300},
    {POOL_TREE1, 7, 300, 300},
    {POOL_TREE2, 0, 90, 276},
    {POOL_TREE2, 1, 214, 184},
    {POOL_TREE2, 2, 170, 248},
};
constexpr Placement SCREEN_3[] = {
    {POOL_TREE1, 0, 82, 332},
    {POOL_TREE1, 1, 0, 364},
    {POOL_TREE1, 2, 250, 200},
    {POOL_TREE1, 3, 290, 250},
    {POOL_TREE1, 4, 400, 300},
    {POOL_TREE1, 5, 300, 300},
    {POOL_TREE2, 0, 90, 276},
    {POOL_TREE2, 1, 214, 184},
    {POOL_TREE2, 2, 170, 248},
    {POOL_TREE2, 3, 550, 280},
};
constexpr Placement SCREEN_4[] = {
    {POOL_TREE2, 0, 200, 200},
    {POOL_TREE2, 1, 290, 250},
    {POOL_TREE2, 2, 350, 300},
    {POOL_TREE2, 3, 320, 390},
    {POOL_TREE2, 4, 450, 190},
    {POOL_TREE2, 5, 40, 276},
    {POOL_TREE2, 6, 164, 184},
    {POOL_TREE2, 7, 500, 280},
};
constexpr Placement SCREEN_5[] = {
    {POOL_TREE2, 0, 200, 200},
    {POOL_TREE2, 1, 290, 250},
    {POOL_TREE2, 2, 350, 300},
    {POOL_TREE2, 3, 100, 300},
    {POOL_TREE1, 0, 40, 200},
    {POOL_TREE1, 1, 500, 280},
    {POOL_ROCK1, 1, 450, 190},
};
constexpr Placement SCREEN_6[] = {
    {POOL_TREE1, 0, 200, 200},
    {POOL_TREE1, 1, 290, 250},
    {POOL_TREE2, 2, 350, 300},
    {POOL_TREE2, 3, 100, 300},
    {POOL_TREE2, 0, 40, 200},
    {POOL_TREE2, 1, 500, 280},
    {POOL_ROCK2, 1, 150, 190},
};
constexpr Placement SCREEN_7[] = {
    {POOL_TREE2, 0, 200, 240},
    {POOL_TREE2, 1, 290, 250},
    {POOL_TREE2, 2, 350, 300},
    {POOL_TREE2, 3, 450, 190},
    {POOL_ROCK1, 0, 300, 390},
    {POOL_ROCK1, 1, 40, 276},
    {POOL_TREE1, 0, 164, 140},
    {POOL_ROCK2, 0, 500, 280},
};
constexpr Placement SCREEN_8[] = {
    {POOL_TREE1, 0, 200, 200},
    {POOL_TREE1, 1, 290, 250},
    {POOL_TREE1, 2, 400, 130},
    {POOL_TREE1, 3, 100, 300},
    {POOL_TREE2, 0, 40, 200},
    {POOL_TREE2, 1, 500, 280},
    {POOL_ROCK2, 0, 150, 190},
    {POOL_ROCK1, 0, 425, 400},
};
constexpr Placement SCREEN_9[] = {
    {POOL_STONE1, 0, 300, 100},
    {POOL_STONE1, 1, 300, 300},
    {POOL_STONE2, 0, 150, 200},
    {POOL_STONE2, 1, 475, 200},
};
constexpr Placement SCREEN_10[] = {
    {POOL_TREE2, 0, 200, 300},
    {POOL_TREE2, 1, 40, 200},
    {POOL_ROCK2, 0, 425, 400},
    {POOL_ROCK1, 0, 150, 190},
};
constexpr Placement SCREEN_11[] = {
    {POOL_TREE2, 0, 200, 200},
    {POOL_TREE2, 1, 290, 250},
    {POOL_TREE2, 2, 400, 130},
    {POOL_TREE1, 0, 40, 200},
    {POOL_TREE1, 1, 500, 280},
    {POOL_ROCK1, 0, 150, 190},
    {POOL_ROCK2, 0, 425, 400},
};
constexpr Placement SCREEN_12[] = {
    {POOL_TREE1, 0, 200, 200},
    {POOL_TREE1, 2, 400, 130},
    {POOL_TREE2, 0, 290, 250},
    {POOL_TREE2, 1, 40, 200},
    {POOL_TREE2, 2, 500, 280},
    {POOL_ROCK1, 0, 150, 320},
    {POOL_ROCK2, 0, 425, 400},
};
constexpr Placement SCREEN_13[] = {
    {POOL_TREE1, 0, 200, 200},
    {POOL_ROCK1, 0, 150, 320},
    {POOL_ROCK1, 1, 400, 130},
    {POOL_ROCK2, 0, 425, 400},
    {POOL_ROCK2, 1, 40, 200},
    {POOL_ROCK2, 2, 500, 280},
};
constexpr Placement SCREEN_14[] = {
    {POOL_ROCK1, 0, 500, 300},
    {POOL_ROCK2, 0, 325, 400},
    {POOL_ROCK2, 1, 140, 200},
};
// Water piece 4 is listed twice. It is drawn at (240, 340) and then at (160, 340), and it is left
// at (160, 340). Piece 9 is likewise drawn at y 260 and 180 and ends at 180. The castle, 256x192
// at (200, 100), spans y 100-292; door 2 at (308, 253) comes after it and is drawn over it.
constexpr Placement SCREEN_15[] = {
    {POOL_WATER2, 0, 80, 100},
    {POOL_WATER2, 1, 80, 180},
    {POOL_WATER2, 2, 80, 260},
    {POOL_WATER2, 3, 80, 340},
    {POOL_WATER2, 4, 240, 340},
    {POOL_WATER2, 4, 160, 340},
    {POOL_BRIDGE, 0, 240, 300},
    {POOL_WATER2, 6, 320, 340},
    {POOL_WATER2, 7, 400, 340},
    {POOL_WATER2, 8, 480, 340},
    {POOL_WATER2, 9, 480, 260},
    {POOL_WATER2, 9, 480, 180},
    {POOL_WATER2, 10, 480, 100},
    {POOL_CASTLE, 0, 200, 100},
    {POOL_DOOR, 2, 308, 253},
};
// Seven water pieces form a row along y 400, from x 40 to 520 in steps of 80, the frame width.
constexpr Placement SCREEN_19[] = {
    {POOL_WATER1, 0, 40, 400},
    {POOL_WATER1, 1, 120, 400},
    {POOL_WATER1, 2, 200, 400},
    {POOL_WATER1, 3, 280, 400},
    {POOL_WATER1, 4, 360, 400},
    {POOL_WATER1, 5, 440, 400},
    {POOL_WATER1, 6, 520, 400},
    {POOL_ROCK1, 0, 40, 150},
    {POOL_ROCK2, 0, 400, 300},
};
// Swamp pieces run along y 100 from x 0 to 560 in steps of 80, then down the column at x 560 to y
// 420. Swamp1 pieces are mixed into the swamp2 run.
constexpr Placement SCREEN_25[] = {
    {POOL_SWAMP2, 0, 0, 100},
    {POOL_SWAMP2, 1, 80, 100},
    {POOL_SWAMP2, 2, 160, 100},
    {POOL_SWAMP2, 3, 240, 100},
    {POOL_SWAMP1, 0, 320, 100},
    {POOL_SWAMP2, 4, 400, 100},
    {POOL_SWAMP2, 5, 480, 100},
    {POOL_SWAMP2, 6, 560, 100},
    {POOL_SWAMP2, 7, 560, 180},
    {POOL_SWAMP1, 1, 560, 260},
    {POOL_SWAMP2, 8, 560, 340},
    {POOL_SWAMP1, 2, 560, 420},
};
// Two mountain columns sit 80 px apart, one at x 560 (pieces 0-4) and one at x 480 (pieces 5-9).
// Their rows are 80 px apart, matching the 80x80 frame, from y 125 down to 445.
constexpr Placement SCREEN_27[] = {
    {POOL_MOUNTAIN, 0, 560, 125},
    {POOL_MOUNTAIN, 5, 480, 125},
    {POOL_MOUNTAIN, 1, 560, 205},
    {POOL_MOUNTAIN, 6, 480, 205},
    {POOL_MOUNTAIN, 2, 560, 285},
    {POOL_MOUNTAIN, 7, 480, 285},
    {POOL_MOUNTAIN, 3, 560, 365},
    {POOL_MOUNTAIN, 8, 480, 365},
    {POOL_MOUNTAIN, 4, 560, 445},
    {POOL_MOUNTAIN, 9, 480, 445},
};
constexpr Placement SCREEN_28[] = {
    {POOL_MOUNTAIN, 0, 560, 100},
    {POOL_MOUNTAIN, 5, 480, 100},
    {POOL_MOUNTAIN, 1, 560, 180},
    {POOL_MOUNTAIN, 6, 480, 180},
    {POOL_MOUNTAIN, 2, 560, 260},
    {POOL_MOUNTAIN, 7, 480, 260},
    {POOL_MOUNTAIN, 3, 560, 340},
    {POOL_MOUNTAIN, 8, 480, 340},
    {POOL_MOUNTAIN, 4, 560, 420},
    {POOL_MOUNTAIN, 9, 480, 420},
};
// The door is placed at (478, 280), at the left edge of the x 480 column. Its last listing follows
// every mountain piece, so it is drawn over them.
constexpr Placement SCREEN_29[] = {
    {POOL_MOUNTAIN, 0, 560, 100},
    {POOL_MOUNTAIN, 5, 480, 100},
    {POOL_DOOR, 0, 478, 280},
    {POOL_MOUNTAIN, 1, 560, 180},
    {POOL_MOUNTAIN, 6, 480, 180},
    {POOL_DOOR, 0, 478, 280},
    {POOL_MOUNTAIN, 2, 560, 260},
    {POOL_MOUNTAIN, 7, 480, 260},
    {POOL_DOOR, 0, 478, 280},
    {POOL_MOUNTAIN, 3, 560, 340},
    {POOL_MOUNTAIN, 8, 480, 340},
    {POOL_DOOR, 0, 478, 280},
    {POOL_MOUNTAIN, 4, 560, 420},
    {POOL_MOUNTAIN, 9, 480, 420},
    {POOL_DOOR, 0, 478, 280},
};

// The position in this array is the screen number, and the empty entries keep later tables
// aligned: SCREEN_19 must sit at index 19, SCREEN_25 at 25. Its size of 30 is also the bound
// scenery_draw_screen checks.
constexpr std::array<std::span<const Placement>, 30> PLACEMENTS = {{
    SCREEN_0,
    SCREEN_1,
    SCREEN_2,
    SCREEN_3,
    SCREEN_4,
    SCREEN_5,
    SCREEN_6,
    SCREEN_7,
    SCREEN_8,
    SCREEN_9,
    SCREEN_10,
    SCREEN_11,
    SCREEN_12,
    SCREEN_13,
    SCREEN_14,
    SCREEN_15,
    {},
    {},
    {},
    SCREEN_19,
    {},
    {},
    {},
    {},
    {},
    SCREEN_25,
    {},
    SCREEN_27,
    SCREEN_28,
    SCREEN_29,
}};

}  // namespace

// Indexes without a range check, so the caller keeps pool within 0..POOL_COUNT-1.
const SceneryPoolInfo& scenery_pool_info(int pool)
{
    return POOLS[static_cast<size_t>(pool)];
}

Bob* scenery_bob(int pool, int index)
{
    // Both the pool and the index are checked before any game array is touched. For example,
    // scenery_bob(POOL_BRIDGE, 1) returns null because the bridge count is 1.
    if (pool < 0 || pool >= POOL_COUNT || index < 0 || index >= POOLS[static_cast<size_t>(pool)].count)
        return nullptr;
    switch (pool) {
    case POOL_TREE1: return &game.tree1_bobs[index];
    case POOL_TREE2: return &game.tree2_bobs[index];
    case POOL_SWAMP1: return &game.swamp1_bobs[index];
    case POOL_SWAMP2: return &game.swamp2_bobs[index];
    case POOL_WATER1: return &game.water1_bobs[index];
    case POOL_WATER2: return &game.water2_bobs[index];
    case POOL_ROCK1: return &game.rock1_bobs[index];
    case POOL_ROCK2: return &game.rock2_bobs[index];
    case POOL_STONE1: return &game.stone1_bobs[index];
    case POOL_STONE2: return &game.stone2_bobs[index];
    case POOL_MOUNTAIN: return &game.mountain_bobs[index];
    // For the single-bob pools, the check above has already limited the index to 0, and the index
    // is not used here.
    case POOL_BRIDGE: return &game.bridge_bob;
    case POOL_ANCIENT_TREE: return &game.ancient_tree_bob;
    case POOL_DOOR: return &game.door_bobs[index];
    case POOL_CASTLE: return &game.castle_bob;
    default: return nullptr;
    }
}

// Runs pool by pool in enum order. The sheet is loaded, every bob of the pool gets frame 0 from
// game.scratch_bitmap, and that bitmap is unloaded before the next pool. On a failure it returns 0
// at once and leaves the bobs already created in place; scenery_destroy_all then releases them.
int scenery_load()
{
    for (int pool = 0; pool < POOL_COUNT; ++pool) {
        const SceneryPoolInfo& info = POOLS[static_cast<size_t>(pool)];
        // A failing sheet stops the whole load, so later pools are never created.
        if (!game_load_bitmap(info.sheet, info.width + 1, info.height + 1))
            return 0;
        // The first pool is made at the parking place, the others at (0, 0);
        // the first play frame parks them all before anything is tested.
        const int start = pool == POOL_TREE1 ? PARK_X : 0;
        for (int i = 0; i < info.count; ++i) {
            Bob* bob = scenery_bob(pool, i);
            // Each bob gets one frame at the pool's width and height, starting at (start, start).
            if (!bob_create(bob, start, start, info.width, info.height, 1, SCENERY_FLAGS,
                            DDSCAPS_SYSTEMMEMORY, 0, 8)) {
                game_report_failure(info.sheet, "cannot create its sprite");
                return 0;
            }
            // Every bob of a pool cuts its frame from the same cell, (0, 0), so the bobs of a pool
            // share one image.
            bob_load_frame(bob, &game.scratch_bitmap, 0, 0, 0, CUT_CELL);
        }
        bmp_unload_file(&game.scratch_bitmap);
    }
    return 1;
}

void scenery_draw_screen(int screen_index)
{
    // An index outside the table draws nothing, as screens with empty entries do.
    if (screen_index < 0 || screen_index >= static_cast<int>(PLACEMENTS.size()))
        return;
    for (const Placement& p : PLACEMENTS[static_cast<size_t>(screen_index)]) {
        Bob* bob = scenery_bob(p.pool, p.index);
        // Because the position is set and the bob drawn at once, a bob listed twice appears at
        // both places on the back surface but keeps the later position.
        bob_set_pos(bob, p.x, p.y);
        bob_draw(bob, gfx_back);
    }
}

void scenery_park_all()
{
    // Covers every bob of every pool, not just those of the last screen drawn, so no bob keeps a
    // position from a previous screen.
    for (int pool = 0; pool < POOL_COUNT; ++pool)
        for (int i = 0; i < POOLS[static_cast<size_t>(pool)].count; ++i)
            bob_set_pos(scenery_bob(pool, i), PARK_X, PARK_Y);
}

void scenery_destroy_all()
{
    // Walks the same pool and index range as scenery_load, so every bob it may have created is
    // destroyed.
    for (int pool = 0; pool < POOL_COUNT; ++pool)
        for (int i = 0; i < POOLS[static_cast<size_t>(pool)].count; ++i)
            bob_destroy(scenery_bob(pool, i));
}
