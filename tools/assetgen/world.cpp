// The backgrounds. Outdoor ground is a function of world coordinates (the play areas of
// the 6 x 5 screens laid edge to edge), so forest, meadow, marsh, highland and the paths
// run on unbroken from one screen into the next; each screen then adds its own features
// and the soft shadows of the scenery that stands on it.
#include "tools/assetgen/world.h"

#include <cmath>

#include "tools/assetgen/scenery.h"
#include "tools/assetgen/textart.h"

namespace world {

using namespace art;

namespace {

// The panel covers screen rows 0..124, so the play area is rows 125..479, 355 rows tall. World y
// advances by kPlayH for each row of screens.
constexpr int kPanel = 125;             // rows of the status panel
constexpr int kPlayH = 480 - kPanel;    // rows of one screen's play area

// Cubic ease between a and b, clamped to 0..1. When a > b the ramp falls instead: smoothstep(0.31,
// 0.25, x) is 1 for x <= 0.25 and 0 for x >= 0.31.
float smoothstep(float a, float b, float x) {
    float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A polyline road with a half width in pixels. The taper flags narrow it to nothing over its first
// or last stretch, and paths() fills cum once.
struct Path {
    std::vector<Pt> pts;  // world coordinates
    float width;          // half width in pixels
    bool taper_start, taper_end;
    std::vector<float> cum = {};  // length along the path up to each point
};

// World coordinates: x = column * 640 + screen x; y = row * 355 + (screen y - 125).
const std::vector<Path>& paths() {
    // Worked mapping: (2200, 318) is column 3 (3 * 640 + 280) and row 0, which is screen 15 at
    // pixel (280, 443), inside the bridge at x 240..320. The three lake-shore paths share the
    // point (2140, 1595), so they join without a seam.
    static const std::vector<Path> p = {
        // The road from the castle bridge south to the lake shore.
        {{{2200, 318}, {2202, 360}, {2210, 480}, {2222, 600}, {2205, 710}, {2190, 890}, {2200, 1065},
          {2222, 1270}, {2180, 1420}, {2150, 1520}, {2140, 1595}},
         15, false, false},
        // West from the lake shore to the standing stones.
        {{{2140, 1595}, {1920, 1555}, {1700, 1545}, {1530, 1590}, {1280, 1600}, {1240, 1599}, {1150, 1600}},
         13, false, true},
        // East from the lake shore to the door in the mountains.
        {{{2140, 1595}, {2250, 1570}, {2380, 1560}, {2560, 1575}, {2860, 1600}, {3200, 1610}, {3450, 1605},
          {3640, 1592}, {3668, 1590}},
         13, false, true},
        // The east-west road across the middle of the world.
        {{{1400, 965}, {1600, 968}, {1920, 965}, {2190, 950}, {2560, 930}, {2860, 900}, {3200, 880}, {3450, 875},
          {3655, 870}},
         14, true, true},
        // The forest trail from the bridge west to the great tree.
        {{{2200, 338}, {2050, 345}, {1920, 340}, {1680, 345}, {1480, 305}, {1280, 295}, {1040, 290}, {640, 300},
          {450, 295}, {400, 275}, {372, 256}},
         11, false, true},
    };
    // Measured once on first use. cum[0] is 0 and cum[i] is the summed segment length up to
    // pts[i], so cum.back() is the total length that the tapers read.
    static const std::vector<Path> measured = [] {
        std::vector<Path> m = p;
        for (Path& path : m) {
            float total = 0;
            path.cum = {0};
            for (size_t i = 1; i < path.pts.size(); ++i) {
                total += std::hypot(path.pts[i].x - path.pts[i - 1].x, path.pts[i].y - path.pts[i - 1].y);
                path.cum.push_back(total);
            }
        }
        return m;
    }();
    return measured;
}

// Distance from (px, py) to segment ab. t is the projection parameter clamped to 0..1, so points
// past an end measure to that end. Example: a (0,0), b (10,0) and point (13,4) give t 1 and
// distance 5. A zero-length segment measures to a with t 0.
float seg_dist(float px, float py, Pt a, Pt b, float* t_out) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.0f, 1.0f) : 0.0f;
    float ex = px - (a.x + dx * t), ey = py - (a.y + dy * t);
    if (t_out) *t_out = t;
    return std::sqrt(ex * ex + ey * ey);
}

// How deep (0..1) a world point lies on a path, 0 off it; `edge` gets 0..1 across the verge.
float path_amount(float wx, float wy, float* edge) {
    // Keeps the strongest coverage over every segment of every path, so joins and crossings merge
    // into one surface. edge comes from the winning segment.
    float best = 0;
    float best_edge = 0;
    for (const Path& p : paths()) {
        const std::vector<float>& cum = p.cum;
        const float total = cum.back();
        for (size_t i = 1; i < p.pts.size(); ++i) {
            const Pt a = p.pts[i - 1], b = p.pts[i];
            // Segments whose bounding box, grown by 40 px on each side, misses the point are
            // skipped before any distance is computed.
            if (wx < std::min(a.x, b.x) - 40 || wx > std::max(a.x, b.x) + 40 || wy < std::min(a.y, b.y) - 40 ||
                wy > std::max(a.y, b.y) + 40)
                continue;
            float t;
            float d = seg_dist(wx, wy, a, b, &t);
            // along is the arc length of the nearest point, interpolated inside the segment from
            // cum.
            float along = cum[i - 1] + t * (cum[i] - cum[i - 1]);
            // The width wobbles with 23-px noise around the path's half width. It is keyed by
            // world position, so the same point gets the same width on whichever screen draws it.
            float w = p.width * (0.85f + 0.3f * value_noise(wx / 23.0f, wy / 23.0f, 501));
            // Starting taper: zero width at the first point, full width from 90 px along.
            if (p.taper_start) w *= smoothstep(0, 90, along);
            // The ending taper mixes a long ramp and a short ramp on the remaining length r. At r
            // 0 the width is 0, at r 20 it is about 0.7 * 0.13 + 0.3 = 0.39 of full, and at r 90
            // it is full: the tip narrows fast, then slowly.
            if (p.taper_end) w *= smoothstep(0, 90, total - along) * 0.7f + 0.3f * smoothstep(0, 20, total - along);
            // A half width of half a pixel or less draws nothing, so the very tip is dropped.
            if (w <= 0.5f) continue;
            // Full coverage out to w - 3 from the centre line, fading to none at w + 1.
            float amount = 1.0f - smoothstep(w - 3, w + 1, d);
            if (amount > best) {
                best = amount;
                // Verge parameter: 0 inside w - 5, rising to 1 at w + 1. For w 13, a point 10 px
                // out gets (10 - 8) / 6 = 0.33.
                best_edge = std::clamp((d - (w - 5)) / 6.0f, 0.0f, 1.0f);
            }
        }
    }
    if (edge) *edge = best_edge;
    return best;
}

// Forest covers the west. The weight is 1 where the noise-shifted x is below 1100 and 0 beyond
// 1450, so the edge wanders rather than running straight down the world.
float forest_weight(float wx, float wy) {
    float n = value_noise(wx / 140.0f, wy / 140.0f, 601);
    float f = 1.0f - smoothstep(1100, 1450, wx + 260 * (n - 0.5f));
    // The clearing of the standing stones.
    float dx = (wx - (640 + 328)) / 260.0f, dy = (wy - (1420 + 180)) / 200.0f;
    // The centre (968, 1600) is screen 9, pixel (328, 305), the middle of stone_clearing's ring.
    // There is no forest inside 0.8 of the 260 x 200 ellipse, and full forest beyond 1.25 of it.
    f *= smoothstep(0.8f, 1.25f, std::sqrt(dx * dx + dy * dy));
    return f;
}

// Marsh weight is 1 within about 60 px of the swamp tiles and 0 beyond 240 px, with noise breaking
// up the band's edge.
float marsh_weight(float wx, float wy) {
    // Distance to the swamp tiles of the north-east screen (its top band and east column).
    auto rect_d = [&](float x0, float y0, float x1, float y1) {
        float dx = std::max({x0 - wx, 0.0f, wx - x1}), dy = std::max({y0 - wy, 0.0f, wy - y1});
        return std::sqrt(dx * dx + dy * dy);
    };
    // World boxes of screen 25's tiles (column 5, row 0). x 3200..3840 is the whole screen, and y
    // -25..55 is screen rows 100..180, the top swamp row. The second box is screen x 560..640 down
    // the east side.
    float d = std::min(rect_d(3200, -25, 3840, 55), rect_d(3760, -25, 3840, 375));
    float n = value_noise(wx / 60.0f, wy / 60.0f, 602);
    return 1.0f - smoothstep(60, 240, d + 120 * (n - 0.5f));
}

// Highland rises toward world x 3680, screen x 480 of column 5, where the mountain tiles begin. It
// is full within 40 px of that line and gone 300 px away. The second factor keeps it to world y
// beyond roughly 560..760, the lower screens of that column.
float highland_weight(float wx, float wy) {
    float n = value_noise(wx / 70.0f, wy / 70.0f, 603);
    float h = 1.0f - smoothstep(40, 300, (3680 - wx) + 140 * (n - 0.5f));
    return h * smoothstep(560, 760, wy + 80 * n);
}

// Base ground, built in layers: brightness from broad and fine noise plus per-pixel grain, light
// and dark blades, darker tussocks, and then dry grass where the broad lushness noise runs high.
Rgb meadow(float wx, float wy, int x, int y) {
    float lush = fbm(wx / 160.0f, wy / 160.0f, 610, 3);
    float s = 0.72f + 0.3f * fbm(wx / 45.0f, wy / 45.0f, 611, 3) + 0.14f * (fbm(wx / 10.0f, wy / 10.0f, 614, 2) - 0.5f) +
              0.08f * (hash01(x, y, 612) - 0.5f);
    // Grass blades: short vertical strokes of light and shade.
    int stroke = static_cast<int>(hash01(x, 0, 615) * 3);
    // Each column has a fixed offset of 0..2, so dividing the shifted row by 3 makes short
    // vertical blades, staggered from column to column.
    float blade = hash01(x, (y + stroke) / 3, 613);
    if (blade > 0.9f) s += 0.2f;
    else if (blade < 0.08f) s -= 0.2f;
    Rgb c = shade(mat::grass, s);
    // Darker tussocks.
    float tussock = fbm(wx / 22.0f, wy / 22.0f, 616, 2);
    // Tussock shade blends in, up to 80%, where the 22-px noise passes 0.58, reaching full
    // strength by 0.72.
    c = lerp(c, shade(mat::grass, s * 0.78f), smoothstep(0.58f, 0.72f, tussock) * 0.8f);
    // Dry patches begin where broad lushness passes about 0.52 and are fully dry by 0.8, capped at
    // a 60% blend.
    float dry = smoothstep(0.52f, 0.8f, lush + 0.06f * (hash01(x, y, 617) - 0.5f));
    if (dry > 0) c = lerp(c, shade(mat::grass_dry, s * 0.95f), dry * 0.6f);
    return c;
}

// Bare earth shows where the 38-px noise falls below about 0.28 (see the falling smoothstep). Leaf
// litter flecks in 2x2 blocks appear only on those bare patches.
Rgb forest_floor(float wx, float wy, int x, int y) {
    // Mostly moss and low leafy growth under the canopy, with patches of bare dark earth.
    float bare = fbm(wx / 38.0f, wy / 38.0f, 620, 3);
    float s = 0.6f + 0.28f * fbm(wx / 16.0f, wy / 16.0f, 621, 2) + 0.12f * (hash01(x, y, 622) - 0.5f);
    // Blades here are two rows tall, with odd columns shifted down one row.
    float blade = hash01(x, y / 2 + (x % 2), 626);
    if (blade > 0.88f) s += 0.18f;
    else if (blade < 0.08f) s -= 0.16f;
    Rgb moss = lerp(shade(mat::leaf_dark, s), shade(mat::grass, s * 0.8f), 0.4f);
    // The 0.8 cap leaves a trace of moss even on the barest earth.
    Rgb c = lerp(moss, shade(mat::wood, s * 0.5f), 0.8f * smoothstep(0.31f, 0.25f, bare + 0.03f * (hash01(x, y, 627) - 0.5f)));
    float litter = hash01(x / 2, y / 2, 623);
    if (bare < 0.28f && litter > 0.96f) c = shade(mat::wood, 0.55f + 0.3f * hash01(x, y, 624));
    return c;
}

// Grey stone and earth mixed by 90-px noise, with rare light grit and dark slate chips, and dry
// grass where the 25-px noise is above 0.66.
Rgb highland(float wx, float wy, int x, int y) {
    float s = 0.6f + 0.3f * fbm(wx / 30.0f, wy / 30.0f, 630, 3) + 0.15f * (hash01(x, y, 631) - 0.5f);
    Rgb c = lerp(shade(mat::stone, s * 0.85f), shade(mat::earth, s * 1.1f), fbm(wx / 90.0f, wy / 90.0f, 632, 2));
    float grit = hash01(x, y, 633);
    if (grit > 0.95f) c = shade(mat::stone, 1.2f);
    else if (grit < 0.04f) c = shade(mat::slate, 0.35f);
    if (fbm(wx / 25.0f, wy / 25.0f, 634, 2) > 0.66f) c = lerp(c, shade(mat::grass_dry, s * 0.8f), 0.7f);
    return c;
}

// Wet dark grass mixed with mud. In hollows where the 40-px noise passes 0.58, it blends to full
// standing water by 0.63.
Rgb marsh_ground(float wx, float wy, int x, int y) {
    // Boggy ground: dark wet grass, mud, and standing water in the hollows.
    float s = 0.5f + 0.28f * fbm(wx / 20.0f, wy / 20.0f, 640, 3) + 0.1f * (hash01(x, y, 641) - 0.5f);
    float blade = hash01(x, y / 3 + (x % 3), 643);
    if (blade > 0.9f) s += 0.2f;
    else if (blade < 0.08f) s -= 0.18f;
    Rgb c = lerp(shade(mat::marsh, s), shade(mat::earth, s * 0.8f), 0.3f * fbm(wx / 60.0f, wy / 60.0f, 644, 2));
    float wet = fbm(wx / 40.0f, wy / 40.0f, 642, 3);
    // Standing water uses the same swamp surface as the swamp tiles, indexed by screen pixel.
    if (wet > 0.58f) c = lerp(c, scenery::swamp_colour(x, y), smoothstep(0.58f, 0.63f, wet));
    return c;
}

// Sandy surface that darkens by up to 0.22 toward the verge (edge 1), with sparse pebbles and dark
// pits on 2x2 blocks.
Rgb path_colour(float wx, float wy, int x, int y, float edge) {
    float s = 0.82f + 0.2f * fbm(wx / 18.0f, wy / 18.0f, 650, 2) + 0.1f * (hash01(x, y, 651) - 0.5f);
    s -= 0.22f * edge;
    Rgb c = shade(mat::sand, s);
    float peb = hash01(x / 2, y / 2, 652);
    if (peb > 0.985f) c = shade(mat::stone, 0.95f + 0.3f * hash01(x, y, 653));
    else if (peb < 0.012f) c = shade(mat::sand, 0.55f);
    return c;
}

// The shadow a piece of scenery casts toward the lower right: (cx, cy, rx, ry) on the screen.
struct Shadow {
    // Centre and radii of the ellipse in screen pixels, panel rows included.
    float cx, cy, rx, ry;
};

// Offsets run from the placement's top-left and put the ellipse near the picture's foot, pushed
// right. A Tree1 at (0, 100) is 82 x 88, so its shadow is centred at (50, 182), 38 x 13. Kinds not
// listed cast no shadow and return false.
bool shadow_of(const Placement& p, Shadow* s) {
    float x = static_cast<float>(p.x), y = static_cast<float>(p.y);
    switch (p.kind) {
        case Kind::Tree1: *s = {x + 50, y + 82, 38, 13}; return true;
        case Kind::Tree2: *s = {x + 22, y + 80, 15, 6}; return true;
        case Kind::Ancient: *s = {x + 58, y + 120, 54, 14}; return true;
        case Kind::Rock1:
        case Kind::Rock2: *s = {x + 24, y + 40, 19, 6}; return true;
        case Kind::Stone1: *s = {x + 36, y + 102, 28, 7}; return true;
        case Kind::Stone2: *s = {x + 19, y + 100, 15, 6}; return true;
        case Kind::Castle: *s = {x + 140, y + 190, 140, 12}; return true;
        default: return false;
    }
}

// Bounds-checked, so shadows and pebbles near the canvas edge are clipped.
void darken(Canvas& cv, int x, int y, float f) {
    if (cv.inside(x, y)) cv.put(x, y, cv.at(x, y) * f);
}

// With d the squared normalised distance, pixels are multiplied by 0.55 out to d 0.45, easing to 1
// at the rim. Rows in the panel are skipped.
void shadows(Canvas& cv, int screen) {
    for (const Placement& p : placements(screen)) {
        Shadow s;
        if (!shadow_of(p, &s)) continue;
        for (int y = static_cast<int>(s.cy - s.ry - 2); y <= static_cast<int>(s.cy + s.ry + 2); ++y)
            for (int x = static_cast<int>(s.cx - s.rx - 2); x <= static_cast<int>(s.cx + s.rx + 2); ++x) {
                if (y < kPanel) continue;
                float nx = (x + 0.5f - s.cx) / s.rx, ny = (y + 0.5f - s.cy) / s.ry;
                float d = nx * nx + ny * ny;
                if (d > 1) continue;
                darken(cv, x, y, 0.55f + 0.45f * smoothstep(0.45f, 1.0f, d));
            }
    }
}

// Small things on the ground: flowers on meadows, mushrooms and twigs in the forest, stones.
void details(Canvas& cv, int col, int row, const std::vector<float>& forest, const std::vector<float>& open) {
    // One candidate per 9 x 9 cell, jittered 1..6 px inside it. The hashes use the screen's column
    // and row, so each screen has a fixed layout unlike its neighbours. Cells start at row 117,
    // and those still in the panel fail the y test.
    const int cell = 9;
    for (int gy = kPanel / cell; gy * cell < 480; ++gy)
        for (int gx = 0; gx * cell < 640; ++gx) {
            int wx = col * 640 + gx * cell, wy = row * kPlayH + gy * cell;
            float h = hash01(wx / cell, wy / cell, 700);
            int x = gx * cell + static_cast<int>(hash01(wx, wy, 701) * (cell - 3)) + 1;
            int y = gy * cell + static_cast<int>(hash01(wx, wy, 702) * (cell - 3)) + 1;
            // The 2-px margins keep most neighbouring pixels that a feature draws inside the
            // canvas and out of the panel.
            if (y < kPanel + 2 || y > 476 || x < 2 || x > 637) continue;
            size_t i = static_cast<size_t>(y - kPanel) * 640 + x;
            // open is 1 only where outdoor marked the ground free of path, marsh, highland and
            // scenery.
            if (open[i] < 0.9f) continue;
            const bool meadow_flowers = value_noise(wx / 90.0f, wy / 90.0f, 704) > 0.62f;
            // The order of tests sets priority. Flowers go on non-forest ground, rare everywhere
            // but common in noise-picked flowery patches. Then come toadstools and twigs in deep
            // forest, pebbles anywhere, and grass tufts on open meadow.
            if (forest[i] < 0.3f && (h > 0.985f || (meadow_flowers && h > 0.86f))) {
                const Material* petals[] = {&mat::rose, &mat::gold, &mat::ice, &mat::bone, &mat::red};
                // The % 5 keeps the index in range should the hash reach 1.
                const Material& m = *petals[static_cast<int>(hash01(wx, wy, 703) * 5) % 5];
                cv.put(x, y - 1, shade(m, 1.2f));
                cv.put(x - 1, y, shade(m, 1.0f));
                cv.put(x + 1, y, shade(m, 0.9f));
                cv.put(x, y + 1, shade(m, 0.8f));
                cv.put(x, y, shade(mat::gold, 1.4f));
            } else if (forest[i] >= 0.6f && h > 0.993f) {
                ellipse(cv, x + 0.5f, y, 2.2f, 1.6f, mat::red, 1.1f);  // a toadstool
                cv.put(x, y - 1, rgb(0xF0F0E0));
                cv.put(x, y + 2, shade(mat::bone, 0.9f));
            } else if (forest[i] >= 0.6f && h > 0.95f) {
                line(cv, x - 3, y, x + 3, y + 1, 1, shade(mat::wood, 0.6f));
            } else if (h < 0.012f) {
                ellipse(cv, x + 0.5f, y + 0.5f, 2.2f, 1.7f, mat::stone, 1.0f);
                cv.put(x + 1, y + 2, shade(mat::stone, 0.25f));
            } else if (forest[i] < 0.3f && h < 0.07f) {
                // a tuft of darker grass
                cv.put(x, y, shade(mat::grass, 0.45f));
                cv.put(x - 1, y - 1, shade(mat::grass, 0.5f));
                cv.put(x + 1, y - 1, shade(mat::grass, 0.5f));
                cv.put(x, y - 2, shade(mat::grass, 0.6f));
            }
        }
}

void lake(Canvas& cv) {
    for (int y = 360; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            float shore = 392 + 5 * std::sin(x / 37.0f) + 4 * value_noise(x / 20.0f, 0, 710);
            if (x < 40) shore += (40 - x) * 1.4f;
            if (x > 600) shore += (x - 600) * 1.4f;
            if (y > shore + 2) {
                // (40, 400) is the top-left of the row of Water1 tiles on this screen, so the
                // painted water runs on from the tiles.
                cv.put(x, y, scenery::water_colour(x - 40, y - 400, false));
            } else if (y > shore) {
                cv.put(x, y, shade(mat::ice, 1.3f));  // foam
            } else if (y > shore - 10 - 4 * value_noise(x / 9.0f, 1, 711)) {
                float wet = (y - (shore - 10)) / 10.0f;
                cv.put(x, y, shade(mat::sand, 1.05f - 0.35f * wet + 0.1f * (hash01(x, y, 712) - 0.5f)));
            }
        }
}

// The flagged court is an ellipse 90 x 40 around (300, 318), below the castle gate. It is laid in
// 12 x 6 flags with every other row shifted half a flag, and the noise term roughens its rim.
void moat_grounds(Canvas& cv) {
    // The grounds inside the moat: a flagged court before the gate, tended lawn around.
    for (int y = kPanel; y < 345; ++y)
        for (int x = 160; x < 480; ++x) {
            // Adding 7 on shifted rows changes the hash, so flags in adjacent rows get different
            // shades.
            float s = 0.8f + 0.15f * hash01(x / 12 + (y / 6 % 2) * 7, y / 6, 720);
            // Joints fall on every sixth row, and on every twelfth column, offset by 6 on odd
            // rows.
            bool joint = (y % 6 == 0) || ((x + (y / 6 % 2) * 6) % 12 == 0);
            float dx = (x - 300) / 90.0f, dy = (y - 318) / 40.0f;
            if (dx * dx + dy * dy < 1.0f + 0.1f * value_noise(x / 6.0f, y / 6.0f, 721))
                cv.put(x, y, shade(mat::stone, joint ? s * 0.62f : s));
        }
    // Stone kerbs along the moat, outside and inside.
    auto kerb = [&](int x0, int y0, int x1, int y1) {
        // Rows above the panel edge are clamped off. Joints run every 10 px along the kerb's
        // longer side.
        for (int y = std::max(y0, kPanel); y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                bool joint = ((x1 - x0) > (y1 - y0)) ? (x % 10 == 0) : (y % 10 == 0);
                cv.put(x, y, shade(mat::stone, (joint ? 0.55f : 0.95f) + 0.1f * hash01(x / 10, y / 10, 722)));
            }
    };
    // The first three kerbs edge the Water2 moat (x 80..560, down to y 420) from outside. The last
    // three line its inner side along the castle grounds (x 160..480, down to y 340).
    kerb(74, 100, 80, 426);
    kerb(74, 420, 566, 426);
    kerb(560, 100, 566, 426);
    kerb(160, 100, 166, 340);
    kerb(160, 334, 480, 340);
    kerb(474, 100, 480, 340);
}

// The ring centred at (328, 305) with radii 163 x 100 carries the feet of screen 9's standing
// stones. A Stone1 at (300, 100) is 56 x 106, so its base centre is (328, 206), against the ring's
// top at 205.
void stone_clearing(Canvas& cv) {
    const float cx = 328, cy = 305;
    for (int y = kPanel; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            float dx = (x - cx) / 163.0f, dy = (y - cy) / 100.0f;
            float r = std::sqrt(dx * dx + dy * dy);
            // the trodden ring the stones stand on
            float ring = std::fabs(r - 1.0f) * 100.0f;
            float w = 7 + 2 * value_noise(x / 10.0f, y / 10.0f, 730);
            if (ring < w) cv.put(x, y, lerp(cv.at(x, y), shade(mat::earth, 0.85f + 0.2f * hash01(x, y, 731)), 1.0f - smoothstep(w - 3, w, ring)));
            // a flat altar stone in the middle
            float ax = (x - cx) / 26.0f, ay = (y - cy) / 15.0f;
            float a2 = ax * ax + ay * ay;
            // The altar, 26 x 15, is lit as a sphere from above. The thin crescent where a2 is
            // 1..1.15 on the lower half is its dark lip.
            if (a2 < 1) cv.put(x, y, shade(mat::slate, light_sphere(ax * 0.5f, ay * 0.5f - 0.3f) * (0.95f + 0.1f * hash01(x, y, 732))));
            else if (a2 < 1.15f && ay > 0) cv.put(x, y, shade(mat::slate, 0.25f));
        }
}

// Tilled fields and hay meadows on the open land east of the castle road.
void fields(Canvas& cv, int screen) {
    struct Field {
        int screen;
        float cx, cy, hw, hh, angle;
        bool crop;  // ripe crop, else fresh furrows
    };
    // Each field is a rectangle rotated by angle about (cx, cy), with half sizes hw and hh, drawn
    // only on its own screen. u runs along the field and v across it.
    const Field all[] = {
        {20, 190, 250, 110, 60, 0.08f, true},  {20, 440, 380, 120, 55, -0.05f, false},
        {21, 300, 220, 140, 50, 0.0f, true},   {24, 420, 220, 110, 45, 0.1f, true},
        {26, 200, 300, 120, 70, -0.06f, false}, {23, 140, 330, 100, 50, 0.04f, true},
    };
    for (const Field& f : all) {
        if (f.screen != screen) continue;
        float ca = std::cos(f.angle), sa = std::sin(f.angle);
        for (int y = kPanel; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                float u = (x - f.cx) * ca + (y - f.cy) * sa, v = -(x - f.cx) * sa + (y - f.cy) * ca;
                // edge is the larger normalised coordinate: 1 on the rectangle's border and below
                // 1 inside.
                float edge = std::max(std::fabs(u) / f.hw, std::fabs(v) / f.hh);
                if (edge > 1.0f) continue;
                // Furrows take 2 of every 5 rows across the field. Since |v| never exceeds hh (at
                // most 70), adding 100 keeps the value positive, so % gives a steady stripe
                // instead of changing at v 0.
                bool furrow = static_cast<int>(std::floor(v + 100)) % 5 < 2;
                float s = 0.75f + 0.15f * value_noise(x / 6.0f, y / 6.0f, 740) + 0.08f * (hash01(x, y, 741) - 0.5f);
                Rgb c = f.crop ? shade(mat::gold, (furrow ? 0.62f : 0.85f) * s) : shade(mat::earth, (furrow ? 0.7f : 1.0f) * s);
                // The outer 4% of each half size becomes rough grass, for example the last 4.4 px
                // of a 110-px half width.
                if (edge > 0.96f) c = shade(mat::grass, 0.55f);  // a hedge-line of rough grass
                cv.put(x, y, c);
            }
    }
}

// Dark slate blends in over 30 px up to a wobbly edge near x 478, just under the mountain tiles
// that start at x 480. Then 40 stones are scattered over x 380..475, each with a dark speck at its
// lower right. Seed 800 + screen gives each screen its own fixed scatter.
void highland_scree(Canvas& cv, int screen) {
    // Broken dark rock under the range, so the gaps between its peaks read as gullies.
    const int first_row = screen == 27 ? 125 : kPanel;
    for (int y = first_row; y < 480; ++y)
        for (int x = 440; x < 640; ++x) {
            // The wobble varies by row and is seeded per screen, so neighbouring screens' scree
            // edges differ.
            float edge = 478 + 10 * (value_noise(y / 12.0f, 0, 810 + screen) - 0.5f);
            if (x < edge - 30) continue;
            float t = smoothstep(edge - 30, edge, x);
            float s = 0.3f + 0.25f * value_noise(x / 4.0f, y / 4.0f, 811) + 0.1f * hash01(x, y, 812);
            cv.put(x, y, lerp(cv.at(x, y), shade(mat::slate, s), t));
        }
    Rng rng(static_cast<uint64_t>(800 + screen));
    for (int k = 0; k < 40; ++k) {
        float x = rng.range(380, 475), y = rng.range(kPanel + 10, 470);
        float r = rng.range(1.5f, 3.5f);
        ellipse(cv, x, y, r * 1.3f, r, mat::stone, 0.9f);
        darken(cv, static_cast<int>(x + r), static_cast<int>(y + r), 0.6f);
    }
}

}  // namespace

// The status panel across the top 125 rows: a dark framed band for white text.
void panel(Canvas& cv);
Canvas lair_cave();
Canvas lair_hall();
Canvas lair_throne();

// Scenery for each outdoor screen, where screen = column * 5 + row. Each entry is the top-left of
// its picture in screen pixels, panel rows included. Screens without a case get an empty list.
// outdoor and shadows walk the same lists.
std::vector<Placement> placements(int screen) {
    using K = Kind;
    switch (screen) {
        case 0:
            // The door's spot follows from the ancient tree's door at (28, 86): (320 + 28, 240 +
            // 86) = (348, 326). The forest trail ends at world (372, 256), screen pixel (372,
            // 381), just below it.
            return {{K::Tree1, 0, 100},   {K::Tree1, 82, 100},  {K::Tree1, 164, 100}, {K::Tree1, 246, 100},
                    {K::Tree1, 328, 100}, {K::Tree1, 410, 100}, {K::Tree1, 492, 100}, {K::Tree1, 0, 188},
                    {K::Tree1, 0, 276},   {K::Tree1, 0, 364},   {K::Tree2, 82, 332},  {K::Tree2, 164, 184},
                    {K::Tree2, 120, 268}, {K::Ancient, 320, 240}, {K::Door, 348, 326}};
        case 1:
            return {{K::Tree1, 0, 100},   {K::Tree1, 0, 188},   {K::Tree1, 82, 332},  {K::Tree1, 0, 364},
                    {K::Tree1, 200, 200}, {K::Tree1, 290, 250}, {K::Tree1, 350, 300}, {K::Tree1, 320, 390},
                    {K::Tree1, 450, 190}, {K::Tree2, 40, 276},  {K::Tree2, 164, 184}, {K::Tree2, 120, 248},
                    {K::Tree2, 500, 280}};
        case 2:
            return {{K::Tree1, 25, 100},  {K::Tree1, 50, 188},  {K::Tree1, 132, 332}, {K::Tree1, 50, 364},
                    {K::Tree1, 250, 200}, {K::Tree1, 340, 250}, {K::Tree1, 400, 300}, {K::Tree1, 300, 300},
                    {K::Tree2, 90, 276},  {K::Tree2, 214, 184}, {K::Tree2, 170, 248}};
        case 3:
            return {{K::Tree1, 82, 332},  {K::Tree1, 0, 364},   {K::Tree1, 250, 200}, {K::Tree1, 290, 250},
                    {K::Tree1, 400, 300}, {K::Tree1, 300, 300}, {K::Tree2, 90, 276},  {K::Tree2, 214, 184},
                    {K::Tree2, 170, 248}, {K::Tree2, 550, 280}};
        case 4:
            return {{K::Tree2, 200, 200}, {K::Tree2, 290, 250}, {K::Tree2, 350, 300}, {K::Tree2, 320, 390},
                    {K::Tree2, 450, 190}, {K::Tree2, 40, 276},  {K::Tree2, 164, 184}, {K::Tree2, 500, 280}};
        case 5:
            return {{K::Tree2, 200, 200}, {K::Tree2, 290, 250}, {K::Tree2, 350, 300}, {K::Tree2, 100, 300},
                    {K::Tree1, 40, 200},  {K::Tree1, 500, 280}, {K::Rock1, 450, 190}};
        case 6:
            return {{K::Tree1, 200, 200}, {K::Tree1, 290, 250}, {K::Tree2, 350, 300}, {K::Tree2, 100, 300},
                    {K::Tree2, 40, 200},  {K::Tree2, 500, 280}, {K::Rock2, 150, 190}};
        case 7:
            return {{K::Tree2, 200, 240}, {K::Tree2, 290, 250}, {K::Tree2, 350, 300}, {K::Tree2, 450, 190},
                    {K::Rock1, 300, 390}, {K::Rock1, 40, 276},  {K::Tree1, 164, 140}, {K::Rock2, 500, 280}};
        case 8:
            return {{K::Tree1, 200, 200}, {K::Tree1, 290, 250}, {K::Tree1, 400, 130}, {K::Tree1, 100, 300},
                    {K::Tree2, 40, 200},  {K::Tree2, 500, 280}, {K::Rock2, 150, 190}, {K::Rock1, 425, 400}};
        case 9:
            return {{K::Stone1, 300, 100}, {K::Stone1, 300, 300}, {K::Stone2, 150, 200}, {K::Stone2, 475, 200}};
        case 10:
            return {{K::Tree2, 200, 300}, {K::Tree2, 40, 200}, {K::Rock2, 425, 400}, {K::Rock1, 150, 190}};
        case 11:
            return {{K::Tree2, 200, 200}, {K::Tree2, 290, 250}, {K::Tree2, 400, 130}, {K::Tree1, 40, 200},
                    {K::Tree1, 500, 280}, {K::Rock1, 150, 190}, {K::Rock2, 425, 400}};
        case 12:
            return {{K::Tree1, 200, 200}, {K::Tree1, 400, 130}, {K::Tree2, 290, 250}, {K::Tree2, 40, 200},
                    {K::Tree2, 500, 280}, {K::Rock1, 150, 320}, {K::Rock2, 425, 400}};
        case 13:
            return {{K::Tree1, 200, 200}, {K::Rock1, 150, 320}, {K::Rock1, 400, 130},
                    {K::Rock2, 425, 400}, {K::Rock2, 40, 200},  {K::Rock2, 500, 280}};
        case 14:
            return {{K::Rock1, 500, 300}, {K::Rock2, 325, 400}, {K::Rock2, 140, 200}};
        case 15:
            // Water2 tiles form a U of moat, x 80..560 and y 100..420, and the 80 x 150 bridge
            // crosses its south row. The castle at (200, 100) has its gate at x 308..348. The
            // 40-tall door at (308, 253) ends at y 293, against the castle's foot at 292.
            return {{K::Water2, 80, 100},  {K::Water2, 80, 180},  {K::Water2, 80, 260},  {K::Water2, 80, 340},
                    {K::Water2, 240, 340}, {K::Water2, 160, 340}, {K::Bridge, 240, 300}, {K::Water2, 320, 340},
                    {K::Water2, 400, 340}, {K::Water2, 480, 340}, {K::Water2, 480, 260}, {K::Water2, 480, 180},
                    {K::Water2, 480, 100}, {K::Castle, 200, 100}, {K::Door, 308, 253}};
        case 19:
            // Seven Water1 tiles from x 40 along y 400, the same origin that lake() uses for the
            // water around them.
            return {{K::Water1, 40, 400},  {K::Water1, 120, 400}, {K::Water1, 200, 400}, {K::Water1, 280, 400},
                    {K::Water1, 360, 400}, {K::Water1, 440, 400}, {K::Water1, 520, 400}, {K::Rock1, 40, 150},
                    {K::Rock2, 400, 300}};
        case 25:
            // Swamp tiles along the top row and down the east column, the same boxes marsh_weight
            // measures from.
            return {{K::Swamp2, 0, 100},   {K::Swamp2, 80, 100},  {K::Swamp2, 160, 100}, {K::Swamp2, 240, 100},
                    {K::Swamp1, 320, 100}, {K::Swamp2, 400, 100}, {K::Swamp2, 480, 100}, {K::Swamp2, 560, 100},
                    {K::Swamp2, 560, 180}, {K::Swamp1, 560, 260}, {K::Swamp2, 560, 340}, {K::Swamp1, 560, 420}};
        case 27:
            // Mountain tiles fill x 480..640 in five rows of 80. highland_scree darkens the ground
            // just west of them.
            return {{K::Mountain, 560, 125}, {K::Mountain, 480, 125}, {K::Mountain, 560, 205}, {K::Mountain, 480, 205},
                    {K::Mountain, 560, 285}, {K::Mountain, 480, 285}, {K::Mountain, 560, 365}, {K::Mountain, 480, 365},
                    {K::Mountain, 560, 445}, {K::Mountain, 480, 445}};
        case 28:
            return {{K::Mountain, 560, 100}, {K::Mountain, 480, 100}, {K::Mountain, 560, 180}, {K::Mountain, 480, 180},
                    {K::Mountain, 560, 260}, {K::Mountain, 480, 260}, {K::Mountain, 560, 340}, {K::Mountain, 480, 340},
                    {K::Mountain, 560, 420}, {K::Mountain, 480, 420}};
        case 29:
            return {{K::Mountain, 560, 100}, {K::Mountain, 480, 100}, {K::Door, 478, 280},
                    {K::Mountain, 560, 180}, {K::Mountain, 480, 180}, {K::Door, 478, 280},
                    {K::Mountain, 560, 260}, {K::Mountain, 480, 260}, {K::Door, 478, 280},
                    {K::Mountain, 560, 340}, {K::Mountain, 480, 340}, {K::Door, 478, 280},
                    {K::Mountain, 560, 420}, {K::Mountain, 480, 420}, {K::Door, 478, 280}};
        default:
            return {};
    }
}

// Ground is computed per pixel from world coordinates, and later layers win: meadow, then forest,
// highland and marsh blended in that order, then paths. Special features, fields, details, shadows
// and the panel follow, each over the last. Example: screen 15 is column 3, row 0, so pixel (280,
// 443) is world (2200, 318).
Canvas outdoor(int screen) {
    const int col = screen / 5, row = screen % 5;
    Canvas cv(640, 480);
    // One value per play-area pixel (640 x 355), kept so details can read forest depth and open
    // ground after painting.
    std::vector<float> forest_map(static_cast<size_t>(640) * kPlayH), open_map(forest_map.size());
    for (int y = kPanel; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            float wx = static_cast<float>(col * 640 + x), wy = static_cast<float>(row * kPlayH + (y - kPanel));
            float f = forest_weight(wx, wy);
            float m = marsh_weight(wx, wy);
            float h = highland_weight(wx, wy);
            Rgb c = meadow(wx, wy, x, y);
            // Per-pixel hash jitter on the weight dithers each boundary into speckles instead of a
            // smooth ramp.
            if (f > 0.01f) c = lerp(c, forest_floor(wx, wy, x, y), smoothstep(0.2f, 0.8f, f + 0.2f * (hash01(x, y, 660) - 0.5f)));
            if (h > 0.01f) c = lerp(c, highland(wx, wy, x, y), smoothstep(0.2f, 0.8f, h + 0.2f * (hash01(x, y, 661) - 0.5f)));
            if (m > 0.01f) c = lerp(c, marsh_ground(wx, wy, x, y), smoothstep(0.2f, 0.8f, m + 0.2f * (hash01(x, y, 662) - 0.5f)));
            float edge = 0;
            float p = path_amount(wx, wy, &edge);
            if (p > 0) {
                // A grassy verge breaks the path's border into tufts.
                float verge = hash01(x, y / 2, 663);
                // Above half coverage the path always shows. Below that, only pixels whose hash is
                // under 1.5 p show, so the rim breaks into tufts. The blend reaches full path
                // colour at p 0.625.
                if (p > 0.5f || verge < p * 1.5f) c = lerp(c, path_colour(wx, wy, x, y, edge), std::min(1.0f, p * 1.6f));
            }
            size_t i = static_cast<size_t>(y - kPanel) * 640 + x;
            forest_map[i] = f;
            // Ground is open only off the paths and away from marsh and highland. Scenery
            // footprints are cleared from it below.
            open_map[i] = (p < 0.05f && m < 0.3f && h < 0.3f) ? 1.0f : 0.0f;
            cv.put(x, y, c);
        }
    if (screen == 19) lake(cv);
    if (screen == 15) moat_grounds(cv);
    if (screen == 9) stone_clearing(cv);
    if (screen >= 27 && screen <= 29) highland_scree(cv, screen);
    fields(cv, screen);
    // Keep small details off the ground the scenery stands on.
    for (const Placement& p : placements(screen)) {
        // 80 x 80 is the size of the water, swamp and mountain tiles; the other sizes match
        // scenery.h.
        int w = 80, h = 80;
        switch (p.kind) {
            case Kind::Tree1: w = 82; h = 88; break;
            case Kind::Tree2: w = 32; h = 84; break;
            case Kind::Rock1: case Kind::Rock2: w = 40; h = 44; break;
            case Kind::Stone1: w = 56; h = 106; break;
            case Kind::Stone2: w = 30; h = 104; break;
            case Kind::Bridge: w = 80; h = 150; break;
            case Kind::Ancient: w = 96; h = 126; break;
            case Kind::Door: w = 40; h = 40; break;
            case Kind::Castle: w = 256; h = 192; break;
            default: break;
        }
        // Clears the picture's box plus 4 px at the sides and above and 8 px below, where its
        // shadow falls.
        for (int y = std::max(kPanel, p.y - 4); y < std::min(480, p.y + h + 8); ++y)
            for (int x = std::max(0, p.x - 4); x < std::min(640, p.x + w + 4); ++x)
                open_map[static_cast<size_t>(y - kPanel) * 640 + x] = 0;
    }
    // No details on the lake or its shore, from row 370 down.
    if (screen == 19)
        for (int y = 370; y < 480; ++y)
            for (int x = 0; x < 640; ++x) open_map[static_cast<size_t>(y - kPanel) * 640 + x] = 0;
    // The moat and the stone circle screens leave details only in 60-px strips at the sides.
    if (screen == 15 || screen == 9)
        for (int y = kPanel; y < 480; ++y)
            for (int x = 60; x < 580; ++x) open_map[static_cast<size_t>(y - kPanel) * 640 + x] = 0;
    // Details come before shadows so the shadows darken them too. The panel comes last, over rows
    // 0..124, and shades the top 4 play rows.
    details(cv, col, row, forest_map, open_map);
    shadows(cv, screen);
    panel(cv);
    return cv;
}

// Screens 0..29 are outdoor, 31 is the cave, 32 is the hall, and any other number gives the throne
// room. Lairs get the panel but no details or shadows.
Canvas background(int screen) {
    if (screen >= 0 && screen < 30) return outdoor(screen);
    Canvas cv = screen == 31 ? lair_cave() : screen == 32 ? lair_hall() : lair_throne();
    panel(cv);
    return cv;
}

void panel(Canvas& cv) {
    for (int y = 0; y < kPanel; ++y)
        for (int x = 0; x < 640; ++x) {
            float s = 0.62f - 0.2f * y / kPanel + 0.06f * (fbm(x / 30.0f, y / 30.0f, 900, 2) - 0.5f) +
                      0.04f * (hash01(x, y, 901) - 0.5f);
            cv.put(x, y, shade(mat::panel, s));
        }
    // Bevelled bronze frame and a fine inner line.
    auto frame_px = [&](int x, int y, float s) { cv.put(x, y, shade(mat::gold, s)); };
    for (int k = 0; k < 4; ++k) {
        float top = 1.45f - 0.18f * k, bottom = 0.45f + 0.05f * k;
        for (int x = k; x < 640 - k; ++x) {
            frame_px(x, k, top);
            frame_px(x, kPanel - 1 - k, bottom);
        }
        for (int y = k; y < kPanel - k; ++y) {
            frame_px(k, y, top - 0.1f);
            frame_px(639 - k, y, bottom + 0.1f);
        }
    }
    for (int x = 8; x < 632; ++x) {
        cv.put(x, 8, shade(mat::panel, 0.12f));
        cv.put(x, kPanel - 9, shade(mat::gold, 0.8f));
    }
    for (int y = 8; y < kPanel - 8; ++y) {
        cv.put(8, y, shade(mat::panel, 0.12f));
        cv.put(631, y, shade(mat::gold, 0.8f));
    }
    // Corner knots.
    for (int cx : {18, 621})
        for (int cy : {18, kPanel - 19}) {
            // Each knot is a diamond ring of points with |x| + |y| from 3 to 5, shaded lighter
            // toward the upper left around a red centre.
            for (int y = -5; y <= 5; ++y)
                for (int x = -5; x <= 5; ++x)
                    if (std::abs(x) + std::abs(y) <= 5 && std::abs(x) + std::abs(y) >= 3) cv.put(cx + x, cy + y, shade(mat::gold, 1.2f - 0.06f * (x + y)));
            cv.put(cx, cy, shade(mat::red, 1.2f));
        }
    // Dividers between the three readouts.
    for (int dx : {262, 464})
        for (int y = 22; y < kPanel - 22; ++y) {
            // Dividers at x 262 and 464 split the panel into three parts, and the emblems at x 24,
            // 282 and 484 open each part.
            cv.put(dx, y, shade(mat::panel, 0.1f));
            cv.put(dx + 1, y, shade(mat::gold, 0.75f));
        }
    // Small emblems before the labels: a heart, a skull, a crown.
    auto heart = [&](float cx, float cy) {
        // Two lobes and a point.
        Canvas h(640, kPanel);
        // The heart is built on its own canvas so outline() traces only its shape before it is
        // stamped.
        ellipse(h, cx - 4, cy - 2, 4.6f, 4.6f, mat::red, 1.1f);
        ellipse(h, cx + 4, cy - 2, 4.6f, 4.6f, mat::red, 1.0f);
        // A triangle under the two lobes makes the point, lit as a sphere across the heart's
        // width.
        polygon_fn(h, {{cx - 8.4f, cy - 1}, {cx + 8.4f, cy - 1}, {cx, cy + 9}}, [&](int px, int py) {
            return shade(mat::red, light_sphere(std::clamp((px - cx) / 9.0f, -0.9f, 0.9f), std::clamp((py - cy) / 10.0f, -0.9f, 0.9f)));
        });
        outline(h, 0.3f);
        stamp(cv, h, 0, 0);
    };
    heart(24, 40);
    auto skull = [&](float cx, float cy) {
        ellipse(cv, cx, cy - 1, 6.5f, 6, mat::bone, 1.0f);
        box(cv, cx - 4, cy + 3, cx + 4, cy + 8, mat::bone, 1.0f);
        ellipse_flat(cv, cx - 2.5f, cy, 1.8f, 2.0f, rgb(0x100C14));
        ellipse_flat(cv, cx + 2.5f, cy, 1.8f, 2.0f, rgb(0x100C14));
        cv.put(static_cast<int>(cx) - 2, static_cast<int>(cy) + 6, rgb(0x100C14));
        cv.put(static_cast<int>(cx), static_cast<int>(cy) + 6, rgb(0x100C14));
        cv.put(static_cast<int>(cx) + 2, static_cast<int>(cy) + 6, rgb(0x100C14));
    };
    skull(282, 38);
    auto crown = [&](float cx, float cy) {
        box(cv, cx - 8, cy + 2, cx + 8, cy + 7, mat::gold, 1.1f);
        // Three points at -6, 0 and +6 from the centre, each brighter on its left half.
        for (int k = -1; k <= 1; ++k)
            polygon_fn(cv, {{cx + k * 6.0f - 3, cy + 2.5f}, {cx + k * 6.0f, cy - 6}, {cx + k * 6.0f + 3, cy + 2.5f}},
                       [&](int x, int) { return shade(mat::gold, x < cx + k * 6 ? 1.4f : 0.95f); });
        cv.put(static_cast<int>(cx), static_cast<int>(cy) + 4, shade(mat::red, 1.3f));
    };
    crown(484, 38);
    // The panel's shadow on the play area.
    for (int y = kPanel; y < kPanel + 4; ++y)
        for (int x = 0; x < 640; ++x) cv.put(x, y, cv.at(x, y) * (0.55f + 0.1f * (y - kPanel)));
}

// Lairs.

namespace {

// Signed distance to the cave's floor (negative on the floor): one wide chamber and the
// tunnel that leads out through the left edge.
float cave_floor(float x, float y) {
    // The chamber term is the ellipse's normalised distance minus 1, scaled by 150, so it is near
    // pixels on the short axis. The tunnel is a capsule of radius 56 around the segment from (-40,
    // 272) to (140, 285), leaving through the left edge. The min joins them, and noise roughens
    // the wall.
    float nx = (x - 345) / 290.0f, ny = (y - 300) / 150.0f;
    float chamber = (std::sqrt(nx * nx + ny * ny) - 1.0f) * 150.0f;
    float tunnel = seg_dist(x, y, {-40, 272}, {140, 285}, nullptr) - 56.0f;
    float d = std::min(chamber, tunnel);
    return d + 22.0f * (fbm(x / 45.0f, y / 45.0f, 1000, 3) - 0.5f);
}

}  // namespace

Canvas lair_cave() {
    Canvas cv(640, 480);
    for (int y = kPanel; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            float d = cave_floor(x, y);
            float n = fbm(x / 24.0f, y / 24.0f, 1001, 3);
            Rgb c;
            if (d >= 0) {
                // Rock: lumpy, with the face of the wall showing where the floor lies below it.
                float bump = value_noise(x / 9.0f, y / 9.0f, 1002);
                float s = 0.12f + 0.26f * n + 0.2f * bump;
                if (bump > 0.62f) s += 0.12f * (bump - 0.62f) / 0.38f;  // lit tops of the lumps
                // Rock whose point 16 px lower is floor is the wall's face seen from the front. It
                // is drawn lighter, from 0.55 at its foot, with wavy strata.
                float below = cave_floor(x, y + 16);
                if (below < 0 && d < 16) {
                    // Here d is 0..16, so t runs from 0 where rock meets floor to 1 at the face's
                    // top.
                    float t = d / 16.0f;  // 0 at the foot of the face, 1 at its top
                    s = 0.55f + 0.25f * t + 0.12f * std::sin(y * 1.3f + x * 0.05f) + 0.1f * bump;
                }
                c = lerp(shade(mat::slate, s), shade(mat::teal, s * 0.6f), 0.2f);
            } else {
                // Wet stone floor, darker where it meets the walls.
                float s = 0.55f + 0.25f * n + 0.06f * (hash01(x, y, 1003) - 0.5f);
                // Floor dims to 60% at the wall and reaches full brightness 40 px in.
                s *= 0.6f + 0.4f * smoothstep(0, 40, -d);
                c = lerp(shade(mat::slate, s), shade(mat::teal, s * 0.85f), 0.3f);
                if (hash01(x / 2, y / 2, 1004) > 0.985f) c = shade(mat::slate, s * 1.5f);  // wet glints
            }
            // Daylight spilling in from the way out on the left.
            float glow = std::max(0.0f, 1.0f - std::hypot((x + 10) / 240.0f, (y - 278) / 95.0f));
            if (d < 0) c = lerp(c, shade(mat::sand, 0.95f + 0.2f * n), glow * 0.8f);
            else c = lerp(c, shade(mat::stone, 0.6f + 0.2f * n), glow * 0.5f);
            // The last 14 columns of floor fade into grass, matching the outdoors beyond the exit.
            if (x < 14 && d < 0) c = lerp(c, shade(mat::grass, 1.0f + 0.2f * n), (14 - x) / 14.0f);
            cv.put(x, y, c);
        }
    // A rune circle worn into the floor where the cave's master waits: flat
    // and walkable, unlike water, since a lair holds no obstacles.
    const float rcx = 330, rcy = 315;
    for (int y = kPanel; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            // Dividing ex by 1.7 makes the circles 1.7 times wider than tall, as if seen at a
            // slant. The outer ring of radius 72 reaches about 122 px to each side.
            float ex = (x - rcx) / 1.7f, ey = y - rcy;
            float d = std::sqrt(ex * ex + ey * ey);
            if (d > 80) continue;
            float glow = 0;
            if (std::fabs(d - 72) < 2.0f) glow = 1.0f;
            else if (std::fabs(d - 58) < 1.2f) glow = 0.7f;
            else if (d < 56 && std::fabs(std::fabs(ex) - std::fabs(ey) * 0.58f) < 1.0f) glow = 0.45f;  // the star's arms
            float a = std::atan2(ey, ex);
            // slot is a whole number every 30 degrees, so the runes are twelve short strokes,
            // where slot is within 0.09 of a whole number, in the band between radii 60 and 70.
            float slot = a * 6 / 3.14159265f;  // twelve runes between the rings
            if (d > 60 && d < 70 && std::fabs(slot - std::round(slot)) < 0.09f) glow = 0.9f;
            if (glow > 0) cv.put(x, y, lerp(cv.at(x, y), shade(mat::teal, 1.3f), glow * 0.8f));
        }
    // Stalagmites and glowing crystals where floor meets wall.
    Rng rng(1011);
    for (int k = 0; k < 160; ++k) {
        float x = rng.range(40, 620), y = rng.range(kPanel + 30, 470);
        float d = cave_floor(x, y);
        // A try is kept only where cave_floor is -26..-4, on the floor just inside the wall. Other
        // tries draw nothing.
        if (d > -4 || d < -26) continue;
        bool crystal = rng.uniform() < 0.45f;
        float h = rng.range(8, crystal ? 16 : 22), w = rng.range(3, 6);
        // Each spike gets its own canvas so outline() traces only it. Only its box, below the
        // panel, is copied back.
        Canvas part(640, 480);
        // t is the position across the spike's base, so the left 45% is lit and the rest shaded,
        // brightening toward the tip.
        polygon_fn(part, {{x - w, y}, {x - w * 0.2f, y - h}, {x + w * 0.2f, y - h}, {x + w, y}}, [&](int px, int py) {
            float t = (px - (x - w)) / (2 * w);
            float s = t < 0.45f ? 1.2f : 0.7f;
            s *= 0.9f + 0.2f * (y - py) / h;
            return crystal ? shade(mat::teal, s + 0.2f) : shade(mat::slate, s * 0.7f);
        });
        outline(part, 0.3f);
        for (int py = static_cast<int>(y - h - 2); py <= static_cast<int>(y + 2); ++py)
            for (int px = static_cast<int>(x - w - 2); px <= static_cast<int>(x + w + 2); ++px)
                if (part.on(px, py) && py >= kPanel) cv.put(px, py, part.at(px, py));
        // A crystal also tints an 18 x 14 ellipse around its mid-height teal, skipping its own
        // pixels.
        if (crystal)
            for (int dy = -14; dy <= 14; ++dy)
                for (int dx = -18; dx <= 18; ++dx) {
                    int px = static_cast<int>(x) + dx, py = static_cast<int>(y - h / 2) + dy;
                    float g = 1.0f - std::hypot(dx / 18.0f, dy / 14.0f);
                    if (g > 0 && cv.inside(px, py) && py >= kPanel && !part.on(px, py))
                        cv.put(px, py, lerp(cv.at(px, py), shade(mat::teal, 1.2f), g * 0.3f));
                }
    }
    return cv;
}

namespace {

// Shaded as a cylinder by light_sphere across its width. (nx + 1) * 4 splits it into eight bands,
// and every other band is 7% darker as flutes. Base and capital boxes follow, and an 8-row shadow
// falls below, reaching 12 px to the right.
void pillar(Canvas& cv, float cx, int top, int bottom, float r, const Material& m) {
    for (int y = top; y < bottom; ++y)
        for (int x = static_cast<int>(cx - r); x < static_cast<int>(cx + r); ++x) {
            float nx = (x + 0.5f - cx) / r;
            float s = light_sphere(nx * 0.9f, -0.1f);
            if (static_cast<int>((nx + 1) * 4) % 2 == 0) s *= 0.93f;  // flutes
            cv.put(x, y, shade(m, s));
        }
    box(cv, cx - r - 3, bottom - 8, cx + r + 3, bottom, m, 1.0f);
    box(cv, cx - r - 3, top, cx + r + 3, top + 7, m, 1.1f);
    for (int y = bottom; y < bottom + 8; ++y)
        for (int x = static_cast<int>(cx - r); x < static_cast<int>(cx + r + 12); ++x)
            if (cv.inside(x, y)) cv.put(x, y, cv.at(x, y) * 0.6f);
}

// Warm light comes first, strongest 10 px above the bowl and fading as g squared over 70 x 55.
// Then the stand, the bowl and three flames, the middle one 6 px taller, each brightest near the
// bowl.
void brazier(Canvas& cv, float cx, float cy) {
    for (int y = static_cast<int>(cy - 60); y < cy + 40; ++y)
        for (int x = static_cast<int>(cx - 70); x < cx + 70; ++x) {
            if (!cv.inside(x, y) || y < kPanel) continue;
            float g = 1.0f - std::hypot((x - cx) / 70.0f, (y - cy + 10) / 55.0f);
            if (g > 0) cv.put(x, y, lerp(cv.at(x, y), lerp(cv.at(x, y) * 1.6f, shade(mat::gold, 1.2f), 0.35f), g * g * 0.6f));
        }
    box(cv, cx - 3, cy, cx + 3, cy + 22, mat::steel, 0.7f);
    ellipse(cv, cx, cy, 11, 5, mat::steel, 0.8f);
    for (int k = 0; k < 3; ++k)
        polygon_fn(cv, {{cx - 9 + k * 6.0f, cy - 1}, {cx - 6 + k * 6.0f, cy - 14 - (k == 1 ? 6 : 0)}, {cx - 2 + k * 6.0f, cy - 1}},
                   [&](int, int y) { return shade(mat::fire, 1.6f - (cy - y) * 0.04f); });
}

}  // namespace

// Flagstones are 48 x 40 from the panel edge. Each flag's first row and column is a joint, the
// next is a lit bevel, and the last is shaded. Cracks appear only on flags whose hash is above
// 0.6.
Canvas lair_hall() {
    Canvas cv(640, 480);
    for (int y = kPanel; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            // Large flagstones of dark red stone.
            int tx = x / 48, ty = (y - kPanel) / 40;
            int lx = x % 48, ly = (y - kPanel) % 40;
            bool joint = lx == 0 || ly == 0;
            float s = 0.4f + 0.18f * hash01(tx, ty, 1100) + 0.12f * fbm(x / 20.0f, y / 20.0f, 1101, 2);
            if (lx == 1 || ly == 1) s *= 1.25f;        // bevel catching the light
            else if (lx == 47 || ly == 39) s *= 0.75f;  // and its shaded side
            Rgb c = lerp(shade(mat::stone, s), shade(mat::red, s * 0.8f), 0.35f);
            if (joint) c = c * 0.45f;
            // cracks
            if (value_noise(x / 3.0f, y / 3.0f, 1104) > 0.86f && hash01(tx, ty, 1105) > 0.6f) c = c * 0.6f;
            cv.put(x, y, c);
        }
    // Back wall with banners.
    for (int y = kPanel; y < kPanel + 70; ++y)
        for (int x = 0; x < 640; ++x) {
            // Back-wall bricks are 28 x 10, with alternate rows shifted 14. Mortar runs along each
            // brick's last row and first column. A 6-row ledge follows at rows 195..200.
            int row = (y - kPanel) / 10, off = (row % 2) * 14;
            bool mortar = (y - kPanel) % 10 == 9 || (x + off) % 28 == 0;
            float s = (0.35f + 0.15f * hash01((x + off) / 28, row, 1102)) * (mortar ? 0.55f : 1.0f);
            cv.put(x, y, shade(mat::red, s * 0.9f));
        }
    for (int x = 0; x < 640; ++x)
        for (int y = kPanel + 70; y < kPanel + 76; ++y) cv.put(x, y, shade(mat::stone, 0.3f));
    for (float bx : {110.0f, 250.0f, 370.0f, 510.0f}) {
        // Each banner is 22 wide and hangs from row 129 to 185, with a V notch rising to 177 in
        // the middle.
        polygon_fn(cv, {{bx, kPanel + 4.0f}, {bx + 22, kPanel + 4.0f}, {bx + 22, kPanel + 60.0f}, {bx + 11, kPanel + 52.0f}, {bx, kPanel + 60.0f}},
                   [&](int px, int) { return shade(mat::panel, 0.7f + 0.2f * std::sin((px - bx) * 0.9f)); });
        // the one great eye on the banner
        ellipse_flat(cv, bx + 11, kPanel + 26, 7, 4, shade(mat::gold, 1.0f));
        ellipse_flat(cv, bx + 11, kPanel + 26, 2.5f, 3.5f, shade(mat::red, 1.2f));
    }
    // Carpet up the middle toward the bottom door.
    for (int y = kPanel + 76; y < 480; ++y)
        for (int x = 290; x < 394; ++x) {
            // The carpet spans x 290..393 with a 6-px gold border on each side, and its middle
            // alternates shade every 12 rows.
            bool border = x < 296 || x >= 388;
            float s = 0.55f + 0.08f * hash01(x, y, 1103);
            cv.put(x, y, border ? shade(mat::gold, 0.8f) : shade(mat::panel, s + 0.1f * ((y / 12) % 2)));
        }
    for (float px : {60.0f, 200.0f, 484.0f, 580.0f}) pillar(cv, px, kPanel + 40, 430, 16, mat::stone);
    brazier(cv, 140, 300);
    brazier(cv, 540, 300);
    // Bones of those who came before.
    Rng rng(1106);
    for (int k = 0; k < 14; ++k) {
        // Bones lie on the left (20..250) or right (430..620), off the carpet. Every third one (k
        // 0, 3, 6, 9, 12) is a skull.
        float x = rng.uniform() < 0.5f ? rng.range(20, 250) : rng.range(430, 620);
        float y = rng.range(kPanel + 90, 460);
        Canvas part(640, 480);
        if (k % 3 == 0) {
            ellipse(part, x, y, 4.5f, 4, mat::bone, 0.95f);
            ellipse_flat(part, x - 1.5f, y, 1.1f, 1.3f, rgb(0x140C10));
            ellipse_flat(part, x + 1.5f, y, 1.1f, 1.3f, rgb(0x140C10));
        } else {
            // A long bone at a random angle, flattened (6 px across, 3 px down), with a knob at
            // each end.
            float a = rng.range(0, 3.14f);
            float dx = std::cos(a) * 6, dy = std::sin(a) * 3;
            capsule(part, x - dx, y - dy, x + dx, y + dy, 1.0f, 1.0f, mat::bone, 0.9f);
            ellipse(part, x - dx, y - dy, 1.6f, 1.6f, mat::bone, 0.9f);
            ellipse(part, x + dx, y + dy, 1.6f, 1.6f, mat::bone, 0.9f);
        }
        outline(part, 0.35f);
        stamp(cv, part, 0, 0);
    }
    // The way out: steps down at the bottom centre.
    for (int y = 440; y < 480; ++y)
        for (int x = 280; x < 404; ++x) {
            // Four steps of 10 rows down from y 440, each 0.15 darker and with a lit lip on its
            // top row. Side walls stand at 270..279 and 404..413.
            int step = (y - 440) / 10;
            cv.put(x, y, shade(mat::stone, 0.7f - 0.15f * step + ((y - 440) % 10 == 0 ? 0.25f : 0.0f)));
        }
    for (int y = 440; y < 480; ++y) {
        for (int x = 270; x < 280; ++x) cv.put(x, y, shade(mat::stone, 0.4f));
        for (int x = 404; x < 414; ++x) cv.put(x, y, shade(mat::stone, 0.3f));
    }
    // Gloom in the corners.
    for (int y = kPanel; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            // Vignette: beyond 0.5 of an ellipse 380 x 260 around (320, 320), the floor darkens
            // toward 55% by 1.1.
            float v = std::hypot((x - 320) / 380.0f, (y - 320) / 260.0f);
            cv.put(x, y, cv.at(x, y) * (1.0f - 0.45f * smoothstep(0.5f, 1.1f, v)));
        }
    return cv;
}

// A chequer of 32-px squares from the panel edge. The veins come from noise skewed by y, so they
// run diagonally.
Canvas lair_throne() {
    Canvas cv(640, 480);
    for (int y = kPanel; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            // Polished chequered marble of purple and black.
            int tx = x / 32, ty = (y - kPanel) / 32;
            bool dark = (tx + ty) % 2 == 0;
            float vein = value_noise(x / 9.0f + y / 30.0f, y / 9.0f, 1200);
            float s = (dark ? 0.3f : 0.6f) + 0.12f * vein;
            cv.put(x, y, dark ? shade(mat::panel, s + 0.15f) : shade(mat::purple, s));
        }
    // Dais and throne at the top.
    for (int y = kPanel; y < kPanel + 110; ++y)
        for (int x = 180; x < 460; ++x) {
            // The dais has eight 14-row steps, each lower one 0.08 lighter, with each step's last
            // row a dark edge.
            int step = (y - kPanel) / 14;
            cv.put(x, y, shade(mat::purple, 0.5f + 0.08f * step + ((y - kPanel) % 14 == 13 ? -0.2f : 0.0f)));
        }
    // The throne is a gold back frame around a red panel, then a wider gold seat with a red
    // cushion. Three gold points crown its back.
    box(cv, 286, kPanel + 2, 354, kPanel + 70, mat::gold, 1.0f);
    box(cv, 296, kPanel + 12, 344, kPanel + 64, mat::red, 0.9f);
    box(cv, 280, kPanel + 50, 360, kPanel + 84, mat::gold, 0.95f);
    box(cv, 292, kPanel + 54, 348, kPanel + 74, mat::red, 1.0f);
    for (int k = 0; k < 3; ++k)
        polygon_fn(cv, {{296.0f + k * 20, kPanel + 4.0f}, {304.0f + k * 20, kPanel - 6.0f + 2}, {312.0f + k * 20, kPanel + 4.0f}},
                   [&](int x, int) { return shade(mat::gold, x < 304 + k * 20 ? 1.45f : 1.0f); });
    // Carpet from the door at the bottom up to the dais.
    for (int y = kPanel + 110; y < 480; ++y)
        for (int x = 286; x < 398; ++x) {
            bool border = x < 292 || x >= 392;
            float s = 0.8f + 0.08f * hash01(x, y, 1201);
            Rgb c = border ? shade(mat::gold, 1.0f) : shade(mat::red, s);
            // Gold studs sit on columns a multiple of 24 from 342, on alternate 24-row bands.
            if (!border && (x - 342) % 24 == 0 && (y / 24) % 2 == 0) c = shade(mat::gold, 0.9f);
            cv.put(x, y, c);
        }
    for (float px : {90.0f, 200.0f, 470.0f, 580.0f}) pillar(cv, px, kPanel + 10, 440, 15, mat::purple);
    // Four banners, 24 wide and 80 rows long, have gold edges where |x - bx| > 9. Below row 70 a V
    // cut widens one pixel per row, and a gold disc of radius 5 sits at row 30.
    for (float bx : {40.0f, 140.0f, 500.0f, 600.0f})
        for (int y = kPanel; y < kPanel + 80; ++y)
            for (int x = static_cast<int>(bx - 12); x < bx + 12; ++x) {
                if (y > kPanel + 70 && std::fabs(x - bx) < (y - kPanel - 70)) continue;
                float s = 0.8f + 0.2f * std::sin((x - bx) * 0.8f);
                Rgb c = std::fabs(x - bx) > 9 ? shade(mat::gold, s) : shade(mat::purple, s);
                if (std::hypot(x - bx, y - (kPanel + 30.0f)) < 5) c = shade(mat::gold, 1.3f);
                cv.put(x, y, c);
            }
    brazier(cv, 240, 240);
    brazier(cv, 440, 240);
    // The great doors below.
    for (int y = 446; y < 480; ++y)
        for (int x = 290; x < 394; ++x) cv.put(x, y, shade(mat::wood, 0.5f + ((x - 290) % 13 == 0 ? -0.2f : 0.0f) + 0.25f * (y - 446) / 34.0f));
    for (int y = 440; y < 480; ++y) {
        for (int x = 280; x < 290; ++x) cv.put(x, y, shade(mat::gold, 0.9f));
        for (int x = 394; x < 404; ++x) cv.put(x, y, shade(mat::gold, 0.6f));
    }
    for (int y = kPanel; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            float v = std::hypot((x - 320) / 400.0f, (y - 300) / 250.0f);
            cv.put(x, y, cv.at(x, y) * (1.0f - 0.5f * smoothstep(0.5f, 1.1f, v)));
        }
    return cv;
}

// Title, victory and game-over pictures.

namespace {

// A vertical gradient: top to mid over the first 60% of the rows, then mid to horizon. Rows from
// horizon_y down are left for the ridges and ground drawn later.
void sky(Canvas& cv, Rgb top, Rgb mid, Rgb horizon, int horizon_y) {
    for (int y = 0; y < horizon_y; ++y)
        for (int x = 0; x < 640; ++x) {
            float t = static_cast<float>(y) / horizon_y;
            Rgb c = t < 0.6f ? lerp(top, mid, t / 0.6f) : lerp(mid, horizon, (t - 0.6f) / 0.4f);
            cv.put(x, y, c);
        }
}

// 140 stars above max_y, dimming toward max_y so they fade near the horizon. Any star brighter
// than 0.8 gets pale blue pixels on both sides.
void stars(Canvas& cv, int max_y, int seed) {
    Rng rng(static_cast<uint64_t>(seed));
    for (int k = 0; k < 140; ++k) {
        int x = rng.below(640), y = rng.below(max_y);
        float b = rng.range(0.4f, 1.0f) * (1.0f - static_cast<float>(y) / max_y);
        cv.put(x, y, lerp(cv.at(x, y), rgb(0xFFFFF0), b));
        if (b > 0.8f) {
            cv.put(x + 1, y, lerp(cv.at(x + 1, y), rgb(0xC0C8FF), 0.5f));
            cv.put(x - 1, y, lerp(cv.at(x - 1, y), rgb(0xC0C8FF), 0.5f));
        }
    }
}

// A silhouetted ridge line: fills below y(x) with a colour graded by depth.
void ridge(Canvas& cv, float base, float amp, float scale, int seed, Rgb top, Rgb bottom, float sharp) {
    // Height mixes fbm for roughness with |sin|^sharp for peaks; a larger sharp narrows the peaks.
    // Everything below the line to the canvas bottom is filled, graded from top to bottom over 140
    // rows.
    for (int x = 0; x < 640; ++x) {
        float n = fbm(x / scale, 0.5f, seed, 4);
        float peak = std::pow(std::fabs(std::sin(x / scale * 2.1f + seed)), sharp);
        float yy = base - amp * (0.6f * n + 0.4f * peak);
        for (int y = std::max(0, static_cast<int>(yy)); y < 480; ++y)
            cv.put(x, y, lerp(top, bottom, std::clamp((y - yy) / 140.0f, 0.0f, 1.0f)));
    }
}

// 70 triangular firs, 30..70 tall, with bases jittered up to 8 px around base, then a solid fill
// from base down. The fixed seed repeats the same line on every run.
void treeline(Canvas& cv, float base, int seed, Rgb col) {
    Rng rng(static_cast<uint64_t>(seed));
    for (int k = 0; k < 70; ++k) {
        float x = rng.range(-20, 660), h = rng.range(30, 70), w = h * 0.3f;
        float y0 = base + rng.range(-8, 8);
        polygon(cv, {{x - w, y0}, {x, y0 - h}, {x + w, y0}}, col);
    }
    for (int y = static_cast<int>(base); y < 480; ++y)
        for (int x = 0; x < 640; ++x) cv.put(x, y, col);
}

// Nearest-neighbour enlargement. Each source pixel for which on() holds becomes a k x k block at
// (ox + x * k, oy + y * k), and the rest leave the background showing.
void scaled(Canvas& dst, const Canvas& src, int ox, int oy, int k) {
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            if (!src.on(x, y)) continue;
            for (int dy = 0; dy < k; ++dy)
                for (int dx = 0; dx < k; ++dx) dst.put(ox + x * k + dx, oy + y * k + dy, src.at(x, y));
        }
}

// Shapes are given in units around (cx, base) and scaled by s. There is a curtain wall 120 wide
// and 40 high, two towers 25 wide and 70 high with spires, and a central keep up to 95 with a
// spire to 130. Merlons repeat every 10 units, and five windows are 2 x 4 units.
void castle_silhouette(Canvas& cv, float cx, float base, float s, Rgb col, Rgb window) {
    auto rectf = [&](float x0, float y0, float x1, float y1) {
        rect_flat(cv, static_cast<int>(cx + x0 * s), static_cast<int>(base + y0 * s), static_cast<int>(cx + x1 * s),
                  static_cast<int>(base + y1 * s), col);
    };
    rectf(-60, -40, 60, 0);
    rectf(-70, -70, -45, 0);
    rectf(45, -70, 70, 0);
    rectf(-20, -95, 20, -40);
    for (float tx : {-57.5f, 57.5f})
        polygon(cv, {{cx + (tx - 16) * s, base - 70 * s}, {cx + tx * s, base - 100 * s}, {cx + (tx + 16) * s, base - 70 * s}}, col);
    polygon(cv, {{cx - 26 * s, base - 95 * s}, {cx, base - 130 * s}, {cx + 26 * s, base - 95 * s}}, col);
    for (float mx = -60; mx < 60; mx += 10) rectf(mx, -46, mx + 5, -40);
    for (auto w : {std::pair<float, float>{-6, -80}, {6, -80}, {-58, -55}, {56, -55}, {0, -60}})
        rect_flat(cv, static_cast<int>(cx + w.first * s), static_cast<int>(base + w.second * s),
                  static_cast<int>(cx + w.first * s + 2 * s), static_cast<int>(base + w.second * s + 4 * s), window);
}

}  // namespace

Canvas intro(const Canvas& hero_back) {
    Canvas cv(640, 480);
    // Drawn back to front: sky, stars, moon, two ridges, castle, trees, the rise and the hero,
    // then the text.
    sky(cv, rgb(0x0C0A24), rgb(0x3A2850), rgb(0xD8784A), 330);
    stars(cv, 220, 1300);
    // A crescent moon with a faint halo.
    for (int y = 20; y < 110; ++y)
        for (int x = 520; x < 630; ++x) {
            // The crescent lies inside a disc of radius 24 and outside a disc of radius 21 offset
            // by (10, -7), graded left to right. A 40-px halo tints the sky around it.
            float d = std::hypot(x - 574.0f, y - 62.0f);
            float cut = std::hypot(x - 584.0f, y - 55.0f);
            if (d < 24 && cut > 21) cv.put(x, y, lerp(rgb(0xFFF6D8), rgb(0xD8C8A0), (x - 550) / 30.0f));
            else if (d < 40) cv.put(x, y, lerp(cv.at(x, y), rgb(0x6A5A8A), 0.25f * (1 - d / 40)));
        }
    ridge(cv, 320, 110, 90, 1301, rgb(0x3C3058), rgb(0x2A2040), 3);
    ridge(cv, 355, 60, 60, 1302, rgb(0x2A2440), rgb(0x1A1830), 2);
    castle_silhouette(cv, 420, 330, 0.85f, rgb(0x16142A), rgb(0xF0C060));
    treeline(cv, 385, 1303, rgb(0x0E1420));
    // A rise in the foreground where the hero stands looking out.
    for (int y = 380; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            float top = 420 - 60 * std::exp(-std::pow((x - 170) / 150.0f, 2.0f));
            if (y > top) cv.put(x, y, lerp(rgb(0x141A1A), rgb(0x0A0C10), (y - top) / 80.0f));
        }
    // The hero is drawn at twice size, with its top at 361 - 120 + 20 = 261.
    scaled(cv, hero_back, 140, 361 - 2 * 60 + 20, 2);
    textart::Style title;
    title.size = 72;
    title.top = rgb(0xFFF2B0);
    title.bottom = rgb(0xD08A28);
    title.edge = rgb(0x1A0E10);
    title.outline = 3;
    title.shadow = 4;
    // draw's result is not checked here; a failure still shows through all_drawn.
    textart::draw(cv, "TARVOTH", 320, 40, title, true);
    textart::Style sub;
    sub.font = "DejaVuSerif-Italic.ttf";
    sub.size = 18;
    sub.top = rgb(0xE8D8F0);
    sub.bottom = rgb(0xB8A8D0);
    sub.outline = 1;
    sub.shadow = 2;
    textart::draw(cv, "Three lords of darkness hold the land", 320, 138, sub, true);
    textart::Style press;
    press.font = "DejaVuSans-Bold.ttf";
    press.size = 20;
    press.outline = 2;
    textart::draw(cv, "Press SPACE to begin", 320, 436, press, true);
    return cv;
}

Canvas victory(const Canvas& hero_raised) {
    Canvas cv(640, 480);
    sky(cv, rgb(0x3A6AB0), rgb(0xF0B070), rgb(0xFFE6A0), 300);
    // Sun rising behind the castle, with rays.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 640; ++x) {
            float dx = x - 420.0f, dy = y - 250.0f;
            float d = std::hypot(dx, dy);
            // The sine of 14 times the angle gives 14 bright rays around the sun at (420, 250).
            // The glow reaches 320 px, and the disc has a radius of 40.
            float ray = 0.5f + 0.5f * std::sin(std::atan2(dy, dx) * 14);
            float g = std::max(0.0f, 1.0f - d / 320.0f);
            cv.put(x, y, lerp(cv.at(x, y), rgb(0xFFF4C8), g * (0.35f + 0.25f * ray)));
            if (d < 40) cv.put(x, y, rgb(0xFFF8E0));
        }
    ridge(cv, 300, 80, 80, 1401, rgb(0x8C7AA0), rgb(0x6A6A90), 3);
    castle_silhouette(cv, 420, 300, 0.9f, rgb(0x5A5478), rgb(0xFFE0A0));
    // Green hills in the morning light.
    for (int y = 280; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            float top = 330 + 25 * std::sin(x / 90.0f) + 15 * std::sin(x / 37.0f + 1);
            if (y > top) cv.put(x, y, shade(mat::grass, 1.1f - 0.4f * (y - top) / 150.0f + 0.08f * (hash01(x, y, 1402) - 0.5f)));
        }
    // 160 flower specks in rows 360..479, cycling rose, gold and bone.
    Rng rng(1403);
    for (int k = 0; k < 160; ++k) {
        int x = rng.below(640), y = 360 + rng.below(120);
        const Material* petals[] = {&mat::rose, &mat::gold, &mat::bone};
        cv.put(x, y, shade(*petals[k % 3], 1.2f));
    }
    // The raised hero is drawn at three times size, standing on the hills.
    scaled(cv, hero_raised, 110, 250, 3);
    textart::Style title;
    title.size = 56;
    title.top = rgb(0xFFFFFF);
    title.bottom = rgb(0xF0C040);
    title.edge = rgb(0x3A1A10);
    title.outline = 3;
    title.shadow = 3;
    textart::draw(cv, "Victory!", 320, 30, title, true);
    textart::Style line1;
    line1.font = "DejaVuSerif-Bold.ttf";
    line1.size = 20;
    line1.edge = rgb(0x2A1A20);
    textart::draw(cv, "Eiric has fallen. Peace returns to the land.", 320, 110, line1, true);
    textart::Style press;
    press.font = "DejaVuSans-Bold.ttf";
    press.size = 16;
    press.outline = 2;
    textart::draw(cv, "Press ESC to quit", 320, 446, press, true);
    return cv;
}

Canvas game_over() {
    Canvas cv(640, 480);
    sky(cv, rgb(0x060408), rgb(0x180A14), rgb(0x3C0C18), 340);
    stars(cv, 200, 1500);
    ridge(cv, 340, 70, 70, 1501, rgb(0x1A0A10), rgb(0x0A0608), 2);
    // A barren field with a sword thrust into a cairn.
    for (int y = 330; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            float top = 360 + 10 * std::sin(x / 70.0f);
            if (y > top) cv.put(x, y, lerp(rgb(0x24141A), rgb(0x0C080A), (y - top) / 120.0f + 0.1f * hash01(x, y, 1502)));
        }
    // The cairn is built on its own canvas so one outline wraps the stones and the sword together
    // before it is stamped.
    Canvas cairn(640, 480);
    const float stones[][3] = {{300, 392, 22}, {340, 394, 20}, {320, 374, 18}, {282, 404, 14}, {358, 406, 15}};
    for (const auto& s : stones) ellipse(cairn, s[0], s[1], s[2], s[2] * 0.7f, mat::stone, 0.55f);
    // The sword's blade rises from the cairn top to y 300, the crossguard lies across y 306, the
    // grip runs up to 290, and the pommel sits at 287.
    rod(cairn, 320, 372, 320, 300, 4, mat::steel, 0.9f);
    capsule(cairn, 306, 306, 334, 306, 2, 2, mat::gold, 0.8f);
    capsule(cairn, 320, 306, 320, 290, 2, 2, mat::leather, 0.8f);
    ellipse(cairn, 320, 287, 3, 3, mat::gold, 0.9f);
    outline(cairn, 0.3f);
    stamp(cv, cairn, 0, 0);
    textart::Style title;
    title.size = 64;
    title.top = rgb(0xFF6040);
    title.bottom = rgb(0x901010);
    title.edge = rgb(0x0A0406);
    title.outline = 3;
    title.shadow = 4;
    textart::draw(cv, "Game Over", 320, 120, title, true);
    textart::Style press;
    press.font = "DejaVuSans-Bold.ttf";
    press.size = 20;
    press.top = rgb(0xF0E0E0);
    press.bottom = rgb(0xC0A0A0);
    press.outline = 2;
    textart::draw(cv, "Press ESC to quit", 320, 220, press, true);
    return cv;
}

}  // namespace world
