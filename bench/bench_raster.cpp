// Lines, triangles, polygon fills and the dissolve against the floors they
// can be held to: memset of the same pixels, and SDL's software renderer.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/gfx/gfx.h"
#include "engine/gfx/line.h"
#include "engine/gfx/math2d.h"
#include "engine/gfx/raster.h"
#include "engine/gfx/transition.h"
#include "engine/platform/sys.h"

namespace {

constexpr int W = 640;
constexpr int H = 480;

// Sets the global screen size and depth and a clip window over the whole screen, 0..639 by 0..479.
void screen_clip() {
    screen_width = W;
    screen_height = H;
    screen_bpp = 8;
    min_clip_x = 0;
    max_clip_x = W - 1;
    min_clip_y = 0;
    max_clip_y = H - 1;
}

// pixels is how many pixels a line from one end to the other covers.
struct Segment {
    int x1, y1, x2, y2;
    int pixels;
};

// 256 fixed segments across the screen, with their pixel counts.
const std::vector<Segment>& segments() {
    // Built once on the first call; the fixed seed gives the same 256 segments on every run.
    static std::vector<Segment> list = [] {
        std::vector<Segment> out;
        uint32_t seed = 4321;
        auto next = [&](int n) {
            seed = seed * 1664525u + 1013904223u;
            // Returns a value from 0 to n-1.
            return int((seed >> 8) % uint32_t(n));
        };
        for (int i = 0; i < 256; ++i) {
            Segment s{next(W), next(H), next(W), next(H), 0};
            // A line covers its longer axis plus one: for example, (0,0) to (10,3) covers 11
            // pixels.
            s.pixels = std::max(std::abs(s.x2 - s.x1), std::abs(s.y2 - s.y1)) + 1;
            out.push_back(s);
        }
        return out;
    }();
    return list;
}

int64_t segment_pixels() {
    int64_t n = 0;
    for (const Segment& s : segments()) n += s.pixels;
    return n;
}

void BM_DrawLine8(benchmark::State& state) {
    screen_clip();
    std::vector<uint8_t> buf(W * H);
    for (auto _ : state) {
        // All 256 segments are drawn in colour 7 on each iteration; items counts pixels.
        for (const Segment& s : segments()) draw_line8(s.x1, s.y1, s.x2, s.y2, 7, buf.data(), W);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * segment_pixels());
}
BENCHMARK(BM_DrawLine8);

// The floor: each segment's pixel count stored with one memset into a row.
void BM_LineFloorMemset(benchmark::State& state) {
    std::vector<uint8_t> buf(W * H);
    for (auto _ : state) {
        // Starts at the beginning of row y1; with y1 at most 479 and pixels at most 640, the
        // memset stays inside the buffer even when it runs into the next row.
        for (const Segment& s : segments()) std::memset(buf.data() + s.y1 * W, 7, size_t(s.pixels));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * segment_pixels());
}
BENCHMARK(BM_LineFloorMemset);

// A large triangle covering half the screen.
constexpr int TX1 = 0, TY1 = 0, TX2 = 639, TY2 = 30, TX3 = 300, TY3 = 479;

// Draws colour 1 on a zeroed buffer and adds it up; a pixel drawn twice still holds 1, so the sum
// counts distinct pixels.
int64_t triangle_pixels() {
    screen_clip();
    std::vector<uint8_t> buf(W * H, 0);
    draw_triangle8(TX1, TY1, TX2, TY2, TX3, TY3, 1, buf.data(), W);
    int64_t n = 0;
    for (uint8_t v : buf) n += v;
    return n;
}

void BM_Triangle8Float(benchmark::State& state) {
    screen_clip();
    std::vector<uint8_t> buf(W * H);
    for (auto _ : state) {
        draw_triangle8(TX1, TY1, TX2, TY2, TX3, TY3, 5, buf.data(), W);
        benchmark::ClobberMemory();
    }
    // Items use the 8-bit pixel count, so the float, fixed-point and 16-bit results can be
    // compared.
    state.SetItemsProcessed(state.iterations() * triangle_pixels());
}
BENCHMARK(BM_Triangle8Float);

void BM_Triangle8Fixed(benchmark::State& state) {
    screen_clip();
    std::vector<uint8_t> buf(W * H);
    for (auto _ : state) {
        draw_triangle8_fx(TX1, TY1, TX2, TY2, TX3, TY3, 5, buf.data(), W);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * triangle_pixels());
}
BENCHMARK(BM_Triangle8Fixed);

void BM_Triangle16Float(benchmark::State& state) {
    screen_clip();
    std::vector<uint16_t> buf(W * H);
    for (auto _ : state) {
        // The pitch here is in bytes, W*2 for 16-bit pixels.
        draw_triangle16(TX1, TY1, TX2, TY2, TX3, TY3, 5, buf.data(), W * 2);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * triangle_pixels());
}
BENCHMARK(BM_Triangle16Float);

// The floor: the triangle's own row runs, each one memset.
void BM_TriangleFloorMemset(benchmark::State& state) {
    screen_clip();
    std::vector<uint8_t> ref(W * H, 0);
    draw_triangle8(TX1, TY1, TX2, TY2, TX3, TY3, 1, ref.data(), W);
    // {0, -1} marks a row as empty, since its last lit pixel comes before its first.
    std::vector<std::pair<int, int>> runs(H, {0, -1});
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (ref[y * W + x]) {
                // The first lit pixel sets the start and every later one moves the end, so a run
                // goes from the first to the last lit pixel, gaps included.
                if (runs[y].second < runs[y].first) runs[y].first = x;
                runs[y].second = x;
            }
        }
    }
    std::vector<uint8_t> buf(W * H);
    for (auto _ : state) {
        for (int y = 0; y < H; ++y)
            if (runs[y].second >= runs[y].first)
                std::memset(buf.data() + y * W + runs[y].first, 5,
                            size_t(runs[y].second - runs[y].first + 1));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * triangle_pixels());
}
BENCHMARK(BM_TriangleFloorMemset);

// SDL's software renderer drawing the same triangle with SDL_RenderGeometry
// into a surface (state.range(0): 8 = INDEX8 surface, 32 = ARGB8888).
void BM_TriangleSdlSoftware(benchmark::State& state) {
    // Argument 8 picks an INDEX8 surface; anything else picks ARGB8888.
    const Uint32 format = state.range(0) == 8 ? SDL_PIXELFORMAT_INDEX8 : SDL_PIXELFORMAT_ARGB8888;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, SDL_BITSPERPIXEL(format), format);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (renderer == nullptr) {
        state.SkipWithError(SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return;
    }
    const SDL_Color c{200, 100, 50, 255};
    const SDL_Vertex v[3] = {{{float(TX1), float(TY1)}, c, {0, 0}},
                             {{float(TX2), float(TY2)}, c, {0, 0}},
                             {{float(TX3), float(TY3)}, c, {0, 0}}};
    for (auto _ : state) {
        if (SDL_RenderGeometry(renderer, nullptr, v, 3, nullptr, 0) != 0) {
            state.SkipWithError(SDL_GetError());
            break;
        }
        // Flushing inside the loop makes the drawing happen in the timed part.
        SDL_RenderFlush(renderer);
        benchmark::ClobberMemory();
    }
    // Counts use our rasteriser's pixel total, not SDL's.
    state.SetItemsProcessed(state.iterations() * triangle_pixels());
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_TriangleSdlSoftware)->Arg(8)->Arg(32);

void BM_PolyFill8(benchmark::State& state) {
    screen_clip();
    // Fills cos_table and sin_table, which the vertices below read.
    math_init_tables();
    // A regular 12-gon of radius 200 about the screen centre.
    Vertex2F v[12];
    for (int i = 0; i < 12; ++i) v[i] = {200.0f * cos_table[i * 30], 200.0f * sin_table[i * 30]};
    Polygon p{1, 12, 320, 240, 9, v};
    std::vector<uint8_t> buf(W * H, 0);
    // One untimed fill on a zeroed buffer gives the count of lit pixels used for items.
    poly_fill8(&p, buf.data(), W);
    int64_t pixels = 0;
    for (uint8_t x : buf) pixels += x != 0;
    for (auto _ : state) {
        poly_fill8(&p, buf.data(), W);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * pixels);
}
BENCHMARK(BM_PolyFill8);

// The clock stays at 0 for the whole dissolve.
uint32_t frozen_ticks(void*) { return 0; }

// The whole dissolve of a 640 x 480 8-bit screen (1,228,801 plotted pixels).
void BM_Dissolve8(benchmark::State& state) {
    screen_clip();
    sys_set_tick_source(frozen_ticks, nullptr);
    std::vector<uint8_t> buf(W * H, 3);
    for (auto _ : state) {
        gfx_screen_transition(TRANSITION_DISSOLVE, buf.data(), W);
        benchmark::ClobberMemory();
    }
    // Clears the tick source this benchmark set.
    sys_set_tick_source(nullptr, nullptr);
    // 4 * 640 * 480 + 1 = 1,228,801 plotted pixels per dissolve.
    state.SetItemsProcessed(state.iterations() * (int64_t(4) * W * H + 1));
}
BENCHMARK(BM_Dissolve8)->Unit(benchmark::kMillisecond);

}  // namespace
