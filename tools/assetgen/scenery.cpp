// The scenery pictures: trees, rocks, standing stones, mountain, water and swamp tiles,
// bridge, door and castle, each one shaded and outlined frame.
#include "tools/assetgen/scenery.h"

#include <cmath>
#include <vector>

namespace scenery {

using namespace art;

namespace {

// One full turn in radians, used for angles and sine periods.
constexpr float kTau = 6.2831853f;

float smoothstep01(float t) {
    // After clamping, this computes 3t² − 2t³, rising from 0 at t = 0 to 1 at t = 1 with flat
    // ends; t = 0.5 gives 0.5.
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A rounded clump of foliage, lit on its own and by its place in the crown.
void clump(Canvas& cv, float cx, float cy, float r, const Material& m, float gcx, float gcy, float grx, float gry,
           int seed) {
    // The clump is drawn on its own blank canvas the size of cv and handed to layer as one piece.
    Canvas part(cv.w, cv.h);
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
        for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
            // Pixel centres are measured in clump radii, so nx² + ny² ≤ 1 is the disc.
            float nx = (x + 0.5f - cx) / r, ny = (y + 0.5f - cy) / r;
            // A leafy, slightly ragged edge.
            float edge = 1.0f - 0.16f * hash01(x, y, seed);
            // The disc limit shrinks by 0.16 times a per-pixel hash, so pixels drop out along the
            // rim.
            if (nx * nx + ny * ny > edge) continue;
            // gx and gy place the pixel within the whole crown ellipse, clamped to −1..1 so clumps
            // at the rim take the crown's edge shading.
            float gx = std::clamp((x + 0.5f - gcx) / grx, -1.0f, 1.0f), gy = std::clamp((y + 0.5f - gcy) / gry, -1.0f, 1.0f);
            // The shade mixes the clump's own sphere (weight 0.45) with the crown's sphere (0.62).
            // Each clump is rounded in itself but is brighter or darker overall by its place in
            // the crown.
            float s = 0.45f * light_sphere(nx * 0.9f, ny * 0.9f) + 0.62f * light_sphere(gx * 0.85f, gy * 0.85f);
            // The leaf texture changes once per 2 x 2 block and scales the shade by 0.84 plus 0.3
            // times the hash.
            float leaf = hash01(x / 2, y / 2, seed + 5);
            s *= 0.84f + 0.3f * leaf;
            // Only pixels that are already bright and have a high leaf value get the extra 0.3,
            // giving sparse highlights.
            if (leaf > 0.93f && s > 0.9f) s += 0.3f;
            part.put(x, y, shade(m, s));
        }
    layer(cv, part, 0.45f);
}

void crown(Canvas& cv, float cx, float cy, float rx, float ry, float rmin, float rmax, int count, const Material& m,
           int seed) {
    // Seeded from seed, so each call with the same arguments builds the same crown.
    Rng rng(static_cast<uint64_t>(seed));
    struct C {
        float x, y, r;
    };
    std::vector<C> cs;
    while (static_cast<int>(cs.size()) < count) {
        // The square root of a uniform draw spreads centres evenly over the area instead of
        // bunching them at the middle.
        float a = rng.range(0, kTau), d = std::sqrt(rng.uniform());
        float r = rng.range(rmin, rmax);
        // Offsets are scaled by rx − r and ry − r, keeping a clump of radius r within the crown's
        // reach on each axis.
        float x = cx + std::cos(a) * d * (rx - r), y = cy + std::sin(a) * d * (ry - r);
        cs.push_back({x, y, r});
    }
    // Far (upper) clumps first; the near ones overlap them.
    std::sort(cs.begin(), cs.end(), [](const C& a, const C& b) { return a.y + a.r < b.y + b.r; });
    // After sorting, clump i gets seed + i, so its ragged edge and leaf pattern follow its draw
    // position.
    for (size_t i = 0; i < cs.size(); ++i) clump(cv, cs[i].x, cs[i].y, cs[i].r, m, cx, cy, rx, ry, seed + static_cast<int>(i));
}

// Vertical bark streaks over the pixels of a trunk.
void bark(Canvas& cv, int x0, int y0, int x1, int y1, int seed) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (!cv.on(x, y)) continue;
            // The x scale of 0.9 against the y scale of 0.12 makes the noise vary about seven
            // times faster across than down, which forms vertical streaks.
            float n = value_noise(x * 0.9f, y * 0.12f, seed);
            // Low noise darkens a pixel to 70 percent and high noise brightens it by 15 percent;
            // values in between leave it unchanged.
            if (n < 0.3f) cv.put(x, y, cv.at(x, y) * 0.7f);
            else if (n > 0.82f) cv.put(x, y, cv.at(x, y) * 1.15f);
        }
}

// Every picture except the water and swamp tiles goes through this step.
void finish(Canvas& cv) { outline(cv, 0.3f); }

// Runs after finish, so nothing, outline included, is left on the one-pixel border.
void clear_margin(Canvas& cv) {
    for (int x = 0; x < cv.w; ++x) {
        cv.clear_px(x, 0);
        cv.clear_px(x, cv.h - 1);
    }
    for (int y = 0; y < cv.h; ++y) {
        cv.clear_px(0, y);
        cv.clear_px(cv.w - 1, y);
    }
}

// An irregular rock outline around (cx, cy).
bool in_rock(float x, float y, float cx, float cy, float rx, float ry, int seed) {
    float dx = (x - cx) / rx, dy = (y - cy) / ry;
    float a = std::atan2(dy, dx);
    // The boundary radius changes with the angle: k = 1 + 0.13 × (2 × noise − 1). A noise of 0.5
    // keeps the plain ellipse and a noise of 1 pushes the edge out by 13 percent.
    float k = 1.0f + 0.13f * (value_noise(a * 1.6f + 10, 0.5f, seed) - 0.5f) * 2.0f;
    return dx * dx + dy * dy <= k * k;
}

void boulder(Canvas& cv, float cx, float cy, float rx, float ry, float flat_y, const Material& m, int seed,
             bool moss, bool strata) {
    Canvas part(cv.w, cv.h);
    // The loop box spans 1.2 radii so it covers the outline where k grows past 1.
    for (int y = static_cast<int>(cy - ry * 1.2f); y <= static_cast<int>(cy + ry * 1.2f); ++y)
        for (int x = static_cast<int>(cx - rx * 1.2f); x <= static_cast<int>(cx + rx * 1.2f); ++x) {
            // Rows below flat_y are skipped, giving a flat base. rock1 and rock2 pass 41 for every
            // boulder, so all their boulders stand on one line.
            if (y > flat_y || !in_rock(x + 0.5f, y + 0.5f, cx, cy, rx, ry, seed)) continue;
            float nx = std::clamp((x + 0.5f - cx) / rx, -1.0f, 1.0f), ny = std::clamp((y + 0.5f - cy) / ry, -1.0f, 1.0f);
            // Facets: the normal is bent by a coarse noise so the surface breaks into planes.
            float fx = nx + 0.35f * (value_noise(x / 6.0f, y / 6.0f, seed + 1) - 0.5f);
            float fy = ny + 0.35f * (value_noise(x / 6.0f, y / 6.0f, seed + 2) - 0.5f);
            // The bent normal is clamped to ±0.97 and scaled by 0.95 before lighting.
            float s = light_sphere(std::clamp(fx, -0.97f, 0.97f) * 0.95f, std::clamp(fy, -0.97f, 0.97f) * 0.95f);
            s *= 0.9f + 0.18f * hash01(x, y, seed + 3);
            // Strata are bands 5 rows apart, shifted up to 2 rows by a noise along x. Pixels in
            // the first row of each band darken to 78 percent.
            if (strata && std::fmod(y + 2.0f * value_noise(x / 8.0f, 0, seed), 5.0f) < 1.0f) s *= 0.78f;
            Rgb c = shade(m, s);
            // Moss grows only on the upper part (ny below −0.35) where a noise tops 0.45. It keeps
            // the rock's shade value, so it follows the same lighting.
            if (moss && ny < -0.35f && value_noise(x / 4.0f, y / 4.0f, seed + 4) > 0.45f)
                c = shade(mat::grass, s * 0.95f);
            part.put(x, y, c);
        }
    // A crack or two.
    Rng rng(static_cast<uint64_t>(seed));
    // Two cracks, each a 7-step walk that moves down by 0.3 to 1.2 pixels and sideways by −1 to
    // 1.2 per step. Each crack halves the shade where it crosses the rock and uses the same seed
    // as the rock.
    for (int k = 0; k < 2; ++k) {
        float x = cx + rng.range(-rx * 0.4f, rx * 0.4f), y = cy + rng.range(-ry * 0.3f, ry * 0.4f);
        for (int i = 0; i < 7; ++i) {
            int ix = static_cast<int>(x), iy = static_cast<int>(y);
            if (part.on(ix, iy)) part.put(ix, iy, part.at(ix, iy) * 0.5f);
            x += rng.range(-1.0f, 1.2f);
            y += rng.range(0.3f, 1.2f);
        }
    }
    // Cracks are cut into part before layering, so the boulder goes onto cv with its cracks as one
    // piece.
    layer(cv, part, 0.4f);
}

void grass_tufts(Canvas& cv, float x0, float x1, float y, int seed, int count) {
    Rng rng(static_cast<uint64_t>(seed));
    // Each tuft is a single blade rising from row y at a random x in [x0, x1), stepping sideways
    // by lean per pixel.
    for (int k = 0; k < count; ++k) {
        float x = rng.range(x0, x1);
        int len = 3 + rng.below(4);
        float lean = rng.range(-0.5f, 0.5f);
        // The blade brightens toward its tip by 0.12 per pixel.
        for (int i = 0; i < len; ++i)
            cv.put(static_cast<int>(x + lean * i), static_cast<int>(y) - i, shade(mat::grass, 0.7f + 0.12f * i));
    }
}

// Brick courses on a vertical wall face.
void brick_face(Canvas& cv, int x0, int y0, int x1, int y1, const Material& m, float bright, int seed) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Courses are 6 rows tall and bricks 12 columns wide. Every other course shifts 6
            // columns, half a brick, so the joints stagger.
            int row = (y - y0) / 6;
            int off = (row % 2) * 6;
            int col = (x - x0 + off) / 12;
            // Example: at y − y0 = 8 the course is 1 with an offset of 6, so x − x0 = 5 gives 11,
            // the mortar column of brick 0.
            bool mortar = (y - y0) % 6 == 5 || (x - x0 + off) % 12 == 11;
            // Brightness varies per brick, keyed by its column and course.
            float v = 0.92f + 0.16f * hash01(col, row, seed);
            float s = bright * v * (mortar ? 0.62f : 1.0f);
            // light from above: the top of every course catches it
            if (!mortar && (y - y0) % 6 == 0) s *= 1.1f;
            // On top of that comes a per-pixel grain of 0.08 times a hash.
            s *= 0.95f + 0.08f * hash01(x, y, seed + 9);
            cv.put(x, y, shade(m, s));
        }
}

// A round tower face: bricks wrapped around a lit cylinder.
void tower(Canvas& cv, float cx, int y0, int y1, float r, const Material& m, int seed) {
    for (int y = y0; y < y1; ++y)
        for (int x = static_cast<int>(cx - r); x < static_cast<int>(cx + r); ++x) {
            // nx runs from −1 to 1 across the tower; pixels outside that range are skipped.
            float nx = (x + 0.5f - cx) / r;
            if (std::fabs(nx) > 1) continue;
            // asin turns screen position into distance around the cylinder, so bricks narrow
            // toward the sides. With r = 17, nx = 0.5 gives u ≈ 8.9, while nx = 0.9 gives about
            // 19.0.
            float u = std::asin(std::clamp(nx, -1.0f, 1.0f)) * r;  // arc length around the tower
            int row = (y - y0) / 6;
            float off = (row % 2) * 5.0f;
            // Adding 100 keeps u + off positive, since u never drops below about −39 even at r =
            // 25. floor and fmod then count columns and joints the same way on both sides of the
            // centre.
            int col = static_cast<int>(std::floor((u + off + 100) / 10));
            bool mortar = (y - y0) % 6 == 5 || std::fmod(u + off + 100, 10.0f) > 9.0f;
            // Lighting uses nx with a fixed second term of −0.15, so every row shades alike across
            // the curve.
            float s = light_sphere(nx * 0.95f, -0.15f) * (0.92f + 0.16f * hash01(col, row, seed));
            if (mortar) s *= 0.62f;
            cv.put(x, y, shade(m, s));
        }
}

void cone_roof(Canvas& cv, float cx, float apex_y, float base_y, float r, const Material& m) {
    // Rows run from the apex to 0.25 r below base_y, leaving room for the curved eaves.
    for (int y = static_cast<int>(apex_y); y <= static_cast<int>(base_y + r * 0.25f); ++y)
        for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
            float t = (y + 0.5f - apex_y) / (base_y - apex_y);  // 0 at apex, 1 at the eaves
            // The half width grows linearly from 0 at the apex to r at base_y, then stays at r.
            float half = r * std::min(1.0f, std::max(0.0f, t));
            // The lower edge is half an ellipse: 0.25 r below base_y at the centre, rising to
            // base_y at x = cx ± r.
            float bottom = base_y + r * 0.25f * std::sqrt(std::max(0.0f, 1 - std::pow((x + 0.5f - cx) / r, 2.0f)));
            if (std::fabs(x + 0.5f - cx) > half || y > bottom) continue;
            // At the apex half is 0, so nx is set to 0 instead of dividing by zero.
            float nx = half > 0 ? (x + 0.5f - cx) / half : 0;
            float s = light_sphere(nx * 0.9f, -0.2f);
            // shingle rows
            if (static_cast<int>(y - apex_y) % 4 == 3) s *= 0.75f;
            cv.put(x, y, shade(m, s));
        }
}

void crenellate(Canvas& cv, int x0, int x1, int y, const Material& m, int step = 10, int width = 6, int height = 5) {
    // Merlons start at x0 every step pixels and stop when one would pass x1. With the defaults, 36
    // to 220 gives 18 merlons, the last spanning 206 to 212.
    for (int x = x0; x + width <= x1; x += step) box(cv, x, y - height, x + width, y, m, 1.1f, 0.8f);
}

void arrow_slit(Canvas& cv, int x, int y, int h) {
    for (int i = 0; i < h; ++i) {
        // A slit is two columns wide, the right one slightly lighter.
        cv.put(x, y + i, rgb(0x120E18));
        cv.put(x + 1, y + i, rgb(0x1C1626));
    }
}

void window(Canvas& cv, float cx, float y, float w, float h) {
    // The loop starts w / 2 above y to include the rounded top.
    for (int yy = static_cast<int>(y - w / 2); yy < static_cast<int>(y + h); ++yy)
        for (int xx = static_cast<int>(cx - w / 2); xx < static_cast<int>(cx + w / 2); ++xx) {
            float nx = (xx + 0.5f - cx) / (w / 2);
            // Above y only the half disc of radius w / 2 around (cx, y) is kept, giving an arched
            // top. Below y the full width is filled down to y + h.
            if (yy < y && nx * nx + std::pow((yy + 0.5f - y) / (w / 2), 2.0f) > 1) continue;
            // The arch and the first two rows below y take the brighter colour.
            cv.put(xx, yy, yy < y + 2 ? rgb(0xF0C060) : rgb(0xC08030));  // a warm lit window
        }
}

void banner(Canvas& cv, float x, float y, float w, float h) {
    // The fifth point raises the lower edge to 4 pixels above the bottom at the middle, cutting a
    // V into the hanging end.
    polygon_fn(cv, {{x, y}, {x + w, y}, {x + w, y + h}, {x + w / 2, y + h - 4}, {x, y + h}}, [&](int px, int py) {
        // A sine across x gives vertical folds about every 5.7 pixels (2π / 1.1), and the shade
        // falls by 0.3 from top to bottom.
        float fold = 0.8f + 0.3f * std::sin((px - x) * 1.1f);
        return shade(mat::red, fold * (1.1f - 0.3f * (py - y) / h));
    });
    ellipse(cv, x + w / 2, y + h * 0.45f, w * 0.22f, w * 0.22f, mat::gold, 1.1f);
    // The wooden bar is one pixel wider than the cloth on each side.
    box(cv, x - 1, y - 2, x + w + 1, y, mat::wood);
}

}  // namespace

Rgb water_colour(int u, int v, bool moat) {
    // Coordinates wrap into 0..79 even when negative: u = −3 becomes ((−3 % 80) + 80) % 80 = 77.
    u = ((u % 80) + 80) % 80;
    v = ((v % 80) + 80) % 80;
    float n = 0.6f * periodic_noise(u / 16.0f, v / 16.0f, 5, 31) + 0.4f * periodic_noise(u / 8.0f, v / 8.0f, 10, 32);
    float wobble = periodic_noise(u / 20.0f, v / 20.0f, 4, 33);
    // The ripple has 4 bands down the tile, bent by wobble and by a slower sine across u with two
    // periods per tile.
    float ripple = std::sin(kTau * (4.0f * v / 80.0f + 1.2f * wobble + 0.25f * std::sin(kTau * u / 40.0f)));
    // Highlights only in broken stretches, so the surface glints rather than stripes.
    float broken = periodic_noise(u / 6.0f, v / 4.0f, 20, 35);
    // The base shade is 0.66 plus 0.24 times the mixed noise.
    float s = 0.66f + 0.24f * n;
    // Ripple crests above 0.9 brighten by 0.2 only where broken exceeds 0.5. At the very top
    // (above 0.98, with broken above 0.7) they brighten by 0.5 in all.
    if (ripple > 0.9f && broken > 0.5f) s += 0.2f + (ripple > 0.98f && broken > 0.7f ? 0.3f : 0.0f);
    // Troughs below −0.85 darken slightly, but only where broken is low.
    if (ripple < -0.85f && broken < 0.45f) s -= 0.08f;
    Rgb c = shade(mat::water, s);
    // The moat version moves 45 percent toward teal at 80 percent shade, then darkens the result
    // to 82 percent.
    if (moat) c = lerp(c, shade(mat::teal, s * 0.8f), 0.45f) * 0.82f;
    return c;
}

Rgb swamp_colour(int u, int v) {
    u = ((u % 80) + 80) % 80;
    v = ((v % 80) + 80) % 80;
    // Still, dark bog water from one ramp (so it quantises cleanly), with floating weed and
    // a few short glints.
    float n = periodic_noise(u / 10.0f, v / 10.0f, 8, 41);
    float weed = periodic_noise(u / 8.0f, v / 8.0f, 10, 42);
    // The bog sits low on the marsh ramp: 0.3 plus 0.14 times the noise.
    float s = 0.3f + 0.14f * n;
    Rgb c = shade(mat::marsh, s);
    // Where weed exceeds 0.78 it replaces the water, easing from shade 0.5 to 0.7 as weed rises to
    // 0.86.
    if (weed > 0.78f) c = shade(mat::marsh, 0.5f + 0.2f * smoothstep01((weed - 0.78f) / 0.08f));
    // Glint bands run three to a tile down v, wobbled by a slow noise.
    float glint = std::sin(kTau * (3.0f * v / 80.0f + periodic_noise(u / 20.0f, v / 20.0f, 4, 45)));
    // A glint needs both a band crest above 0.96 and a high second noise, which keeps glints short
    // and few.
    if (glint > 0.96f && periodic_noise(u / 5.0f, v / 4.0f, 16, 46) > 0.6f) c = shade(mat::marsh, 0.9f);
    return c;
}

Canvas tree1() {
    Canvas cv(82, 88);
    // The trunk, two roots and two branches are capsules. Bark streaks run over their bounding
    // box, and the crown goes on last so foliage covers the branch tips.
    capsule(cv, 41, 84, 41, 50, 6.5f, 4.5f, mat::wood);
    capsule(cv, 40, 82, 30, 86, 3.2f, 1.6f, mat::wood, 0.9f);
    capsule(cv, 42, 82, 53, 86, 3.2f, 1.6f, mat::wood, 0.8f);
    capsule(cv, 41, 60, 28, 46, 2.6f, 1.8f, mat::wood);
    capsule(cv, 41, 58, 55, 44, 2.6f, 1.8f, mat::wood);
    bark(cv, 30, 44, 54, 88, 5);
    // 30 clumps of radius 8.5 to 13 fill a 39 x 33 ellipse around (41, 35), seeded with 100.
    crown(cv, 41, 35, 39, 33, 8.5f, 13.0f, 30, mat::leaf, 100);
    finish(cv);
    clear_margin(cv);
    return cv;
}

Canvas tree2() {
    Canvas cv(32, 84);
    capsule(cv, 16, 82, 16, 66, 2.8f, 2.2f, mat::wood);
    bark(cv, 12, 64, 20, 84, 6);
    // The six tiers are drawn from the lowest (k = 5) upward, so each higher tier covers the top
    // of the one below it.
    for (int k = 5; k >= 0; --k) {
        Canvas part(cv.w, cv.h);
        // For k = 5 the tier runs from 54.5 to 76.5 with a half width of 15.5; for k = 0 it runs
        // from 2 to 21 with a half width of 5.5.
        float top = 2.0f + k * 10.5f;
        float bottom = top + 19.0f + k * 0.6f;
        float half = 5.5f + k * 2.0f;
        std::vector<Pt> pts{{16, top}};
        // The lower edge zigzags: points run right to left and every odd point is raised 3 pixels.
        // k = 5 gives 6 teeth.
        int teeth = 4 + k / 2;
        for (int i = 0; i <= teeth; ++i) {
            float t = static_cast<float>(i) / teeth;
            float x = 16 + half - 2 * half * t;
            pts.push_back({x, bottom - ((i % 2) ? 3.0f : 0.0f)});
        }
        polygon_fn(part, pts, [&](int x, int y) {
            float nx = (x + 0.5f - 16) / half;
            float ny = (y - top) / (bottom - top);
            // The shade depends on horizontal position and, through ny, on height within the tier.
            // It is scaled by a hash that changes every two rows.
            float s = light_sphere(std::clamp(nx, -0.95f, 0.95f) * 0.9f, -0.3f + 0.5f * ny) * (0.86f + 0.26f * hash01(x, y / 2, k));
            return shade(mat::leaf_dark, s);
        });
        // Each tier is handed to layer as its own piece, after the tiers below it.
        layer(cv, part, 0.4f);
    }
    finish(cv);
    clear_margin(cv);
    return cv;
}

Canvas ancient_tree() {
    Canvas cv(96, 126);
    {
        Canvas part(cv.w, cv.h);
        // The trunk is 36 pixels wide at y = 50 and flares out to the roots at the bottom.
        std::vector<Pt> trunk{{4, 125},  {14, 116}, {20, 96}, {26, 70}, {30, 50}, {66, 50},
                              {70, 70}, {76, 96},  {82, 116}, {92, 125}};
        polygon_fn(part, trunk, [&](int x, int y) {
            // The shading half width follows the flare: 18 down to y = 60, then 0.45 more per row,
            // for example 45.9 at y = 122.
            float half = 18 + std::max(0.0f, (y - 60.0f)) * 0.45f;
            float nx = std::clamp((x + 0.5f - 48) / half, -0.97f, 0.97f);
            float s = light_sphere(nx * 0.95f, -0.1f);
            // twisting bark ridges
            float ridge = std::sin((x + 0.5f) * 0.7f + y * 0.08f + 3 * value_noise(x * 0.2f, y * 0.05f, 8));
            // ridge is a sine between −1 and 1, so the bark keeps 60 to 104 percent of the trunk
            // shade.
            s *= 0.82f + 0.22f * ridge;
            return shade(mat::wood, s);
        });
        // roots
        capsule(part, 20, 112, 2, 124, 5, 2, mat::wood);
        capsule(part, 76, 112, 94, 124, 5, 2, mat::wood, 0.85f);
        capsule(part, 30, 118, 18, 125, 4, 2, mat::wood);
        // the hollow where the door stands
        for (int y = 84; y < 126; ++y)
            for (int x = 24; x < 72; ++x) {
                // The hollow is a 23 x 24 half ellipse centred at (48, 106) above row 106, with
                // straight sides below that row, filled in very dark wood.
                float nx = (x + 0.5f - 48) / 23.0f, ny = (y + 0.5f - 106) / 24.0f;
                if (y < 106 ? nx * nx + ny * ny <= 1 : std::fabs(nx) <= 1) part.put(x, y, shade(mat::wood, 0.18f));
            }
        // moss on the lit side
        for (int y = 50; y < 126; ++y)
            for (int x = 0; x < 96; ++x)
                if (part.on(x, y) && x < 40 && value_noise(x / 5.0f, y / 5.0f, 12) > 0.62f && part.at(x, y).g > 40)
                    part.put(x, y, shade(mat::grass, 0.7f + 0.4f * hash01(x, y, 3)));
        layer(cv, part);
    }
    // A wide dark crown goes first, then a smaller, lighter one higher up over it.
    crown(cv, 48, 34, 47, 34, 10.0f, 15.0f, 34, mat::leaf_dark, 300);
    crown(cv, 48, 28, 34, 22, 8.0f, 11.0f, 10, mat::leaf, 340);
    // hanging vines
    Rng rng(77);
    // Nine vines from the fixed seed 77 hang from rows 52 to 62. Each sways by sin(0.5 i) and
    // brightens slightly downward.
    for (int k = 0; k < 9; ++k) {
        float x = rng.range(10, 86), y = rng.range(52, 62);
        int len = 6 + rng.below(12);
        for (int i = 0; i < len; ++i) cv.put(static_cast<int>(x + std::sin(i * 0.5f)), static_cast<int>(y) + i, shade(mat::leaf, 0.7f + 0.03f * i));
    }
    finish(cv);
    clear_margin(cv);
    return cv;
}

Canvas rock1() {
    Canvas cv(40, 44);
    // One large mossy boulder and two small ones, all on base row 41, with grass along row 42.
    boulder(cv, 19, 26, 17.5f, 16, 41, mat::stone, 51, true, false);
    boulder(cv, 33, 38, 4.5f, 3.5f, 41, mat::stone, 52, false, false);
    boulder(cv, 6, 39, 3.5f, 2.8f, 41, mat::stone, 54, false, false);
    grass_tufts(cv, 3, 37, 42, 53, 7);
    finish(cv);
    clear_margin(cv);
    return cv;
}

Canvas rock2() {
    Canvas cv(40, 44);
    // The same layout in sand with strata, plus one small earth boulder without them.
    boulder(cv, 16, 25, 13.5f, 16, 41, mat::sand, 61, false, true);
    boulder(cv, 28, 32, 10, 9.5f, 41, mat::sand, 62, false, true);
    boulder(cv, 9, 37, 5, 4, 41, mat::earth, 63, false, false);
    grass_tufts(cv, 3, 37, 42, 64, 6);
    finish(cv);
    clear_margin(cv);
    return cv;
}

namespace {

Canvas standing_stone(int w, int h, const std::vector<Pt>& shape, int seed, bool spiral) {
    Canvas cv(w, h);
    Canvas part(w, h);
    float cx = w / 2.0f;
    polygon_fn(part, shape, [&](int x, int y) {
        // Lighting across x treats 0.42 w as the half width, which is 23.5 for stone1's 56-pixel
        // canvas.
        float nx = std::clamp((x + 0.5f - cx) / (w * 0.42f), -0.97f, 0.97f);
        float s = light_sphere(nx * 0.9f, -0.2f + 0.2f * y / h);
        s *= 0.88f + 0.2f * value_noise(x / 4.0f, y / 7.0f, seed) + 0.06f * hash01(x, y, seed);
        Rgb c = shade(mat::slate, s);
        float lichen = value_noise(x / 3.0f, y / 3.0f, seed + 1);
        // Lichen replaces the slate where a fine noise exceeds 0.84. In the bottom 18 rows, grass
        // can then override both.
        if (lichen > 0.84f) c = shade(mat::grass_dry, s * 1.0f);
        if (y > h - 18 && value_noise(x / 3.0f, y / 3.0f, seed + 2) > 0.5f) c = shade(mat::grass, s * 0.8f);
        return c;
    });
    if (spiral) {
        // A carved triple spiral: grooves with a lit lower lip.
        const float cs[3][2] = {{cx - 6, 40}, {cx + 6, 40}, {cx, 51}};
        for (const auto& c : cs)
            for (float a = 0; a < 2.2f * kTau; a += 0.05f) {
                float r = 0.42f * a;
                int x = static_cast<int>(c[0] + std::cos(a) * r), y = static_cast<int>(c[1] + std::sin(a) * r * 0.9f);
                if (part.on(x, y)) part.put(x, y, shade(mat::slate, 0.3f));
                // Each groove pixel darkens to 0.3 and the pixel below it is lit to 1.3. Where the
                // path loops back, later points overwrite earlier ones.
                if (part.on(x, y + 1)) part.put(x, y + 1, shade(mat::slate, 1.3f));
            }
    } else {
        // Notches cut along the edge of the stone.
        for (int k = 0; k < 9; ++k) {
            // Nine notches at rows 22, 29, …, 78, of length 2 + (7k mod 4): k = 0 to 3 give 2, 5,
            // 4 and 3.
            int y = 22 + k * 7;
            int len = 2 + (k * 7) % 4;
            for (int i = 0; i < len; ++i) {
                // Notches run leftward from 5 pixels right of the centre line.
                int x = static_cast<int>(cx) + 5 - i;
                if (part.on(x, y)) part.put(x, y, shade(mat::slate, 0.3f));
                if (part.on(x, y + 1)) part.put(x, y + 1, shade(mat::slate, 1.25f));
            }
        }
    }
    layer(cv, part);
    // One grass blade per 3 pixels of width: 18 for stone1 and 10 for stone2.
    grass_tufts(cv, 2, w - 2, h - 2, seed + 3, w / 3);
    finish(cv);
    clear_margin(cv);
    return cv;
}

}  // namespace

Canvas stone1() {
    return standing_stone(56, 106,
                          {{5, 104}, {8, 70}, {10, 30}, {14, 10}, {22, 3}, {36, 2}, {44, 8}, {47, 30}, {48, 70}, {51, 104}},
                          71, true);
}

Canvas stone2() {
    return standing_stone(30, 104, {{3, 102}, {5, 60}, {7, 20}, {12, 4}, {17, 2}, {22, 12}, {24, 50}, {26, 102}}, 81,
                          false);
}

Canvas mountain() {
    // A block of the range: two peaks whose bases fill the tile, so tiles stacked and set
    // side by side read as one massif.
    Canvas cv(80, 80);
    struct Peak {
        float x, y, half;  // apex and the half width of its base at the tile's bottom
    };
    // Each peak gives its apex and the half width of its base.
    const Peak peaks[] = {{20, 12, 34}, {54, 2, 42}};
    auto ridge_top = [&](float x) {
        float top = 80;
        // The ridge is the lower of two straight slopes, each rising (80 − y) / half × 0.55 per
        // column. At x = 0.5 the left peak gives 33.45 and the right 56.6, so the top is 33.45
        // plus up to ±1.25 of noise.
        for (const Peak& p : peaks) top = std::min(top, p.y + std::fabs(x - p.x) * (80 - p.y) / p.half * 0.55f);
        return top + 2.5f * (value_noise(x / 3.0f, 0, 95) - 0.5f);
    };
    Canvas part(80, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            float top = ridge_top(x + 0.5f);
            if (y < top) continue;
            // Which peak's slope is this, and on which side of its ridge?
            const Peak* best = &peaks[0];
            float best_top = 1e9f;
            for (const Peak& p : peaks) {
                float t = p.y + std::fabs(x - p.x) * (80 - p.y) / p.half * 0.55f;
                if (t < best_top) {
                    best_top = t;
                    best = &p;
                }
            }
            // The light/shadow divide runs down from the apex, drifting 0.22 pixels right per row,
            // with up to ±1.5 of noise.
            float ridge_x = best->x + (y - best->y) * 0.22f + 3 * (value_noise(y / 5.0f, best->x, 96) - 0.5f);
            bool lit = x < ridge_x;
            // depth goes from 0 at the surface to 1 at 80 rows below it.
            float depth = (y - top) / 80.0f;
            float strata = value_noise(x / 2.5f + y / 5.0f, y / 2.0f, 92);
            // The lit side starts at 1.1 and dims with depth; the shadow side starts at 0.5.
            float s = lit ? 1.1f - 0.35f * depth : 0.5f - 0.1f * depth;
            s *= 0.82f + 0.32f * strata;
            // Snow covers the rows 13 to 19 below the owning apex. Earth starts between rows 64
            // and 72 near the bottom.
            float snow_line = best->y + 13 + 6 * value_noise(x / 4.0f, 0, 93);
            Rgb c;
            if (y < snow_line) c = shade(mat::ice, lit ? s * 1.1f : s * 1.25f);
            else if (y > 64 + 8 * value_noise(x / 6.0f, 0, 94)) c = shade(mat::earth, s * 0.95f);
            else c = shade(mat::slate, s);
            if (hash01(x, y, 97) > 0.96f) c = c * 0.7f;  // pits and cracks
            part.put(x, y, c);
        }
    layer(cv, part);
    // clear_margin is not used here. Instead, the loop below copies the rock from part, as it was
    // before finish, back onto the left, right and bottom edges, so neighbouring tiles join
    // without a line.
    finish(cv);
    // The tile's sides and bottom meet the next tiles: keep the rock to the edge there.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            if ((y == 79 || x == 0 || x == 79) && part.on(x, y)) cv.put(x, y, part.at(x, y));
    return cv;
}

Canvas water1() {
    Canvas cv(80, 80);
    // The tile is filled edge to edge with no outline or margin. water_colour wraps every 80
    // pixels, the tile's own size.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) cv.put(x, y, water_colour(x, y, false));
    return cv;
}

Canvas water2() {
    Canvas cv(80, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) cv.put(x, y, water_colour(x, y, true));
    return cv;
}

namespace {

void reeds(Canvas& cv, float x, float y, int seed, int count) {
    Rng rng(static_cast<uint64_t>(seed));
    for (int k = 0; k < count; ++k) {
        float bx = x + rng.range(-5, 5);
        // Each stalk is 7 or more pixels tall, rising from row y within 5 pixels of x.
        int len = 7 + rng.below(8);
        float lean = rng.range(-0.25f, 0.25f);
        for (int i = 0; i < len; ++i)
            cv.put(static_cast<int>(bx + lean * i), static_cast<int>(y) - i, shade(mat::grass_dry, 0.6f + 0.04f * i));
        // A draw below 0.5 adds a 2 x 3 head at the stalk's tip, its right column darker.
        if (rng.uniform() < 0.5f) {
            int tx = static_cast<int>(bx + lean * len), ty = static_cast<int>(y) - len;
            for (int i = 0; i < 3; ++i) {
                cv.put(tx, ty - i, shade(mat::leather, 0.8f));
                cv.put(tx + 1, ty - i, shade(mat::leather, 0.55f));
            }
        }
    }
}

void lily(Canvas& cv, float cx, float cy, float r) {
    for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
        for (int x = static_cast<int>(cx - r * 1.3f); x <= static_cast<int>(cx + r * 1.3f); ++x) {
            // The leaf is an ellipse 1.3 times wider than it is tall.
            float nx = (x + 0.5f - cx) / (r * 1.3f), ny = (y + 0.5f - cy) / r;
            if (nx * nx + ny * ny > 1) continue;
            if (nx > 0.1f && std::fabs(ny) < 0.18f) continue;  // the notch
            cv.put(x, y, shade(mat::leaf, light_sphere(nx * 0.6f, ny * 0.6f)));
        }
}

}  // namespace

Canvas swamp1() {
    Canvas cv(80, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) cv.put(x, y, swamp_colour(x, y));
    // a mud bank with a dead stump
    for (int y = 30; y < 66; ++y)
        for (int x = 16; x < 66; ++x) {
            // The mud bank is an ellipse 24 x 14 around (40, 50), its edge pulled in by up to 0.25
            // times a noise.
            float nx = (x + 0.5f - 40) / 24.0f, ny = (y + 0.5f - 50) / 14.0f;
            float k = 1.0f - 0.25f * value_noise(x / 4.0f, y / 4.0f, 45);
            if (nx * nx + ny * ny < k) cv.put(x, y, shade(mat::earth, 0.7f + 0.3f * value_noise(x / 3.0f, y / 3.0f, 46)));
        }
    // The stump and its three dead limbs are capsules drawn over the bank.
    capsule(cv, 38, 52, 38, 30, 5, 4, mat::wood, 0.8f);
    capsule(cv, 38, 34, 30, 22, 2, 1, mat::wood, 0.8f);
    capsule(cv, 38, 38, 48, 26, 2, 1, mat::wood, 0.75f);
    capsule(cv, 36, 52, 26, 56, 2, 1, mat::wood, 0.75f);
    // Reeds and the lily go last, so they overlap the bank and the water.
    reeds(cv, 58, 60, 47, 6);
    reeds(cv, 20, 58, 48, 5);
    lily(cv, 64, 20, 4);
    return cv;
}

Canvas swamp2() {
    Canvas cv(80, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) cv.put(x, y, swamp_colour(x, y));
    // Lilies first, then reeds, so stalks can cross the leaves.
    lily(cv, 20, 24, 5);
    lily(cv, 30, 30, 3.5f);
    lily(cv, 56, 52, 5);
    lily(cv, 48, 60, 3);
    reeds(cv, 58, 30, 55, 7);
    reeds(cv, 22, 64, 56, 6);
    reeds(cv, 40, 16, 57, 4);
    return cv;
}

Canvas bridge() {
    Canvas cv(80, 150);
    for (int y = 2; y < 148; ++y) {
        // Planks are 7 rows each. A hash-based jitter per plank widens both ends by the same
        // amount, so the plank ends look uneven.
        int plank = y / 7;
        int jitter = static_cast<int>(hash01(plank, 0, 5) * 3);
        for (int x = 9 - jitter; x < 71 + jitter; ++x) {
            // The last row of each plank is a gap at 40 percent shade; the first row catches the
            // light at 115 percent.
            bool gap = y % 7 == 6;
            float s = (0.85f + 0.25f * hash01(plank, 1, 6)) * (gap ? 0.4f : 1.0f);
            if (!gap && y % 7 == 0) s *= 1.15f;
            s *= 0.93f + 0.1f * value_noise(x / 6.0f, y * 0.5f, plank);
            // Nails sit in each plank's middle row at columns 14 and 66, set to 1.5 regardless of
            // the grain.
            if (!gap && (x == 14 || x == 66) && y % 7 == 3) s = 1.5f;  // nails
            cv.put(x, y, shade(mat::wood, s));
        }
    }
    {
        Canvas part(80, 150);
        // Each rail gets its own canvas and is layered separately, left first; the right rail is
        // darker (0.8 against 0.95).
        capsule(part, 7, 4, 7, 146, 3.5f, 3.5f, mat::wood, 0.95f);
        layer(cv, part);
        Canvas part2(80, 150);
        capsule(part2, 73, 4, 73, 146, 3.5f, 3.5f, mat::wood, 0.8f);
        layer(cv, part2);
    }
    // Posts sit at four rows on both rails, the right ones darker.
    for (float y : {6.0f, 40.0f, 110.0f, 144.0f}) {
        ellipse(cv, 7, y, 5, 4.5f, mat::wood, 1.0f);
        ellipse(cv, 73, y, 5, 4.5f, mat::wood, 0.85f);
    }
    finish(cv);
    clear_margin(cv);
    return cv;
}

Canvas door() {
    Canvas cv(40, 40);
    // Stone arch.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            float dx = x + 0.5f - 20, dy = y + 0.5f - 19;
            // Above row 19 the distance from (20, 19) is radial, giving a round arch. Below it
            // only the horizontal distance counts, giving straight jambs.
            float r = y < 19 ? std::sqrt(dx * dx + dy * dy) : std::fabs(dx);
            if (r > 19) continue;
            // Only the ring between radii 13 and 19 is stone; the opening is left for the door.
            if (r <= 13) continue;
            // Arch stones are numbered by angle, three per radian, with +3.2 keeping the angle
            // positive. Jamb stones are numbered by 6-row course, with the right side offset by 10
            // so it varies apart from the left.
            int block = y < 19 ? static_cast<int>((std::atan2(dy, dx) + 3.2f) * 3.0f) : 20 + y / 6 + (dx < 0 ? 0 : 10);
            // Joints are the first 12 percent of each arch stone, or every sixth row in the jambs,
            // and are drawn at 55 percent shade.
            bool joint = y < 19 ? std::fmod((std::atan2(dy, dx) + 3.2f) * 3.0f, 1.0f) < 0.12f : y % 6 == 0;
            float s = light_sphere(std::clamp(dx / 19, -0.95f, 0.95f), std::clamp(dy / 19, -0.95f, 0.95f)) *
                      (0.9f + 0.2f * hash01(block, 0, 3));
            cv.put(x, y, shade(mat::stone, joint ? s * 0.55f : s));
        }
    // Wooden door with iron bands.
    for (int y = 6; y < 40; ++y)
        for (int x = 7; x < 33; ++x) {
            float dx = x + 0.5f - 20, dy = y + 0.5f - 19;
            // The door fills the opening: inside radius 13 above row 19, and columns 7 to 32 below
            // it.
            if (y < 19 && dx * dx + dy * dy > 13 * 13) continue;
            int plank = (x - 7) / 5;
            // Planks are 5 columns wide, the last column of each a dark seam.
            float s = (0.8f + 0.2f * hash01(plank, 0, 9)) * ((x - 7) % 5 == 4 ? 0.55f : 1.0f);
            s *= 0.9f + 0.12f * value_noise(x / 2.0f, y / 6.0f, 10);
            if (y < 12) s *= 0.7f;  // shadow under the arch
            Rgb c = shade(mat::wood, s);
            // Two iron bands of two rows each. The odd rows 15 and 29 are dark and rows 16 and 30
            // are light.
            if (y == 15 || y == 16 || y == 29 || y == 30) c = shade(mat::steel, y % 2 ? 0.45f : 0.85f);
            cv.put(x, y, c);
        }
    // A small gold disc with a dark centre at (26, 24).
    ellipse_flat(cv, 26, 24, 2.2f, 2.2f, shade(mat::gold, 1.1f));
    ellipse_flat(cv, 26, 24, 1.0f, 1.0f, shade(mat::wood, 0.3f));
    finish(cv);
    clear_margin(cv);
    return cv;
}

Canvas castle() {
    Canvas cv(256, 192);
    // Parts are painted straight onto cv from back to front, so each later part covers whatever
    // lies under it.
    const Material& st = mat::stone;
    // Courtyard floor seen over the walls.
    for (int y = 56; y < 126; ++y)
        for (int x = 40; x < 216; ++x) {
            // Flagstones are 8 rows tall and 10 columns wide, each course shifted 5 further.
            bool joint = y % 8 == 0 || (x + (y / 8) * 5) % 10 == 0;
            cv.put(x, y, shade(mat::sand, (joint ? 0.55f : 0.8f) + 0.1f * hash01(x / 10, y / 8, 4)));
        }
    // Back wall and its walkway.
    brick_face(cv, 36, 40, 220, 60, st, 0.8f, 11);
    // The walkway cap runs along rows 34 to 40, above the back wall's bricks.
    box(cv, 36, 34, 220, 40, st, 1.15f, 0.2f);
    crenellate(cv, 36, 220, 34, st);
    // Side walls, seen from above.
    for (int side = 0; side < 2; ++side) {
        // The left wall starts at x 24 and the right at 214, each 18 wide with a joint down its
        // middle column.
        int x0 = side == 0 ? 24 : 214;
        for (int y = 50; y < 130; ++y)
            for (int x = x0; x < x0 + 18; ++x) {
                bool joint = y % 8 == 0 || x == x0 + 9;
                cv.put(x, y, shade(st, (joint ? 0.7f : 1.05f) * (0.95f + 0.1f * hash01(x, y / 8, 12))));
            }
        // Merlons sit on the outer edge: the left wall's first 6 columns and the right wall's last
        // 6.
        int mx = side == 0 ? x0 : x0 + 12;
        // Merlons come every 10 rows from row 52 while they fit by row 128, eight per wall.
        for (int y = 52; y + 6 <= 128; y += 10) box(cv, mx, y, mx + 6, y + 6, st, 1.1f, 0.8f);
    }
    // Back towers.
    for (float tx : {34.0f, 222.0f}) {
        // The back towers come before the keep and the front parts, which overlap them.
        tower(cv, tx, 22, 66, 17, st, 13);
        crenellate(cv, static_cast<int>(tx - 17), static_cast<int>(tx + 17), 24, st, 8, 5, 4);
        cone_roof(cv, tx, 0, 20, 20, mat::slate);
        arrow_slit(cv, static_cast<int>(tx) - 1, 34, 8);
    }
    // The keep.
    brick_face(cv, 92, 50, 164, 118, st, 0.95f, 14);
    // The keep's roof is a triangle with its apex at (128, 14), darker on every fourth row.
    polygon_fn(cv, {{86, 52}, {128, 14}, {170, 52}}, [&](int x, int y) {
        float nx = std::clamp((x + 0.5f - 128) / 42.0f, -0.95f, 0.95f);
        float s = light_sphere(nx * 0.9f, -0.4f) * (y % 4 == 3 ? 0.78f : 1.0f);
        return shade(mat::slate, s);
    });
    for (int k = 0; k < 3; ++k) window(cv, 108 + k * 20, 66, 7, 9);
    for (int k = 0; k < 2; ++k) window(cv, 118 + k * 20, 92, 7, 10);
    // A flagpole with a red pennant that darkens toward its tip.
    box(cv, 127, 2, 129, 16, mat::wood);
    polygon_fn(cv, {{129, 3}, {144, 6}, {129, 11}}, [&](int x, int) { return shade(mat::red, 1.1f - (x - 129) * 0.02f); });
    // Front wall, walkway and battlements.
    brick_face(cv, 30, 128, 226, 191, st, 0.9f, 15);
    box(cv, 30, 121, 226, 128, st, 1.15f, 0.2f);
    crenellate(cv, 30, 226, 121, st);
    // Two banners hang on the front wall, after its battlements.
    banner(cv, 64, 136, 12, 30);
    banner(cv, 180, 136, 12, 30);
    // Front towers.
    for (float tx : {30.0f, 226.0f}) {
        // The front towers are larger (radius 25) and reach the bottom row.
        tower(cv, tx, 96, 191, 25, st, 16);
        crenellate(cv, static_cast<int>(tx - 25), static_cast<int>(tx + 25), 98, st, 9, 6, 5);
        cone_roof(cv, tx, 44, 92, 28, mat::slate);
        arrow_slit(cv, static_cast<int>(tx) - 1, 118, 10);
        arrow_slit(cv, static_cast<int>(tx) - 1, 150, 10);
    }
    // Gatehouse with its arch.
    brick_face(cv, 96, 98, 160, 191, st, 1.0f, 17);
    crenellate(cv, 96, 160, 98, st, 9, 6, 6);
    // The gate arch is a ring between radii 21 and 24 around (128, 164), round above row 164 and
    // straight below. The ring is bright and the inside is a dark opening.
    for (int y = 140; y < 192; ++y)
        for (int x = 104; x < 152; ++x) {
            float dx = x + 0.5f - 128, dy = y + 0.5f - 164;
            float r = y < 164 ? std::sqrt(dx * dx + dy * dy) : std::fabs(dx);
            if (r > 24) continue;
            if (r > 21) cv.put(x, y, shade(st, 1.25f));
            else cv.put(x, y, rgb(0x100C14));
        }
    // Coat of arms over the gate.
    polygon_fn(cv, {{120, 110}, {136, 110}, {136, 122}, {128, 130}, {120, 122}}, [&](int x, int y) {
        // The shield is split at x 128 and y 120: top-left and bottom-right are red, the other two
        // quarters gold.
        return (x < 128) == (y < 120) ? shade(mat::red, 1.0f) : shade(mat::gold, 1.1f);
    });
    finish(cv);
    clear_margin(cv);
    return cv;
}

}  // namespace scenery
