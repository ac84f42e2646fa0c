// The backgrounds: the 30 outdoor screens painted from one continuous world (ground,
// paths, lake, moat grounds, marsh, highland, shadows of the scenery placed on them), the
// three lairs, the status panel, and the intro, victory and game-over pictures.
#pragma once

#include <vector>

#include "tools/assetgen/art.h"

namespace world {

enum class Kind { Tree1, Tree2, Swamp1, Swamp2, Water1, Water2, Rock1, Rock2, Stone1, Stone2, Mountain, Bridge, Ancient, Door, Castle };

struct Placement {
    Kind kind;
    int x, y;  // top-left corner on the screen
};

// The scenery of one screen in drawing order, as the game places it (a piece placed twice
// appears twice). Empty for screens without scenery.
std::vector<Placement> placements(int screen);

// Screen backgrounds 0-29 (outdoors) and 31-33 (lairs), 640 x 480, status panel on top.
art::Canvas background(int screen);

// Full pictures; `hero` is a frame of the hero's sheet to stage in the scene (44 x 60).
art::Canvas intro(const art::Canvas& hero_back);
art::Canvas victory(const art::Canvas& hero_raised);
art::Canvas game_over();

}  // namespace world
