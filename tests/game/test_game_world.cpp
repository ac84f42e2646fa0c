// Walking, obstacles, screen edges, doors and lairs, the lost-hero rule and
// the per-screen scenery, through real play frames.
#include "game/scenery.h"
#include "game_harness.h"

namespace {

struct WalkCase {
    const char* name;
    std::vector<int> keys;
    int dx;
    int dy;
    int sequence;
    int attacking;
    int step_x;
    int step_y;
};

}  // namespace

TEST_F(GameRun, KeysStepTheHeroAndChooseHisSequence)
{
    const WalkCase cases[] = {
        {"right", {DIK_RIGHT}, 3, 0, 0, 0, 3, 0},
        {"left", {DIK_LEFT}, -3, 0, 2, 0, -3, 0},
        {"up", {DIK_UP}, 0, -3, 1, 0, 0, -3},
        {"down", {DIK_DOWN}, 0, 3, 3, 0, 0, 3},
        {"right wins over left", {DIK_RIGHT, DIK_LEFT}, 3, 0, 0, 0, 3, 0},
        {"up wins over down", {DIK_UP, DIK_DOWN}, 0, -3, 1, 0, 0, -3},
        // Diagonal: both axes move, but the vertical key clears step_x.
        {"right and up", {DIK_RIGHT, DIK_UP}, 3, -3, 1, 0, 0, -3},
        {"left and down", {DIK_LEFT, DIK_DOWN}, -3, 3, 3, 0, 0, 3},
        {"up beats space", {DIK_UP, DIK_SPACE}, 0, -3, 1, 0, 0, -3},
        {"space attacks", {DIK_SPACE}, 0, 0, 4, 1, 0, 0},
        {"right with space walks", {DIK_RIGHT, DIK_SPACE}, 3, 0, 7, 0, 3, 0},
        {"no key stands", {}, 0, 0, 8, 0, 0, 0},
    };
    start_play();
    clear_minions();
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        place_hero(4, 4, 300, 300, FACE_DOWN);  // screen 24: no scenery
        hold({});
        for (int k : c.keys)
            replay_key(k, 1);
        frames(1);
        EXPECT_EQ(hero_x(), 300.0f + static_cast<float>(c.dx));
        EXPECT_EQ(hero_y(), 300.0f + static_cast<float>(c.dy));
        EXPECT_EQ(game.hero_bob.sequence, c.sequence);
        EXPECT_EQ(game.hero_attacking, c.attacking);
        EXPECT_EQ(game.step_x, c.step_x);
        EXPECT_EQ(game.step_y, c.step_y);
        EXPECT_EQ(game.screen_index, 24);
    }

    // Ten frames of RIGHT from x = 200: three pixels a frame.
    place_hero(4, 4, 200, 300);
    hold({DIK_RIGHT});
    frames(10);
    EXPECT_EQ(hero_x(), 230.0f);

    // Releasing after walking left stands facing left.
    hold({DIK_LEFT});
    frames(1);
    hold({});
    frames(1);
    EXPECT_EQ(game.hero_bob.sequence, 10);
}

TEST_F(GameRun, ObstaclesTakeTheStepBack)
{
    start_play();
    clear_minions();
    // Screen 19: a rock at (40, 150). Walking left reaches it at x = 69.
    place_hero(3, 4, 75, 150, FACE_LEFT);
    hold({DIK_LEFT});
    frames(1);
    EXPECT_EQ(hero_x(), 72.0f);
    frames(1);
    EXPECT_EQ(hero_x(), 72.0f);  // drawn at 69, put back

    // Diagonal up-right into the rock from below: only the vertical part is
    // taken back, the hero keeps the three pixels to the right.
    place_hero(3, 4, 40, 186, FACE_UP);
    hold({DIK_RIGHT, DIK_UP});
    frames(1);
    EXPECT_EQ(hero_x(), 43.0f);
    EXPECT_EQ(hero_y(), 186.0f);

    // Standing still inside an obstacle: no step, nothing to take back.
    place_hero(3, 4, 50, 160);
    hold({});
    frames(3);
    EXPECT_EQ(hero_x(), 50.0f);
    EXPECT_EQ(hero_y(), 160.0f);

    // The castle on screen 15 blocks like an obstacle.
    place_hero(3, 0, 250, 247, FACE_UP);
    hold({DIK_UP});
    frames(1);
    EXPECT_EQ(hero_y(), 244.0f);
    frames(1);
    EXPECT_EQ(hero_y(), 244.0f);
}

TEST_F(GameRun, ScreenEdgesMoveTheHeroAcrossTheGridAndHoldHimAtItsBorder)
{
    struct EdgeCase {
        const char* name;
        int col, row, x, y, key;
        int to_col, to_row, to_x, to_y;
    };
    const EdgeCase cases[] = {
        {"right to the next column", 3, 3, 617, 300, DIK_RIGHT, 4, 3, -22, 300},
        {"right at the east border", 5, 1, 617, 300, DIK_RIGHT, 5, 1, 617, 300},
        {"left to the previous column", 3, 3, -21, 300, DIK_LEFT, 2, 3, 618, 300},
        {"left at the west border", 0, 2, -21, 300, DIK_LEFT, 0, 2, -22, 300},
        {"up to the previous row", 4, 2, 300, 96, DIK_UP, 4, 1, 300, 450},
        {"up at the north border", 4, 0, 300, 96, DIK_UP, 4, 0, 300, 95},
        {"down to the next row", 4, 2, 300, 449, DIK_DOWN, 4, 3, 300, 95},
        {"down at the south border", 4, 4, 300, 449, DIK_DOWN, 4, 4, 300, 449},
        {"right in lair 31 leads nowhere", 6, 1, 617, 300, DIK_RIGHT, 6, 1, 617, 300},
        {"down in lair 31 leads nowhere", 6, 1, 300, 449, DIK_DOWN, 6, 1, 300, 449},
        {"up in lair 32 leads nowhere", 6, 2, 300, 96, DIK_UP, 6, 2, 300, 95},
    };
    start_play();
    clear_minions();
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        place_hero(c.col, c.row, c.x, c.y);
        hold({c.key});
        frames(1);
        EXPECT_EQ(game.screen_col, c.to_col);
        EXPECT_EQ(game.screen_row, c.to_row);
        EXPECT_EQ(hero_x(), static_cast<float>(c.to_x));
        EXPECT_EQ(hero_y(), static_cast<float>(c.to_y));
    }
}

TEST_F(GameRun, EachDoorLeadsIntoItsLairAndTheLairOutBesideIt)
{
    struct DoorCase {
        const char* name;
        int col, row, x, y, key;  // one step from touching the door
        int lair, lair_x, lair_y;
        int exit_key;  // from the lair's arrival point toward its way out
        int back_index, back_x, back_y;
    };
    const DoorCase cases[] = {
        {"door 0 on screen 29", 5, 4, 443, 280, DIK_RIGHT, 31, -22, 240, DIK_LEFT, 29, 434, 280},
        {"door 1 on screen 0", 0, 0, 348, 358, DIK_UP, 32, 320, 450, DIK_DOWN, 0, 348, 356},
        {"door 2 on screen 15", 3, 0, 308, 284, DIK_UP, 33, 320, 450, DIK_DOWN, 15, 308, 284},
    };
    start_play();
    clear_minions();
    for (const DoorCase& c : cases) {
        SCOPED_TRACE(c.name);
        place_hero(c.col, c.row, c.x, c.y);
        hold({c.key});
        frames(1);
        EXPECT_EQ(game.screen_col * 5 + game.screen_row, c.lair);
        EXPECT_EQ(hero_x(), static_cast<float>(c.lair_x));
        EXPECT_EQ(hero_y(), static_cast<float>(c.lair_y));
        EXPECT_TRUE(looping("evil"));
        EXPECT_FALSE(playing(game.sound_arrival));

        hold({c.exit_key});
        frames(1);
        EXPECT_EQ(game.screen_index, c.lair);
        EXPECT_EQ(game.screen_col * 5 + game.screen_row, c.back_index);
        EXPECT_EQ(hero_x(), static_cast<float>(c.back_x));
        EXPECT_EQ(hero_y(), static_cast<float>(c.back_y));
        EXPECT_FALSE(playing(game.sound_evil));
        EXPECT_TRUE(looping("arrival"));

        // Back outside, the hero stands clear of the door.
        hold({});
        frames(1);
        EXPECT_EQ(game.screen_index, c.back_index);
    }
}

TEST_F(GameRun, ALostHeroComesBackInTheMiddleAndNeverLeavesTheGrid)
{
    struct LostCase {
        const char* name;
        int col, row;
        int to_col;
    };
    const LostCase cases[] = {
        {"column 1 moves one column west", 1, 4, 0},
        {"column 0 stays on the grid", 0, 4, 0},
        {"column 5 is left alone", 5, 4, 5},
        {"a lair is left alone", 6, 1, 6},
    };
    start_play();
    clear_minions();
    for (const LostCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Knocked below the screen and off its left side at once.
        place_hero(c.col, c.row, -10, 500);
        hold({});
        frames(1);
        EXPECT_EQ(hero_x(), 320.0f);
        EXPECT_EQ(hero_y(), 340.0f);
        EXPECT_EQ(game.screen_col, c.to_col);
        EXPECT_EQ(game.screen_row, c.row);
        frames(1);
        EXPECT_GE(game.screen_index, 0);
        EXPECT_LT(game.screen_index, SCREEN_COUNT);
    }
}

TEST_F(GameRun, SceneryOfAScreenKeepsOnlyItsLastPlaceAndLeavesWithTheScreen)
{
    start_play();
    clear_minions();
    place_hero(3, 0, 258, 260, FACE_DOWN);  // screen 15, on the bridge's column
    hold({});
    frames(1);
    // Tiles placed twice block only at their second place.
    EXPECT_EQ(game.water2_bobs[4].x, 160.0f);
    EXPECT_EQ(game.water2_bobs[4].y, 340.0f);
    EXPECT_EQ(game.water2_bobs[9].x, 480.0f);
    EXPECT_EQ(game.water2_bobs[9].y, 180.0f);
    EXPECT_EQ(game.water2_bobs[5].x, -100.0f);  // never used

    // Down across the bridge over the moat: never blocked.
    hold({DIK_DOWN});
    for (int i = 1; i <= 50; ++i) {
        frames(1);
        ASSERT_EQ(hero_y(), 260.0f + 3.0f * static_cast<float>(i)) << "frame " << i;
    }
    // Right through the gap at (480, 260) that the second placement opened.
    place_hero(3, 0, 400, 275, FACE_RIGHT);
    hold({DIK_RIGHT});
    for (int i = 1; i <= 50; ++i) {
        frames(1);
        ASSERT_EQ(hero_x(), 400.0f + 3.0f * static_cast<float>(i)) << "frame " << i;
    }

    // Screen 29 places its door five times; it ends at the same spot.
    place_hero(5, 4, 100, 300);
    hold({});
    frames(1);
    EXPECT_EQ(game.door_bobs[0].x, 478.0f);
    EXPECT_EQ(game.door_bobs[0].y, 280.0f);

    // A screen without scenery leaves every scenery bob parked.
    place_hero(3, 1, 300, 300);
    frames(1);
    for (int pool = 0; pool < POOL_COUNT; ++pool)
        for (int i = 0; i < scenery_pool_info(pool).count; ++i) {
            EXPECT_EQ(scenery_bob(pool, i)->x, -100.0f) << pool << " " << i;
            EXPECT_EQ(scenery_bob(pool, i)->y, -100.0f) << pool << " " << i;
        }
}
