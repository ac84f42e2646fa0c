// Minions: roster, chase, contact combat, and the dispatcher of a screen's
// enemies.
#include "game/minion.h"

#include <array>

#include "engine/gfx/gfx.h"
#include "engine/sound/snd.h"
#include "game/boss.h"
#include "game/game.h"
#include "game/scenery.h"

namespace {

// Shorthands for the roster tables below, each pairing a kind with an index into that kind's
// arrays.
constexpr RosterEntry FOM(int i) { return {MINION_FOMORIAN, i}; }
constexpr RosterEntry FIR(int i) { return {MINION_FIRBOLG, i}; }

// ROW_n lists the minions of outdoor screen n. Each fomorian index 0-14 and each firbolg index
// 0-14 appears in exactly one row, so every minion belongs to one screen.
constexpr RosterEntry ROW_0[] = {FOM(0)};
constexpr RosterEntry ROW_1[] = {FOM(1)};
constexpr RosterEntry ROW_2[] = {FOM(2)};
constexpr RosterEntry ROW_3[] = {FOM(3)};
constexpr RosterEntry ROW_4[] = {FOM(4)};
constexpr RosterEntry ROW_5[] = {FOM(5), FOM(6)};
constexpr RosterEntry ROW_6[] = {FOM(7)};
constexpr RosterEntry ROW_7[] = {FOM(8)};
constexpr RosterEntry ROW_9[] = {FIR(0)};
constexpr RosterEntry ROW_10[] = {FOM(9), FIR(1)};
constexpr RosterEntry ROW_12[] = {FOM(10)};
constexpr RosterEntry ROW_14[] = {FOM(11), FIR(2)};
constexpr RosterEntry ROW_16[] = {FIR(3), FIR(4), FIR(5)};
constexpr RosterEntry ROW_17[] = {FOM(12), FIR(6)};
constexpr RosterEntry ROW_18[] = {FIR(7), FIR(8)};
constexpr RosterEntry ROW_20[] = {FIR(9), FIR(10), FIR(11)};
constexpr RosterEntry ROW_21[] = {FIR(12)};
constexpr RosterEntry ROW_22[] = {FOM(13), FIR(13)};
constexpr RosterEntry ROW_23[] = {FOM(14), FIR(14)};

// The count is taken from the array length, so a row's count always matches its entries.
template <size_t N>
constexpr RosterRow row(const RosterEntry (&entries)[N])
{
    return {entries, static_cast<int>(N)};
}

// Indexed by screen_index (column * 5 + row). An empty {} has null entries and count 0, so the
// loop in enemies_update runs zero times. For example, screen 16 (column 3, row 1) holds firbolgs
// 3, 4 and 5.
constexpr std::array<RosterRow, 30> ROSTER = {{
    row(ROW_0), row(ROW_1), row(ROW_2), row(ROW_3), row(ROW_4),
    row(ROW_5), row(ROW_6), row(ROW_7), {}, row(ROW_9),
    row(ROW_10), {}, row(ROW_12), {}, row(ROW_14),
    {}, row(ROW_16), row(ROW_17), row(ROW_18), {},
    row(ROW_20), row(ROW_21), row(ROW_22), row(ROW_23), {},
    {}, {}, {}, {}, {},
}};

// The pools that block minions, in the order they are tested.
constexpr int BLOCKING_POOLS[] = {
    POOL_TREE1, POOL_TREE2, POOL_SWAMP1, POOL_SWAMP2, POOL_WATER1, POOL_WATER2,
    POOL_ROCK1, POOL_ROCK2, POOL_STONE1, POOL_STONE2, POOL_MOUNTAIN, POOL_ANCIENT_TREE,
};

// Contact combat and death of one minion.
void minion_contact(Bob* m, int* hp, int* alive, const EnemyKind& kind, int hurt_sound,
                    int attack_sound)
{
    // In a frame of contact only one side is hurt. If the hero is attacking, the minion loses
    // HIT_DAMAGE and is knocked back; otherwise the hero loses HIT_DAMAGE and is knocked back
    // against his own facing.
    if (bob_collide(m, &game.hero_bob)) {
        if (game.hero_attacking) {
            *hp -= HIT_DAMAGE;
            enemy_knock_back(m, kind.speed);
            snd_play(hurt_sound, 0, 0, 0, 0);
        } else {
            game.hit_points -= HIT_DAMAGE;
            enemy_knock_back(&game.hero_bob, game.hero_speed);
            snd_play(game.sound_damage, 0, 0, 0, 0);
            snd_play(attack_sound, 0, 0, 0, 0);
        }
    }
    // Checked even without contact. For example, a firbolg starts at 10; two attacked frames take
    // it to 0. It is then parked, its hp is reset to 10, alive becomes 0 so enemies_update skips
    // it from then on, and minions_killed rises by one.
    if (*hp <= 0) {
        bob_set_pos(m, PARK_X, PARK_Y);
        *hp = kind.hit_points;
        *alive = 0;
        game.minions_killed += 1;
    }
}

}  // namespace

RosterRow minion_roster(int screen_index)
{
    // Rejects negative indices as well as 30 and above, which covers the game-over screen and the
    // lairs.
    if (screen_index < 0 || screen_index >= static_cast<int>(ROSTER.size()))
        return {};
    return ROSTER[static_cast<size_t>(screen_index)];
}

// Moves the bob against its facing by its own size plus twice the speed. For example, facing right
// with width 32 and speed 1 gives x -= 34.
void enemy_knock_back(Bob* bob, int speed)
{
    switch (bob->sequence) {
    case FACE_DOWN: bob->y -= static_cast<float>(bob->height + 2 * speed); break;
    case FACE_UP: bob->y += static_cast<float>(bob->height + 2 * speed); break;
    case FACE_LEFT: bob->x += static_cast<float>(bob->width + 2 * speed); break;
    case FACE_RIGHT: bob->x -= static_cast<float>(bob->width + 2 * speed); break;
    default: break;
    }
}

void enemy_step_toward_hero(Bob* bob, int speed, int* step_x, int* step_y)
{
    // A bob parked at (PARK_X, PARK_Y) is first placed at (300, PLAY_TOP) and then takes its step
    // from there.
    if (bob->x < 0.0f && bob->y < 0.0f)
        bob_set_pos(bob, 300, PLAY_TOP);

    const float dx = game.hero_bob.x - bob->x;
    const float dy = game.hero_bob.y - bob->y;
    int sx = 0;
    int sy = 0;
    int facing = -1;
    // The step goes along the larger distance, and a tie goes vertical. For example, dx = 10 and
    // dy = -10 gives an up step. When dx is exactly 0 there is no step and the facing stays -1,
    // even if the hero is above or below.
    if (dx > 0.0f) {
        const bool right = dy > 0.0f ? dx > dy : -dy < dx;
        if (right) {
            sx = speed;
            facing = FACE_RIGHT;
        } else if (dy > 0.0f) {
            sy = speed;
            facing = FACE_DOWN;
        } else {
            sy = -speed;
            facing = FACE_UP;
        }
    } else if (dx < 0.0f) {
        const bool left = dy > 0.0f ? -dx > dy : -dy < -dx;
        if (left) {
            sx = -speed;
            facing = FACE_LEFT;
        } else if (dy > 0.0f) {
            sy = speed;
            facing = FACE_DOWN;
        } else {
            sy = -speed;
            facing = FACE_UP;
        }
    }
    bob->x += static_cast<float>(sx);
    bob->y += static_cast<float>(sy);
    // The sequence changes only when a step was taken and its facing differs from the current one.
    if (facing >= 0 && bob->sequence != facing)
        bob_set_animation(bob, facing);
    *step_x = sx;
    *step_y = sy;
}

void enemy_hold_in_play_area(Bob* bob, int step_x, int step_y)
{
    // Half the bob's size lets it overhang each edge of the play area by up to half its width or
    // height.
    const int half_w = bob->width / 2;
    const int half_h = bob->height / 2;
    // Only the first matching rule applies in a frame. At the right and bottom, this frame's step
    // is undone; at the left and top, the position is clamped. For example, with width 32 the bob
    // is stepped back once x passes SCREEN_DEFAULT_WIDTH - 16.
    if (bob->x > static_cast<float>(SCREEN_DEFAULT_WIDTH - half_w))
        bob->x -= static_cast<float>(step_x);
    else if (bob->x < static_cast<float>(-half_w))
        bob->x = static_cast<float>(-half_w);
    else if (bob->y > static_cast<float>(SCREEN_DEFAULT_HEIGHT - half_h))
        bob->y -= static_cast<float>(step_y);
    else if (bob->y < static_cast<float>(PLAY_TOP - half_h))
        bob->y = static_cast<float>(PLAY_TOP - half_h);
}

void minion_chase(Bob* minion, int speed)
{
    int sx = 0;
    int sy = 0;
    enemy_step_toward_hero(minion, speed, &sx, &sy);
    // The step is subtracted once for every overlapping scenery bob, not once in all, and every
    // pool and index is tested.
    for (int pool : BLOCKING_POOLS) {
        const int count = scenery_pool_info(pool).count;
        for (int i = 0; i < count; ++i) {
            if (bob_collide(minion, scenery_bob(pool, i))) {
                minion->x -= static_cast<float>(sx);
                minion->y -= static_cast<float>(sy);
            }
        }
    }
    // The play-area rule uses the same step as the scenery rule and runs after it.
    enemy_hold_in_play_area(minion, sx, sy);
}

void firbolg_contact(int index)
{
    minion_contact(&game.firbolg_bobs[index], &game.firbolg_hp[index], &game.firbolg_alive[index],
                   game.firbolg_kind, game.sound_firbolg_damage, game.sound_firbolg_attack);
}

void fomorian_contact(int index)
{
    minion_contact(&game.fomorian_bobs[index], &game.fomorian_hp[index],
                   &game.fomorian_alive[index], game.fomorian_kind, game.sound_fomorian_damage,
                   game.sound_fomorian_attack);
}

void enemies_update()
{
    const int screen = game.screen_index;
    // Lairs 31-33 go to boss_update_lair. Screen 30 falls through to minion_roster, which returns
    // an empty row for it.
    if (screen >= SCREEN_LAIR_DOMNANN && screen <= SCREEN_LAIR_EIRIC) {
        boss_update_lair(screen);
        return;
    }
    const RosterRow row = minion_roster(screen);
    for (int k = 0; k < row.count; ++k) {
        const RosterEntry& e = row.entries[k];
        const bool firbolg = e.kind == MINION_FIRBOLG;
        Bob* m = firbolg ? &game.firbolg_bobs[e.index] : &game.fomorian_bobs[e.index];
        const int alive = firbolg ? game.firbolg_alive[e.index] : game.fomorian_alive[e.index];
        // A minion takes part only when its alive flag is exactly 1.
        if (alive != 1)
            continue;
        // The order is chase, contact, animate, draw. Contact uses the position after the move and
        // the hero_attacking value that hero_update left in place.
        minion_chase(m, firbolg ? game.firbolg_kind.speed : game.fomorian_kind.speed);
        if (firbolg)
            firbolg_contact(e.index);
        else
            fomorian_contact(e.index);
        bob_animate(m);
        bob_draw(m, gfx_back);
    }
}
