// Screen transitions (on a virtual clock), the clipped line fills and
// mem_fill16.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "engine/gfx/gfx.h"
#include "engine/gfx/pal.h"
#include "engine/gfx/transition.h"
#include "engine/platform/sys.h"
#include "engine/platform/vid.h"

namespace {

// A millisecond clock that advances by one on every read and can look at the
// world while a transition waits.
struct VirtualClock {
    // Each test starts the clock here because SetUp replaces the whole struct with a fresh
    // VirtualClock.
    uint32_t now = 1000;
    // Counts every tick read, so a test can show that an effect waited, or that it never touched
    // the clock at all.
    int reads = 0;
    // Runs on each read with the value about to be returned, before the clock advances, so a test
    // can inspect the palette, buffer or display while an effect is waiting.
    std::function<void(uint32_t)> on_read;
};
// Held at namespace scope because virtual_ticks is a plain function whose context pointer is
// always passed as nullptr.
VirtualClock clock_state;

// Returns the current value and then advances it by one, so reads yield 1000, 1001, 1002 and so
// on. A wait of N milliseconds therefore costs at least N reads.
uint32_t virtual_ticks(void*) {
    ++clock_state.reads;
    if (clock_state.on_read) clock_state.on_read(clock_state.now);
    return clock_state.now++;
}

class Transition : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh clock for each test keeps read counts and callbacks from one test out of the
        // next.
        clock_state = VirtualClock{};
        sys_set_tick_source(virtual_ticks, nullptr);
    }
    // Passes null so that virtual_ticks is no longer hooked once the test ends.
    void TearDown() override { sys_set_tick_source(nullptr, nullptr); }
};

// Sets the screen globals and opens the clip rectangle to the whole screen, which the line fills
// clip against.
void set_screen(int w, int h, int bpp) {
    screen_width = w;
    screen_height = h;
    screen_bpp = bpp;
    min_clip_x = 0;
    max_clip_x = w - 1;
    min_clip_y = 0;
    max_clip_y = h - 1;
}

TEST_F(Transition, LineFillsClipOncePerLine) {
    set_screen(12, 8, 8);
    // Clip rectangle x 2..9, y 1..5 inside the 12 x 8 screen, so every case can run past it on
    // some side.
    min_clip_x = 2, max_clip_x = 9, min_clip_y = 1, max_clip_y = 5;
    struct Case {
        const char* what;
        bool horizontal;
        // a and b are the two ends along the line (x for a horizontal line, y for a vertical one),
        // and at is the fixed row or column. For example, the vertical case 7, -3 at 4 clips y to
        // 1..5 in column 4.
        int a, b, at;
        // Pixels expected to be lit, as (x, y) pairs, compared without regard to the order they
        // were drawn in.
        std::set<std::pair<int, int>> expect;
    } cases[] = {
        {"ends reversed and beyond both sides", true, 20, -5, 3,
         {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}, {9, 3}}},
        {"inside", true, 4, 6, 1, {{4, 1}, {5, 1}, {6, 1}}},
        {"row above", true, 0, 11, 0, {}},
        {"row below", true, 0, 11, 6, {}},
        {"wholly left", true, -9, 1, 3, {}},
        {"column outside", false, 0, 7, 10, {}},
        {"column cut top and bottom", false, 7, -3, 4, {{4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}}},
        {"single pixel", false, 2, 2, 9, {{9, 2}}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b8(12 * 8, 0);
        // Rows of 13 elements, so the 16-bit calls pass a pitch of 26 bytes. The unused element at
        // x 12 catches any write past the row.
        std::vector<uint16_t> b16(13 * 8, 0);  // one padding element per row
        if (c.horizontal) {
            // The pitch is in bytes: 12 for 8-bit pixels and 26 for 16-bit pixels.
            gfx_hline8(c.a, c.b, c.at, 7, b8.data(), 12);
            gfx_hline16(c.a, c.b, c.at, 0x7777, b16.data(), 26);
        } else {
            gfx_vline8(c.a, c.b, c.at, 7, b8.data(), 12);
            gfx_vline16(c.a, c.b, c.at, 0x7777, b16.data(), 26);
        }
        std::set<std::pair<int, int>> got8, got16;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 12; ++x) {
                if (b8[y * 12 + x]) got8.insert({x, y});
                if (b16[y * 13 + x]) got16.insert({x, y});
            }
            // The padding element must stay zero, whatever the clip did.
            EXPECT_EQ(b16[y * 13 + 12], 0) << c.what;
        }
        EXPECT_EQ(got8, c.expect) << c.what;
        EXPECT_EQ(got16, c.expect) << c.what;
    }
}

// With the clip equal to the 640 x 2 screen, a fill from 700 down to -5 on row 1 must cover that
// row exactly and leave row 0 alone.
TEST_F(Transition, LineFillOnTheScreenRectangle) {
    set_screen(640, 2, 8);
    std::vector<uint8_t> buf(640 * 2, 0);
    gfx_hline8(700, -5, 1, 3, buf.data(), 640);
    for (int x = 0; x < 640; ++x) {
        EXPECT_EQ(buf[x], 0);
        EXPECT_EQ(buf[640 + x], 3);
    }
}

// The count is in 16-bit elements, so a count of 5 starting at index 1 fills indices 1..5. Counts
// of zero and below write nothing, so buf[0] keeps its 1.
TEST_F(Transition, MemFill16) {
    std::vector<uint16_t> buf(8, 1);
    mem_fill16(buf.data() + 1, 0xABCD, 5);
    EXPECT_EQ(buf, (std::vector<uint16_t>{1, 0xABCD, 0xABCD, 0xABCD, 0xABCD, 0xABCD, 1, 1}));
    mem_fill16(buf.data(), 9, 0);
    mem_fill16(buf.data(), 9, -3);
    EXPECT_EQ(buf[0], 1);
}

// Field order is red, green, blue, flags.
PaletteEntry entry(int r, int g, int b, int f) {
    return PaletteEntry{uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(f)};
}

// Compares all four fields, so a fade that changed the flags would fail.
bool same(const PaletteEntry& a, const PaletteEntry& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.flags == b.flags;
}

// Fades run on the engine's palette copy (no display here). Each case gives
// the step count, the entry watched to count steps (it changes on every
// step), and start and end colours of some entries.
TEST_F(Transition, PaletteFadesEndColoursStepsAndPace) {
    struct Check {
        int index;
        PaletteEntry start, end;
    };
    struct Case {
        int effect;
        int steps;
        // Index of the entry whose colour is sampled to count steps. It must change on every step,
        // or steps would be undercounted.
        int watched;
        std::vector<Check> checks;
    } cases[] = {
        {TRANSITION_FADE_TO_BLACK, 80, 1,
         {{0, entry(10, 20, 30, 7), entry(10, 20, 30, 7)},
          {1, entry(255, 255, 255, 4), entry(15, 15, 15, 4)},
          {2, entry(100, 5, 4, 1), entry(0, 0, 0, 1)}}},
        {TRANSITION_FADE_TO_WHITE, 64, 1,
         {{0, entry(10, 20, 30, 7), entry(255, 255, 255, 7)},
          {1, entry(0, 0, 0, 4), entry(255, 255, 255, 4)}}},
        {TRANSITION_FADE_TO_BLUE, 64, 1,
         {{0, entry(10, 20, 30, 7), entry(0, 0, 255, 7)},
          {1, entry(255, 255, 0, 4), entry(0, 0, 255, 4)}}},
        {TRANSITION_FADE_TO_RED, 64, 1,
         {{0, entry(10, 20, 30, 7), entry(255, 0, 0, 7)},
          {1, entry(0, 255, 255, 4), entry(255, 0, 0, 4)}}},
        {TRANSITION_FADE_TO_GREEN, 64, 1,
         {{0, entry(100, 100, 100, 2), entry(0, 255, 0, 2)},
          {1, entry(255, 0, 255, 4), entry(0, 255, 0, 4)}}},
    };
    for (const Case& c : cases) {
        // Gives every entry a base colour, then overwrites the checked ones with their start
        // colours.
        for (auto& e : gfx_palette_entries) e = entry(50, 60, 70, 1);
        for (const Check& k : c.checks) gfx_palette_entries[k.index] = k.start;
        // Record when each new colour of the watched entry first shows.
        std::vector<uint32_t> changes;
        PaletteEntry last = gfx_palette_entries[c.watched];
        // Each time the effect reads the clock, a new colour of the watched entry is logged with
        // the tick value. That tick marks the first wait after the step that set the colour.
        clock_state.on_read = [&](uint32_t now) {
            if (!same(gfx_palette_entries[c.watched], last)) {
                last = gfx_palette_entries[c.watched];
                changes.push_back(now);
            }
        };
        // Fades take no pixel buffer, so the buffer is nullptr and the pitch 0.
        gfx_screen_transition(c.effect, nullptr, 0);
        // Cleared before the loop iteration ends, because the callback captures changes and last
        // by reference.
        clock_state.on_read = nullptr;
        // In the black fade, entry 1 drops by 240 over its 80 steps and entry 0 stays as it was.
        // Every fade keeps each entry's flags.
        ASSERT_EQ(int(changes.size()), c.steps) << c.effect;
        for (size_t i = 1; i < changes.size(); ++i)
            EXPECT_GE(changes[i] - changes[i - 1], TRANSITION_STEP_MS) << c.effect;
        for (const Check& k : c.checks)
            EXPECT_TRUE(same(gfx_palette_entries[k.index], k.end)) << c.effect << " entry " << k.index;
    }
}

// Effects 9 and -1 are outside the known set. They must not read the clock, draw, or touch the
// palette.
TEST_F(Transition, UnknownEffectDoesNothing) {
    set_screen(4, 4, 8);
    for (auto& e : gfx_palette_entries) e = entry(1, 2, 3, 4);
    std::vector<uint8_t> buf(16, 5);
    gfx_screen_transition(9, buf.data(), 4);
    gfx_screen_transition(-1, buf.data(), 4);
    EXPECT_EQ(clock_state.reads, 0);
    EXPECT_EQ(buf, std::vector<uint8_t>(16, 5));
    // Entry 255, the last one, stands for the whole palette, which was set uniformly above.
    EXPECT_TRUE(same(gfx_palette_entries[255], entry(1, 2, 3, 4)));
}

// Counts black pixels, that is, those with index 0.
int count_zero(const std::vector<uint8_t>& b) {
    int n = 0;
    for (uint8_t v : b) n += v == 0;
    return n;
}

TEST_F(Transition, ClosingBarsWaitThenDraw) {
    struct Case {
        int effect;
        std::vector<int> black_at_each_wait;  // black pixels when each step waits
    } cases[] = {
        // 16 x 12: four steps of four columns (48 pixels) each.
        {TRANSITION_BARS_VERTICAL, {0, 48, 96, 144}},
        // Rows: three steps of four rows (64 pixels) each.
        {TRANSITION_BARS_HORIZONTAL, {0, 64, 128}},
        // Both: rows 0,1,10,11 plus columns 0,1,14,15, then rows 2,3,8,9 ...
        {TRANSITION_BARS_BOTH, {0, 96, 160, 192}},
    };
    for (const Case& c : cases) {
        set_screen(16, 12, 8);
        std::vector<uint8_t> buf(16 * 12, 5);
        std::vector<int> seen;
        uint32_t wait_start = 0;
        // The first read that sees a new black count marks the start of a wait. Starts must be at
        // least TRANSITION_STEP_MS apart, so each step's drawing is followed by a full wait.
        clock_state.on_read = [&](uint32_t now) {
            const int black = count_zero(buf);
            if (seen.empty() || seen.back() != black) {
                seen.push_back(black);
                if (seen.size() > 1) {
                    EXPECT_GE(now - wait_start, TRANSITION_STEP_MS) << c.effect;
                }
                wait_start = now;
            }
        };
        gfx_screen_transition(c.effect, buf.data(), 16);
        clock_state.on_read = nullptr;
        EXPECT_EQ(seen, c.black_at_each_wait) << c.effect;
        // The last step draws after the last wait, so the whole 16 x 12 screen ends black.
        EXPECT_EQ(count_zero(buf), 16 * 12) << c.effect;
    }
}

// For the 16-bit case, rows are 11 elements (a 22-byte pitch), and the padding element must keep
// 0x5555 while all 10 pixels in each row go black.
TEST_F(Transition, ClosingBarsAtOtherDepths) {
    set_screen(10, 6, 16);
    std::vector<uint16_t> wide(11 * 6, 0x5555);  // one padding element per row
    gfx_screen_transition(TRANSITION_BARS_BOTH, reinterpret_cast<uint8_t*>(wide.data()), 22);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 10; ++x) EXPECT_EQ(wide[y * 11 + x], 0);
        EXPECT_EQ(wide[y * 11 + 10], 0x5555);
    }
    // A depth without line fills still takes its steps.
    set_screen(10, 6, 24);
    std::vector<uint8_t> buf(60, 5);
    const int before = clock_state.reads;
    gfx_screen_transition(TRANSITION_BARS_VERTICAL, buf.data(), 10);
    // At 24 bits nothing is drawn, but the waits still happen. Because each read advances the
    // clock by one ms, the reads must cover at least three step intervals.
    EXPECT_GE(clock_state.reads - before, 3 * int(TRANSITION_STEP_MS));
    EXPECT_EQ(buf, std::vector<uint8_t>(60, 5));
}

// Dissolve never reads the clock, and it draws 4 * width * height + 1 black pixels at random
// places.
TEST_F(Transition, DissolveDrawsRowThenColumnWithoutPausing) {
    set_screen(8, 3, 8);
    std::vector<uint8_t> buf(8 * 3, 5);
    // The same seed is used for the effect and again for the prediction below, so both see the
    // same rand() sequence.
    std::srand(7);
    gfx_screen_transition(TRANSITION_DISSOLVE, buf.data(), 8);
    EXPECT_EQ(clock_state.reads, 0);
    // The same generator, drawn row first, predicts every black pixel.
    std::vector<uint8_t> expect(8 * 3, 5);
    std::srand(7);
    // The loop bound is inclusive, so 4 * 8 * 3 + 1 = 97 draws, each taking y before x.
    for (int n = 0; n <= 4 * 8 * 3; ++n) {
        const int y = std::rand() % 3;
        const int x = std::rand() % 8;
        expect[y * 8 + x] = 0;
    }
    EXPECT_EQ(buf, expect);

    set_screen(4, 2, 16);
    std::vector<uint16_t> wide(4 * 2, 9);
    // The pitch of 8 bytes is four 16-bit pixels, one row of the 4 x 2 screen.
    gfx_screen_transition(TRANSITION_DISSOLVE, reinterpret_cast<uint8_t*>(wide.data()), 8);
    EXPECT_EQ(wide, std::vector<uint16_t>(8, 0));  // 33 pixels over 8 places
}

// With a display, every fade step is presented: while each step waits, the
// frame on screen comes to show the palette that step set.
TEST_F(Transition, FadeStepsReachTheDisplay) {
    ASSERT_EQ(vid_open_window("fade", 0, 0, 64, 48), 1) << vid_error();
    ASSERT_EQ(gfx_init(64, 48, 8, 1), 1) << vid_error();
    PaletteEntry pal[256];
    for (auto& e : pal) e = entry(0, 0, 0, 0);
    pal[3] = entry(200, 40, 100, 0);
    pal_set_palette(pal);
    // Fills the back surface with index 3 and flips it, so the whole screen shows entry 3.
    gfx_fill_surface(gfx_back, 3, nullptr);
    ASSERT_EQ(gfx_flip(), 1);

    std::vector<uint32_t> frame(64 * 48);
    int steps_shown = 0;
    uint32_t last_shown = 0xFFFFFFFF;
    // On every clock read, grabs the displayed frame and packs entry 3 as 0xRRGGBB. A step counts
    // when the sampled pixel first matches the entry's current colour.
    clock_state.on_read = [&](uint32_t) {
        ASSERT_EQ(vid_last_frame(frame.data(), 64, 48), 1);
        const PaletteEntry& e = gfx_palette_entries[3];
        const uint32_t want = (uint32_t(e.red) << 16) | (uint32_t(e.green) << 8) | e.blue;
        const uint32_t shown = frame[64 * 20 + 30] & 0xFFFFFF;
        if (shown == want && shown != last_shown) ++steps_shown;
        last_shown = shown;
    };
    gfx_screen_transition(TRANSITION_FADE_TO_GREEN, nullptr, 0);
    clock_state.on_read = nullptr;
    EXPECT_EQ(steps_shown, 50);  // red 200 reaches 0 after 50 steps; later ones change nothing
    ASSERT_EQ(vid_last_frame(frame.data(), 64, 48), 1);
    // After the fade to green, the final frame shows pure green.
    EXPECT_EQ(frame[0] & 0xFFFFFF, 0x00FF00u);
    // Graphics shut down before the window closes.
    gfx_shutdown();
    vid_close_window();
}

// Bars drawn into the locked primary surface, the picture on screen, are shown
// step by step while the effect runs, and the lock is held again afterwards.
TEST_F(Transition, BarsOnThePrimaryReachTheDisplayStepByStep) {
    ASSERT_EQ(vid_open_window("bars", 0, 0, 64, 48), 1) << vid_error();
    ASSERT_EQ(gfx_init(64, 48, 8, 1), 1) << vid_error();
    PaletteEntry pal[256];
    for (auto& e : pal) e = entry(0, 0, 0, 0);
    pal[3] = entry(255, 255, 255, 0);
    pal_set_palette(pal);
    gfx_fill_surface(gfx_back, 3, nullptr);
    ASSERT_EQ(gfx_flip(), 1);

    std::vector<uint32_t> frame(64 * 48);
    std::set<int> black_columns_seen;
    clock_state.on_read = [&](uint32_t) {
        ASSERT_EQ(vid_last_frame(frame.data(), 64, 48), 1);
        int black = 0;
        // Counts black pixels along row 24 of the displayed frame.
        for (int x = 0; x < 64; ++x) black += (frame[size_t(24 * 64 + x)] & 0xFFFFFF) == 0;
        black_columns_seen.insert(black);
    };
    // The effect draws straight into the locked primary surface at its own pitch.
    uint8_t* buffer = gfx_lock_primary_surface();
    ASSERT_NE(buffer, nullptr);
    gfx_screen_transition(TRANSITION_BARS_VERTICAL, buffer, gfx_primary_pitch);
    clock_state.on_read = nullptr;
    // The same buffer pointer afterwards, with a successful unlock, shows the lock is held again
    // once the effect returns.
    EXPECT_EQ(gfx_primary_buffer, buffer);
    EXPECT_EQ(gfx_unlock_primary_surface(), 1);
    // 16 steps of four columns each: the screen showed every stage from none
    // to all but the last.
    EXPECT_GE(black_columns_seen.size(), 16u);
    ASSERT_EQ(vid_last_frame(frame.data(), 64, 48), 1);
    // Once the effect has finished, the whole sampled row is black.
    for (int x = 0; x < 64; ++x) EXPECT_EQ(frame[size_t(24 * 64 + x)] & 0xFFFFFF, 0u) << x;
    gfx_shutdown();
    vid_close_window();
}

}  // namespace
