// Palette operations: single entries and whole palettes on the display palette
// and the engine's copy, palette text files, colour rotation and blinkers.
// Needs the display module (gfx.h) for gfx_palette and gfx_palette_entries.
#pragma once

#include <cstdint>

#include "engine/gfx/gfx.h"

inline constexpr int MAX_BLINKERS = 256;

// Blinker commands for pal_blink_colors.
inline constexpr int BLINKER_ADD = 0;
inline constexpr int BLINKER_DELETE = 1;
inline constexpr int BLINKER_UPDATE = 2;
inline constexpr int BLINKER_RUN = 3;

// Blinker states (0 = slot free).
inline constexpr int BLINKER_OFF = -1;
inline constexpr int BLINKER_ON = 1;

// One blinking palette entry. on_time and off_time count BLINKER_RUN calls.
struct Blinker {
    int32_t color_index;      // the palette index that blinks (0-255)
    PaletteEntry on_color;    // shown in the on phase
    PaletteEntry off_color;   // shown in the off phase; a new blinker starts here
    int32_t on_time;
    int32_t off_time;
    int32_t counter;          // calls spent in the current phase
    int32_t state;            // 0 free, BLINKER_OFF or BLINKER_ON
};

// Sets display entry index and the engine's copy to *color. Returns 1.
int pal_set_entry(int index, const PaletteEntry* color);

// Copies entry index of the engine's copy (not the display) to *color. Returns 1.
int pal_get_entry(int index, PaletteEntry* color);

// Makes the 256 entries the engine's copy and the display palette. Returns 1.
int pal_set_palette(const PaletteEntry* palette);

// Copies the engine's 256-entry copy into palette. Returns 1.
int pal_save_palette(PaletteEntry* palette);

// Reads a palette text file (256 x "r g b flags", any white space) into
// palette; entries after a short or malformed point keep their old values.
// Returns 0 if the file cannot be opened, else 1.
int pal_load_file(const char* name, PaletteEntry* palette);

// Writes palette as text: "\n%d %d %d %d" per entry, no final line break.
// Returns 0 if the file cannot be created, else 1.
int pal_save_file(const char* name, const PaletteEntry* palette);

// Moves the display colours of first..last one index up, last wraps to first,
// then reads the whole display palette back into the engine's copy. Returns 1.
int pal_rotate_colors(int first, int last);

// Blinker table commands: BLINKER_ADD returns the new slot (-1 when the table
// is full), BLINKER_DELETE and BLINKER_UPDATE return id or -1 for a free slot,
// BLINKER_RUN (once per frame) and unknown commands return 1. Blinkers write
// the display palette only.
int pal_blink_colors(int command, const Blinker* blinker, int id);
