// The picture half of the asset generator: draws every sheet and background, writes them
// with the shared palette, and composes the world map.
#include "tools/assetgen/gfx_gen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/assetgen/chars.h"
#include "tools/assetgen/out.h"
#include "tools/assetgen/scenery.h"
#include "tools/assetgen/textart.h"
#include "tools/assetgen/world.h"

namespace {

// Only rows kPanel to 479 of each 480-row background go into the world map, so each screen gives
// 355 rows there.
constexpr int kPanel = 125;

// Ordered-dither amplitudes passed to art::quantise. The smaller one is for sprites. The larger
// one is for whole backgrounds and for the swamp and water tiles, so those tiles match the painted
// ground around them.
constexpr float kSpriteDither = 3.0f;
constexpr float kGroundDither = 8.0f;

// Every sheet lands under dir/BOBS. On a false result, out::write_bmp has already printed the
// reason.
bool write_sheet(const std::string& dir, const char* name, const std::vector<art::Canvas>& frames, int w, int h,
                 int cols, float dither = kSpriteDither) {
    return out::write_bmp(dir + "/BOBS/" + name, out::sheet(frames, w, h, cols, dither));
}

// A quantised frame back as a keyed canvas in palette colours (what the game shows).
art::Canvas as_shown(const art::Canvas& c, float dither) {
    // The third argument is true, as in out::sheet, so the map shows each sprite exactly as its
    // sheet stores it.
    std::vector<uint8_t> q = art::quantise(c, dither, true);
    art::Canvas r(c.w, c.h);
    const auto& pal = art::palette();
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            // Index 0 is skipped, so those pixels stay unset in r and the figure keeps its empty
            // surroundings.
            uint8_t i = q[static_cast<size_t>(y) * c.w + x];
            if (i) r.put(x, y, {static_cast<float>(pal[i].r), static_cast<float>(pal[i].g), static_cast<float>(pal[i].b)});
        }
    return r;
}

// One minion at its start. screen picks the background, fomorian picks the fomorian sprite over
// the firbolg one, and x, y are in full 640 x 480 screen coordinates, before the top kPanel rows
// are cut.
struct Minion {
    int screen;
    bool fomorian;
    int x, y;
};

// Where each minion starts: its screen and top-left corner.
const Minion kMinions[] = {
    {0, true, 200, 300},   {1, true, 300, 150},   {2, true, 300, 110},   {3, true, 200, 110},
    {4, true, 400, 110},   {5, true, 300, 150},   {5, true, 200, 400},   {6, true, 200, 500},
    {7, true, 150, 380},   {9, false, 100, 380},  {10, true, 300, 300},  {10, false, 500, 200},
    {12, true, 100, 300},  {14, true, 320, 240},  {14, false, 100, 380}, {16, false, 100, 200},
    {16, false, 320, 240}, {16, false, 500, 200}, {17, true, 320, 240},  {17, false, 200, 250},
    {18, false, 200, 250}, {18, false, 440, 250}, {20, false, 100, 200}, {20, false, 320, 240},
    {20, false, 500, 200}, {21, false, 320, 300}, {22, true, 250, 280},  {22, false, 500, 300},
    {23, true, 280, 380},  {23, false, 450, 200},
};

// The 6 x 5 outdoor world at a third of its size: each screen's play area with its
// scenery, the minions at their start positions, the hero's start, and the doors ringed.
bool write_worldmap(const std::string& path, const std::vector<out::Indexed>& backs,
                    const std::vector<art::Canvas>& scenery_pics, const art::Canvas& firbolg,
                    const art::Canvas& fomorian, const art::Canvas& hero) {
    // Each screen gives a 640 x 355 strip, so the joined map is 3840 x 1775 pixels, stored as
    // three floats per pixel.
    const int sw = 640, sh = 480 - kPanel;
    const int W = 6 * sw, H = 5 * sh;
    std::vector<float> full(static_cast<size_t>(W) * H * 3);
    const auto& pal = art::palette();
    for (int s = 0; s < 30; ++s) {
        // Screens run down a column before moving right. Screen 7 is column 1, row 2, so its strip
        // starts at x 640, y 710.
        int col = s / 5, row = s % 5;
        art::Canvas cv(640, 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                // backs[s] must be the 640 x 480 indexed background of screen s. The caller pushes
                // them in screen order.
                uint8_t i = backs[s].px[static_cast<size_t>(y) * 640 + x];
                cv.put(x, y, {static_cast<float>(pal[i].r), static_cast<float>(pal[i].g), static_cast<float>(pal[i].b)});
            }
        // Scenery goes down first, then minions, then the hero, so the characters sit on top of
        // the scenery. scenery_pics is indexed by the numeric value of p.kind.
        for (const world::Placement& p : world::placements(s))
            art::stamp(cv, scenery_pics[static_cast<int>(p.kind)], p.x, p.y);
        for (const Minion& m : kMinions)
            if (m.screen == s) art::stamp(cv, m.fomorian ? fomorian : firbolg, m.x, m.y);
        // Only screen 19 gets the hero, at (200, 256).
        if (s == 19) art::stamp(cv, hero, 200, 256);
        for (int y = kPanel; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                // Subtracting kPanel drops the cut rows: screen row 125 lands on the strip's first
                // row.
                size_t o = (static_cast<size_t>(row * sh + y - kPanel) * W + col * sw + x) * 3;
                art::Rgb c = cv.at(x, y);
                full[o] = c.r;
                full[o + 1] = c.g;
                full[o + 2] = c.b;
            }
    }
    // k is used again for the borders: a map column becomes a border when x * 3 mod 640 is below
    // 3, which holds for x = 0 and x = 214.
    const int k = 3;
    // Each map pixel averages a 3 x 3 block. The 3840 columns divide evenly into 1280, but the
    // 1775 rows round up to 592. The last map row therefore reads only full rows 1773 and 1774,
    // and n is 6 there instead of 9.
    const int mw = W / k, mh = (H + k - 1) / k;
    art::Canvas map(mw, mh);
    for (int y = 0; y < mh; ++y)
        for (int x = 0; x < mw; ++x) {
            art::Rgb sum{};
            int n = 0;
            for (int dy = 0; dy < k; ++dy)
                for (int dx = 0; dx < k; ++dx) {
                    int fx = x * k + dx, fy = y * k + dy;
                    if (fy >= H) continue;
                    size_t o = (static_cast<size_t>(fy) * W + fx) * 3;
                    sum = sum + art::Rgb{full[o], full[o + 1], full[o + 2]};
                    ++n;
                }
            map.put(x, y, sum * (1.0f / static_cast<float>(n)));
        }
    // Screen borders, numbers, and rings around the three doors.
    for (int y = 0; y < mh; ++y)
        for (int x = 0; x < mw; ++x)
            if ((x * k) % sw < k || (y * k) % sh < k) map.put(x, y, art::lerp(map.at(x, y), {20, 16, 28}, 0.6f));
    // The screen numbers use a bold 11-point face with a one-pixel outline and no shadow. If
    // textart::draw fails for any number, the function returns false before the PNG is written.
    textart::Style label;
    label.font = "DejaVuSans-Bold.ttf";
    label.size = 11;
    label.outline = 1;
    label.shadow = 0;
    for (int s = 0; s < 30; ++s)
        if (!textart::draw(map, std::to_string(s), (s / 5) * sw / k + 5, (s % 5) * sh / k + 3, label, false)) return false;
    // Each door is {screen, x, y}, with x and y in that screen's full 640 x 480 coordinates.
    const int doors[3][3] = {{29, 478, 280}, {0, 348, 326}, {15, 308, 253}};
    for (const auto& d : doors) {
        // The ring is centred 20 pixels right of and below the given point, converted to map
        // pixels. For {29, 478, 280}: cx = (3200 + 498) / 3 ≈ 1232.7 and cy = (1420 + 280 + 20 −
        // 125) / 3 ≈ 531.7.
        float cx = ((d[0] / 5) * sw + d[1] + 20) / static_cast<float>(k);
        float cy = ((d[0] % 5) * sh + d[2] + 20 - kPanel) / static_cast<float>(k);
        // About 315 angle steps times five radii from 11 to 13 fill a ring roughly two and a half
        // map pixels thick.
        for (float a = 0; a < 6.2832f; a += 0.02f)
            for (float r = 11; r < 13.5f; r += 0.5f)
                map.put(static_cast<int>(cx + r * std::cos(a)), static_cast<int>(cy + r * std::sin(a)), {255, 220, 60});
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(mw) * mh * 3);
    for (int y = 0; y < mh; ++y)
        for (int x = 0; x < mw; ++x) {
            art::Rgb c = map.at(x, y);
            size_t o = (static_cast<size_t>(y) * mw + x) * 3;
            // Values are clamped to 0..255 first; adding 0.5 before the cast then rounds to the
            // nearest byte.
            rgb[o] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 255.0f) + 0.5f);
            rgb[o + 1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 255.0f) + 0.5f);
            rgb[o + 2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 255.0f) + 0.5f);
        }
    return out::write_png(path, mw, mh, rgb);
}

}  // namespace

int assetgen_pictures(const char* out_dir) {
    const std::string dir = out_dir;
    // Folders are created parent first, because make_dir creates only one level. Every later step
    // runs only while ok holds, so the first failure skips every write after it.
    bool ok = out::make_dir(dir) && out::make_dir(dir + "/BOBS") && out::make_dir(dir + "/BACKGROUNDS");
    ok = ok && out::write_pal(dir + "/PALDATA2.PAL");

    // These three frame sets are kept whole because single frames are reused for the intro, the
    // victory picture and the world map.
    const std::vector<art::Canvas> hero = chars::hero_frames();
    const std::vector<art::Canvas> firbolg = chars::firbolg_frames();
    const std::vector<art::Canvas> fomorian = chars::fomorian_frames();
    // Every character sheet has 4 frames per row, and the cell sizes match those declared in
    // chars.h.
    ok = ok && write_sheet(dir, "ZAVOROD.BMP", hero, 44, 60, 4);
    ok = ok && write_sheet(dir, "FIRBOLG.BMP", firbolg, 56, 52, 4);
    ok = ok && write_sheet(dir, "FOMORIAN.BMP", fomorian, 62, 76, 4);
    ok = ok && write_sheet(dir, "DOMNANNBOB.BMP", chars::domnann_frames(), 72, 80, 4);
    ok = ok && write_sheet(dir, "BALORBOB.BMP", chars::balor_frames(), 72, 80, 4);
    ok = ok && write_sheet(dir, "EIRICBOB.BMP", chars::eiric_frames(), 72, 80, 4);

    // Scenery, indexed like world::Kind so the map can place them.
    struct One {
        const char* name;
        art::Canvas (*draw)();
        float dither;
    };
    // Each draw function returns one canvas, which is written as a one-frame sheet of the canvas's
    // own size.
    const One scenery_sheets[] = {
        {"TREEBOB1.BMP", scenery::tree1, kSpriteDither},
        {"TREEBOB2.BMP", scenery::tree2, kSpriteDither},
        {"SWAMPBOB1.BMP", scenery::swamp1, kGroundDither},
        {"SWAMPBOB2.BMP", scenery::swamp2, kGroundDither},
        {"WATERBOB1.BMP", scenery::water1, kGroundDither},
        {"WATERBOB2.BMP", scenery::water2, kGroundDither},
        {"ROCKBOB1.BMP", scenery::rock1, kSpriteDither},
        {"ROCKBOB2.BMP", scenery::rock2, kSpriteDither},
        {"STONEBOB1.BMP", scenery::stone1, kSpriteDither},
        {"STONEBOB2.BMP", scenery::stone2, kSpriteDither},
        {"MOUNTAINBOB1.BMP", scenery::mountain, kSpriteDither},
        {"BRIDGEBOB1.BMP", scenery::bridge, kSpriteDither},
        {"ANCIENTTREEBOB.BMP", scenery::ancient_tree, kSpriteDither},
        {"DOORBOB.BMP", scenery::door, kSpriteDither},
        {"CASTLEBOB.BMP", scenery::castle, kSpriteDither},
    };
    std::vector<art::Canvas> scenery_shown;
    for (const One& s : scenery_sheets) {
        // The loop stops at the first failed write, so scenery_shown can end up shorter than the
        // table. The world map is then skipped because ok is false.
        if (!ok) break;
        art::Canvas c = s.draw();
        ok = write_sheet(dir, s.name, {c}, c.w, c.h, 1, s.dither);
        // The map copy is quantised with the same dither as its sheet, so the map shows the
        // scenery as stored.
        scenery_shown.push_back(as_shown(c, s.dither));
    }

    std::vector<out::Indexed> backs;
    if (ok) {
        // Hero frame 5 goes into the intro picture and frame 22 into the victory picture, both
        // quantised with a dither of 6.
        out::Indexed p = out::picture(world::intro(hero[5]), 6.0f);
        ok = out::write_bmp(dir + "/BACKGROUNDS/INTRO.BMP", p);
    }
    if (ok) ok = out::write_bmp(dir + "/BACKGROUNDS/GAMEWIN.BMP", out::picture(world::victory(hero[22]), 6.0f));
    // Backgrounds 0 to 33 are written, with index 30 drawn as the game-over picture. backs holds
    // them in index order, so write_worldmap can read screens 0 to 29 by number.
    for (int i = 0; ok && i < 34; ++i) {
        art::Canvas cv = i == 30 ? world::game_over() : world::background(i);
        out::Indexed p = out::picture(cv, kGroundDither);
        char name[64];
        std::snprintf(name, sizeof name, "/BACKGROUNDS/ARRIVALBACK%d.BMP", i);
        ok = out::write_bmp(dir + name, p);
        backs.push_back(std::move(p));
    }
    if (ok)
        ok = write_worldmap(dir + "/worldmap.png", backs, scenery_shown, as_shown(firbolg[2], kSpriteDither),
                            as_shown(fomorian[2], kSpriteDither), as_shown(hero[2], kSpriteDither));
    // textart::all_drawn is asked only once every picture exists. A false answer turns an
    // otherwise successful run into a failure.
    if (ok && !textart::all_drawn()) {
        std::fprintf(stderr, "tarvoth-assetgen: the text of the pictures could not be drawn\n");
        ok = false;
    }
    // This shutdown runs on success and failure alike.
    textart::shutdown();
    return ok ? 1 : 0;
}
