// Game state, start-up and shutdown, and the frame with its four phases and
// the play frame's rules (status line, obstacles, doors, castle, screen edges,
// lost hero). Needs the display, pictures, bobs, text, transitions, sound,
// input, and the shell's clock and message queue.
#include "game/game.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/gfx/gfx.h"
#include "engine/gfx/pal.h"
#include "engine/gfx/text.h"
#include "engine/gfx/transition.h"
#include "engine/input/input.h"
#include "engine/platform/audio.h"
#include "engine/platform/keys.h"
#include "engine/platform/vid.h"
#include "engine/sound/snd.h"
#include "game/boss.h"
#include "game/hero.h"
#include "game/minion.h"
#include "game/scenery.h"
#include "shell/clock.h"
#include "shell/shell.h"

// The one game state shared by the game files; game_shutdown resets it to these start values.
GameState game;

namespace {

// Seed of game_rand; game_shutdown sets it back to 1, so every run draws the same sequence, the
// minions' first animations included.
uint32_t rand_state = 1;

constexpr int FRAME_MS = 30;
constexpr int CHARACTER_FLAGS = static_cast<int>(BOB_FLAG_VISIBLE | BOB_FLAG_SEQUENCES);
// 0x20 | 0x40 | 0x80 = 224: every sound then accepts snd_set_freq, snd_set_pan and snd_set_volume,
// which return 0 for a sound loaded without the matching flag.
constexpr int SOUND_CONTROL_FLAGS = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
// Rate given to each sound whose slot has set_rate; the others keep SND_DEFAULT_RATE.
constexpr int SOUND_RATE = 22050;
// snd_set_volume maps 75 to 30 x 75 - 3000 = -750 hundredths of a decibel, 7.5 dB below full.
constexpr int MUSIC_VOLUME = 75;
constexpr COLORREF STATUS_COLOR = RGB(255, 255, 255);

struct Position {
    int x;
    int y;
};

// Start position of each minion by index; load_minions parks them and game_init moves them here
// once every character is made.
constexpr Position FIRBOLG_START[MINION_COUNT] = {
    {100, 380}, {500, 200}, {100, 380}, {100, 200}, {320, 240}, {500, 200}, {200, 250}, {200, 250},
    {440, 250}, {100, 200}, {320, 240}, {500, 200}, {320, 300}, {500, 300}, {450, 200},
};
constexpr Position FOMORIAN_START[MINION_COUNT] = {
    {200, 300}, {300, 150}, {300, 110}, {200, 110}, {400, 110}, {300, 150}, {200, 400}, {200, 500},
    {150, 380}, {300, 300}, {100, 300}, {320, 240}, {320, 240}, {250, 280}, {280, 380},
};

// The twelve sounds in load order, with whether the frequency is set.
struct SoundSlot {
    // Member of game that receives the sound id, so one loop loads all twelve.
    int GameState::*field;
    const char* path;
    bool set_rate;
};
// The loads run in this order into a table just emptied by snd_init and take the lowest free
// entry, so with a device each id equals its position here: sound_arrival 0 up to
// sound_firbolg_attack 11. Only EVIL keeps the default rate.
constexpr SoundSlot SOUNDS[] = {
    {&GameState::sound_arrival, "SOUNDS/ARRIVAL.WAV", true},
    {&GameState::sound_attack, "SOUNDS/ATTACK.WAV", true},
    {&GameState::sound_boss_attack, "SOUNDS/BOSSATTACK.WAV", true},
    {&GameState::sound_boss_damage, "SOUNDS/BOSSDAMAGE.WAV", true},
    {&GameState::sound_damage, "SOUNDS/DAMAGE.WAV", true},
    {&GameState::sound_end, "SOUNDS/END.WAV", true},
    {&GameState::sound_evil, "SOUNDS/EVIL.WAV", false},
    {&GameState::sound_firbolg_damage, "SOUNDS/FIRBOLGDAMAGE.WAV", true},
    {&GameState::sound_fomorian_damage, "SOUNDS/FOMORIANDAMAGE.WAV", true},
    {&GameState::sound_intro, "SOUNDS/INTRO.WAV", true},
    {&GameState::sound_fomorian_attack, "SOUNDS/FOMORIANATTACK.WAV", true},
    {&GameState::sound_firbolg_attack, "SOUNDS/FIRBOLGATTACK.WAV", true},
};

// The pools that block the hero, in the order they are tested.
constexpr int HERO_OBSTACLE_POOLS[] = {
    POOL_TREE1, POOL_TREE2, POOL_SWAMP1, POOL_SWAMP2, POOL_WATER1, POOL_WATER2,
    POOL_ROCK1, POOL_ROCK2, POOL_STONE1, POOL_STONE2, POOL_MOUNTAIN, POOL_ANCIENT_TREE,
};

// Loads a full-screen background into image.
int load_background(BitmapImage* image, const char* path)
{
    // Needs an 8-bit picture at least the default screen size; it is copied into image and the
    // scratch bitmap freed, so image alone holds it afterwards.
    if (!game_load_bitmap(path, SCREEN_DEFAULT_WIDTH, SCREEN_DEFAULT_HEIGHT))
        return 0;
    if (!image_create(image, 0, 0, SCREEN_DEFAULT_WIDTH, SCREEN_DEFAULT_HEIGHT, 8)) {
        game_report_failure(path, "out of memory for the picture");
        return 0;
    }
    image_load_from_bitmap(image, &game.scratch_bitmap, 0, 0, CUT_ABSOLUTE);
    bmp_unload_file(&game.scratch_bitmap);
    return 1;
}

// The sheet must hold `frames` cells of width x height, four to a row, each
// with a one-pixel line before it.
int load_sheet(const char* path, int width, int height, int frames)
{
    // Example: the hero's 23 frames of 44x60 give 4 columns and (23 + 3) / 4 = 6 rows, so the
    // sheet must be at least 4 x 45 = 180 by 6 x 61 = 366 pixels; 3 frames need only 3 columns and
    // 1 row.
    const int columns = frames < 4 ? frames : 4;
    const int rows = (frames + 3) / 4;
    return game_load_bitmap(path, columns * (width + 1), rows * (height + 1));
}

// Cuts frames 0..count-1 from the loaded sheet by the four-wide grid.
void cut_frames(Bob* bob, int count)
{
    // Frame i sits at column i % 4, row i / 4: frame 9 is column 1 of row 2.
    for (int i = 0; i < count; ++i)
        bob_load_frame(bob, &game.scratch_bitmap, i, i % 4, i / 4, CUT_CELL);
}

void load_sequences(Bob* bob, const int (*anims)[4], int count)
{
    for (int n = 0; n < count; ++n)
        bob_load_animation(bob, n, 4, anims[n]);
}

int create_character(Bob* bob, int x, int y, int width, int height, int frames, const char* sheet)
{
    if (!bob_create(bob, x, y, width, height, frames, CHARACTER_FLAGS, DDSCAPS_SYSTEMMEMORY, 0, 8)) {
        game_report_failure(sheet, "cannot create its sprite");
        return 0;
    }
    return 1;
}

// The minions of one kind from one sheet.
int load_minions(Bob* bobs, int* alive, int* hp, const EnemyKind& kind, const char* sheet,
                 int width, int height, int frames)
{
    // One sheet load serves all MINION_COUNT sprites and is freed only after the last one is cut.
    if (!load_sheet(sheet, width, height, frames))
        return 0;
    for (int i = 0; i < MINION_COUNT; ++i) {
        Bob* m = &bobs[i];
        if (!create_character(m, 0, 0, width, height, frames, sheet))
            return 0;
        cut_frames(m, frames);
        load_sequences(m, kind.anims, 4);
        // Each minion starts on one of its four sequences chosen by game_rand, so the same seed
        // gives the same choices.
        bob_set_animation(m, game_rand() % 4);
        bob_set_anim_speed(m, 10);
        bob_set_vel(m, 0, 0);
        bob_set_pos(m, PARK_X, PARK_Y);
        alive[i] = 1;
        hp[i] = kind.hit_points;
    }
    bmp_unload_file(&game.scratch_bitmap);
    return 1;
}

int load_boss(Bob* bob, const EnemyKind& kind, const char* sheet, int frames)
{
    constexpr int width = 72;
    constexpr int height = 80;
    if (!create_character(bob, 100, 200, width, height, frames, sheet))
        return 0;
    if (!load_sheet(sheet, width, height, frames))
        return 0;
    cut_frames(bob, frames);
    bmp_unload_file(&game.scratch_bitmap);
    load_sequences(bob, kind.anims, 4);
    bob_set_animation(bob, FACE_DOWN);
    bob_set_anim_speed(bob, 10);
    bob_set_vel(bob, 0, 0);
    bob_set_pos(bob, PARK_X, PARK_Y);
    return 1;
}

// A sound file that is missing or unusable stops the start-up; without an
// audio device every load gives -1 and the game runs silent.
int load_sound(int* id, const char* path)
{
    *id = snd_load_wav(path, SOUND_CONTROL_FLAGS);
    // Three outcomes: a loaded id; a file that cannot be opened, reported with the system's
    // reason; or a file that opens while a device is ready, reported as unusable. Only with no
    // device does a failed load pass, leaving *id at -1, which every snd_ call accepts.
    if (*id >= 0)
        return 1;
    FILE* f = fopen(path, "rb");
    if (!f) {
        game_report_failure(path, strerror(errno));
        return 0;
    }
    fclose(f);
    if (audio_ready()) {
        game_report_failure(path, "not a usable PCM WAV file");
        return 0;
    }
    return 1;
}

bool key_held(int scan)
{
    // Either keys_async or the keyboard_state array counts as held.
    return keys_async(scan) || keyboard_state[static_cast<size_t>(scan)] != 0;
}

bool sound_playing(int id)
{
    const int status = snd_status(id);
    // snd_status gives -1 for a missing sound, and -1 has every bit set, so without the > 0 test a
    // missing sound would count as playing.
    return status > 0 && (status & DSBSTATUS_PLAYING) != 0;
}

// Starts a phase's music unless it is already playing, so that a phase that
// lasts many frames does not restart it from its first sample every frame.
void keep_playing(int id, int flags)
{
    if (!sound_playing(id))
        snd_play(id, flags, 0, 0, 0);
}

void draw_number(int value, int x, int y)
{
    // Formats into the shared game.text_buffer, which snprintf keeps terminated however long the
    // number.
    snprintf(game.text_buffer, sizeof game.text_buffer, "%d", value);
    text_draw(game.text_buffer, x, y, STATUS_COLOR, gfx_back);
}

void draw_status_line()
{
    text_draw("Hit Points", 40, 30, STATUS_COLOR, gfx_back);
    draw_number(game.hit_points, 45, 60);
    text_draw("/", 68, 60, STATUS_COLOR, gfx_back);
    draw_number(HERO_START_HIT_POINTS, 80, 60);
    text_draw("Minions Killed", 300, 30, STATUS_COLOR, gfx_back);
    draw_number(game.minions_killed, 345, 60);
    text_draw("Bosses Killed", 500, 30, STATUS_COLOR, gfx_back);
    draw_number(game.bosses_killed, 545, 60);
}

void step_back()
{
    // Subtracts this frame's step, so each call undoes one step; a hero touching two blockers is
    // pushed back twice.
    game.hero_bob.x -= static_cast<float>(game.step_x);
    game.hero_bob.y -= static_cast<float>(game.step_y);
}

void to_outdoor_music()
{
    // Leaving a lair: the lair music stops and the outdoor music loops from its first sample.
    snd_stop(game.sound_evil);
    snd_play(game.sound_arrival, DSBPLAY_LOOPING, 0, 0, 0);
}

void apply_obstacles()
{
    for (int pool : HERO_OBSTACLE_POOLS) {
        // Every sprite of each pool is tested, and each one touched calls step_back once more.
        const int count = scenery_pool_info(pool).count;
        for (int i = 0; i < count; ++i)
            if (bob_collide(&game.hero_bob, scenery_bob(pool, i)))
                step_back();
    }
}

void apply_doors()
{
    struct DoorTarget {
        int col;
        int row;
    };
    // Door i leads to column 6, row i + 1, which the next frame's screen_index makes 6 x 5 + row =
    // 31, 32 and 33, the three lairs.
    constexpr DoorTarget LAIRS[DOOR_COUNT] = {{6, 1}, {6, 2}, {6, 3}};
    Bob* hero = &game.hero_bob;
    const int half_w = hero->width / 2;
    const int half_h = hero->height / 2;
    for (int i = 0; i < DOOR_COUNT; ++i) {
        if (!bob_collide(hero, &game.door_bobs[i]))
            continue;
        game.screen_col = LAIRS[i].col;
        game.screen_row = LAIRS[i].row;
        if (i == 0)
            bob_set_pos(hero, -half_w, 240);
        else
            bob_set_pos(hero, 320, SCREEN_DEFAULT_HEIGHT - half_h);
        snd_stop(game.sound_arrival);
        snd_play(game.sound_evil, DSBPLAY_LOOPING, 0, 0, 0);
    }
}

void apply_edges()
{
    Bob* hero = &game.hero_bob;
    const int half_w = hero->width / 2;
    const int half_h = hero->height / 2;
    // Still the index of the screen drawn this frame; a screen change made here shows from the
    // next play_frame.
    const int index = game.screen_index;
    const float right = static_cast<float>(SCREEN_DEFAULT_WIDTH - half_w);
    const float left = static_cast<float>(-half_w);
    const float bottom = static_cast<float>(SCREEN_DEFAULT_HEIGHT - half_h);
    const float top = static_cast<float>(PLAY_TOP - half_h);

    if (hero->x > right) {
        hero->x -= static_cast<float>(game.step_x);
        // Outdoor screens (index below 30) form columns 0-5 of rows 0-4; at column 5, or in a
        // lair, the hero is only stepped back. Only one edge is handled per call, in the order
        // right, left, bottom, top.
        if (game.screen_col < 5 && index < 30) {
            game.screen_col += 1;
            hero->x = left;
        }
    } else if (hero->x < left) {
        hero->x = left;
        // Domnann's lair's west exit returns to column 5, row 4, screen 29.
        if (index == SCREEN_LAIR_DOMNANN) {
            game.screen_col = 5;
            game.screen_row = 4;
            bob_set_pos(hero, 478 - 2 * half_w, 280);
            to_outdoor_music();
        } else if (game.screen_col > 0 && index < 30) {
            game.screen_col -= 1;
            hero->x = right;
        }
    } else if (hero->y > bottom) {
        hero->y -= static_cast<float>(game.step_y);
        // Balor's lair's south exit leads to screen 0 and Eiric's to screen 15 (column 3, row 0).
        if (index == SCREEN_LAIR_BALOR) {
            game.screen_col = 0;
            game.screen_row = 0;
            bob_set_pos(hero, 348, 326 + half_h);
            to_outdoor_music();
        } else if (index == SCREEN_LAIR_EIRIC) {
            game.screen_col = 3;
            game.screen_row = 0;
            bob_set_pos(hero, 308, 254 + half_h);
            to_outdoor_music();
        } else if (game.screen_row < 4 && index < 30) {
            game.screen_row += 1;
            hero->y = top;
        }
    } else if (hero->y < top) {
        hero->y = top;
        if (game.screen_row > 0 && index < 30) {
            game.screen_row -= 1;
            hero->y = bottom;
        }
    }
}

// A hero knocked off both axes of the screen at once is put back in the
// middle of the play area. The screen moves one column west, but never off
// the grid: column 0 stays column 0.
void apply_lost_hero()
{
    Bob* hero = &game.hero_bob;
    // Tested against the whole screen rather than the half-width edges of apply_edges, so a hero
    // only partly past an edge is not lost.
    const bool off_x = hero->x < 0.0f || hero->x > static_cast<float>(SCREEN_DEFAULT_WIDTH);
    const bool off_y = hero->y < 0.0f || hero->y > static_cast<float>(SCREEN_DEFAULT_HEIGHT);
    if (!(off_x && off_y))
        return;
    bob_set_pos(hero, 320, 340);
    // An index below 25 covers columns 0-4; column 5 and the lairs keep their column.
    if (game.screen_index < 25 && game.screen_col > 0)
        game.screen_col -= 1;
}

void play_frame()
{
    // Column and row may have been changed by last frame's rules; this is where they become the
    // screen shown.
    game.screen_index = game.screen_col * 5 + game.screen_row;
    // The background goes into the locked back buffer, which is unlocked before the sprites and
    // text are drawn.
    image_draw(&game.arrival_images[game.screen_index], gfx_back_buffer, gfx_back_pitch, 0);
    gfx_unlock_back_surface();
    kbd_read();

    scenery_park_all();
    scenery_draw_screen(game.screen_index);
    enemies_update();
    hero_update();
    draw_status_line();

    // The rules run after drawing, so their corrections appear next frame; obstacles come before
    // doors, so a blocked step is undone before any door is tested.
    apply_obstacles();
    apply_doors();
    if (bob_collide(&game.hero_bob, &game.castle_bob))
        step_back();
    apply_edges();
    apply_lost_hero();
}

void destroy_everything()
{
    image_destroy(&game.intro_image);
    image_destroy(&game.gamewin_image);
    for (BitmapImage& image : game.arrival_images)
        image_destroy(&image);

    bob_destroy(&game.hero_bob);
    bob_destroy(&game.eiric_bob);
    bob_destroy(&game.balor_bob);
    bob_destroy(&game.domnann_bob);
    for (Bob& b : game.firbolg_bobs)
        bob_destroy(&b);
    for (Bob& b : game.fomorian_bobs)
        bob_destroy(&b);
    scenery_destroy_all();
    bmp_unload_file(&game.scratch_bitmap);
}

}  // namespace

GamePhase game_phase()
{
    // Order settles ties: a win beats the intro and a dead hero, so the frame Eiric dies is a
    // victory even if the hero's hit points reached 0.
    if (game.game_won)
        return GAME_PHASE_VICTORY;
    if (game.intro_active)
        return GAME_PHASE_INTRO;
    if (game.hit_points > 0)
        return GAME_PHASE_PLAY;
    return GAME_PHASE_GAME_OVER;
}

int game_rand()
{
    // A linear congruential step modulo 2^32 by unsigned wrap; bits 16-30 give 0..32767. From seed
    // 1: 1 x 214013 + 2531011 = 2745024, and (2745024 >> 16) & 0x7FFF = 41.
    rand_state = rand_state * 214013u + 2531011u;
    return static_cast<int>((rand_state >> 16) & 0x7FFF);
}

void game_report_failure(const char* path, const char* reason)
{
    char cwd[4096];
    // A failed getcwd, for instance a path longer than the buffer, is reported as (unknown).
    if (!getcwd(cwd, sizeof cwd))
        snprintf(cwd, sizeof cwd, "(unknown)");
    fprintf(stderr, "tarvoth: %s: %s (working directory %s)\n", path, reason, cwd);
}

int game_load_bitmap(const char* path, int min_width, int min_height)
{
    BitmapFile* bitmap = &game.scratch_bitmap;
    // Only one picture is held at a time: the previous scratch bitmap is freed before loading.
    bmp_unload_file(bitmap);
    if (!bmp_load_file(bitmap, path)) {
        FILE* f = fopen(path, "rb");
        if (!f) {
            game_report_failure(path, strerror(errno));
        } else {
            fclose(f);
            game_report_failure(path, "not a readable BMP picture");
        }
        return 0;
    }
    const BITMAPINFOHEADER& info = bitmap->info_header;
    // Only 8-bit pictures of at least min_width x min_height pass; any other is reported with its
    // measures and freed.
    if (info.biBitCount != 8 || info.biWidth < min_width || info.biHeight < min_height) {
        char reason[160];
        snprintf(reason, sizeof reason,
                 "is %dx%d at %d bits per pixel; needs 8 bits and at least %dx%d",
                 static_cast<int>(info.biWidth), static_cast<int>(info.biHeight),
                 static_cast<int>(info.biBitCount), min_width, min_height);
        game_report_failure(path, reason);
        bmp_unload_file(bitmap);
        return 0;
    }
    return 1;
}

int game_init()
{
    if (!gfx_init(SCREEN_DEFAULT_WIDTH, SCREEN_DEFAULT_HEIGHT, 8, 0)) {
        fprintf(stderr, "tarvoth: cannot start the 640x480 display: %s\n", vid_error());
        return 0;
    }

    // Each step returns 0 on its first failure, leaving what was made so far in place.
    if (!load_background(&game.intro_image, "BACKGROUNDS/INTRO.BMP"))
        return 0;
    pal_set_palette(game.scratch_bitmap.palette);
    if (!load_background(&game.gamewin_image, "BACKGROUNDS/GAMEWIN.BMP"))
        return 0;
    pal_set_palette(game.scratch_bitmap.palette);
    for (int i = 0; i < SCREEN_COUNT; ++i) {
        char path[64];
        snprintf(path, sizeof path, "BACKGROUNDS/ARRIVALBACK%d.BMP", i);
        if (!load_background(&game.arrival_images[i], path))
            return 0;
    }
    // The last background's palette is the display palette for the whole run.
    pal_set_palette(game.scratch_bitmap.palette);

    if (!scenery_load())
        return 0;

    // Hero.
    Bob* hero = &game.hero_bob;
    // Hero sprite 44x60 with 23 frames and 12 four-frame sequences, starting at (200, 256) facing
    // down.
    if (!create_character(hero, 100, 200, 44, 60, 23, "BOBS/ZAVOROD.BMP"))
        return 0;
    if (!load_sheet("BOBS/ZAVOROD.BMP", 44, 60, 23))
        return 0;
    cut_frames(hero, 23);
    bmp_unload_file(&game.scratch_bitmap);
    load_sequences(hero, game.hero_anims, 12);
    bob_set_animation(hero, FACE_DOWN);
    bob_set_anim_speed(hero, 10);
    bob_set_vel(hero, 0, 0);
    bob_set_pos(hero, 200, 256);

    if (!load_minions(game.firbolg_bobs, game.firbolg_alive, game.firbolg_hp, game.firbolg_kind,
                      "BOBS/FIRBOLG.BMP", 56, 52, 10))
        return 0;
    if (!load_minions(game.fomorian_bobs, game.fomorian_alive, game.fomorian_hp,
                      game.fomorian_kind, "BOBS/FOMORIAN.BMP", 62, 76, 12))
        return 0;

    if (!load_boss(&game.eiric_bob, game.eiric_kind, "BOBS/EIRICBOB.BMP", 10) ||
        !load_boss(&game.balor_bob, game.balor_kind, "BOBS/BALORBOB.BMP", 10) ||
        !load_boss(&game.domnann_bob, game.domnann_kind, "BOBS/DOMNANNBOB.BMP", 12))
        return 0;

    // Start positions come last, replacing the park position load_minions gave.
    for (int i = 0; i < MINION_COUNT; ++i) {
        bob_set_pos(&game.firbolg_bobs[i], FIRBOLG_START[i].x, FIRBOLG_START[i].y);
        bob_set_pos(&game.fomorian_bobs[i], FOMORIAN_START[i].x, FOMORIAN_START[i].y);
    }

    input_init();
    kbd_init();
    // The result is not tested: with no device every load returns -1, load_sound lets that pass
    // and the game runs silent.
    snd_init();

    for (const SoundSlot& s : SOUNDS)
        if (!load_sound(&(game.*s.field), s.path))
            return 0;
    for (const SoundSlot& s : SOUNDS)
        if (s.set_rate)
            snd_set_freq(game.*s.field, SOUND_RATE);
    snd_set_volume(game.sound_intro, MUSIC_VOLUME);
    snd_set_volume(game.sound_arrival, MUSIC_VOLUME);
    snd_set_volume(game.sound_end, MUSIC_VOLUME);

    // END plays once, not looping, while the intro screen shows.
    snd_play(game.sound_end, 0, 0, 0, 0);

    const Rect screen = {0, 0, screen_width, screen_height};
    gfx_back_clipper = gfx_attach_clipper(gfx_back, 1, &screen);
    vid_show_cursor(0);
    return 1;
}

int game_frame()
{
    clock_start();
    // The back surface is cleared to 0 and locked; each phase draws its background into the locked
    // buffer and unlocks it before anything else.
    gfx_fill_surface(gfx_back, 0, nullptr);
    gfx_lock_back_surface();

    switch (game_phase()) {
    case GAME_PHASE_VICTORY:
        image_draw(&game.gamewin_image, gfx_back_buffer, gfx_back_pitch, 0);
        gfx_unlock_back_surface();
        kbd_read();
        snd_stop(game.sound_evil);
        // END does not loop, so keep_playing starts it again each time it ends: on the victory
        // screen it repeats.
        keep_playing(game.sound_end, 0);
        break;
    case GAME_PHASE_INTRO:
        image_draw(&game.intro_image, gfx_back_buffer, gfx_back_pitch, 0);
        gfx_unlock_back_surface();
        kbd_read();
        break;
    case GAME_PHASE_PLAY:
        play_frame();
        break;
    case GAME_PHASE_GAME_OVER:
        image_draw(&game.arrival_images[SCREEN_GAME_OVER], gfx_back_buffer, gfx_back_pitch, 0);
        gfx_unlock_back_surface();
        kbd_read();
        snd_stop(game.sound_arrival);
        keep_playing(game.sound_intro, DSBPLAY_LOOPING);
        break;
    }

    gfx_flip();
    clock_wait(FRAME_MS);

    // Tested after the flip, so play starts on the next frame; stopping END here keeps it from
    // running on into play.
    if (game.intro_active && key_held(DIK_SPACE)) {
        game.intro_active = 0;
        snd_stop(game.sound_end);
        snd_play(game.sound_arrival, DSBPLAY_LOOPING, 0, 0, 0);
    }
    // Escape works in every phase: it asks the shell to close the window, silences every sound and
    // fades the screen; game_frame still returns 1.
    if (key_held(DIK_ESCAPE)) {
        msg_post(main_window, WM_DESTROY);
        snd_stop_all();
        gfx_screen_transition(TRANSITION_FADE_TO_GREEN, nullptr, 0);
    }
    return 1;
}

int game_shutdown()
{
    // Pictures and sprites go before the display shuts down, and sounds are stopped before their
    // table is freed.
    destroy_everything();
    gfx_shutdown();
    snd_stop_all();
    snd_shutdown();
    input_shutdown();
    // A later game_init starts a new run from the program's start values.
    game = GameState{};
    rand_state = 1;
    return 1;
}
