// Font platform layer on SDL2_ttf: one open font, glyphs rendered solid
// (no antialiasing) and copied out as 0/1 coverage.
#include "engine/platform/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

namespace {

// The one open font; font_open closes any earlier one before opening, so a failed open leaves none
// open.
TTF_Font* font = nullptr;
// TTF_Init runs at most once: font_close leaves the library started, so a later font_open skips
// it.
bool ttf_started = false;
// Reason for the last failed font_open, emptied on success; font_error returns a pointer into it
// that a later font_open can change.
std::string error_text;

} // namespace

int font_open(const char* path, int point_size)
{
    font_close();
    if (path == nullptr) {
        error_text = "no font path";
        return 0;
    }
    if (!ttf_started) {
        if (TTF_Init() != 0) {
            error_text = std::string("cannot start the font library: ") + TTF_GetError();
            return 0;
        }
        ttf_started = true;
    }
    font = TTF_OpenFont(path, point_size);
    if (font == nullptr) {
        error_text = std::string("cannot open font ") + path + ": " + TTF_GetError();
        return 0;
    }
    error_text.clear();
    return 1;
}

void font_close()
{
    if (font != nullptr) {
        TTF_CloseFont(font);
        font = nullptr;
    }
}

const char* font_error() { return error_text.c_str(); }

int font_line_height() { return font != nullptr ? TTF_FontHeight(font) : 0; }

// Every field is reset before the space check, so a space comes back with its advance, offset and
// an empty bitmap.
int font_render_glyph(int ch, FontGlyph* glyph)
{
    if (font == nullptr || glyph == nullptr || ch < 32 || ch > 126)
        return 0;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics(font, static_cast<Uint16>(ch), &minx, &maxx, &miny, &maxy, &advance) != 0)
        return 0;
    glyph->advance = advance;
    // Only a negative left bearing moves the draw position; a positive minx leaves offset_x at 0.
    glyph->offset_x = minx < 0 ? minx : 0;
    glyph->width = 0;
    glyph->height = 0;
    glyph->coverage.clear();
    if (ch == ' ')
        return 1;
    const SDL_Color ink{255, 255, 255, 255};
    SDL_Surface* surface = TTF_RenderGlyph_Solid(font, static_cast<Uint16>(ch), ink);
    if (surface == nullptr)
        return 0;
    if (SDL_LockSurface(surface) != 0) {
        SDL_FreeSurface(surface);
        return 0;
    }
    // Solid renders are 8-bit: index 0 is the background, anything else ink.
    glyph->width = surface->w;
    glyph->height = surface->h;
    glyph->coverage.assign(static_cast<size_t>(surface->w) * surface->h, 0);
    const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
    // Rows are read through pitch because a surface row may be padded past its width; coverage is
    // packed at exactly width per row, so a 7-wide glyph on an 8-byte pitch skips one byte per
    // source row.
    for (int y = 0; y < surface->h; y++)
        for (int x = 0; x < surface->w; x++)
            glyph->coverage[static_cast<size_t>(y) * surface->w + x] = pixels[y * surface->pitch + x] != 0;
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return 1;
}
