// The frame clock and its spinning wait.
#include "shell/clock.h"

#include "engine/platform/sys.h"

uint32_t clock_frame_start = 0;

uint32_t clock_get()
{
    return sys_ticks();
}

uint32_t clock_start()
{
    clock_frame_start = clock_get();
    return clock_frame_start;
}

uint32_t clock_wait(uint32_t ms)
{
    // The difference is taken modulo 2^32, so a wrap between start and now
    // still yields the true elapsed time.
    while (static_cast<uint32_t>(clock_get() - clock_frame_start) < ms) {
    }
    return clock_get();
}
