// The picture half of the asset generator.
#pragma once

// Writes BACKGROUNDS/*.BMP, BOBS/*.BMP, PALDATA2.PAL and worldmap.png under out_dir
// (creating the folders). Deterministic: the same bytes every run. Returns 1 on success;
// on failure prints the file and the problem on stderr and returns 0.
int assetgen_pictures(const char* out_dir);
