// Full-screen transitions (palette fades, closing bars, dissolve), the clipped
// horizontal and vertical line fills the bars draw with, and the 16-bit run
// fill the rasterizers share. Needs the display state (gfx.h), the palette
// module (pal.h), the pixel plotters (line.h) and the frame clock.
#pragma once

#include <cstdint>

inline constexpr int TRANSITION_FADE_TO_BLACK = 0;
inline constexpr int TRANSITION_FADE_TO_WHITE = 1;
inline constexpr int TRANSITION_BARS_VERTICAL = 2;
inline constexpr int TRANSITION_BARS_HORIZONTAL = 3;
inline constexpr int TRANSITION_DISSOLVE = 4;
inline constexpr int TRANSITION_BARS_BOTH = 5;
inline constexpr int TRANSITION_FADE_TO_BLUE = 6;
inline constexpr int TRANSITION_FADE_TO_RED = 7;
inline constexpr int TRANSITION_FADE_TO_GREEN = 8;

// Milliseconds per step of the fades and the bar effects.
inline constexpr uint32_t TRANSITION_STEP_MS = 12;

// Runs one effect to its end. The fades change the current palette step by
// step (ignoring buffer and pitch) and show every step on the display; the
// other effects black out the screen-sized video buffer (pitch in bytes) of
// the display's depth, which must cover screen_width x screen_height. Unknown
// effect numbers do nothing. Blocks for the whole effect.
void gfx_screen_transition(int effect, uint8_t* buffer, int pitch);

// Fills pixels x1..x2 (either order, inclusive) of row y with color, cut to
// the clip rectangle; pitch in bytes.
void gfx_hline8(int x1, int x2, int y, int color, uint8_t* buffer, int pitch);
// Fills pixels y1..y2 (either order, inclusive) of column x, cut to the clip
// rectangle.
void gfx_vline8(int y1, int y2, int x, int color, uint8_t* buffer, int pitch);
// The same on 16-bit buffers (pitch in bytes, colour a packed pixel).
void gfx_hline16(int x1, int x2, int y, int color, uint16_t* buffer, int pitch);
void gfx_vline16(int y1, int y2, int x, int color, uint16_t* buffer, int pitch);

// Stores value into count consecutive words (nothing when count <= 0).
void mem_fill16(uint16_t* dest, uint16_t value, int count);
