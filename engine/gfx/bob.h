// Bobs: sprite objects with float position and velocity, up to 64 frame
// surfaces (colour-keyed), up to 16 animation sequences, animation, movement,
// collision and keyed drawing onto a surface. Needs gfx.h, bmp.h, image.h.
#pragma once

#include <cstdint>

#include "engine/gfx/bmp.h"
#include "engine/gfx/gfx.h"
#include "engine/gfx/image.h"

inline constexpr int BOB_MAX_FRAMES = 64;
inline constexpr int BOB_MAX_SEQUENCES = 16;
inline constexpr int32_t BOB_SEQ_END = -1;

inline constexpr uint32_t BOB_FLAG_ONE_FRAME = 0x01;    // animate keeps frame 0
inline constexpr uint32_t BOB_FLAG_FRAME_CYCLE = 0x02;  // cycle frames 0..frame_count-1
inline constexpr uint32_t BOB_FLAG_SEQUENCES = 0x04;    // follow the current sequence
inline constexpr uint32_t BOB_FLAG_SEQ_ONCE = 0x08;     // with SEQUENCES: play once, hold last
inline constexpr uint32_t BOB_FLAG_VISIBLE = 0x10;      // bob_draw draws it
inline constexpr uint32_t BOB_FLAG_BOUNCE = 0x20;       // bob_move bounces at the clip rectangle
inline constexpr uint32_t BOB_FLAG_WRAP = 0x40;         // bob_move wraps around it (wins)
inline constexpr uint32_t BOB_FLAG_LOADED = 0x80;       // a frame was loaded
inline constexpr uint32_t BOB_FLAG_CLONE = 0x100;       // shares its source's frames and sequences

// A sprite. Plain record owned by the caller (zero-initialised storage is a
// valid "never created" bob). The bob owns its frame surfaces and sequence
// arrays unless BOB_FLAG_CLONE is set; then they belong to the source.
struct Bob {
    int32_t state;           // 1 after bob_create
    int32_t anim_done;       // set when a play-once sequence reached its end
    uint32_t flags;          // BOB_FLAG_*
    float x;                 // left edge, screen pixels
    float y;                 // top edge
    float vx;                // pixels per bob_move
    float vy;
    int32_t width;           // frame size in pixels
    int32_t height;
    int32_t width_fill;      // extra surface columns per frame (caller's choice, 0 usually)
    int32_t bpp;             // recorded only
    int32_t user_ints[4];    // free for the caller; cleared by bob_create
    uint8_t user_data[128];  // free for the caller; never touched
    int32_t frame;           // frame shown now
    int32_t frame_count;     // frame surfaces created
    int32_t sequence;        // current sequence
    int32_t anim_tick;       // bob_animate calls since the last step
    int32_t seq_pos;         // position in the current sequence
    int32_t ticks_per_step;  // bob_animate calls per step
    int32_t* sequences[BOB_MAX_SEQUENCES];  // each ended by BOB_SEQ_END; null = none
    Surface* frames[BOB_MAX_FRAMES];        // one surface per frame; null = none
};

// Initialises the record and creates frame_count (at most 64) frame surfaces
// of (width + width_fill) x height through gfx_create_surface with the colour
// key. Returns 1; 0 at the first surface that cannot be made (those made stay
// and bob_destroy releases them).
int bob_create(Bob* bob, int x, int y, int width, int height, int frame_count, int flags,
               int mem_flags, int color_key, int bpp);

// Releases the frames and sequences (a clone releases nothing) and nulls the
// pointers. Harmless on a zeroed record. Returns 1; 0 for null.
int bob_destroy(Bob* bob);

// Copies source into dest and marks dest as a clone sharing source's frames
// and sequences. Returns 0 if either is null or they are the same record.
int bob_clone(const Bob* source, Bob* dest);

// Copies one width x height picture of an 8-bit (16-bit) bitmap into frame
// index, from cell (cx, cy) or pixel position (cx, cy) per mode. Returns 1; 0
// when the frame does not exist or the area lies outside the bitmap.
int bob_load_frame(Bob* bob, const BitmapFile* bitmap, int frame, int cx, int cy, int mode);
int bob_load_frame16(Bob* bob, const BitmapFile* bitmap, int frame, int cx, int cy, int mode);

// Stores sequence n (0-15) of count frame indices followed by BOB_SEQ_END.
int bob_load_animation(Bob* bob, int n, int count, const int* indices);

// Selects sequence n and restarts it (frame and tick kept).
int bob_set_animation(Bob* bob, int n);
int bob_set_anim_speed(Bob* bob, int ticks_per_step);

// One animation call (ONE_FRAME, FRAME_CYCLE or SEQUENCES, in that order).
int bob_animate(Bob* bob);

int bob_set_pos(Bob* bob, int x, int y);
int bob_set_vel(Bob* bob, int vx, int vy);

// One movement step with wrap or bounce at the display clip rectangle.
int bob_move(Bob* bob);

int bob_hide(Bob* bob);
int bob_show(Bob* bob);

// Colour-keyed blit of the current frame at the bob's position, clipped by
// dest's clipper. The surface must be unlocked. Invisible bobs: 1, nothing
// drawn. 0 when the blit is refused.
int bob_draw(Bob* bob, Surface* dest);
int bob_draw16(Bob* bob, Surface* dest);

// The same stretched to width x height.
int bob_draw_scaled(Bob* bob, int width, int height, Surface* dest);
int bob_draw_scaled16(Bob* bob, int width, int height, Surface* dest);

// Overlap of two boxes of about three quarters of each bob's size anchored at
// the top-left corners. 1 overlap, 0 none (or a null bob).
int bob_collide(const Bob* a, const Bob* b);
