// Picture drawing and loading beside SDL's own routines on the same data:
// full-screen image copies (opaque and colour 0 transparent), BMP loading,
// a keyed bob blit and a status line of text.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/gfx/bmp.h"
#include "engine/gfx/bob.h"
#include "engine/gfx/image.h"
#include "engine/gfx/pal.h"
#include "engine/gfx/text.h"
#include "engine/platform/font.h"

namespace {

// Screen size, so each picture is 307,200 one-byte pixels.
constexpr int W = 640;
constexpr int H = 480;

// A picture with sprite-like content: runs of colour 0 between runs of ink.
std::vector<uint8_t> picture(bool with_holes)
{
    std::vector<uint8_t> p(static_cast<size_t>(W * H));
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            // Holes form a checkerboard of 24x16 cells: x 0..23 and y 0..15 give 0, which is even,
            // so that cell is a hole; x = 24 gives 1, so that cell is ink.
            const bool hole = with_holes && ((x / 24 + y / 16) % 2 == 0);
            // (x*7 + y*3) % 250 is 0..249, so ink runs from 1 to 250 and never hits the
            // transparent index 0.
            p[static_cast<size_t>(y * W + x)] = hole ? 0 : static_cast<uint8_t>(1 + (x * 7 + y * 3) % 250);
        }
    return p;
}

// Makes a 640x480 8-bit image, fills it and sets the loaded flag, as if the image had been loaded.
void fill_image(BitmapImage* image, const std::vector<uint8_t>& pixels)
{
    image_create(image, 0, 0, W, H, 8);
    std::memcpy(image->buffer.get(), pixels.data(), pixels.size());
    image->flags |= IMAGE_FLAG_LOADED;
}

// Copied row by row because the SDL pitch can be wider than W.
SDL_Surface* sdl_index8(const std::vector<uint8_t>& pixels, SDL_Palette* palette)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_SetSurfacePalette(s, palette);
    for (int y = 0; y < H; y++)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, pixels.data() + y * W, W);
    return s;
}

// Index i is grey level i; the caller frees the palette.
SDL_Palette* grey_palette()
{
    SDL_Palette* palette = SDL_AllocPalette(256);
    SDL_Color colors[256];
    for (int i = 0; i < 256; i++)
        colors[i] = {static_cast<Uint8>(i), static_cast<Uint8>(i), static_cast<Uint8>(i), 255};
    SDL_SetPaletteColors(palette, colors, 0, 256);
    return palette;
}

// The destination stays locked for the whole loop, and image_draw writes straight into that
// memory; 1 asks for colour 0 to be transparent.
void image_draw_bench(benchmark::State& state, bool transparent)
{
    BitmapImage image{};
    fill_image(&image, picture(transparent));
    Surface* dest = vid_surface_create(W, H, 8);
    int32_t pitch = 0;
    uint8_t* memory = vid_surface_lock(dest, &pitch);
    for (auto _ : state) {
        image_draw(&image, memory, pitch, transparent ? 1 : 0);
        benchmark::DoNotOptimize(memory);
        benchmark::ClobberMemory();
    }
    vid_surface_unlock(dest);
    vid_surface_destroy(dest);
    image_destroy(&image);
}

void sdl_blit_bench(benchmark::State& state, bool keyed)
{
    SDL_Palette* palette = grey_palette();
    // A keyed run blits the picture with holes and makes index 0 the key, matching image_draw's
    // transparent case.
    SDL_Surface* src = sdl_index8(picture(keyed), palette);
    SDL_Surface* dst = sdl_index8(picture(false), palette);
    if (keyed)
        SDL_SetColorKey(src, SDL_TRUE, 0);
    for (auto _ : state) {
        SDL_BlitSurface(src, nullptr, dst, nullptr);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
    SDL_FreePalette(palette);
}

void BM_ImageDraw_Opaque(benchmark::State& state) { image_draw_bench(state, false); }
void BM_SdlBlit_Index8(benchmark::State& state) { sdl_blit_bench(state, false); }

// The floor for a full-screen copy: 307,200 = 640 * 480 bytes.
void BM_Memcpy_307200(benchmark::State& state)
{
    std::vector<uint8_t> src = picture(false), dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}

void BM_ImageDraw_Transparent(benchmark::State& state) { image_draw_bench(state, true); }
void BM_SdlBlit_Index8_Keyed(benchmark::State& state) { sdl_blit_bench(state, true); }

// The BMP is written only on the first call and the path is kept in a static; the process id keeps
// runs at the same time from sharing one file.
std::string bmp_path()
{
    static std::string path;
    if (path.empty()) {
        path = "/tmp/tarvoth_bench_" + std::to_string(getpid()) + ".bmp";
        SDL_Palette* palette = grey_palette();
        SDL_Surface* s = sdl_index8(picture(true), palette);
        SDL_SaveBMP(s, path.c_str());
        SDL_FreeSurface(s);
        SDL_FreePalette(palette);
    }
    return path;
}

void BM_BmpLoadFile(benchmark::State& state)
{
    const std::string path = bmp_path();
    BitmapFile bitmap{};
    // Each iteration is one load and one unload, so memory does not build up over the run.
    for (auto _ : state) {
        if (!bmp_load_file(&bitmap, path.c_str()))
            state.SkipWithError("bmp_load_file failed");
        bmp_unload_file(&bitmap);
    }
}

void BM_SdlLoadBmp(benchmark::State& state)
{
    const std::string path = bmp_path();
    for (auto _ : state) {
        SDL_Surface* s = SDL_LoadBMP(path.c_str());
        if (s == nullptr)
            state.SkipWithError("SDL_LoadBMP failed");
        SDL_FreeSurface(s);
    }
}

void BM_BobDraw_80x80(benchmark::State& state)
{
    Bob bob{};
    // One 80x80 frame at (280, 200), well inside the screen.
    bob_create(&bob, 280, 200, 80, 80, 1, BOB_FLAG_VISIBLE, DDSCAPS_SYSTEMMEMORY, 0, 8);
    int32_t pitch = 0;
    uint8_t* frame = vid_surface_lock(bob.frames[0], &pitch);
    for (int y = 0; y < 80; y++)
        for (int x = 0; x < 80; x++) {
            const int dx = x - 40, dy = y - 40;
            // Pixels with dx*dx + dy*dy below 38*38 = 1444 form a disc of ink; the corners are 0.
            frame[y * pitch + x] = dx * dx + dy * dy < 38 * 38 ? static_cast<uint8_t>(1 + (x + y) % 200) : 0;
        }
    vid_surface_unlock(bob.frames[0]);
    Surface* back = vid_surface_create(W, H, 8);
    VidClipper* clipper = vid_clipper_create();
    const VidRect screen{0, 0, W, H};
    // The clipper covers the whole screen; it is detached from the surface before it is destroyed.
    vid_clipper_set_list(clipper, &screen, 1);
    vid_surface_set_clipper(back, clipper);
    for (auto _ : state)
        benchmark::DoNotOptimize(bob_draw(&bob, back));
    vid_surface_set_clipper(back, nullptr);
    vid_clipper_destroy(clipper);
    vid_surface_destroy(back);
    bob_destroy(&bob);
}

void BM_TextDraw_StatusLine(benchmark::State& state)
{
    // Fills the shared palette with greys, index i holding level i, before the white text is
    // drawn.
    for (int i = 0; i < 256; i++) {
        const PaletteEntry e{static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0};
        gfx_palette_entries[i] = e;
    }
    Surface* back = vid_surface_create(W, H, 8);
    // One untimed draw finds out whether the font loads before any timing starts.
    if (!text_draw("Minions Killed", 10, 30, RGB(255, 255, 255), back))
        state.SkipWithError("no font");
    for (auto _ : state)
        benchmark::DoNotOptimize(text_draw("Minions Killed", 10, 30, RGB(255, 255, 255), back));
    vid_surface_destroy(back);
}

void BM_SdlTtf_RenderSolidAndBlit(benchmark::State& state)
{
    // The font is opened once; only the render, the blit and the free are timed.
    TTF_Init();
    TTF_Font* font = TTF_OpenFont(FONT_DEFAULT_PATH, FONT_DEFAULT_POINT_SIZE);
    if (font == nullptr) {
        state.SkipWithError("no font");
        return;
    }
    SDL_Palette* palette = grey_palette();
    SDL_Surface* back = sdl_index8(picture(false), palette);
    SDL_Rect at{10, 30, 0, 0};
    for (auto _ : state) {
        SDL_Surface* text = TTF_RenderText_Solid(font, "Minions Killed", SDL_Color{255, 255, 255, 255});
        SDL_BlitSurface(text, nullptr, back, &at);
        SDL_FreeSurface(text);
    }
    SDL_FreeSurface(back);
    SDL_FreePalette(palette);
    TTF_CloseFont(font);
}

} // namespace

// Registered in pairs, so each of our routines sits next to the SDL call or copy it is measured
// against.
BENCHMARK(BM_ImageDraw_Opaque);
BENCHMARK(BM_SdlBlit_Index8);
BENCHMARK(BM_Memcpy_307200);
BENCHMARK(BM_ImageDraw_Transparent);
BENCHMARK(BM_SdlBlit_Index8_Keyed);
BENCHMARK(BM_BmpLoadFile);
BENCHMARK(BM_SdlLoadBmp);
BENCHMARK(BM_BobDraw_80x80);
BENCHMARK(BM_TextDraw_StatusLine);
BENCHMARK(BM_SdlTtf_RenderSolidAndBlit);
