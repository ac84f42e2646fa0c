// Font platform layer: opens one TrueType font and renders single printable
// glyphs as coverage bitmaps in our own types (the engine draws them itself).
#pragma once

#include <cstdint>
#include <vector>

// The font the engine's text uses unless told otherwise.
inline constexpr const char* FONT_DEFAULT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline constexpr int FONT_DEFAULT_POINT_SIZE = 13;  // about 16 px per line

// One rendered glyph: a width x height bitmap (row-major, 1 = ink, 0 = none)
// whose top row is the top of the line cell. Draw it at pen x + offset_x and
// move the pen by advance.
struct FontGlyph {
    int32_t width;
    int32_t height;
    int32_t advance;
    int32_t offset_x;
    std::vector<uint8_t> coverage;
};

// Opens the font file at point_size (closing one opened before). Returns 1,
// or 0 with the reason in font_error().
[[nodiscard]] int font_open(const char* path, int point_size);
void font_close();
const char* font_error();

// Height of one line of text in pixels (0 when no font is open).
int font_line_height();

// Renders character ch (32-126) into *glyph. Returns 1, or 0 when no font is
// open or the glyph cannot be rendered.
int font_render_glyph(int ch, FontGlyph* glyph);
