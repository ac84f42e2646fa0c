// The characters' frames, drawn from one figure model: legs, body, arms, head, gear and
// weapon as shaded parts with inner contours, then a dark silhouette outline and a
// dithered ground shadow. Right-facing frames mirror the left-facing ones.
#include "tools/assetgen/chars.h"

#include <cmath>

namespace chars {

using namespace art;

namespace {

// Only kDown, kUp and kLeft are ever drawn; figure() renders kRight as kLeft and flips the
// finished cell.
enum Facing { kDown, kUp, kLeft, kRight };
enum Weapon { kNoWeapon, kSword, kClub, kSpear, kStaff, kAxe, kGreatsword };
enum HairStyle { kBald, kShort, kLong, kShaggy };

// Sizes are in pixels of a w by h cell; figure() stacks legs, torso and head upward from a ground
// line three pixels above the bottom. All material pointers are dereferenced when drawn, except
// cape (nullptr means no cape) and trim (tested before the hem and seam are drawn).
struct Build {
    int w = 44, h = 60;
    float leg_len = 13, leg_w = 6, gap = 7;
    float torso_w = 18, torso_h = 15;
    float head_rx = 9.5f, head_ry = 9;
    float arm_len = 14, arm_w = 5;
    // figure() places the head centre at shoulder height minus head_ry times this value, so
    // smaller values sink the head into the shoulders.
    float neck = 0.75f;  // how high the head sits over the shoulders (in head radii)
    const Material* skin = &mat::skin;
    const Material* hair = &mat::hair;
    const Material* top = &mat::tunic;
    const Material* sleeve = &mat::tunic;
    const Material* legs = &mat::leather;
    const Material* boots = &mat::wood;
    const Material* belt = &mat::leather;
    const Material* trim = &mat::gold;
    const Material* cape = nullptr;
    const Material* weapon_mat = &mat::steel;
    HairStyle hair_style = kShort;
    bool beard = false, horns = false, one_eye = false, crown = false, helmet = false, robe = false;
    bool tusks = false, hood = false, pauldrons = false;
    bool visor = false;                    // a closed helm: the face hidden behind a slit
    bool shield = false;                   // a round shield on the off arm
    // Used in place of the hair colour for the covered part of the skull whenever helmet is set.
    const Material* helm = &mat::slate;
    // A colour whose three channels sum to more than 200 is drawn as a glowing eye with a halo
    // pixel. The default sums to 66, so it is drawn as a plain dark eye.
    Rgb eye_colour{20, 16, 30};
    Weapon weapon = kSword;
    // The reach from the hand to the far end of the main part; the spear tip and staff orb sit
    // beyond it.
    float weapon_len = 18;
};

struct Pose {
    Facing face = kDown;
    int step = 0;    // -1, 0, +1: which leg leads
    // figure() indexes its key-pose tables with attack - 1, so only 0 to 3 are valid.
    int attack = 0;  // 0 none, 1 wind-up, 2 swing, 3 strike
};

constexpr float kPi = 3.14159265f;

// Unit vector in screen space, where y grows downward. For example, 90 degrees gives (0, 1), which
// points down.
Pt dir(float deg) { return {std::cos(deg * kPi / 180.0f), std::sin(deg * kPi / 180.0f)}; }

// Weapon from the hand (hx, hy) toward `deg` (0 right, 90 down, 180 left, 270 up).
void weapon(Canvas& cv, const Build& b, float hx, float hy, float deg) {
    Pt d = dir(deg);
    // The perpendicular, rotated a quarter turn from d; the guard, studs and blade edges are
    // offset along it.
    Pt n{-d.y, d.x};
    float L = b.weapon_len;
    switch (b.weapon) {
        case kNoWeapon:
            break;
        case kSword:
        case kGreatsword: {
            // A greatsword blade is thicker at the hilt. Both kinds taper to 0.6 at the tip.
            float bw = b.weapon == kGreatsword ? 2.6f : 1.9f;
            // The grip runs 3 px back from the hand, so the hand ellipse drawn later in figure()
            // covers it.
            capsule(cv, hx - d.x * 3, hy - d.y * 3, hx, hy, 1.2f, 1.2f, mat::leather);
            capsule(cv, hx + d.x * 1.5f, hy + d.y * 1.5f, hx + d.x * L, hy + d.y * L, bw, 0.6f, mat::steel, 1.05f);
            // fuller: a bright line down the middle of the blade
            line(cv, hx + d.x * 3, hy + d.y * 3, hx + d.x * (L - 3), hy + d.y * (L - 3), 1.0f, shade(mat::steel, 1.5f));
            // The crossguard lies across n, 3.5 px to each side of a point 1.2 px ahead of the
            // hand.
            capsule(cv, hx + d.x * 1.2f - n.x * 3.5f, hy + d.y * 1.2f - n.y * 3.5f, hx + d.x * 1.2f + n.x * 3.5f,
                    hy + d.y * 1.2f + n.y * 3.5f, 1.1f, 1.1f, mat::gold);
            // The pommel sits 3.5 px behind the hand, just past the end of the grip.
            ellipse(cv, hx - d.x * 3.5f, hy - d.y * 3.5f, 1.5f, 1.5f, mat::gold);
            break;
        }
        case kClub: {
            // The haft widens from 1.6 at the grip to 4.2 at the head, giving the club its shape.
            capsule(cv, hx - d.x * 3, hy - d.y * 3, hx + d.x * L, hy + d.y * L, 1.6f, 4.2f, mat::wood);
            for (int k = 0; k < 3; ++k) {
                // The studs sit at 55%, 72% and 89% of L. They alternate sides: k = 0 and 2 are
                // offset -3.6 along n, k = 1 is offset +3.6.
                float t = 0.55f + 0.17f * k;
                float sx = hx + d.x * L * t + n.x * (k % 2 ? 3.6f : -3.6f);
                float sy = hy + d.y * L * t + n.y * (k % 2 ? 3.6f : -3.6f);
                ellipse(cv, sx, sy, 1.3f, 1.3f, mat::bone);
            }
            break;
        }
        case kSpear: {
            // The shaft runs 12 px behind the hand, so the hand holds it partway along.
            capsule(cv, hx - d.x * 12, hy - d.y * 12, hx + d.x * L, hy + d.y * L, 1.1f, 1.1f, mat::wood);
            // The head is a four-point diamond: the tip 8 px past L, two barbs 3 px out to each
            // side along n, and a tail 1.5 px back along the shaft.
            Pt tip{hx + d.x * (L + 8), hy + d.y * (L + 8)};
            Pt base{hx + d.x * L, hy + d.y * L};
            polygon_fn(cv, {tip, {base.x + n.x * 3, base.y + n.y * 3}, {base.x - d.x * 1.5f, base.y - d.y * 1.5f},
                            {base.x - n.x * 3, base.y - n.y * 3}},
                       [&](int x, int y) {
                           // side is the signed distance from the shaft's centre line. Its sign,
                           // multiplied by (n.x + n.y), picks the bright or dark half. For a spear
                           // pointing up (270 degrees), n = (1, 0), so pixels left of the shaft
                           // get 1.35 and pixels right of it get 0.8.
                           float side = (x - base.x) * n.x + (y - base.y) * n.y;
                           return shade(mat::steel, side * (n.x + n.y) < 0 ? 1.35f : 0.8f);
                       });
            // A red binding crosses the shaft where the head meets it.
            capsule(cv, base.x - n.x * 1.5f, base.y - n.y * 1.5f, base.x + n.x * 1.5f, base.y + n.y * 1.5f, 1.0f, 1.0f,
                    mat::red);
            break;
        }
        case kStaff: {
            // The staff extends 14 px behind the hand so it reads as a long rod.
            capsule(cv, hx - d.x * 14, hy - d.y * 14, hx + d.x * L, hy + d.y * L, 1.4f, 1.2f, mat::wood);
            Pt top{hx + d.x * (L + 4), hy + d.y * (L + 4)};
            // Two small prongs, one on each side of the top point, flank the orb.
            capsule(cv, top.x - 3, top.y + 2, top.x - 4, top.y - 3, 0.9f, 0.6f, mat::wood);
            capsule(cv, top.x + 3, top.y + 2, top.x + 4, top.y - 3, 0.9f, 0.6f, mat::wood);
            ellipse(cv, top.x, top.y, 3.6f, 3.6f, mat::teal, 1.25f);
            // A single highlight pixel sits up and to the left of the orb centre.
            cv.put(static_cast<int>(top.x) - 1, static_cast<int>(top.y) - 2, rgb(0xF0FFFF));
            break;
        }
        case kAxe: {
            // The haft runs from 6 px behind the hand to L.
            capsule(cv, hx - d.x * 6, hy - d.y * 6, hx + d.x * L, hy + d.y * L, 1.5f, 1.5f, mat::wood);
            // The blade's reference point is 4 px short of the haft end. The polygon reaches 6 to
            // 8 px along the haft each way and 11 px out on the +n side.
            Pt head{hx + d.x * (L - 4), hy + d.y * (L - 4)};
            // a broad crescent blade on one side of the haft
            polygon_fn(cv,
                       {{head.x + d.x * 6, head.y + d.y * 6},
                        {head.x + d.x * 8 + n.x * 9, head.y + d.y * 8 + n.y * 9},
                        {head.x + n.x * 11, head.y + n.y * 11},
                        {head.x - d.x * 8 + n.x * 9, head.y - d.y * 8 + n.y * 9},
                        {head.x - d.x * 5, head.y - d.y * 5}},
                       [&](int x, int y) {
                           // along and out are the pixel's position relative to the blade, scaled
                           // by the blade's half-length (9) and its reach (11). This puts most of
                           // the blade in roughly -1 to 1.
                           float along = ((x - head.x) * d.x + (y - head.y) * d.y) / 9.0f;
                           float out = ((x - head.x) * n.x + (y - head.y) * n.y) / 11.0f;
                           // Pixels in the outer 15% of the reach (out > 0.85) are brightened by
                           // 1.3, which gives a bright cutting edge.
                           return shade(mat::steel, light_sphere(out * 0.6f - 0.2f, along * 0.7f) * (out > 0.85f ? 1.3f : 1.0f));
                       });
            // A steel knob caps the haft 9 px past the blade point, which is L + 5 from the hand.
            ellipse(cv, head.x + d.x * 9, head.y + d.y * 9, 1.6f, 1.6f, mat::steel);
            break;
        }
    }
}

// A round shield: painted face, steel rim and a gold boss; seen edge-on from the side.
void round_shield(Canvas& cv, float cx, float cy, float rx, float ry, bool back) {
    // The shield is built on its own blank canvas and then composited onto cv with layer(), the
    // same way as the other parts.
    Canvas part(cv.w, cv.h);
    // The scan covers the bounding box plus one pixel of margin. Pixels are tested at their
    // centres and kept inside the unit ellipse.
    for (int y = static_cast<int>(cy - ry - 1); y <= static_cast<int>(cy + ry + 1); ++y)
        for (int x = static_cast<int>(cx - rx - 1); x <= static_cast<int>(cx + rx + 1); ++x) {
            float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
            float r2 = nx * nx + ny * ny;
            if (r2 > 1) continue;
            float s = light_sphere(nx * 0.7f, ny * 0.7f);
            // The outer ring, where r2 > 0.72 (beyond about 85% of the radius), is the steel rim.
            if (r2 > 0.72f) part.put(x, y, shade(mat::steel, s));
            else if (back) part.put(x, y, shade(mat::wood, s * (static_cast<int>(x - cx + 20) % 3 == 0 ? 0.7f : 1.0f)));
            else part.put(x, y, shade(mat::red, s));
        }
    // The gold boss is 30% of the smaller radius and is only visible on the painted front.
    if (!back) ellipse(part, cx, cy, std::min(rx, ry) * 0.3f, std::min(rx, ry) * 0.3f, mat::gold, 1.2f);
    layer(cv, part);
}

// A pale arc behind a striking blade.
void swoosh(Canvas& cv, float hx, float hy, float from, float to, float r) {
    // The arc is sampled at 41 angles evenly spaced from `from` to `to`.
    int steps = 40;
    for (int i = 0; i <= steps; ++i) {
        float a = from + (to - from) * static_cast<float>(i) / steps;
        Pt d = dir(a);
        float fade = static_cast<float>(i) / steps;
        // The band thickens as it nears `to`: 0.5 px deep at the start, and from r - 2.5 to r +
        // 0.5 at the end. Its colour shifts from pale blue to near white.
        for (float rr = r - 2.5f * fade; rr <= r + 0.5f; rr += 0.5f) {
            int x = static_cast<int>(std::floor(hx + d.x * rr)), y = static_cast<int>(std::floor(hy + d.y * rr));
            // It fills only empty pixels, so it never paints over body parts already drawn. The
            // arm and weapon drawn after it land on top.
            if (!cv.on(x, y)) cv.put(x, y, lerp(rgb(0xA8C8E8), rgb(0xF8FCFF), fade));
        }
    }
}

// Draws the head on a separate full-cell canvas, centred on (cx, hy). figure() composites it after
// the body so it overlaps the shoulders.
Canvas head(const Build& b, Facing f, float cx, float hy) {
    Canvas cv(b.w, b.h);
    float rx = b.head_rx, ry = b.head_ry;
    // Ears first so the skull covers their inner half.
    if (f != kUp && !b.helmet && !b.hood) {
        // Ears are drawn only in the front view. The outer test leaves the side view with no ears.
        if (f == kDown) {
            ellipse(cv, cx - rx + 0.5f, hy + 1, 2.0f, 2.6f, *b.skin, 0.9f);
            ellipse(cv, cx + rx - 0.5f, hy + 1, 2.0f, 2.6f, *b.skin, 0.9f);
        }
    }
    // The material for the covered part of the skull: helm first, then the hood (which takes the
    // cape colour), then hair.
    const Material* cap = b.helmet ? b.helm : b.hood ? b.cape : b.hair;
    int x0 = static_cast<int>(cx - rx - 1), x1 = static_cast<int>(cx + rx + 1);
    int y0 = static_cast<int>(hy - ry - 1), y1 = static_cast<int>(hy + ry + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - hy) / ry;
            if (nx * nx + ny * ny > 1.0f) continue;
            float light = light_sphere(nx * 0.95f, ny * 0.95f);
            bool covered;
            // A bald head with no headgear is bare skin all over.
            if (b.hair_style == kBald && !b.helmet && !b.hood) {
                covered = false;
            } else if (f == kUp) {
                // From behind, everything above ny = 0.75 is hair, so only a strip of neck shows.
                // Long hair or a hood covers it all.
                covered = ny < 0.75f || b.hair_style == kLong || b.hood;
            } else if (f == kDown) {
                // The hairline ripples with a sine of amplitude 0.16 around ny = -0.18. A helmet
                // sets a straight line at -0.05; a hood sets one at -0.35. The sides (|nx| > 0.78,
                // or 0.62 for a hood) stay covered down to ny 0.35, or 0.9 for long hair or a
                // hood.
                float fringe = -0.18f + 0.16f * std::sin((x + 0.5f - cx) * 1.3f);
                if (b.helmet) fringe = -0.05f;
                if (b.hood) fringe = -0.35f;
                covered = ny < fringe || (std::fabs(nx) > (b.hood ? 0.62f : 0.78f) && ny < (b.hair_style == kLong || b.hood ? 0.9f : 0.35f));
            } else {  // left: face on the left
                // In side view the face is on the left. Pixels with nx > front, behind the face,
                // are covered; a helmet moves front to -0.5, so it covers more of the head.
                float front = b.helmet ? -0.5f : -0.05f;
                covered = ny < -0.3f || (nx > front && ny < (b.hair_style == kLong || b.hood ? 0.9f : 0.45f));
                // A hood leaves only the front strip with nx <= -0.55 bare.
                if (b.hood && nx > -0.55f) covered = true;
            }
            // For shaggy hair, lower pixels (ny > 0.4) whose hash falls below 0.3 are uncovered,
            // which leaves a ragged edge of skin.
            if (covered && b.hair_style == kShaggy && ny > 0.4f && hash01(x, y, 7) < 0.3f) covered = false;
            // With a visor, the would-be face is painted as helm metal at 85% light, so no skin
            // shows.
            if (b.visor && !covered) {
                cv.put(x, y, shade(*cap, light * 0.85f));
                continue;
            }
            cv.put(x, y, shade(covered ? *cap : *b.skin, light));
        }
    if (b.visor && f != kUp) {
        // The eye slit, with eyes burning in the dark behind it.
        float x0 = f == kDown ? cx - rx * 0.62f : cx - rx * 0.98f, x1 = f == kDown ? cx + rx * 0.62f : cx - rx * 0.15f;
        // The slit is two rows tall, starting 12% of the radius below the head centre.
        int ey = static_cast<int>(std::floor(hy + ry * 0.12f));
        for (int x = static_cast<int>(x0); x <= static_cast<int>(x1); ++x) {
            cv.put(x, ey, rgb(0x0C0810));
            cv.put(x, ey + 1, rgb(0x0C0810));
        }
        float es[2] = {f == kDown ? cx - rx * 0.3f : cx - rx * 0.7f, cx + rx * 0.3f};
        // Side view shows only the first entry of es, the eye on the face side.
        for (int k = 0; k < (f == kDown ? 2 : 1); ++k) {
            cv.put(static_cast<int>(es[k]), ey, b.eye_colour);
            // Dimmer copies to the right of and below the eye pixel make it read as a glow in the
            // dark slit.
            cv.put(static_cast<int>(es[k]) + 1, ey, b.eye_colour * 0.8f);
            cv.put(static_cast<int>(es[k]), ey + 1, b.eye_colour * 0.5f);
        }
        // In front view, a dark vertical line runs from just under the slit down to 70% of the
        // radius.
        if (f == kDown)
            for (int y = ey + 2; y < static_cast<int>(hy + ry * 0.7f); ++y) cv.put(static_cast<int>(cx), y, rgb(0x0C0810));
    }
    // Face.
    Rgb eye = b.eye_colour;
    if (b.visor) {
        // The face is behind the helm: no features to draw.
    } else if (f == kDown) {
        if (b.one_eye) {
            // The single eye is built as white, iris, pupil and a white glint. With rx 12 the eye
            // radius is about 4.1 px.
            float er = rx * 0.34f;
            ellipse_flat(cv, cx, hy + ry * 0.15f, er, er * 0.75f, rgb(0xF4F0E0));
            ellipse_flat(cv, cx, hy + ry * 0.18f, er * 0.55f, er * 0.65f, eye);
            ellipse_flat(cv, cx, hy + ry * 0.18f, er * 0.22f, er * 0.45f, rgb(0x100808));
            cv.put(static_cast<int>(cx - er * 0.4f), static_cast<int>(hy + ry * 0.05f), rgb(0xFFFFFF));
        } else {
            // For example, rgb(0xFFD040) sums to 527 and glows.
            const bool glowing = eye.r + eye.g + eye.b > 200;
            for (int s = -1; s <= 1; s += 2) {
                // s = -1 and +1 place the two eyes at ±36% of the head radius.
                int ex = static_cast<int>(std::floor(cx + s * rx * 0.36f));
                int ey = static_cast<int>(std::floor(hy + ry * 0.18f));
                cv.put(ex, ey, eye);
                cv.put(ex, ey + 1, glowing ? eye * 0.45f : eye);
                // A halo pixel on the inner side: for the left eye (s = -1) it lands at ex + 1.
                if (glowing) cv.put(ex - s, ey, eye * 0.8f);
                // A dark brow pixel sits two rows above each eye, unless a helmet covers the brow.
                if (!b.helmet) cv.put(ex, ey - 2, shade(*b.hair, 0.35f));  // brow
            }
            if (!b.beard && !b.helmet) {
                // The two mouth pixels sit 62% of the radius below centre; a beard or helmet hides
                // them.
                cv.put(static_cast<int>(cx), static_cast<int>(hy + ry * 0.62f), shade(*b.skin, 0.45f));
                cv.put(static_cast<int>(cx) - 1, static_cast<int>(hy + ry * 0.62f), shade(*b.skin, 0.55f));
            }
        }
    } else if (f == kLeft) {
        if (b.one_eye) {
            ellipse_flat(cv, cx - rx * 0.55f, hy + ry * 0.1f, 2.0f, 2.2f, rgb(0xF4F0E0));
            ellipse_flat(cv, cx - rx * 0.68f, hy + ry * 0.14f, 1.1f, 1.6f, eye);
        } else {
            int ex = static_cast<int>(std::floor(cx - rx * 0.55f));
            int ey = static_cast<int>(std::floor(hy + ry * 0.15f));
            cv.put(ex, ey, eye);
            cv.put(ex, ey + 1, eye);
        }
        // nose
        cv.put(static_cast<int>(std::floor(cx - rx)) , static_cast<int>(hy + ry * 0.3f), shade(*b.skin, 0.9f));
        // The second nose pixel, one left and one down, sticks out past the skull outline to give
        // a profile.
        cv.put(static_cast<int>(std::floor(cx - rx)) - 1, static_cast<int>(hy + ry * 0.3f) + 1, shade(*b.skin, 0.7f));
    }
    // The brow band is drawn only over pixels the head already covers, two rows deep. In side view
    // it skips the back of the head (nx > 0.6).
    if (b.helmet) {
        // A brow band and a nose guard over the face, a crest on top.
        for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx); ++x) {
            float nx = (x + 0.5f - cx) / rx;
            if (f == kLeft && nx > 0.6f) continue;
            int y = static_cast<int>(hy - ry * 0.05f);
            if (cv.on(x, y)) cv.put(x, y, shade(mat::steel, 1.2f - nx * 0.3f));
            if (cv.on(x, y + 1)) cv.put(x, y + 1, shade(mat::steel, 0.6f));
        }
        // The nose guard is left off a one-eyed face, where it would cross the central eye.
        if (f == kDown && !b.one_eye) box(cv, cx - 1, hy - ry * 0.05f, cx + 1, hy + ry * 0.55f, mat::steel);
    }
    if (b.beard && f != kUp) {
        float bx = f == kDown ? cx : cx - rx * 0.45f;
        float brx = f == kDown ? rx * 0.8f : rx * 0.5f;
        // The beard starts at 35% of the radius below centre and reaches 155%, hanging past the
        // chin onto the chest.
        for (int y = static_cast<int>(hy + ry * 0.35f); y <= static_cast<int>(hy + ry * 1.55f); ++y)
            for (int x = static_cast<int>(bx - brx - 1); x <= static_cast<int>(bx + brx + 1); ++x) {
                float nx = (x + 0.5f - bx) / brx, ny = (y + 0.5f - (hy + ry * 0.35f)) / (ry * 1.2f);
                // An ellipse squashed vertically by 1.2, cut to a point below ny = 0.5 by keeping
                // only |nx| < 1 - ny. For example, at ny = 0.8 only |nx| < 0.2 survives.
                if (nx * nx + ny * ny * 1.2f > 1.0f || (ny > 0.5f && std::fabs(nx) > 1.0f - ny)) continue;
                // The hash depends on x only, so brightness varies column by column and reads as
                // strands.
                float s = light_sphere(nx * 0.8f, ny * 0.6f - 0.2f) * (0.85f + 0.3f * hash01(x, 0, 3));
                cv.put(x, y, shade(*b.hair, s));
            }
        if (f == kDown) {  // the mouth shows as a dark line in the beard
            cv.put(static_cast<int>(cx), static_cast<int>(hy + ry * 0.6f), shade(*b.hair, 0.15f));
            cv.put(static_cast<int>(cx) - 1, static_cast<int>(hy + ry * 0.6f), shade(*b.hair, 0.15f));
        }
    }
    if (b.tusks && f != kUp) {
        float tx = f == kDown ? cx : cx - rx * 0.6f;
        for (int s = -1; s <= 1; s += 2) {
            // In side view only the front tusk (s = -1) is drawn.
            if (f == kLeft && s > 0) continue;
            float px = tx + s * (f == kDown ? rx * 0.4f : 0.0f);
            // Each tusk rises from the jaw (55% below centre) to 10% below centre, tapering and
            // leaning 0.8 px outward.
            capsule(cv, px, hy + ry * 0.55f, px + s * 0.8f, hy + ry * 0.1f, 1.1f, 0.5f, mat::bone, 1.1f);
        }
    }
    if (b.crown) {
        // The band starts 72% of the radius above centre and is 3 px tall. Five points are spaced
        // 38% of the radius apart. Each step from the middle lowers the peak by 0.8 px: 4.5 px
        // above the band at k = 0, 2.9 px at k = ±2.
        float top = hy - ry * 0.72f;
        box(cv, cx - rx * 0.82f, top, cx + rx * 0.82f, top + 3, mat::gold, 1.1f);
        for (int k = -2; k <= 2; ++k) {
            float px = cx + k * rx * 0.38f;
            // The rearmost point (k = 2) is skipped in side view.
            if (f == kLeft && k > 1) continue;
            polygon_fn(cv, {{px - 1.6f, top + 0.5f}, {px, top - 4.5f + std::abs(k) * 0.8f}, {px + 1.6f, top + 0.5f}},
                       [&](int x, int) { return shade(mat::gold, x < px ? 1.45f : 0.95f); });
        }
        if (f == kDown) cv.put(static_cast<int>(cx), static_cast<int>(top + 1), shade(mat::red, 1.4f));
    }
    if (b.horns) {
        for (int s = -1; s <= 1; s += 2) {
            // Each horn starts above the temple, bends outward and up at m, then curls up to e in
            // a thinner, tapering segment.
            float bx = cx + s * rx * 0.65f, by = hy - ry * 0.55f;
            float mx = bx + s * rx * 0.55f, my = by - ry * 0.55f;
            float ex = mx + s * rx * 0.1f, ey = my - ry * 0.5f;
            // In side view both horns sweep toward +x, behind the left-facing face. s still
            // staggers their bases.
            if (f == kLeft) {
                bx = cx + s * rx * 0.25f + 1;
                mx = bx + rx * 0.55f;
                ex = mx + rx * 0.35f;
            }
            capsule(cv, bx, by, mx, my, 2.4f, 1.8f, mat::bone, 0.95f);
            capsule(cv, mx, my, ex, ey, 1.8f, 0.6f, mat::bone, 1.05f);
        }
    }
    return cv;
}

// Paints one frame from back to front: cape, legs, far arm, body, pauldrons, cape from behind,
// arms, front shield, head, back shield, weapon. It then adds edge lighting, outline, shadow and a
// cleared border, and flips the result for kRight.
Canvas figure(const Build& b, const Pose& p) {
    Canvas cv(b.w, b.h);
    const bool mirror = p.face == kRight;
    const Facing f = mirror ? kLeft : p.face;
    const float cx = b.w / 2.0f;
    // ground line
    const float gy = b.h - 3.0f;
    // Walking frames lift the body 1 px; attack frames do not.
    const float bob = (p.step != 0 && p.attack == 0) ? -1.0f : 0.0f;
    // With the default build (h 60, leg 13, torso 15, head_ry 9, neck 0.75) on a standing frame:
    // ground 57, hip 44, shoulders 29, head centre 22.25.
    const float hip = gy - b.leg_len + bob;
    const float sh = hip - b.torso_h;
    const float hy = sh - b.head_ry * b.neck;
    // The torso is narrowed to 74% in profile; the default 18 becomes about 13.3.
    const float tw = f == kLeft ? b.torso_w * 0.74f : b.torso_w;
    // A side swing needs room ahead of the body for the blade: the figure steps back.
    const float lean = (f == kLeft && p.attack > 0) ? (p.attack == 3 ? 5.0f : 3.0f) : 0.0f;
    // This is the body centre. Everything except the ground shadow's source width uses it, so lean
    // moves the whole figure.
    const float bx = cx + lean;

    // Cape behind the body.
    if (b.cape && f != kUp) {
        Canvas part(b.w, b.h);
        std::vector<Pt> pts;
        // The front cape shows as a trapezoid, flaring 4 px past the shoulders on each side. The
        // side cape trails to the right, behind the left-facing body, and its lower corner moves
        // with the step.
        if (f == kDown)
            pts = {{bx - tw / 2 - 1, sh + 1}, {bx + tw / 2 + 1, sh + 1}, {bx + tw / 2 + 4, gy - 4}, {bx - tw / 2 - 4, gy - 4}};
        else
            pts = {{bx - 2, sh}, {bx + tw / 2 + 1, sh + 1}, {bx + tw / 2 + 8 + p.step, gy - 3}, {bx + 1, gy - 6}};
        polygon_fn(part, pts, [&](int x, int y) {
            // A sine across x makes vertical folds between 0.5 and 1.0 brightness.
            float fold = 0.75f + 0.25f * std::sin((x - bx) * 0.9f + (y - sh) * 0.15f);
            return shade(*b.cape, 0.75f * fold + 0.1f);
        });
        layer(cv, part);
    }

    // Legs (or feet under a robe).
    auto leg = [&](float hx, float fx, float lift, float bright) {
        Canvas part(b.w, b.h);
        float foot = gy - lift;
        // Boots take 35% of the leg but at least 3 px; the default 13 px leg gives 4.55 px.
        float boot_h = std::max(3.0f, b.leg_len * 0.35f);
        // A robe hides the legs, so only boots and feet are drawn.
        if (!b.robe) capsule(part, hx, hip - 1, fx, foot - boot_h, b.leg_w / 2, b.leg_w / 2 - 0.4f, *b.legs, bright);
        capsule(part, fx, foot - boot_h, fx, foot - 2, b.leg_w / 2 + 0.4f, b.leg_w / 2 + 0.5f, *b.boots, bright);
        // The toe points 1.5 px forward, to the left, in profile.
        float toe = f == kLeft ? -1.5f : 0.0f;
        ellipse(part, fx + toe, foot - 1.8f, b.leg_w / 2 + 1.0f, 2.0f, *b.boots, bright);
        layer(cv, part);
    };
    if (f == kLeft) {
        // sA and sB are the near and far foot offsets; they swap between -5 and +4 as step flips,
        // and standing gives -1 and +1.5. The far leg is drawn first, darkened to 0.72, and lifted
        // 1 px on walking frames.
        float sA = p.step > 0 ? -5.0f : p.step < 0 ? 4.0f : -1.0f;
        float sB = p.step > 0 ? 4.0f : p.step < 0 ? -5.0f : 1.5f;
        leg(bx + 1.0f, bx + sB, p.step != 0 ? 1.0f : 0.0f, 0.72f);  // far leg
        leg(bx - 0.5f, bx + sA, 0.0f, 1.0f);
    } else {
        for (int i = -1; i <= 1; i += 2) {
            float lx = bx + i * b.gap / 2;
            // step +1 lifts the right-hand leg (i = +1) by 2 px, step -1 the left. Seen from
            // behind, both legs are dimmed to 0.9.
            float lift = (p.step == i) ? 2.0f : 0.0f;
            leg(lx, lx, lift, f == kUp ? 0.9f : 1.0f);
        }
    }

    // Far arm for a side view, drawn behind the body.
    const float swing = static_cast<float>(p.step) * 2.0f;
    // In profile, the shield's back is drawn before the body, so the torso covers part of it. Its
    // 3.2 px width makes it read edge-on.
    if (b.shield && f == kLeft) round_shield(cv, bx + tw * 0.5f, sh + b.arm_len * 0.45f, 3.2f, 7.0f, true);
    // The far arm, darkened to 0.7, is drawn only when not attacking. Its hand moves +1.5 × swing,
    // opposite to the near hand at -1.5 × swing.
    if (f == kLeft && p.attack == 0) {
        Canvas part(b.w, b.h);
        float ax = bx + 2, ay = sh + 2;
        float hx = ax + swing * 1.5f, hyy = sh + b.arm_len;
        capsule(part, ax, ay, hx, hyy - 2, b.arm_w / 2, b.arm_w / 2 - 0.5f, *b.sleeve, 0.7f);
        ellipse(part, hx, hyy, b.arm_w / 2 + 0.3f, b.arm_w / 2 + 0.3f, *b.skin, 0.7f);
        layer(cv, part);
    }

    // Body.
    {
        Canvas part(b.w, b.h);
        // A robe reaches 2 px above the ground and flares 5 px past the torso's half-width. A
        // tunic ends 4 px below the hip.
        float bottom = b.robe ? gy - 2 : hip + 4;
        float flare = b.robe ? tw / 2 + 5 : tw * 0.5f + 1;
        // The eight points give clipped shoulder corners, a waist narrowing to 44% of the width,
        // and a flared hem.
        polygon_fn(part,
                   {{bx - tw / 2, sh + 3}, {bx - tw / 2 + 2, sh}, {bx + tw / 2 - 2, sh}, {bx + tw / 2, sh + 3},
                    {bx + tw * 0.44f, hip - 2}, {bx + flare, bottom}, {bx - flare, bottom}, {bx - tw * 0.44f, hip - 2}},
                   [&](int x, int y) {
                       float nx = (x + 0.5f - bx) / (tw / 2 + 2);
                       // ny runs from -0.4 at the shoulders to 0.3 at the hem, so the lighting
                       // darkens downward.
                       float ny = (y - sh) / (bottom - sh) * 0.7f - 0.4f;
                       float s = light_sphere(std::clamp(nx * 0.8f, -0.95f, 0.95f), ny);
                       // Below the hip a robe gets vertical pleats from a sine across x.
                       if (b.robe && y > hip) s *= 0.85f + 0.15f * std::sin((x - bx) * 1.1f);
                       return shade(*b.top, s);
                   });
        if (b.trim) {
            // Hem and a centre seam in the trim colour.
            for (int x = static_cast<int>(bx - flare); x <= static_cast<int>(bx + flare); ++x) {
                // The hem is the row above the bottom, painted only where the body covers it.
                int y = static_cast<int>(bottom) - 1;
                if (part.on(x, y)) part.put(x, y, shade(*b.trim, 1.0f));
            }
            // The centre seam shows in front view, and in profile only on a robe, offset 30% of
            // the width toward the front.
            if (f == kDown || (b.robe && f != kUp)) {
                float sx = f == kDown ? bx : bx - tw * 0.3f;
                for (int y = static_cast<int>(sh + 1); y < static_cast<int>(bottom) - 1; ++y)
                    if (part.on(static_cast<int>(sx), y)) part.put(static_cast<int>(sx), y, shade(*b.trim, 1.15f));
            }
        }
        // Belt.
        box(part, bx - tw * 0.46f, hip - 4, bx + tw * 0.46f, hip - 1.5f, *b.belt, 1.0f);
        // A gold buckle at the centre in front view; in profile it sits at the front edge.
        if (f == kDown) box(part, bx - 1.5f, hip - 4.5f, bx + 1.5f, hip - 1, mat::gold, 1.2f);
        if (f == kLeft) box(part, bx - tw * 0.46f, hip - 4.5f, bx - tw * 0.46f + 2, hip - 1, mat::gold, 1.2f);
        layer(cv, part);
    }
    // Profile shows one wide pauldron across the shoulder line; front and back views show one on
    // each shoulder.
    if (b.pauldrons) {
        Canvas part(b.w, b.h);
        if (f == kLeft) {
            ellipse(part, bx, sh + 2.5f, tw * 0.42f, 4.0f, *b.sleeve, 1.05f);
        } else {
            ellipse(part, bx - tw / 2 + 1, sh + 2.5f, 5.0f, 4.0f, *b.sleeve, 1.05f);
            ellipse(part, bx + tw / 2 - 1, sh + 2.5f, 5.0f, 4.0f, *b.sleeve, 1.05f);
        }
        layer(cv, part);
    }

    // Cape over the back when seen from behind.
    if (b.cape && f == kUp) {
        // Seen from behind, the cape covers the body and fades from 1.05 at the shoulders to about
        // 0.65 at the ground.
        Canvas part(b.w, b.h);
        polygon_fn(part, {{bx - tw / 2 - 1, sh}, {bx + tw / 2 + 1, sh}, {bx + tw / 2 + 4, gy - 5}, {bx - tw / 2 - 4, gy - 5}},
                   [&](int x, int y) {
                       float fold = 0.8f + 0.2f * std::sin((x - bx) * 0.8f);
                       float ny = (y - sh) / (gy - sh);
                       return shade(*b.cape, (1.05f - ny * 0.4f) * fold);
                   });
        layer(cv, part);
    }

    // Arms, hands and the weapon.
    float hand_x = 0, hand_y = 0, wdeg = 90;
    bool have_weapon_hand = false;
    // The upper arm runs from the shoulder to the midpoint (the elbow). The forearm is skin unless
    // the sleeve is steel or slate, which reads as armour.
    auto arm = [&](float ax, float ay, float hx, float hyy, float bright) {
        Canvas part(b.w, b.h);
        float ex = (ax + hx) / 2, ey = (ay + hyy) / 2;
        capsule(part, ax, ay, ex, ey, b.arm_w / 2 + 0.3f, b.arm_w / 2, *b.sleeve, bright);
        capsule(part, ex, ey, hx, hyy, b.arm_w / 2 - 0.2f, b.arm_w / 2 - 0.5f,
                b.sleeve == &mat::steel || b.sleeve == &mat::slate ? *b.sleeve : *b.skin, bright);
        ellipse(part, hx, hyy, b.arm_w / 2 + 0.3f, b.arm_w / 2 + 0.3f, *b.skin, bright);
        layer(cv, part);
    };
    // The default build gives 18/2 + 5 × 0.25 - 1 = 9.25 px from the centre.
    const float sx = tw / 2 + b.arm_w * 0.25f - 1;  // shoulder offset
    if (p.attack == 0) {
        if (f == kLeft) {
            float ax = bx - 1, ay = sh + 2;
            float hx = ax - swing * 1.5f, hyy = sh + b.arm_len;
            hand_x = hx;
            hand_y = hyy;
            // In profile the flag is set even with kNoWeapon. weapon() then draws nothing and only
            // the gripping hand is added.
            have_weapon_hand = true;
            // 115 degrees points down and slightly forward (left) for a sword. 270 holds polearms
            // and the axe upright. The club is then overridden to 205, levelled forward.
            wdeg = b.weapon == kClub ? 300 : b.weapon == kSpear || b.weapon == kStaff || b.weapon == kAxe ? 270 : 115;
            if (b.weapon == kClub) {  // held forward, ready to strike
                hand_x = bx - tw / 2;
                hand_y = sh + b.arm_len * 0.75f;
                wdeg = 205;
            }
            // Upright weapons are held at the body's front edge, away from the torso.
            if (b.weapon == kStaff || b.weapon == kSpear || b.weapon == kAxe) hand_x = bx - tw / 2 - 2;
            arm(ax, ay, hand_x, hand_y, 1.0f);
        } else {
            for (int i = -1; i <= 1; i += 2) {
                float ax = bx + i * sx, ay = sh + 2;
                // Arms swing against the legs, and the sign flips from behind. For example, facing
                // down with step +1: the left hand drops 1.2 px and the right rises 1.2 px.
                float sw = (f == kUp ? -1.0f : 1.0f) * swing * static_cast<float>(-i) * 0.6f;
                float hx = ax + i * 1.0f, hyy = sh + b.arm_len + sw;
                // The same hand of the figure: viewer's left when it faces the viewer, viewer's
                // right from behind.
                bool weapon_side = (f == kDown && i < 0) || (f == kUp && i > 0);
                if (weapon_side && b.weapon != kNoWeapon) {
                    hand_x = hx;
                    hand_y = hyy;
                    have_weapon_hand = true;
                    // The sword hangs outward and down: 112 degrees on the left side, 68 on the
                    // right.
                    wdeg = i < 0 ? 112 : 68;
                    if (b.weapon == kSpear || b.weapon == kStaff || b.weapon == kAxe) {
                        hand_x = ax + i * 2.5f;
                        hand_y = sh + b.arm_len * 0.7f;
                        // Upright weapons are raised to 70% of arm length and held almost
                        // vertically at 272 degrees.
                        wdeg = 272;
                    }
                    if (b.weapon == kClub) {
                        hand_x = ax + i * 0.5f;
                        hand_y = sh + b.arm_len * 0.75f;
                        // The club angles outward and up: 245 on the left, 295 on the right.
                        wdeg = i < 0 ? 245 : 295;
                    }
                    arm(ax, ay, hand_x, hand_y, 1.0f);
                } else {
                    arm(ax, ay, hx, hyy, 1.0f);
                }
            }
        }
    } else {
        // Attack: the weapon arm reaches out toward the facing; the other arm stays down.
        struct Key {
            // One attack phase: hand position and weapon angle, indexed by attack - 1.
            float hx, hy, deg;
        };
        Key k{};
        if (f == kDown) {
            // Facing down, the weapon is raised up-left (235), swept across (165), then struck
            // down to hip height (95). The other arm hangs at the right side.
            const Key keys[3] = {{bx - sx - 2, sh - 1, 235}, {bx - sx - 3, sh + 6, 165}, {bx - 3, hip + 1, 95}};
            k = keys[p.attack - 1];
            arm(bx + sx, sh + 2, bx + sx + 1, sh + b.arm_len, 1.0f);
        } else if (f == kUp) {
            // Seen from behind, the swing runs from low right (12) through 320 to overhead (272).
            const Key keys[3] = {{bx + sx + 3, sh + 7, 12}, {bx + sx + 2, sh + 1, 320}, {bx + 3, sh - 3, 272}};
            k = keys[p.attack - 1];
            arm(bx - sx, sh + 2, bx - sx - 1, sh + b.arm_len, 0.9f);
        } else {
            // In profile, the wind-up is up and behind the shoulder (305), then 228, then a
            // forward thrust level at 182. No off arm is drawn here.
            const Key keys[3] = {{bx + 4, sh, 305}, {bx - 3, sh + 1, 228}, {bx - tw / 2 - 4, sh + 6, 182}};
            k = keys[p.attack - 1];
        }
        // The weapon arm's shoulder is the centre in profile, and the same side as the idle weapon
        // hand otherwise.
        float ax = f == kLeft ? bx : (f == kDown ? bx - sx : bx + sx);
        if (p.attack == 3) {
            float from = f == kDown ? 175 : f == kUp ? 330 : 240;
            // On the strike frame the trail sweeps from an earlier angle to the strike angle, just
            // inside the weapon's reach; facing down, from 175 to 95.
            swoosh(cv, k.hx, k.hy, from, k.deg, b.weapon_len - 1);
        }
        if (f == kUp) {
            arm(ax, sh + 2, k.hx, k.hy, 1.0f);
            hand_x = k.hx;
            hand_y = k.hy;
            wdeg = k.deg;
            have_weapon_hand = true;
        } else {
            // Drawing it now puts the raised weapon under the arm and head painted afterwards.
            // Clearing have_weapon_hand stops it being drawn again on top.
            if (f == kLeft && p.attack == 1) weapon(cv, b, k.hx, k.hy, k.deg);  // raised behind the shoulder
            hand_x = k.hx;
            hand_y = k.hy;
            wdeg = k.deg;
            have_weapon_hand = !(f == kLeft && p.attack == 1);
            arm(ax, sh + 2, k.hx, k.hy, 1.0f);
        }
    }

    // Shield on the off arm, over it from the front, its back seen from behind.
    if (b.shield && f == kDown) round_shield(cv, bx + sx + 1.5f, sh + b.arm_len * 0.6f, 6.5f, 7.0f, false);

    // Head (drawn after the body so it overlaps the shoulders).
    layer(cv, head(b, f, bx + (f == kLeft ? -1.0f : 0.0f), hy));
    // From behind, the shield is on the viewer's left and drawn after the head, so it covers that
    // shoulder.
    if (b.shield && f == kUp) round_shield(cv, bx - sx - 1.5f, sh + b.arm_len * 0.6f, 6.5f, 7.0f, true);

    // The weapon and fingers go last so they cross over the body and head.
    if (have_weapon_hand) {
        Canvas part(b.w, b.h);
        weapon(part, b, hand_x, hand_y, wdeg);
        // The gripping fingers over the hilt.
        ellipse(part, hand_x, hand_y, b.arm_w / 2, b.arm_w / 2, *b.skin);
        layer(cv, part);
    }

    // Edge light: lit where the figure faces the light, shaded on the far side.
    {
        // The copy is written while edges are tested on the unchanged cv, so brightened pixels do
        // not shift later tests. Left and top edges brighten by 1.18, right and bottom edges
        // darken by 0.78, and left/top wins where both apply.
        Canvas lit = cv;
        for (int y = 0; y < cv.h; ++y)
            for (int x = 0; x < cv.w; ++x) {
                if (!cv.on(x, y)) continue;
                if (!cv.on(x - 1, y) || !cv.on(x, y - 1)) lit.put(x, y, cv.at(x, y) * 1.18f);
                else if (!cv.on(x + 1, y) || !cv.on(x, y + 1)) lit.put(x, y, cv.at(x, y) * 0.78f);
            }
        cv = lit;
    }
    outline(cv, 0.25f);
    // The shadow centres under the body at the ground line, 26% of the cell width across (about
    // 11.4 px for a 44 px cell).
    dither_shadow(cv, bx, gy - 0.5f, b.w * 0.26f, 2.6f);
    // Keep a clear one-pixel margin inside the cell.
    for (int x = 0; x < cv.w; ++x) {
        cv.clear_px(x, 0);
        cv.clear_px(x, cv.h - 1);
    }
    for (int y = 0; y < cv.h; ++y) {
        cv.clear_px(0, y);
        cv.clear_px(cv.w - 1, y);
    }
    if (mirror) {
        Canvas m(cv.w, cv.h);
        // The finished left-facing frame is stamped flipped onto a fresh canvas, so lighting,
        // outline and shadow are mirrored with it.
        stamp(m, cv, 0, 0, true);
        return m;
    }
    return cv;
}

// The ten-frame walk set: down step, step, stand; up step, step, stand; left two; right two.
std::vector<Canvas> walk10(const Build& b) {
    // Side views get only the two stepping poses, not a standing one.
    return {figure(b, {kDown, 1, 0}),  figure(b, {kDown, -1, 0}), figure(b, {kDown, 0, 0}),
            figure(b, {kUp, 1, 0}),    figure(b, {kUp, -1, 0}),   figure(b, {kUp, 0, 0}),
            figure(b, {kLeft, 1, 0}),  figure(b, {kLeft, -1, 0}), figure(b, {kRight, 1, 0}),
            figure(b, {kRight, -1, 0})};
}

// The twelve-frame set: three per direction, the last of each three the neutral pose.
std::vector<Canvas> walk12(const Build& b) {
    // Order: down, up, left, right, each as step +1, step -1, standing.
    std::vector<Canvas> v;
    for (Facing f : {kDown, kUp, kLeft, kRight}) {
        v.push_back(figure(b, {f, 1, 0}));
        v.push_back(figure(b, {f, -1, 0}));
        v.push_back(figure(b, {f, 0, 0}));
    }
    return v;
}

}  // namespace

// The default human build with a red cape and shield. It yields 10 walk frames (side views as
// standing then stepping), nine attack frames for down, up and left, three right-facing attack
// frames, and one spare, 23 in all.
std::vector<Canvas> hero_frames() {
    Build b;
    b.cape = &mat::red;
    b.shield = true;
    b.legs = &mat::slate;
    b.boots = &mat::leather;
    b.weapon_len = 16;
    // Unlike walk10, side views here use the standing pose first and then step +1.
    std::vector<Canvas> v = {
        figure(b, {kDown, 1, 0}), figure(b, {kDown, -1, 0}), figure(b, {kDown, 0, 0}),
        figure(b, {kUp, 1, 0}),   figure(b, {kUp, -1, 0}),   figure(b, {kUp, 0, 0}),
        figure(b, {kLeft, 0, 0}), figure(b, {kLeft, 1, 0}),  figure(b, {kRight, 0, 0}),
        figure(b, {kRight, 1, 0}),
    };
    // Frames 10 to 18: wind-up, swing, strike for down, up and left.
    for (Facing f : {kDown, kUp, kLeft})
        for (int a = 1; a <= 3; ++a) v.push_back(figure(b, {f, 0, a}));
    // Right: the sequence runs 21 19 20 21, so 21 is the wind-up and 19, 20 the swing.
    v.push_back(figure(b, {kRight, 0, 2}));
    v.push_back(figure(b, {kRight, 0, 3}));
    v.push_back(figure(b, {kRight, 0, 1}));
    v.push_back(figure(b, {kDown, 0, 1}));  // spare: sword raised
    return v;
}

// A wide, squat build on a 56 × 52 cell with the head sunk low. Ground 49, hip 39, shoulders 24,
// head centre 24 - 8 × 0.35 = 21.2.
std::vector<Canvas> firbolg_frames() {
    Build b;
    b.w = 56;
    b.h = 52;
    b.leg_len = 10;
    b.leg_w = 8;
    b.gap = 13;
    b.torso_w = 30;
    b.torso_h = 15;
    b.head_rx = 9;
    b.head_ry = 8;
    b.neck = 0.35f;
    b.arm_len = 16;
    b.arm_w = 8;
    b.skin = &mat::ogre;
    b.hair = &mat::hair;
    b.hair_style = kShaggy;
    b.beard = true;
    b.tusks = true;
    b.top = &mat::leather;
    b.sleeve = &mat::ogre;
    b.legs = &mat::ogre;
    b.boots = &mat::earth;
    b.belt = &mat::wood;
    b.trim = &mat::bone;
    b.weapon = kClub;
    b.weapon_len = 17;
    // Its channels sum above 200, so the eyes glow.
    b.eye_colour = rgb(0xFFD040);
    return walk10(b);
}

// A tall, bald, one-eyed, horned spearman with a cape, using the twelve-frame set.
std::vector<Canvas> fomorian_frames() {
    Build b;
    b.w = 62;
    b.h = 76;
    b.leg_len = 21;
    b.leg_w = 6;
    b.gap = 9;
    b.torso_w = 22;
    b.torso_h = 20;
    b.head_rx = 9.5f;
    b.head_ry = 9;
    b.arm_len = 20;
    b.arm_w = 5.5f;
    b.skin = &mat::purple;
    b.hair = &mat::leaf_dark;
    b.hair_style = kBald;
    b.one_eye = true;
    b.horns = true;
    b.top = &mat::teal;
    b.sleeve = &mat::purple;
    b.legs = &mat::purple;
    b.boots = &mat::slate;
    b.belt = &mat::bone;
    b.trim = &mat::bone;
    b.cape = &mat::leaf_dark;
    b.weapon = kSpear;
    b.weapon_len = 26;
    b.eye_colour = rgb(0xD01818);
    return walk12(b);
}

// A robed, crowned, bearded figure with long hair and a staff, using the twelve-frame set. The
// robe hides the legs, so only boots show.
std::vector<Canvas> domnann_frames() {
    Build b;
    b.w = 72;
    b.h = 80;
    b.leg_len = 22;
    b.leg_w = 7;
    b.gap = 10;
    b.torso_w = 32;
    b.torso_h = 24;
    b.head_rx = 11.5f;
    b.head_ry = 11;
    b.arm_len = 21;
    b.arm_w = 7;
    b.skin = &mat::teal;
    b.hair = &mat::bone;
    b.hair_style = kLong;
    b.beard = true;
    b.crown = true;
    b.robe = true;
    b.top = &mat::water;
    b.sleeve = &mat::water;
    b.legs = &mat::water;
    b.boots = &mat::slate;
    b.belt = &mat::gold;
    b.trim = &mat::gold;
    b.cape = &mat::purple;
    b.weapon = kStaff;
    b.weapon_len = 26;
    b.eye_colour = rgb(0xFFF070);
    return walk12(b);
}

// Helmeted, horned and one-eyed. With one_eye set, the helmet's nose guard is skipped and the
// large single eye shows. The steel sleeve keeps the forearms armoured and the pauldrons steel.
std::vector<Canvas> balor_frames() {
    Build b;
    b.w = 72;
    b.h = 80;
    b.leg_len = 21;
    b.leg_w = 9;
    b.gap = 14;
    b.torso_w = 38;
    b.torso_h = 24;
    b.head_rx = 12;
    b.head_ry = 11;
    b.neck = 0.55f;
    b.arm_len = 21;
    b.arm_w = 8.5f;
    b.skin = &mat::stone;
    b.hair = &mat::slate;
    b.helmet = true;
    b.horns = true;
    b.one_eye = true;
    b.pauldrons = true;
    b.top = &mat::slate;
    b.sleeve = &mat::steel;
    b.legs = &mat::slate;
    b.boots = &mat::earth;
    b.belt = &mat::leather;
    b.trim = &mat::red;
    b.cape = &mat::red;
    b.weapon = kAxe;
    b.weapon_len = 28;
    b.eye_colour = rgb(0xFF3010);
    return walk10(b);
}

// The visor hides the face, so only the eyes in the slit glow. With skin, hair and helm all set to
// panel, any uncovered part of the head matches the helmet.
std::vector<Canvas> eiric_frames() {
    Build b;
    b.w = 72;
    b.h = 80;
    b.leg_len = 22;
    b.leg_w = 8;
    b.gap = 12;
    b.torso_w = 34;
    b.torso_h = 24;
    b.head_rx = 11;
    b.head_ry = 11;
    b.arm_len = 21;
    b.arm_w = 7.5f;
    b.skin = &mat::panel;
    b.hair = &mat::panel;
    b.hair_style = kShort;
    b.helmet = true;
    b.visor = true;
    b.helm = &mat::panel;
    b.crown = true;
    b.pauldrons = true;
    b.top = &mat::purple;
    b.sleeve = &mat::gold;
    b.legs = &mat::purple;
    b.boots = &mat::panel;
    b.belt = &mat::gold;
    b.trim = &mat::gold;
    b.cape = &mat::red;
    b.weapon = kGreatsword;
    b.weapon_len = 30;
    b.eye_colour = rgb(0xFF3020);
    return walk10(b);
}

}  // namespace chars
