// Bosses: chase without scenery, contact combat and the chain of progress.
#include "game/boss.h"

#include "engine/gfx/gfx.h"
#include "engine/sound/snd.h"
#include "game/game.h"
#include "game/minion.h"

void boss_chase(Bob* boss, int speed)
{
    // The step enemy_step_toward_hero takes is handed on to enemy_hold_in_play_area; both
    // components start at 0.
    int sx = 0;
    int sy = 0;
    enemy_step_toward_hero(boss, speed, &sx, &sy);
    enemy_hold_in_play_area(boss, sx, sy);
}

void boss_contact(Bob* boss, int n)
{
    // Any n other than 1, 2 or 3 leaves kind null: the hero can still be hurt, but a hero attack
    // only plays the boss damage sound.
    EnemyKind* kind = n == 1   ? &game.domnann_kind
                      : n == 2 ? &game.balor_kind
                      : n == 3 ? &game.eiric_kind
                               : nullptr;
    if (bob_collide(boss, &game.hero_bob)) {
        if (game.hero_attacking) {
            if (kind) {
                // Damage is dealt on every call while the two overlap; the knock-back uses the
                // boss's own speed.
                kind->hit_points -= HIT_DAMAGE;
                enemy_knock_back(boss, kind->speed);
            }
            snd_play(game.sound_boss_damage, 0, 0, 0, 0);
        } else {
            game.hit_points -= HIT_DAMAGE;
            enemy_knock_back(&game.hero_bob, game.hero_speed);
            snd_play(game.sound_damage, 0, 0, 0, 0);
            snd_play(game.sound_boss_attack, 0, 0, 0, 0);
        }
    }

    // The chain runs on every call, collision or not, and reads all three bosses' hit points
    // rather than boss n's. Example: Domnann and Balor at 0 or below and Eiric above 0 give
    // bosses_killed 2 with both parked, rewritten the same each call.
    if (game.domnann_kind.hit_points > 0)
        return;
    bob_set_pos(&game.domnann_bob, PARK_X, PARK_Y);
    game.bosses_killed = 1;
    if (game.balor_kind.hit_points <= 0) {
        bob_set_pos(&game.balor_bob, PARK_X, PARK_Y);
        game.bosses_killed = 2;
    }
    if (game.eiric_kind.hit_points <= 0) {
        bob_set_pos(&game.eiric_bob, PARK_X, PARK_Y);
        game.bosses_killed = 3;
        game.game_won = 1;
    }
}

void boss_update_lair(int screen_index)
{
    Bob* boss = nullptr;
    const EnemyKind* kind = nullptr;
    int n = 0;
    // Each boss appears only at its exact step of progress: once Domnann dies bosses_killed
    // becomes 1 and his lair shows no boss; Eiric's lair needs 2 or more.
    if (screen_index == SCREEN_LAIR_DOMNANN && game.bosses_killed == 0) {
        boss = &game.domnann_bob;
        kind = &game.domnann_kind;
        n = 1;
    } else if (screen_index == SCREEN_LAIR_BALOR && game.bosses_killed == 1) {
        boss = &game.balor_bob;
        kind = &game.balor_kind;
        n = 2;
    } else if (screen_index == SCREEN_LAIR_EIRIC && game.bosses_killed >= 2) {
        boss = &game.eiric_bob;
        kind = &game.eiric_kind;
        n = 3;
    }
    if (!boss)
        return;
    boss_chase(boss, kind->speed);
    boss_contact(boss, n);
    bob_animate(boss);
    bob_draw(boss, gfx_back);
}
