// The scenery pictures (one frame each) and the water surfaces they share with the
// backgrounds, so a tile sits invisibly in water painted around it.
#pragma once

#include "tools/assetgen/art.h"

namespace scenery {

art::Canvas tree1();         // 82 x 88 broadleaf tree
art::Canvas tree2();         // 32 x 84 fir
art::Canvas ancient_tree();  // 96 x 126, its trunk wide enough for the door at (28, 86)
art::Canvas rock1();         // 40 x 44 grey boulder
art::Canvas rock2();         // 40 x 44 sandstone pair
art::Canvas stone1();        // 56 x 106 broad standing stone
art::Canvas stone2();        // 30 x 104 slender standing stone
art::Canvas mountain();      // 80 x 80 peak; tiles into a range
art::Canvas water1();        // 80 x 80 lake water, seamless
art::Canvas water2();        // 80 x 80 moat water, seamless
art::Canvas swamp1();        // 80 x 80 swamp with a dead stump
art::Canvas swamp2();        // 80 x 80 swamp with reeds and lily pads
art::Canvas bridge();        // 80 x 150 plank bridge, crossed north to south
art::Canvas door();          // 40 x 40 arched door
art::Canvas castle();        // 256 x 192, gate at the bottom centre (x 108..148)

// Colour of open water at tile coordinates (u, v), periodic with 80 in both; `moat`
// selects the darker moat water. Backgrounds paint the same surface around the tiles.
art::Rgb water_colour(int u, int v, bool moat);
// The swamp surface, periodic with 80.
art::Rgb swamp_colour(int u, int v);

}  // namespace scenery
