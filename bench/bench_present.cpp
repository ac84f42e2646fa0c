// Presenting a 640x480 8-bit frame: our palette lookup into 32-bit pixels,
// SDL's own INDEX8 -> ARGB8888 blit, and a plain copy of the 1.2 MB result.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/platform/vid.h"

namespace {
// Output is 640x480 32-bit, 1,228,800 bytes per frame.
constexpr int W = 640;
constexpr int H = 480;

// A frame with every index in use, in no simple order.
std::vector<uint8_t> test_frame()
{
    std::vector<uint8_t> f(size_t(W) * H);
    // A fixed seed gives the same frame on every run.
    uint32_t x = 12345;
    for (auto& p : f) {
        x = x * 1103515245u + 12345u;
        // Takes bits 16 to 23 of the generator state as the index.
        p = uint8_t(x >> 16);
    }
    return f;
}

void BM_PresentConvertIndexed(benchmark::State& state)
{
    const std::vector<uint8_t> frame = test_frame();
    std::vector<uint32_t> out(size_t(W) * H);
    uint32_t lut[256];
    for (int i = 0; i < 256; ++i)
        lut[i] = 0xFF000000u | uint32_t(i) * 0x010203u;
    for (auto _ : state) {
        // Source pitch is W bytes and destination pitch is W*4 bytes.
        vid_convert_indexed(frame.data(), W, out.data(), W * 4, W, H, lut);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // 4 output bytes per pixel, 1,228,800 per iteration.
    state.SetBytesProcessed(int64_t(state.iterations()) * W * H * 4);
}
BENCHMARK(BM_PresentConvertIndexed);

void BM_PresentSdlBlitIndexed(benchmark::State& state)
{
    const std::vector<uint8_t> frame = test_frame();
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, W, H, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Color colors[256];
    for (int i = 0; i < 256; ++i)
        colors[i] = SDL_Color{uint8_t(i), uint8_t(i * 2), uint8_t(i * 3), 255};
    // Uses the palette SDL made for the INDEX8 surface, so the surface needs no separate palette
    // to free.
    SDL_SetPaletteColors(src->format->palette, colors, 0, 256);
    for (int y = 0; y < H; ++y)
        std::memcpy(static_cast<uint8_t*>(src->pixels) + y * src->pitch, frame.data() + y * W, W);
    for (auto _ : state) {
        SDL_BlitSurface(src, nullptr, dst, nullptr);
        benchmark::DoNotOptimize(dst->pixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * W * H * 4);
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}
BENCHMARK(BM_PresentSdlBlitIndexed);

void BM_PresentMemcpyResult(benchmark::State& state)
{
    std::vector<uint32_t> a(size_t(W) * H, 0x11223344u), b(size_t(W) * H);
    for (auto _ : state) {
        // a.size()*4 is the full 1,228,800 bytes.
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * W * H * 4);
}
BENCHMARK(BM_PresentMemcpyResult);

void BM_PresentConvert565(benchmark::State& state)
{
    std::vector<uint16_t> frame(size_t(W) * H);
    // Values are i*40503 cut to 16 bits, so neighbouring pixels differ.
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = uint16_t(i * 40503u);
    std::vector<uint32_t> out(size_t(W) * H);
    for (auto _ : state) {
        // A 16-bit source has a pitch of W*2 bytes.
        vid_convert_16(reinterpret_cast<const uint8_t*>(frame.data()), W * 2, out.data(), W * 4, W, H, 16);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * W * H * 4);
}
BENCHMARK(BM_PresentConvert565);
}  // namespace

// Keyed sprite blits, as a frame draws its bobs: ours against SDL's keyed
// INDEX8 blit on the same surfaces.
namespace {
constexpr int SPRITE = 64;

VidSurface* sprite_surface()
{
    // Made with our own routine; the SDL benchmark below blits this same surface.
    VidSurface* s = vid_surface_create(SPRITE, SPRITE, 8);
    int32_t pitch = 0;
    uint8_t* p = vid_surface_lock(s, &pitch);
    // A round figure on a transparent (0) ground.
    for (int y = 0; y < SPRITE; ++y)
        for (int x = 0; x < SPRITE; ++x) {
            const int dx = x - SPRITE / 2, dy = y - SPRITE / 2;
            // Pixels with dx*dx + dy*dy below 28*28 = 784 are ink from 1 to 200; the rest is key
            // 0.
            p[y * pitch + x] = dx * dx + dy * dy < 28 * 28 ? uint8_t(1 + (x ^ y) % 200) : 0;
        }
    vid_surface_unlock(s);
    vid_surface_set_colorkey(s, 0);
    return s;
}

void BM_BlitKeyedSpriteOurs(benchmark::State& state)
{
    VidSurface* back = vid_surface_create(W, H, 8);
    VidSurface* sprite = sprite_surface();
    int i = 0;
    for (auto _ : state) {
        // Steps of 37 and 53, taken modulo 576 and 416, move every blit and keep the sprite on
        // screen: i = 1 gives (37, 53), and i = 20 gives (164, 228).
        const int x = (i * 37) % (W - SPRITE), y = (i * 53) % (H - SPRITE);
        // Right and bottom edges, not width and height: x to x + 64.
        const VidRect r{x, y, x + SPRITE, y + SPRITE};
        vid_blit(back, &r, sprite, nullptr, VID_BLIT_KEYSRC);
        ++i;
    }
    vid_surface_destroy(sprite);
    vid_surface_destroy(back);
}
BENCHMARK(BM_BlitKeyedSpriteOurs);

void BM_BlitKeyedSpriteSdl(benchmark::State& state)
{
    VidSurface* back = vid_surface_create(W, H, 8);
    VidSurface* sprite = sprite_surface();
    // The SDL surfaces that vid_surface_sdl returns for the same two surfaces, so SDL blits the
    // same pixels with the key set by sprite_surface.
    SDL_Surface* d = vid_surface_sdl(back);
    SDL_Surface* s = vid_surface_sdl(sprite);
    int i = 0;
    for (auto _ : state) {
        // Same positions as ours; SDL's rectangle takes x, y, w, h.
        SDL_Rect r{(i * 37) % (W - SPRITE), (i * 53) % (H - SPRITE), SPRITE, SPRITE};
        SDL_BlitSurface(s, nullptr, d, &r);
        ++i;
    }
    vid_surface_destroy(sprite);
    vid_surface_destroy(back);
}
BENCHMARK(BM_BlitKeyedSpriteSdl);

void BM_BlitOpaqueScreenOurs(benchmark::State& state)
{
    VidSurface* back = vid_surface_create(W, H, 8);
    VidSurface* picture = vid_surface_create(W, H, 8);
    // Null rectangles and flags of 0 mean a whole-screen copy with no key.
    for (auto _ : state)
        vid_blit(back, nullptr, picture, nullptr, 0);
    vid_surface_destroy(picture);
    vid_surface_destroy(back);
}
BENCHMARK(BM_BlitOpaqueScreenOurs);
}  // namespace
