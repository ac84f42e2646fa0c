// Bosses: Domnann, Balor and Eiric, one per lair, beaten in that order; the
// last one's death wins the game. Needs the game state (game.h), the chase
// and knock-back of minion.h, bobs and sounds.
#pragma once

#include "engine/gfx/bob.h"

// One chase step toward the hero like a minion's, without scenery.
void boss_chase(Bob* boss, int speed);

// Contact combat of boss number n (1 Domnann, 2 Balor, 3 Eiric) with the
// hero, then the progress chain: dead bosses are parked, bosses_killed set,
// and game_won set when Eiric is dead.
void boss_contact(Bob* boss, int n);

// The lair's part of enemies_update for screen 31, 32 or 33: chase, contact,
// animate and draw its boss when the bosses before it are dead.
void boss_update_lair(int screen_index);
