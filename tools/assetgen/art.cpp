// Drawing kit of the picture generator: palette, canvases, primitives, noise, quantiser.
#include "tools/assetgen/art.h"

#include <cmath>
#include <memory>

namespace art {

// Arithmetic is per channel with no clamping, so results may leave 0..255 until `nearest` clamps
// them.
Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
Rgb operator*(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }
// `t` is not clamped: 0 gives `a`, 1 gives `b`, and values outside 0..1 extrapolate.
Rgb lerp(Rgb a, Rgb b, float t) { return a + (b - a) * t; }
// Takes one byte per channel from the low 24 bits; for example 0x102030 gives r 16, g 32, b 48.
Rgb rgb(int hex) {
    return {static_cast<float>((hex >> 16) & 255), static_cast<float>((hex >> 8) & 255),
            static_cast<float>(hex & 255)};
}

// A two-piece ramp. For s up to 1 it blends shadow to base, and negative s is held at 0. Above 1
// it blends base to highlight over (s−1)/0.6, capped at 1. So s = 1.3 lands halfway to the
// highlight, and any s of 1.6 or more is the full highlight.
Rgb shade(const Material& m, float s) {
    if (s <= 1.0f) return lerp(m.shadow, m.base, std::max(0.0f, s));
    return lerp(m.base, m.highlight, std::min(1.0f, (s - 1.0f) / 0.6f));
}

namespace mat {
// Shadows lean toward blue-violet and highlights toward warm yellow, as painted sprites do.
const Material skin{rgb(0xE0AA80), rgb(0x5A3036), rgb(0xFFE6C8), 9};
// The last field is the number of palette entries `build_palette` spends on this ramp.
const Material hair{rgb(0x984A26), rgb(0x2A1418), rgb(0xE0905A), 8};
const Material wood{rgb(0x70503A), rgb(0x1E1620), rgb(0xBC9A6C), 10};
const Material leather{rgb(0x7A4A2C), rgb(0x261420), rgb(0xC08A5A), 7};
const Material tunic{rgb(0x3C8C46), rgb(0x0E2628), rgb(0xAADC7A), 9};
const Material leaf{rgb(0x3E8434), rgb(0x0A221E), rgb(0xB4D866), 12};
const Material leaf_dark{rgb(0x245C40), rgb(0x06181C), rgb(0x74AE74), 10};
const Material grass{rgb(0x62963E), rgb(0x1C3C26), rgb(0xC0D87A), 12};
const Material grass_dry{rgb(0x9AA050), rgb(0x3A3C24), rgb(0xDEDC96), 8};
const Material sand{rgb(0xC4A674), rgb(0x5A4236), rgb(0xF2E4BA), 10};
const Material earth{rgb(0x604A32), rgb(0x1C1818), rgb(0x9A7A56), 10};
const Material stone{rgb(0x8C8A86), rgb(0x1E1E28), rgb(0xE6E6DE), 12};
const Material slate{rgb(0x687088), rgb(0x161828), rgb(0xBEC8DC), 10};
const Material water{rgb(0x326EAA), rgb(0x0A1A3C), rgb(0xAADCF0), 12};
const Material red{rgb(0xB42828), rgb(0x320A18), rgb(0xFF966E), 10};
const Material purple{rgb(0x783C96), rgb(0x1E0E30), rgb(0xD2A0E6), 10};
const Material gold{rgb(0xD2A032), rgb(0x502E14), rgb(0xFFF0A0), 10};
const Material marsh{rgb(0x5C6834), rgb(0x182016), rgb(0xA0AA64), 9};
const Material teal{rgb(0x288C8C), rgb(0x082430), rgb(0x8CE6D2), 9};
const Material ogre{rgb(0x8A8058), rgb(0x262820), rgb(0xCEC896), 8};
const Material bone{rgb(0xDCD2B4), rgb(0x5A5046), rgb(0xFFFAEB), 6};
const Material steel{rgb(0xA0AAB9), rgb(0x282C3A), rgb(0xF5FAFF), 8};
const Material panel{rgb(0x242840), rgb(0x08080E), rgb(0x5A6082), 7};
const Material fire{rgb(0xF0821E), rgb(0x781E0A), rgb(0xFFF096), 7};
const Material rose{rgb(0xC85A8C), rgb(0x461432), rgb(0xFFBEDC), 6};
const Material ice{rgb(0x96C8E6), rgb(0x304660), rgb(0xF0FAFF), 5};
}  // namespace mat

namespace {

// Ramps are appended to the palette in this order. A material left out of this list gets no
// palette entries.
const Material* const kRamps[] = {
    &mat::skin,  &mat::hair,   &mat::wood,  &mat::leather, &mat::tunic, &mat::leaf,  &mat::leaf_dark,
    &mat::grass, &mat::grass_dry, &mat::sand, &mat::earth, &mat::stone, &mat::slate, &mat::water,
    &mat::red,   &mat::purple, &mat::gold,  &mat::marsh,   &mat::teal,  &mat::ogre,  &mat::bone,
    &mat::steel, &mat::panel,  &mat::fire,  &mat::rose,    &mat::ice,
};

// Index 254 is reserved. `add` stops filling at this index, so ramps and greys can never overwrite
// the grid colour.
constexpr uint8_t kGrid = 254;

// Entry 0 is left zero-initialised (black) and filling starts at index 1, so no ramp or grey
// colour ever lands on 0.
std::array<PaletteEntry, 256> build_palette() {
    std::array<PaletteEntry, 256> pal{};
    auto to8 = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
    int n = 1;
    auto add = [&](Rgb c) {
        // Once the palette reaches index 254, further colours are silently dropped, so later ramps
        // would be cut short.
        if (n < kGrid) pal[n++] = {to8(c.r), to8(c.g), to8(c.b)};
    };
    // Near-blacks for outlines and the darkest interiors.
    add(rgb(0x0E0C14));
    // These three near-blacks take indices 1..3, so the first ramp starts at index 4.
    add(rgb(0x1A1424));
    add(rgb(0x120E0C));
    for (const Material* m : kRamps) {
        for (int k = 0; k < m->levels; ++k) {
            // Spreads s evenly from 0.12 to 1.60. With 5 levels, k = 0, 2 and 4 give 0.12, 0.86
            // and 1.60. The divisor is levels − 1, so each ramp needs at least 2 levels.
            float s = 0.12f + 1.48f * static_cast<float>(k) / static_cast<float>(m->levels - 1);
            add(shade(*m, s));
        }
    }
    // Whatever is left: a neutral grey ramp for text shading and fades.
    int rest = kGrid - n;
    for (int k = 0; k < rest; ++k) {
        // Greys run evenly from 40 to 240. The `max(1, …)` keeps the divisor nonzero when only one
        // slot remains.
        float v = 40.0f + 200.0f * static_cast<float>(k) / static_cast<float>(std::max(1, rest - 1));
        add({v, v, v});
    }
    // The grid entry is only written here. `nearest` skips this index, so quantised pictures never
    // produce it.
    pal[kGrid] = {255, 0, 255};  // sheet grid lines; never used by a picture
    pal[255] = {255, 255, 255};
    return pal;
}

}  // namespace

// The palette is built on the first call and shared afterwards. Function-local static
// initialisation runs once, even with threads.
const std::array<PaletteEntry, 256>& palette() {
    static const std::array<PaletteEntry, 256> pal = build_palette();
    return pal;
}

uint8_t grid_index() { return kGrid; }

// Results are memoised in a 16 MiB table indexed by the rounded 24-bit colour. A slot value of 0
// means "not computed yet". That works because the search below never returns index 0.
uint8_t nearest(Rgb c) {
    static std::vector<uint8_t> cache(1u << 24, 0);
    int r = static_cast<int>(std::lround(std::clamp(c.r, 0.0f, 255.0f)));
    int g = static_cast<int>(std::lround(std::clamp(c.g, 0.0f, 255.0f)));
    int b = static_cast<int>(std::lround(std::clamp(c.b, 0.0f, 255.0f)));
    uint32_t key = (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
    uint8_t& slot = cache[key];
    if (slot != 0) return slot;
    const auto& pal = palette();
    int best = 1;
    long best_d = -1;
    // Skips black at index 0 and the grid colour, so the result is always 1..253 or 255.
    for (int i = 1; i < 256; ++i) {
        if (i == kGrid) continue;
        long dr = r - pal[i].r, dg = g - pal[i].g, db = b - pal[i].b;
        // This is a weighted squared distance: green counts most (4), then red (3), then blue (2).
        // Because the test uses a strict `<`, ties keep the lower index.
        long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (best_d < 0 || d < best_d) {
            best_d = d;
            best = i;
        }
    }
    slot = static_cast<uint8_t>(best);
    return slot;
}

// The seed is mixed with fixed constants. An all-zero state would stay zero forever under
// xorshift, so zero is replaced by 1.
Rng::Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {
    if (state_ == 0) state_ = 1;
}
// Xorshift with shifts 13, 7 and 17 on the 64-bit state. Only the upper 32 bits are returned.
uint32_t Rng::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<uint32_t>(state_ >> 32);
}
// The top 24 bits divided by 2^24 give one of 2^24 evenly spaced values, including 0 and excluding
// 1.
float Rng::uniform() { return static_cast<float>(next() >> 8) / 16777216.0f; }
float Rng::range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
// Uses a plain modulo. Any n of 0 or less returns 0 without advancing the state.
int Rng::below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint32_t>(n)); }

// Multiplications wrap in unsigned arithmetic, so negative coordinates hash as well. The result is
// divided by 2^24−1, so both 0 and 1 can occur.
float hash01(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / 16777215.0f;
}

// Corner hashes are blended bilinearly with smoothstep weights 3t²−2t³. A weight of 0.25 becomes
// 0.15625 and 0.5 stays 0.5. At integer points the result equals the lattice hash exactly.
float value_noise(float x, float y, int seed) {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
    float c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
    // This is the same as top + (bottom − top)·ty with top and bottom being the two x-blends.
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Each octave uses its own seed (offset by 131·o), 2.03 times the frequency and half the
// amplitude. Dividing by the summed amplitudes keeps the result in [0, 1]. `octaves` must be at
// least 1, because `norm` is the divisor.
float fbm(float x, float y, int seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += value_noise(x, y, seed + o * 131) * amp;
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    return sum / norm;
}

// Colours start at black through `Rgb` defaults, and the mask starts all 0, meaning nothing is
// drawn.
Canvas::Canvas(int width, int height)
    : w(width), h(height), c(static_cast<size_t>(width) * height), m(static_cast<size_t>(width) * height, 0) {}

// Writes outside the canvas are dropped silently. Any write inside marks the pixel as part of the
// figure.
void Canvas::put(int x, int y, Rgb col) {
    if (!inside(x, y)) return;
    size_t i = static_cast<size_t>(y) * w + x;
    c[i] = col;
    m[i] = 1;
}

// Over a drawn pixel, `a` (capped at 1) mixes the colours. Over an empty pixel there is no colour
// to mix with, so the pixel is either fully set (a ≥ 0.5) or left alone.
void Canvas::blend(int x, int y, Rgb col, float a) {
    if (!inside(x, y) || a <= 0) return;
    size_t i = static_cast<size_t>(y) * w + x;
    if (m[i]) {
        c[i] = lerp(c[i], col, std::min(1.0f, a));
    } else if (a >= 0.5f) {
        c[i] = col;
        m[i] = 1;
    }
}

// Only the mask is cleared. The old colour stays in `c`, and `quantise` still reads it when not
// keyed.
void Canvas::clear_px(int x, int y) {
    if (!inside(x, y)) return;
    m[static_cast<size_t>(y) * w + x] = 0;
}

// Treats (nx, ny) as a point on a unit sphere, with z set to 0 outside the disc. It returns
// ambient + diffuse + a sharp specular term. The light vector is nearly unit length, so results
// span about 0.28 to 1.6, which is the range `shade` expects. At the disc centre the result is
// about 0.85, slightly darker than the base colour.
float light_sphere(float nx, float ny) {
    float nz2 = 1.0f - nx * nx - ny * ny;
    float nz = nz2 > 0 ? std::sqrt(nz2) : 0.0f;
    const float lx = -0.52f, ly = -0.62f, lz = 0.58f;
    float d = nx * lx + ny * ly + nz * lz;
    float diff = std::max(0.0f, d);
    return 0.28f + 0.98f * diff + 0.38f * std::pow(diff, 14.0f);
}

// Tests each pixel centre in the bounding box against the ellipse. The normal is scaled by 0.95 so
// the rim never reaches z = 0, where only ambient light would remain.
void ellipse(Canvas& cv, float cx, float cy, float rx, float ry, const Material& m, float bright) {
    int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
    int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
            if (nx * nx + ny * ny > 1.0f) continue;
            cv.put(x, y, shade(m, light_sphere(nx * 0.95f, ny * 0.95f) * bright));
        }
    }
}

void ellipse_flat(Canvas& cv, float cx, float cy, float rx, float ry, Rgb col) {
    int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
    int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
            if (nx * nx + ny * ny <= 1.0f) cv.put(x, y, col);
        }
    }
}

// Covers the half-open span from floor(x0) to ceil(x1). nx spans ±0.9·`round` across the width, so
// `round` = 0 lights every column the same. ny only moves from −0.25 at the top to 0.10 at the
// bottom, which keeps vertical shading mild. The `max(1, …)` guards thin boxes against division by
// zero.
void box(Canvas& cv, float x0, float y0, float x1, float y1, const Material& m, float bright, float round) {
    int ix0 = static_cast<int>(std::floor(x0)), ix1 = static_cast<int>(std::ceil(x1));
    int iy0 = static_cast<int>(std::floor(y0)), iy1 = static_cast<int>(std::ceil(y1));
    float wdt = std::max(1.0f, x1 - x0);
    for (int y = iy0; y < iy1; ++y) {
        for (int x = ix0; x < ix1; ++x) {
            float nx = ((x + 0.5f - x0) / wdt * 2.0f - 1.0f) * 0.9f * round;
            float ny = -0.25f + 0.35f * ((y + 0.5f - y0) / std::max(1.0f, y1 - y0));
            cv.put(x, y, shade(m, light_sphere(nx, ny) * bright));
        }
    }
}

// Coordinates are half-open: x0..x1−1 by y0..y1−1. An empty or inverted range draws nothing.
void rect_flat(Canvas& cv, int x0, int y0, int x1, int y1, Rgb col) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) cv.put(x, y, col);
}

void polygon(Canvas& cv, const std::vector<Pt>& pts, Rgb col) {
    polygon_fn(cv, pts, [&](int, int) { return col; });
}

// Samples about every half pixel (steps = 2·length, at least 1), so a zero-length line still draws
// a dot. A width up to about 1 sets one pixel per sample. Wider lines stamp a disc of radius
// width/2 at each sample.
void line(Canvas& cv, float x0, float y0, float x1, float y1, float width, Rgb col) {
    float dx = x1 - x0, dy = y1 - y0;
    float len = std::sqrt(dx * dx + dy * dy);
    int steps = std::max(1, static_cast<int>(len * 2));
    float r = width / 2;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        float px = x0 + dx * t, py = y0 + dy * t;
        if (width <= 1.01f) {
            cv.put(static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py)), col);
            continue;
        }
        for (int y = static_cast<int>(std::floor(py - r)); y <= static_cast<int>(std::ceil(py + r)); ++y)
            for (int x = static_cast<int>(std::floor(px - r)); x <= static_cast<int>(std::ceil(px + r)); ++x) {
                float ex = x + 0.5f - px, ey = y + 0.5f - py;
                if (ex * ex + ey * ey <= r * r) cv.put(x, y, col);
            }
    }
}

// Draws the body first, then a 1-pixel highlight 0.5 brighter, shifted toward the upper left.
void rod(Canvas& cv, float x0, float y0, float x1, float y1, float width, const Material& m, float s_mid) {
    line(cv, x0, y0, x1, y1, width, shade(m, s_mid));
    // A lit edge on the side facing the light (up-left).
    float dx = x1 - x0, dy = y1 - y0;
    float len = std::max(0.001f, std::sqrt(dx * dx + dy * dy));
    float px = -dy / len, py = dx / len;  // a perpendicular
    // With y pointing down, this flip makes the offset point up or left. For a left-to-right rod
    // the perpendicular (0, 1) becomes (0, −1), which is upward.
    if (px + py > 0) {
        px = -px;
        py = -py;
    }
    // Width 3 gives an offset of 0.8 pixels. Widths of 1.4 or less put the highlight on the centre
    // line.
    float off = std::max(0.0f, width / 2 - 0.7f);
    line(cv, x0 + px * off, y0 + py * off, x1 + px * off, y1 + py * off, 1.0f, shade(m, s_mid + 0.5f));
}

// Reads a snapshot of the mask and colours. That way, outline pixels placed during the pass never
// count as neighbours, and the outline stays exactly one pixel wide with 4-neighbour adjacency.
void outline(Canvas& cv, float darkness) {
    std::vector<uint8_t> orig = cv.m;
    std::vector<Rgb> cols = cv.c;
    for (int y = 0; y < cv.h; ++y) {
        for (int x = 0; x < cv.w; ++x) {
            size_t i = static_cast<size_t>(y) * cv.w + x;
            if (orig[i]) continue;
            Rgb sum{};
            int n = 0;
            const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& o : d) {
                int nx = x + o[0], ny = y + o[1];
                if (!cv.inside(nx, ny)) continue;
                size_t j = static_cast<size_t>(ny) * cv.w + nx;
                if (orig[j]) {
                    sum = sum + cols[j];
                    ++n;
                }
            }
            if (n == 0) continue;
            Rgb avg = sum * (1.0f / n);
            // The average neighbour colour is darkened and a small fixed colour is added, so the
            // outline stays a dim tint of the figure rather than pure black.
            cv.put(x, y, avg * darkness + Rgb{10, 8, 16});
        }
    }
    // Close pinholes the outline leaves where two edges meet diagonally.
    for (int y = 1; y + 1 < cv.h; ++y)
        for (int x = 1; x + 1 < cv.w; ++x)
            if (!cv.on(x, y) && cv.on(x - 1, y) && cv.on(x + 1, y) && cv.on(x, y - 1) && cv.on(x, y + 1))
                cv.put(x, y, (cv.at(x - 1, y) + cv.at(x + 1, y) + cv.at(x, y - 1) + cv.at(x, y + 1)) * 0.25f);
}

// Casting to int truncates, so the scan bounds are the rectangle around the ellipse. Only pixels
// with even x+y that are still undrawn get shadow.
void dither_shadow(Canvas& cv, float cx, float cy, float rx, float ry) {
    for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry); ++y)
        for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx); ++x) {
            float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
            if (nx * nx + ny * ny > 1.0f || ((x + y) & 1) || cv.on(x, y) || !cv.inside(x, y)) continue;
            cv.put(x, y, rgb(0x141020));
        }
    // Where the checkerboard meets the figure it can wall in a single empty pixel.
    for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y)
        for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
            // The second pass reads the live canvas, so shadow pixels from the first pass count as
            // walls. Neighbours outside the canvas count as undrawn, so edge pixels are never
            // filled.
            if (!cv.inside(x, y) || cv.on(x, y)) continue;
            bool walled = true;
            for (int dy = -1; dy <= 1 && walled; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((dx || dy) && !cv.on(x + dx, y + dy)) walled = false;
            if (walled) cv.put(x, y, rgb(0x141020));
        }
}

// Copies only drawn source pixels. Undrawn ones leave `dst` untouched. With mirroring, source x =
// 0 lands at ox + src.w − 1.
void stamp(Canvas& dst, const Canvas& src, int ox, int oy, bool mirror) {
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            if (!src.on(x, y)) continue;
            int dx = mirror ? ox + src.w - 1 - x : ox + x;
            dst.put(dx, oy + y, src.at(x, y));
        }
}

// Anything drawn maps to 1..253 or 255. When not keyed, undrawn pixels are quantised from their
// stored colour, black unless written, so they too become nonzero.
std::vector<uint8_t> quantise(const Canvas& cv, float dither, bool keyed) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    std::vector<uint8_t> out(static_cast<size_t>(cv.w) * cv.h, 0);
    for (int y = 0; y < cv.h; ++y)
        for (int x = 0; x < cv.w; ++x) {
            size_t i = static_cast<size_t>(y) * cv.w + x;
            if (keyed && !cv.m[i]) continue;
            // Table values 0..15 become offsets from −0.47 to about +0.47, times `dither`, added
            // equally to each channel. With dither 8, cell 0 subtracts 3.76 and cell 15 adds 3.74.
            // The pattern is anchored to canvas coordinates through x&3 and y&3.
            float d = (static_cast<float>(bayer[y & 3][x & 3]) / 16.0f - 0.47f) * dither;
            out[i] = nearest(cv.c[i] + Rgb{d, d, d});
        }
    return out;
}


// Each pixel centre is projected onto the segment with t clamped to 0..1. The radius is
// interpolated at t, and the pixel is inside when its distance from the axis is at most that
// radius. The offset divided by the radius acts as the sphere normal, so the axis is lit like a
// sphere's centre. A zero-length segment gives a disc of radius r0.
void capsule(Canvas& cv, float x0, float y0, float x1, float y1, float r0, float r1, const Material& m,
             float bright) {
    float rmax = std::max(r0, r1);
    int bx0 = static_cast<int>(std::floor(std::min(x0, x1) - rmax)), bx1 = static_cast<int>(std::ceil(std::max(x0, x1) + rmax));
    int by0 = static_cast<int>(std::floor(std::min(y0, y1) - rmax)), by1 = static_cast<int>(std::ceil(std::max(y0, y1) + rmax));
    float dx = x1 - x0, dy = y1 - y0;
    float len2 = dx * dx + dy * dy;
    for (int y = by0; y <= by1; ++y)
        for (int x = bx0; x <= bx1; ++x) {
            float px = x + 0.5f - x0, py = y + 0.5f - y0;
            float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
            float ex = px - dx * t, ey = py - dy * t;
            float r = r0 + (r1 - r0) * t;
            float d2 = ex * ex + ey * ey;
            if (d2 > r * r) continue;
            // The 0.5 floor stops tiny radii from blowing the normal far outside the unit disc.
            float nx = ex / std::max(0.5f, r), ny = ey / std::max(0.5f, r);
            cv.put(x, y, shade(m, light_sphere(nx * 0.9f, ny * 0.9f) * bright));
        }
}

// Part and canvas share coordinates. The first pass only darkens canvas pixels that are already
// drawn, not covered by the part, and 4-adjacent to it. So the contour separates overlapping
// shapes without adding a border over empty background. The second pass then copies the part over
// the canvas.
void layer(Canvas& cv, const Canvas& part, float darkness) {
    const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int y = 0; y < part.h; ++y)
        for (int x = 0; x < part.w; ++x) {
            if (part.on(x, y) || !cv.on(x, y)) continue;
            Rgb sum{};
            int n = 0;
            for (const auto& o : d)
                if (part.on(x + o[0], y + o[1])) {
                    sum = sum + part.at(x + o[0], y + o[1]);
                    ++n;
                }
            if (n) cv.put(x, y, sum * (darkness / n) + Rgb{6, 4, 12});
        }
    for (int y = 0; y < part.h; ++y)
        for (int x = 0; x < part.w; ++x)
            if (part.on(x, y)) cv.put(x, y, part.at(x, y));
}


// Lattice indices are taken modulo `period`, so shifting x or y by `period` gives the same value.
// For negatives the double modulo keeps results in range: −1 with period 8 becomes 7. `period`
// must be positive.
float periodic_noise(float x, float y, int period, int seed) {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto wrap = [period](int v) { return ((v % period) + period) % period; };
    float a = hash01(wrap(ix), wrap(iy), seed), b = hash01(wrap(ix + 1), wrap(iy), seed);
    float c = hash01(wrap(ix), wrap(iy + 1), seed), d = hash01(wrap(ix + 1), wrap(iy + 1), seed);
    float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

}  // namespace art
