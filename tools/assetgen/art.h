// Drawing kit of the picture generator: the shared 256-colour palette built from material
// ramps, true-colour canvases with a figure mask, shaded primitives, noise, and the
// quantiser that turns a canvas into palette indices. Everything here is deterministic.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace art {

// A colour in 0..255 floating units (values outside are clamped when quantised).
struct Rgb {
    float r = 0, g = 0, b = 0;
};
Rgb operator+(Rgb a, Rgb b);
Rgb operator-(Rgb a, Rgb b);
Rgb operator*(Rgb a, float s);
Rgb lerp(Rgb a, Rgb b, float t);
Rgb rgb(int hex);  // 0xRRGGBB

// A material: one base colour and how it darkens toward shadow and brightens toward light.
// shade(s): s = 0 deepest shadow, 1 the base colour, up to 1.6 the brightest highlight.
struct Material {
    Rgb base;
    Rgb shadow;     // colour at s = 0
    Rgb highlight;  // colour at s = 1.6
    int levels;     // palette entries given to this ramp
};
Rgb shade(const Material& m, float s);

// The materials every picture draws with; the palette holds a ramp for each.
namespace mat {
extern const Material skin, hair, wood, leather, tunic, leaf, leaf_dark, grass, grass_dry, sand, earth,
    stone, slate, water, red, purple, gold, marsh, teal, ogre, bone, steel, panel, fire, rose, ice;
}

// Palette: entry 0 is black (transparent in sprite sheets), entry 255 pure white; no
// drawn pixel is ever quantised to 0.
struct PaletteEntry {
    uint8_t r, g, b;
};
const std::array<PaletteEntry, 256>& palette();
// Nearest palette entry (1..255) for a colour.
uint8_t nearest(Rgb c);
// The index of the colour that separates sprite-sheet cells.
uint8_t grid_index();

// Deterministic pseudo-random numbers (xorshift on a 64-bit state).
class Rng {
public:
    explicit Rng(uint64_t seed);
    uint32_t next();
    float uniform();                    // [0, 1)
    float range(float lo, float hi);    // [lo, hi)
    int below(int n);                   // 0..n-1
private:
    uint64_t state_;
};

// Hash-based smooth value noise in [0, 1], seamless across any integer grid.
float hash01(int x, int y, int seed);
float value_noise(float x, float y, int seed);
float fbm(float x, float y, int seed, int octaves);

// A true-colour canvas with a mask of drawn pixels (the figure of a sprite).
struct Canvas {
    int w = 0, h = 0;
    std::vector<Rgb> c;
    std::vector<uint8_t> m;
    Canvas() = default;
    Canvas(int width, int height);
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    void put(int x, int y, Rgb col);
    void blend(int x, int y, Rgb col, float a);  // only over drawn pixels or as a new one if a >= 0.5
    Rgb at(int x, int y) const { return c[static_cast<size_t>(y) * w + x]; }
    bool on(int x, int y) const { return inside(x, y) && m[static_cast<size_t>(y) * w + x] != 0; }
    void clear_px(int x, int y);
};

// Light comes from the upper left, slightly toward the viewer.
float light_sphere(float nx, float ny);  // nx, ny in -1..1 over a sphere's disc

// Shaded primitives. `bright` scales the lighting (1 = normal).
void ellipse(Canvas& cv, float cx, float cy, float rx, float ry, const Material& m, float bright = 1.0f);
void ellipse_flat(Canvas& cv, float cx, float cy, float rx, float ry, Rgb col);
// A box lit as a vertical cylinder (rounded across its width).
void box(Canvas& cv, float x0, float y0, float x1, float y1, const Material& m, float bright = 1.0f,
         float round = 1.0f);
void rect_flat(Canvas& cv, int x0, int y0, int x1, int y1, Rgb col);  // inclusive-exclusive
// Polygon (even-odd) filled with a flat colour, or shaded by a callback of position.
struct Pt {
    float x, y;
};
void polygon(Canvas& cv, const std::vector<Pt>& pts, Rgb col);
template <class F>
void polygon_fn(Canvas& cv, const std::vector<Pt>& pts, F&& colour_at);
void line(Canvas& cv, float x0, float y0, float x1, float y1, float width, Rgb col);
// A blade or pole from (x0,y0) to (x1,y1): core colour with a lit edge.
void rod(Canvas& cv, float x0, float y0, float x1, float y1, float width, const Material& m, float s_mid);

// Dark outline one pixel outside the figure; colour from the neighbour, darkened.
void outline(Canvas& cv, float darkness = 0.28f);
// A dithered shadow (every other pixel) under a figure: only on undrawn pixels.
void dither_shadow(Canvas& cv, float cx, float cy, float rx, float ry);
// Copy `src` onto `dst` at (ox, oy), optionally mirrored left-right.
void stamp(Canvas& dst, const Canvas& src, int ox, int oy, bool mirror = false);

// Quantise: indices for every pixel; undrawn pixels become 0 when `keyed`, otherwise the
// colour is used as is. `dither` is the ordered-dither amplitude in colour units.
std::vector<uint8_t> quantise(const Canvas& cv, float dither, bool keyed);

template <class F>
void polygon_fn(Canvas& cv, const std::vector<Pt>& pts, F&& colour_at) {
    if (pts.size() < 3) return;
    float miny = pts[0].y, maxy = pts[0].y;
    for (const Pt& p : pts) {
        miny = std::min(miny, p.y);
        maxy = std::max(maxy, p.y);
    }
    int y0 = std::max(0, static_cast<int>(miny));
    int y1 = std::min(cv.h - 1, static_cast<int>(maxy) + 1);
    std::vector<float> xs;
    for (int y = y0; y <= y1; ++y) {
        float sy = y + 0.5f;
        xs.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            const Pt& a = pts[i];
            const Pt& b = pts[(i + 1) % pts.size()];
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
                xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            int xa = std::max(0, static_cast<int>(xs[i] + 0.5f));
            int xb = std::min(cv.w - 1, static_cast<int>(xs[i + 1] - 0.5f));
            for (int x = xa; x <= xb; ++x) cv.put(x, y, colour_at(x, y));
        }
    }
}

// A tapered capsule from (x0,y0) radius r0 to (x1,y1) radius r1, shaded as a rounded limb.
void capsule(Canvas& cv, float x0, float y0, float x1, float y1, float r0, float r1, const Material& m,
             float bright = 1.0f);
// Draws `part` over `cv`; where the part covers pixels already drawn, a dark contour of the
// part's own colour separates the two (the inner lines of a sprite).
void layer(Canvas& cv, const Canvas& part, float darkness = 0.38f);
// Value noise whose lattice repeats every `period` cells in x and y (for seamless tiles).
float periodic_noise(float x, float y, int period, int seed);
}  // namespace art
