// Minions (15 firbolgs, 15 fomorians, each bound to one outdoor screen) and
// the per-frame dispatcher of the current screen's enemies. Needs the game
// state (game.h), the scenery pools, bobs and sounds.
#pragma once

#include "engine/gfx/bob.h"

// Kinds of minion in the roster.
enum MinionKind {
    MINION_FIRBOLG = 0,
    MINION_FOMORIAN = 1,
};

// One roster entry: a minion of `kind` with its index in its kind's arrays.
struct RosterEntry {
    int kind;
    int index;
};

// The minions living on screen `screen_index`, in processing order (empty for
// screens without minions and for indices outside 0-29).
struct RosterRow {
    const RosterEntry* entries;
    int count;
};
RosterRow minion_roster(int screen_index);

// Step 5 of every play frame: moves, fights, animates and draws the living
// minions of the current screen (screen_index), or in a lair its boss when
// the bosses before it are dead.
void enemies_update();

// One chase step of speed pixels toward the hero (horizontal or vertical,
// none when exactly in line vertically), taken back for every overlapping
// blocking scenery bob, then held by the play-area limits.
void minion_chase(Bob* minion, int speed);

// Contact combat of firbolg / fomorian `index` with the hero, then its death
// when its hit points are gone.
void firbolg_contact(int index);
void fomorian_contact(int index);

// Knock-back used by minions and bosses: moves `bob` against its facing by
// its own size plus 2 x speed; stand and attack sequences move nothing.
void enemy_knock_back(Bob* bob, int speed);

// Step 5 of the chase without scenery: the first matching play-area rule
// (right: step back; left: clamp; bottom: step back; top: clamp).
void enemy_hold_in_play_area(Bob* bob, int step_x, int step_y);

// Steps 1-3 of the chase (shared with the bosses): the move in from the
// parking place and the step toward the hero. Stores the step taken.
void enemy_step_toward_hero(Bob* bob, int speed, int* step_x, int* step_y);
