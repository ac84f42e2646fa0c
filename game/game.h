// The game: its one state record, start-up and shutdown, and the frame with
// its four phases (victory, intro, play, game over). Called by the shell's
// loop: game_init once, game_frame once per pass, game_shutdown once.
// Needs the display, pictures, bobs, text, sound and input layers.
#pragma once

#include <array>
#include <cstdint>

#include "engine/gfx/bmp.h"
#include "engine/gfx/bob.h"
#include "engine/gfx/image.h"

// Per-kind record of an enemy: four walk sequences of four frame indices by
// facing (0 right, 1 up, 2 left, 3 down), pixels per step, and hit points
// (every minion's starting value for the two minion kinds; the boss's own,
// live hit points for the three boss kinds).
struct EnemyKind {
    int anims[4][4];
    int speed;
    int hit_points;
};

// Facings: the walk sequence index of a character.
inline constexpr int FACE_RIGHT = 0;
inline constexpr int FACE_UP = 1;
inline constexpr int FACE_LEFT = 2;
inline constexpr int FACE_DOWN = 3;

// Where every bob not shown on the current screen waits.
inline constexpr int PARK_X = -100;
inline constexpr int PARK_Y = -100;

// The world: 6 x 5 outdoor screens (index = column * 5 + row), the game-over
// picture at 30 and the three lairs at 31-33.
inline constexpr int SCREEN_COUNT = 34;
inline constexpr int SCREEN_GAME_OVER = 30;
inline constexpr int SCREEN_LAIR_DOMNANN = 31;
inline constexpr int SCREEN_LAIR_BALOR = 32;
inline constexpr int SCREEN_LAIR_EIRIC = 33;

inline constexpr int MINION_COUNT = 15;
inline constexpr int HERO_START_HIT_POINTS = 50;
inline constexpr int HIT_DAMAGE = 5;
// The status panel fills the rows above this line.
inline constexpr int PLAY_TOP = 125;

// Scenery pool sizes.
inline constexpr int TREE1_COUNT = 16;
inline constexpr int TREE2_COUNT = 16;
inline constexpr int SWAMP1_COUNT = 10;
inline constexpr int SWAMP2_COUNT = 10;
inline constexpr int WATER1_COUNT = 10;
inline constexpr int WATER2_COUNT = 11;
inline constexpr int ROCK1_COUNT = 10;
inline constexpr int ROCK2_COUNT = 10;
inline constexpr int STONE1_COUNT = 2;
inline constexpr int STONE2_COUNT = 2;
inline constexpr int MOUNTAIN_COUNT = 10;
inline constexpr int DOOR_COUNT = 3;

// The whole state of one run. Starts with the values below; game_init fills
// the sprites, pictures and sounds; the frame functions change the rest.
struct GameState {
    // Progress and phase.
    int intro_active = 1;
    int game_won = 0;
    int hit_points = HERO_START_HIT_POINTS;
    int minions_killed = 0;
    int bosses_killed = 0;  // 0-3, set (not counted) as each boss dies

    // World position; screen_index is recomputed at the start of every play frame.
    int screen_col = 3;
    int screen_row = 4;
    int screen_index = 0;

    // Hero.
    Bob hero_bob{};
    int hero_speed = 3;
    int hero_moving = 0;
    int hero_attacking = 0;
    int hero_anims[12][4] = {
        {8, 9, 8, 9},      // walk right
        {3, 4, 3, 4},      // walk up
        {6, 7, 6, 7},      // walk left
        {0, 1, 0, 1},      // walk down
        {10, 11, 12, 10},  // attack down
        {13, 14, 15, 13},  // attack up
        {16, 17, 18, 16},  // attack left
        {21, 19, 20, 21},  // attack right
        {2, 2, 2, 2},      // stand down
        {5, 5, 5, 5},      // stand up
        {6, 6, 6, 6},      // stand left
        {8, 8, 8, 8},      // stand right
    };
    // The hero's displacement by the controls in the current play frame; the
    // obstacle and edge rules take a step back by subtracting it.
    int step_x = 0;
    int step_y = 0;

    // Minions and bosses.
    Bob firbolg_bobs[MINION_COUNT]{};
    int firbolg_alive[MINION_COUNT]{};
    int firbolg_hp[MINION_COUNT]{};
    Bob fomorian_bobs[MINION_COUNT]{};
    int fomorian_alive[MINION_COUNT]{};
    int fomorian_hp[MINION_COUNT]{};
    Bob eiric_bob{};
    Bob balor_bob{};
    Bob domnann_bob{};
    EnemyKind eiric_kind = {{{8, 9, 8, 9}, {3, 5, 4, 5}, {6, 7, 6, 7}, {0, 2, 1, 2}}, 3, 150};
    EnemyKind balor_kind = {{{8, 9, 8, 9}, {3, 5, 4, 5}, {6, 7, 6, 7}, {0, 2, 1, 2}}, 3, 100};
    EnemyKind domnann_kind = {{{9, 11, 10, 11}, {3, 5, 4, 5}, {6, 8, 7, 8}, {0, 2, 1, 2}}, 2, 50};
    EnemyKind firbolg_kind = {{{8, 9, 8, 9}, {3, 5, 4, 5}, {6, 7, 6, 7}, {0, 2, 1, 2}}, 1, 10};
    EnemyKind fomorian_kind = {{{9, 11, 10, 11}, {3, 5, 4, 5}, {6, 8, 7, 8}, {0, 2, 1, 2}}, 1, 15};

    // Scenery pools (created by scenery_load, placed per screen by
    // scenery_draw_screen).
    Bob tree1_bobs[TREE1_COUNT]{};
    Bob tree2_bobs[TREE2_COUNT]{};
    Bob swamp1_bobs[SWAMP1_COUNT]{};
    Bob swamp2_bobs[SWAMP2_COUNT]{};
    Bob water1_bobs[WATER1_COUNT]{};
    Bob water2_bobs[WATER2_COUNT]{};
    Bob rock1_bobs[ROCK1_COUNT]{};
    Bob rock2_bobs[ROCK2_COUNT]{};
    Bob stone1_bobs[STONE1_COUNT]{};
    Bob stone2_bobs[STONE2_COUNT]{};
    Bob mountain_bobs[MOUNTAIN_COUNT]{};
    Bob bridge_bob{};
    Bob ancient_tree_bob{};
    Bob door_bobs[DOOR_COUNT]{};
    Bob castle_bob{};

    // Backgrounds: 640 x 480, 8 bits; arrival_images[i] is screen i's picture,
    // entry 30 the game-over picture.
    BitmapImage intro_image{};
    BitmapImage gamewin_image{};
    BitmapImage arrival_images[SCREEN_COUNT]{};

    // Sound ids (-1 = none).
    int sound_arrival = -1;
    int sound_attack = -1;
    int sound_boss_attack = -1;
    int sound_boss_damage = -1;
    int sound_damage = -1;
    int sound_end = -1;
    int sound_evil = -1;
    int sound_firbolg_damage = -1;
    int sound_fomorian_damage = -1;
    int sound_intro = -1;
    int sound_fomorian_attack = -1;
    int sound_firbolg_attack = -1;

    // Working storage: every BMP file passes through scratch_bitmap; the
    // status line formats its numbers in text_buffer.
    BitmapFile scratch_bitmap{};
    char text_buffer[80]{};
};

// The game's state; one per program.
extern GameState game;

// The four phases, chosen at the start of every frame from the state.
enum GamePhase {
    GAME_PHASE_VICTORY = 0,
    GAME_PHASE_INTRO = 1,
    GAME_PHASE_PLAY = 2,
    GAME_PHASE_GAME_OVER = 3,
};

// The phase the next frame runs: victory if game_won, else intro while
// intro_active, else play while hit_points > 0, else game over.
GamePhase game_phase();

// The pseudo-random generator of the minions' start sequences: state =
// state * 214013 + 2531011 (mod 2^32), result (state >> 16) & 0x7FFF; the
// state is 1 at program start. game_shutdown sets it back to 1.
int game_rand();

// Starts the display, input and sound, loads the 36 backgrounds, the sprite
// sheets and the 12 sounds, and starts the end sound under the intro. Returns
// 1 when ready; 0 when the display cannot start, an asset file is missing or
// unusable, or a sprite cannot be created (the reason is on standard error).
int game_init();

// One frame of the current phase, paced to at least 30 ms. SPACE ends the
// intro; ESCAPE asks the window to close, stops every sound and fades the
// palette to green. Returns 1.
int game_frame();

// Releases every picture and sprite, shuts the display, sound and input down
// and returns the state to its start values. Harmless after a game_init that
// gave up. Returns 1.
int game_shutdown();

// ---- For the game's own modules -------------------------------------------

// Loads `path` into game.scratch_bitmap and checks that it is an 8-bit
// picture of at least min_width x min_height pixels, so that nothing is ever
// cut from absent pixels. Returns 1; 0 after reporting the reason.
int game_load_bitmap(const char* path, int min_width, int min_height);

// Writes "tarvoth: <path>: <reason> (working directory <cwd>)" to standard
// error.
void game_report_failure(const char* path, const char* reason);
