// The hero's controls, animation and drawing within a play frame.
#include "game/hero.h"

#include "engine/gfx/bob.h"
#include "engine/gfx/gfx.h"
#include "engine/input/input.h"
#include "engine/sound/snd.h"
#include "game/game.h"

namespace {

// Animation speed given to bob_set_anim_speed at the start of every frame, for walking and
// standing; HERO_ATTACK_TICKS replaces it only in a frame where SPACE starts an attack.
constexpr int HERO_WALK_TICKS = 10;
constexpr int HERO_ATTACK_TICKS = 20;

// True while the keyboard_state entry for the scan code is non-zero.
bool held(int scan)
{
    return keyboard_state[scan] != 0;
}

}  // namespace

// Maps a walk sequence (0-3) or a stand sequence (8-11) to the attack sequence of the same facing.
// For example, walk left 2 or stand left 10 gives attack left 6, whose frames are {16, 17, 18,
// 16}. The attack sequences 4-7 fall to the default, so holding SPACE keeps the current attack.
void hero_attack_animation(int sequence)
{
    Bob* hero = &game.hero_bob;
    switch (sequence) {
    case 0:
    case 11: bob_set_animation(hero, 7); break;
    case 1:
    case 9: bob_set_animation(hero, 5); break;
    case 2:
    case 10: bob_set_animation(hero, 6); break;
    case 3:
    case 8: bob_set_animation(hero, 4); break;
    default: break;
    }
}

// Maps a walk sequence (0-3) or an attack sequence (4-7) to the stand sequence of the same facing;
// the stand sequences 8-11 fall to the default and stay.
void hero_stand_animation(int sequence)
{
    Bob* hero = &game.hero_bob;
    switch (sequence) {
    case 0:
    case 7: bob_set_animation(hero, 11); break;
    case 1:
    case 5: bob_set_animation(hero, 9); break;
    case 2:
    case 6: bob_set_animation(hero, 10); break;
    case 3:
    case 4: bob_set_animation(hero, 8); break;
    default: break;
    }
}

void hero_update()
{
    Bob* hero = &game.hero_bob;
    const int speed = game.hero_speed;

    // These are reset every frame, so a frame without keys leaves step_x and step_y at 0. The
    // obstacle rules subtract them, and a value left over from an earlier frame would push the
    // hero back.
    game.hero_moving = 0;
    game.hero_attacking = 0;
    bob_set_anim_speed(hero, HERO_WALK_TICKS);
    game.step_x = 0;
    game.step_y = 0;

    // RIGHT is tested first, so holding RIGHT and LEFT together moves right.
    if (held(DIK_RIGHT)) {
        hero->x += static_cast<float>(speed);
        game.step_x = speed;
        game.step_y = 0;
        game.hero_moving = 1;
        // The sequence is set only when the facing changes, not again on every frame the key is
        // held.
        if (hero->sequence != FACE_RIGHT)
            bob_set_animation(hero, FACE_RIGHT);
    } else if (held(DIK_LEFT)) {
        hero->x -= static_cast<float>(speed);
        game.step_x = -speed;
        game.step_y = 0;
        game.hero_moving = 1;
        if (hero->sequence != FACE_LEFT)
            bob_set_animation(hero, FACE_LEFT);
    }

    // A vertical step also zeroes step_x, so the obstacle and edge rules take
    // back only the vertical part of a diagonal step.
    if (held(DIK_UP)) {
        hero->y -= static_cast<float>(speed);
        game.step_y = -speed;
        game.step_x = 0;
        game.hero_moving = 1;
        if (hero->sequence != FACE_UP)
            bob_set_animation(hero, FACE_UP);
    } else if (held(DIK_DOWN)) {
        hero->y += static_cast<float>(speed);
        game.step_y = speed;
        game.step_x = 0;
        game.hero_moving = 1;
        if (hero->sequence != FACE_DOWN)
            bob_set_animation(hero, FACE_DOWN);
    } else if (held(DIK_SPACE)) {
        game.hero_attacking = 1;
        bob_set_anim_speed(hero, HERO_ATTACK_TICKS);
        hero_attack_animation(hero->sequence);
    }

    // Moving wins over attacking. With RIGHT and SPACE held, both flags are set here,
    // hero_attacking is cleared, and contact combat sees no attack.
    if (game.hero_moving) {
        game.hero_attacking = 0;
        bob_animate(hero);
    } else if (game.hero_attacking) {
        // One attack frame plays the attack sound, animates and draws the hero four times on the
        // back surface.
        for (int i = 0; i < 4; ++i) {
            snd_play(game.sound_attack, 0, 0, 0, 0);
            bob_animate(hero);
            bob_draw(hero, gfx_back);
        }
    } else {
        hero_stand_animation(hero->sequence);
    }
    // This last animate and draw run in every branch: walking, attacking and standing.
    bob_animate(hero);
    bob_draw(hero, gfx_back);
}
