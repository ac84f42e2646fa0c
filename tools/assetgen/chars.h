// The characters' animation frames: the hero, the two minion kinds and the three bosses,
// drawn from one shaded, outlined figure model in a top-down three-quarter view.
#pragma once

#include <vector>

#include "tools/assetgen/art.h"

namespace chars {

// Frames in sheet order, each a canvas of the sprite's size with an empty one-pixel margin.
std::vector<art::Canvas> hero_frames();      // 44 x 60, 23 frames
std::vector<art::Canvas> firbolg_frames();   // 56 x 52, 10 frames
std::vector<art::Canvas> fomorian_frames();  // 62 x 76, 12 frames
std::vector<art::Canvas> domnann_frames();   // 72 x 80, 12 frames
std::vector<art::Canvas> balor_frames();     // 72 x 80, 10 frames
std::vector<art::Canvas> eiric_frames();     // 72 x 80, 10 frames

}  // namespace chars
