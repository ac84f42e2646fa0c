// World screens and their scenery: the scenery pools (trees, swamp, water,
// rocks, standing stones, mountains, bridge, great tree, doors, castle) are
// made once at start-up and placed and drawn per screen from a fixed table.
// Needs the game state (game.h), bobs and the BMP loader.
#pragma once

#include "engine/gfx/bob.h"

// The scenery pools in load order.
enum SceneryPool {
    POOL_TREE1,
    POOL_TREE2,
    POOL_SWAMP1,
    POOL_SWAMP2,
    POOL_WATER1,
    POOL_WATER2,
    POOL_ROCK1,
    POOL_ROCK2,
    POOL_STONE1,
    POOL_STONE2,
    POOL_MOUNTAIN,
    POOL_BRIDGE,
    POOL_ANCIENT_TREE,
    POOL_DOOR,
    POOL_CASTLE,
    POOL_COUNT,
};

// One pool: its sheet, frame size and how many bobs it has.
struct SceneryPoolInfo {
    const char* sheet;
    int width;
    int height;
    int count;
};

// The pool's description (pool in 0..POOL_COUNT-1).
const SceneryPoolInfo& scenery_pool_info(int pool);

// Bob `index` of a pool, or null when there is no such bob.
Bob* scenery_bob(int pool, int index);

// Creates every scenery bob from its sheet (one frame cut from cell (0, 0)).
// Returns 1; 0 when a sheet is missing or unusable (the reason is printed)
// or a bob cannot be created. Called once by game_init.
int scenery_load();

// Places and draws the scenery of screen `screen_index` on the back surface,
// in table order; a bob placed twice keeps its last place. Screens without
// scenery (and indices outside 0-29) place and draw nothing. The caller parks
// every scenery bob first (scenery_park_all).
void scenery_draw_screen(int screen_index);

// Moves every scenery bob to the parking place (-100, -100).
void scenery_park_all();

// Destroys every scenery bob (harmless for bobs never created).
void scenery_destroy_all();
