// Text: caches the printable glyphs of the font once, then draws strings
// into the locked surface pixel by pixel with a transparent background.
#include "engine/gfx/text.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform/font.h"

namespace {

// Glyphs are cached for printable ASCII 32..126, 95 entries, and a character's glyph sits at ch -
// FIRST_GLYPH; for example 'A' (65) is at 33.
constexpr int FIRST_GLYPH = 32;
constexpr int LAST_GLYPH = 126;

// untried until the first draw needs the font; failed then stays until text_set_font sets untried
// again, so a missing font is reported once and not on every draw.
enum class FontState { untried, ready, failed };

FontState font_state = FontState::untried;
std::string font_path = FONT_DEFAULT_PATH;
int font_point_size = FONT_DEFAULT_POINT_SIZE;
std::array<FontGlyph, LAST_GLYPH - FIRST_GLYPH + 1> glyphs;

// Nearest palette entries of recently used colours, valid for the palette
// they were computed from.
struct ColorCacheEntry {
    COLORREF color;
    uint8_t index;
};
constexpr int COLOR_CACHE_SIZE = 8;
std::array<ColorCacheEntry, COLOR_CACHE_SIZE> color_cache;
int color_cache_used = 0;
int color_cache_next = 0;
std::array<PaletteEntry, 256> color_cache_palette{};

bool glyphs_ready()
{
    if (font_state == FontState::untried) {
        // Marked failed before the open, so only a successful open makes the state ready and a
        // failed one is not retried on later draws.
        font_state = FontState::failed;
        if (font_open(font_path.c_str(), font_point_size)) {
            font_state = FontState::ready;
            // Every glyph is rendered while the font is open and the font is closed right after,
            // so later draws need only the cached glyphs.
            for (int ch = FIRST_GLYPH; ch <= LAST_GLYPH; ch++)
                font_render_glyph(ch, &glyphs[static_cast<size_t>(ch - FIRST_GLYPH)]);
            font_close();
        } else {
            std::fprintf(stderr, "text: %s; text will not be drawn\n", font_error());
        }
    }
    return font_state == FontState::ready;
}

uint8_t nearest_index(COLORREF color)
{
    // The cache belongs to the palette it was filled from: any change in gfx_palette_entries
    // empties it before lookup.
    if (std::memcmp(color_cache_palette.data(), gfx_palette_entries, sizeof color_cache_palette) != 0) {
        std::memcpy(color_cache_palette.data(), gfx_palette_entries, sizeof color_cache_palette);
        color_cache_used = 0;
        color_cache_next = 0;
    }
    for (int i = 0; i < color_cache_used; i++)
        if (color_cache[static_cast<size_t>(i)].color == color)
            return color_cache[static_cast<size_t>(i)].index;
    const int r = static_cast<int>(color & 0xFF);
    const int g = static_cast<int>((color >> 8) & 0xFF);
    const int b = static_cast<int>((color >> 16) & 0xFF);
    int best = 0;
    // -1 means no entry has been measured yet. The strict < in the loop keeps the lowest index on
    // ties, so an exact colour held by two entries gives the lower one.
    long best_distance = -1;
    for (int i = 0; i < 256; i++) {
        const PaletteEntry& e = color_cache_palette[static_cast<size_t>(i)];
        const long dr = e.red - r, dg = e.green - g, db = e.blue - b;
        // Squared RGB distance; for example, colour (255, 0, 0) against entry (250, 10, 0) gives
        // 25 + 100 + 0 = 125.
        const long distance = dr * dr + dg * dg + db * db;
        if (best_distance < 0 || distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    // Ring of 8: once full, each new colour overwrites the oldest slot.
    color_cache[static_cast<size_t>(color_cache_next)] = {color, static_cast<uint8_t>(best)};
    color_cache_next = (color_cache_next + 1) % COLOR_CACHE_SIZE;
    if (color_cache_used < COLOR_CACHE_SIZE)
        color_cache_used++;
    return static_cast<uint8_t>(best);
}

} // namespace

int text_draw(const char* text, int x, int y, COLORREF color, Surface* surface)
{
    // Text needs the surface's pixels to itself: a locked surface is refused.
    if (text == nullptr || surface == nullptr || vid_surface_locked(surface))
        return 0;
    if (!glyphs_ready())
        return 0;
    const int bpp = vid_surface_bpp(surface);
    if (bpp != 8 && bpp != 16)
        return 0;
    const int surface_w = vid_surface_width(surface);
    const int surface_h = vid_surface_height(surface);
    uint32_t pixel = 0;
    if (bpp == 8) {
        pixel = nearest_index(color);
    } else {
        const int r = static_cast<int>(color & 0xFF), g = static_cast<int>((color >> 8) & 0xFF),
                  b = static_cast<int>((color >> 16) & 0xFF);
        // On 16-bit surfaces rgb16 packs the pixel when it is set; otherwise 5-6-5 packing is
        // used.
        pixel = static_cast<uint32_t>(rgb16 != nullptr ? rgb16(r, g, b) : rgb16_565(r, g, b)) & 0xFFFF;
    }
    int32_t pitch = 0;
    uint8_t* memory = vid_surface_lock(surface, &pitch);
    if (memory == nullptr)
        return 0;
    // The pen in a wide type: long strings must not overflow it.
    long long pen = x;
    // The pen stops the string once it reaches the right edge. Glyphs left of the surface still
    // advance it, and each of their pixels is skipped by the column test.
    for (const char* c = text; *c != '\0' && pen < surface_w; c++) {
        const int ch = static_cast<unsigned char>(*c);
        const FontGlyph& glyph =
            glyphs[static_cast<size_t>((ch >= FIRST_GLYPH && ch <= LAST_GLYPH ? ch : '?') - FIRST_GLYPH)];
        const long long left = pen + glyph.offset_x;
        pen += glyph.advance;
        for (int row = 0; row < glyph.height; row++) {
            const long long sy = static_cast<long long>(y) + row;
            if (sy < 0 || sy >= surface_h)
                continue;
            const uint8_t* cover = glyph.coverage.data() + static_cast<size_t>(row) * glyph.width;
            // pitch is in bytes, so the row offset works for both depths.
            uint8_t* line = memory + sy * pitch;
            for (int col = 0; col < glyph.width; col++) {
                const long long sx = left + col;
                if (!cover[col] || sx < 0 || sx >= surface_w)
                    continue;
                if (bpp == 8) {
                    line[sx] = static_cast<uint8_t>(pixel);
                } else {
                    const uint16_t value = static_cast<uint16_t>(pixel);
                    // memcpy stores the two bytes without needing the address to be aligned for
                    // uint16_t.
                    std::memcpy(line + 2 * sx, &value, 2);
                }
            }
        }
    }
    vid_surface_unlock(surface);
    return 1;
}

int text_draw_indexed(const char* text, int x, int y, int index, Surface* surface)
{
    // An index outside 0..255 draws nothing and returns 0. On 8-bit surfaces the entry's colour
    // goes through nearest_index, which may pick a lower entry with the same RGB.
    if (index < 0 || index > 255)
        return 0;
    const PaletteEntry& e = gfx_palette_entries[index];
    return text_draw(text, x, y, RGB(e.red, e.green, e.blue), surface);
}

void text_set_font(const char* path, int point_size)
{
    // A null path goes back to FONT_DEFAULT_PATH. Setting the state to untried makes the next draw
    // open the font again, even after a failure.
    font_path = path != nullptr ? path : FONT_DEFAULT_PATH;
    font_point_size = point_size;
    for (FontGlyph& glyph : glyphs)
        glyph = FontGlyph{};
    font_state = FontState::untried;
}
