// The frame clock: millisecond ticks and the spinning wait that paces every
// frame to a minimum length. Needs the platform tick counter (sys.h).
#pragma once

#include <cstdint>

// Start tick of the current frame; written by clock_start, read by clock_wait.
extern uint32_t clock_frame_start;

// The current millisecond tick (wraps at 2^32).
uint32_t clock_get();

// Stores clock_get() in clock_frame_start and returns it.
uint32_t clock_start();

// Spins (no sleep, no yield) until at least ms milliseconds have passed since
// clock_frame_start, measured in unsigned 32-bit arithmetic so a wrap of the
// counter does not prolong the wait. Returns the tick read after the wait.
uint32_t clock_wait(uint32_t ms);
