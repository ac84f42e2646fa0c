// System services: the millisecond tick counter (real or virtual).
#include "engine/platform/sys.h"

#include <SDL.h>

namespace {
uint32_t (*tick_source)(void* ctx) = nullptr;
void* tick_context = nullptr;
}

uint32_t sys_ticks()
{
    if (tick_source)
        return tick_source(tick_context);
    // SDL_GetTicks64 needs no SDL_Init; truncation gives the wrapping 32-bit count.
    return static_cast<uint32_t>(SDL_GetTicks64());
}

void sys_set_tick_source(uint32_t (*source)(void* ctx), void* ctx)
{
    tick_source = source;
    tick_context = source ? ctx : nullptr;
}
