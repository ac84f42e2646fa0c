// System services: the millisecond tick counter, replaceable by a virtual
// clock for tests and the replay tool. Needs SDL's timer (sys.cpp only).
#pragma once

#include <cstdint>

// Milliseconds since an arbitrary start, wrapping at 2^32. Reads the virtual
// source while one is set, else the real monotonic clock.
uint32_t sys_ticks();

// Replaces the tick counter with source(ctx); a null source returns to the
// real clock. The source is called once per sys_ticks call.
void sys_set_tick_source(uint32_t (*source)(void* ctx), void* ctx);
