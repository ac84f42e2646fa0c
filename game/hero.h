// The hero's controls: arrow keys walk, SPACE attacks, no key stands; the
// chosen sequence is animated and drawn. Needs the game state (game.h), the
// keyboard state, bobs and sounds.
#pragma once

// Step 6 of every play frame: clears hero_moving, hero_attacking, step_x and
// step_y, applies the keys of keyboard_state (RIGHT over LEFT, UP over DOWN,
// UP or DOWN over SPACE), chooses the sequence, plays the attack sound,
// animates the hero and draws him on the back surface.
void hero_update();

// Switches the hero to the attack sequence of the facing that `sequence`
// shows (0/11 -> 7, 1/9 -> 5, 2/10 -> 6, 3/8 -> 4); other values change
// nothing.
void hero_attack_animation(int sequence);

// Switches the hero to the stand sequence of the facing that `sequence`
// shows (0/7 -> 11, 1/5 -> 9, 2/6 -> 10, 3/4 -> 8); other values change
// nothing.
void hero_stand_animation(int sequence);
