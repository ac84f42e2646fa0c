// The frame clock against a virtual tick counter.
#include <gtest/gtest.h>

#include "engine/platform/sys.h"
#include "shell/clock.h"

namespace {
// A tick counter that advances by step on every read.
struct FakeTicks {
    uint32_t now;
    uint32_t step;
    int reads = 0;
};

uint32_t read_fake(void* ctx)
{
    auto* t = static_cast<FakeTicks*>(ctx);
    ++t->reads;
    const uint32_t value = t->now;
    t->now += t->step;
    return value;
}
}

TEST(Clock, AFrameLongerThanTheWaitIsNotDelayed)
{
    FakeTicks ticks{1000, 0};
    sys_set_tick_source(read_fake, &ticks);
    EXPECT_EQ(clock_start(), 1000u);
    EXPECT_EQ(clock_frame_start, 1000u);
    ticks.now = 1045;
    ticks.reads = 0;
    EXPECT_EQ(clock_wait(30), 1045u);
    EXPECT_EQ(ticks.reads, 2);  // one comparison, one final read
    sys_set_tick_source(nullptr, nullptr);
}

TEST(Clock, WaitSpinsUntilTheTimeHasPassedAcrossTheWrap)
{
    // 16 ms before the counter wraps; every read moves it 1 ms on.
    FakeTicks ticks{0xFFFFFFFFu - 15, 1};
    sys_set_tick_source(read_fake, &ticks);
    const uint32_t start = clock_start();
    const uint32_t end = clock_wait(30);
    EXPECT_GE(uint32_t(end - start), 30u);
    EXPECT_LE(uint32_t(end - start), 32u);
    EXPECT_LT(end, 100u);  // wrapped, and not a 49-day wait
    sys_set_tick_source(nullptr, nullptr);
}

TEST(Clock, RealTicksMove)
{
    const uint32_t start = clock_start();
    const uint32_t end = clock_wait(5);
    EXPECT_GE(uint32_t(end - start), 5u);
}
