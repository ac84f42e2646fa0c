// Text in pictures: DejaVu outline fonts rendered with SDL2_ttf and blended onto a canvas.
#pragma once

#include <string>

#include "tools/assetgen/art.h"

namespace textart {

struct Style {
    const char* font = "DejaVuSerif-Bold.ttf";  // a file in the DejaVu font folder
    int size = 24;                               // point size
    art::Rgb top{255, 255, 255};                 // fill colour at the top of the letters
    art::Rgb bottom{255, 255, 255};              // fill colour at the bottom (vertical gradient)
    art::Rgb edge{12, 10, 20};                   // outline colour
    int outline = 2;                             // outline width in pixels (0: none)
    int shadow = 2;                              // drop shadow offset (0: none)
};

// Draws `s` with its top edge at y; x is the left edge, or the centre when `centred`.
// Returns false (with a message) when the font cannot be opened or the text not rendered.
bool draw(art::Canvas& cv, const std::string& s, int x, int y, const Style& st, bool centred);

// False once any draw has failed (the pictures then lack text and must not be kept).
bool all_drawn();

// Closes the fonts and the font library.
void shutdown();

}  // namespace textart
