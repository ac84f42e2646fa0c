// Writers of the picture generator: 8-bit BMP files, the palette text file, PNG pictures,
// and the assembly of sprite sheets from frame canvases.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/art.h"

namespace out {

// An 8-bit picture: palette indices, top row first, exactly w * h bytes.
struct Indexed {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
};

// Creates `path` as a directory if it does not exist. Returns false with a message on stderr.
bool make_dir(const std::string& path);

// Writes an uncompressed bottom-up 8-bit BMP with the shared 256-entry colour table. The
// width must be a multiple of 4 (rows are stored without padding). Returns false with a
// message naming the file on failure.
bool write_bmp(const std::string& path, const Indexed& img);

// Writes the shared palette as text: "\n%d %d %d %d" for each of the 256 entries.
bool write_pal(const std::string& path);

// Writes a 24-bit PNG from packed RGB bytes (w * h * 3), through SDL_image.
bool write_png(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb);

// Sprite sheet: frames in a grid `cols` cells wide, each cell fw x fh, with a one-pixel
// grid line (colour art::grid_index()) before every cell and after the last; the width is
// padded with colour-0 columns to a multiple of 4. Frame i sits in column i % cols, row i / cols.
// `dither` is the ordered-dither amplitude (ground tiles use the backgrounds' amount so they
// sit in the painted ground without a seam).
Indexed sheet(const std::vector<art::Canvas>& frames, int fw, int fh, int cols, float dither = 3.0f);

// A full picture from a canvas, quantised with ordered dither.
Indexed picture(const art::Canvas& cv, float dither);

// The palette colours of an indexed picture as packed RGB bytes.
std::vector<uint8_t> to_rgb(const Indexed& img);

}  // namespace out
