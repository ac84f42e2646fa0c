// Text in pictures: SDL2_ttf rendering blended onto true-colour canvases.
#include "tools/assetgen/textart.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <map>
#include <utility>

namespace textart {

namespace {

// Font files are found by joining this folder with Style::font. When the file is absent, open_font
// prints a message and returns null, and draw then records a failure.
const char* const kFontDir = "/usr/share/fonts/truetype/dejavu/";
// Sticky failure flag. Any draw that could not open a font or render sets it, all_drawn reads it,
// and shutdown does not clear it.
bool failed = false;
// Each (file, outline width) pair gets its own entry under a key such as
// ("DejaVuSerif-Bold.ttf#2", 24). open_font stores the opened font in first and nullptr in second,
// and shutdown closes each first.
std::map<std::pair<std::string, int>, std::pair<TTF_Font*, TTF_Font*>> fonts;  // plain, outlined

TTF_Font* open_font(const std::string& file, int size, int outline) {
    // SDL_ttf is started on the first request, so callers need no separate init step; TTF_Init
    // returns 0 on success.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        std::fprintf(stderr, "tarvoth-assetgen: cannot start SDL_ttf: %s\n", TTF_GetError());
        return nullptr;
    }
    auto key = std::make_pair(file + "#" + std::to_string(outline), size);
    auto it = fonts.find(key);
    // A hit returns the handle already opened, so later draws with the same style reuse one font
    // object.
    if (it != fonts.end()) return it->second.first;
    std::string path = std::string(kFontDir) + file;
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    // A failed open is not cached, so each later request retries and prints again.
    if (!f) {
        std::fprintf(stderr, "tarvoth-assetgen: cannot open font %s: %s\n", path.c_str(), TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_NORMAL);
    // The outline is set on a separate font object, and rendering through it gives glyphs grown by
    // `outline` pixels on every side.
    if (outline > 0) TTF_SetFontOutline(f, outline);
    fonts[key] = {f, nullptr};
    return f;
}

// Blends a rendered ARGB surface onto the canvas; colour from `fill` by row.
template <class F>
void blit(art::Canvas& cv, SDL_Surface* s, int x0, int y0, F&& fill) {
    // Converting to ARGB8888 puts coverage in the top byte of each 32-bit pixel, whatever format
    // SDL_ttf returned.
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!conv) return;
    SDL_LockSurface(conv);
    for (int y = 0; y < conv->h; ++y) {
        // Rows are stepped by pitch in bytes, which may exceed w * 4.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) +
                                                                static_cast<size_t>(y) * conv->pitch);
        for (int x = 0; x < conv->w; ++x) {
            float a = static_cast<float>(row[x] >> 24) / 255.0f;
            // Pixels below about 5/255 coverage are skipped. fill gets the surface row and height,
            // so a gradient spans the rendered text, not the canvas.
            if (a > 0.02f) cv.blend(x0 + x, y0 + y, fill(y, conv->h), a);
        }
    }
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
}

}  // namespace

// Layers are painted back to front: the outline's drop shadow, the outline, then the glyph body
// with its vertical gradient. Without an outline, the body casts the shadow itself.
bool draw(art::Canvas& cv, const std::string& s, int x, int y, const Style& st, bool centred) {
    TTF_Font* plain = open_font(st.font, st.size, 0);
    TTF_Font* outl = st.outline > 0 ? open_font(st.font, st.size, st.outline) : nullptr;
    if (!plain || (st.outline > 0 && !outl)) {
        failed = true;
        return false;
    }
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* body = TTF_RenderUTF8_Blended(plain, s.c_str(), white);
    if (!body) {
        std::fprintf(stderr, "tarvoth-assetgen: cannot render text \"%s\": %s\n", s.c_str(), TTF_GetError());
        failed = true;
        return false;
    }
    // Centring uses the body width, so a 200-px string centred at x 320 starts at 220. The
    // outlined surface is wider by `outline` on each side, hence its -outline offset.
    int left = centred ? x - body->w / 2 : x;
    if (outl) {
        SDL_Surface* edge = TTF_RenderUTF8_Blended(outl, s.c_str(), white);
        // If the outlined text cannot be rendered, the body is still drawn, without outline or
        // shadow, and no failure is recorded.
        if (edge) {
            auto dark = [&](int, int) { return st.edge; };
            if (st.shadow > 0) blit(cv, edge, left - st.outline + st.shadow, y - st.outline + st.shadow, dark);
            blit(cv, edge, left - st.outline, y - st.outline, dark);
            SDL_FreeSurface(edge);
        }
    } else if (st.shadow > 0) {
        blit(cv, body, left + st.shadow, y + st.shadow, [&](int, int) { return st.edge; });
    }
    blit(cv, body, left, y, [&](int row, int h) {
        // t is 0 on the top row and 1 on the bottom row; a one-row surface takes the top colour.
        float t = h > 1 ? static_cast<float>(row) / static_cast<float>(h - 1) : 0.0f;
        return art::lerp(st.top, st.bottom, t);
    });
    SDL_FreeSurface(body);
    return true;
}

bool all_drawn() { return !failed; }

void shutdown() {
    for (auto& kv : fonts) TTF_CloseFont(kv.second.first);
    fonts.clear();
    if (TTF_WasInit()) TTF_Quit();
}

}  // namespace textart
