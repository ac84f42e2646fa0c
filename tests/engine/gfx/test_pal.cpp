// Palette operations: files, the display palette versus the engine's copy,
// rotation and the blinker timeline.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/gfx/pal.h"
#include "test_bmp_files.h"

namespace {

// Builds 256 entries that each differ from the others; i * 3 and i % 8 narrow to a byte, so entry
// 255 holds 255, 0, 253 and 7.
std::vector<PaletteEntry> some_palette()
{
    std::vector<PaletteEntry> p(256);
    for (int i = 0; i < 256; i++)
        p[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                     static_cast<uint8_t>(i * 3), static_cast<uint8_t>(i % 8)};
    return p;
}

// Reads the file byte by byte and returns an empty string when it cannot be opened, which the test
// then rejects.
std::string read_all(const std::string& path)
{
    std::string text;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return text;
    for (int c; (c = std::fgetc(file)) != EOF;)
        text.push_back(static_cast<char>(c));
    std::fclose(file);
    return text;
}

// Compares the four bytes of an entry; the 1024-byte comparisons below rely on the same size for
// 256 entries.
bool same(const PaletteEntry& a, const PaletteEntry& b) { return std::memcmp(&a, &b, 4) == 0; }

// A display palette for the test, released at the end.
struct DisplayPalette {
    // Creates a display palette of 256 zero entries and stores it in the global gfx_palette, which
    // the pal_ calls then write to alongside the engine's copy.
    DisplayPalette()
    {
        const std::vector<PaletteEntry> zero(256, PaletteEntry{});
        gfx_palette = vid_palette_create(zero.data());
    }
    // Resets the global to nullptr after destroying it, so a later test starts with no display, as
    // OperationsWithoutADisplayKeepTheCopy asserts.
    ~DisplayPalette()
    {
        vid_palette_destroy(gfx_palette);
        gfx_palette = nullptr;
    }
    // Reads a single entry back as the display holds it, independent of the engine's copy.
    PaletteEntry shown(int index) const
    {
        PaletteEntry e{};
        vid_palette_get(gfx_palette, index, 1, &e);
        return e;
    }
};

} // namespace

TEST(Pal, FileRoundTripAndLayout)
{
    const auto palette = some_palette();
    const std::string path = bmptest::write_temp("round.pal", {});
    ASSERT_EQ(pal_save_file(path.c_str(), palette.data()), 1);
    // Prefilling with 9s makes any entry the load skipped show up in the comparison.
    std::vector<PaletteEntry> back(256, PaletteEntry{9, 9, 9, 9});
    ASSERT_EQ(pal_load_file(path.c_str(), back.data()), 1);
    EXPECT_EQ(std::memcmp(back.data(), palette.data(), 1024), 0);

    const std::string text = read_all(path);
    ASSERT_FALSE(text.empty());
    // Each entry goes on its own line as its four byte values, with no index; a newline comes
    // before each line and none follows the last, which gives 256 newlines in all.
    EXPECT_EQ(text.front(), '\n');
    EXPECT_NE(text.back(), '\n');
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 256);
    EXPECT_EQ(text.substr(0, 13), "\n0 255 0 0\n1 ");
    EXPECT_NE(text.find("\n255 0 253 7"), std::string::npos);  // 255 * 3 keeps its low byte
}

TEST(Pal, LoadReadsAnyWhiteSpaceAndStopsAtGarbage)
{
    // Two entries over tabs and lines, then something that is not a number;
    // entries from there on keep what the array held. 300 keeps its low byte.
    const std::string text = "1\t2 3\n4  300 6\n7 8\nx 9 9 9 9";
    const std::string path =
        bmptest::write_temp("short.pal", std::vector<uint8_t>(text.begin(), text.end()));
    std::vector<PaletteEntry> palette(256, PaletteEntry{50, 51, 52, 53});
    // Stopping at garbage still counts as success: entries from index 2 on keep their prefilled
    // values.
    ASSERT_EQ(pal_load_file(path.c_str(), palette.data()), 1);
    EXPECT_TRUE(same(palette[0], PaletteEntry{1, 2, 3, 4}));
    EXPECT_TRUE(same(palette[1], PaletteEntry{44, 6, 7, 8}));
    EXPECT_TRUE(same(palette[2], PaletteEntry{50, 51, 52, 53}));
    EXPECT_TRUE(same(palette[255], PaletteEntry{50, 51, 52, 53}));

    // A path that cannot be opened makes both calls return 0.
    EXPECT_EQ(pal_load_file("no/such/dir/x.pal", palette.data()), 0);
    EXPECT_EQ(pal_save_file("no/such/dir/x.pal", palette.data()), 0);
}

// With a display present, setting one entry or a whole palette writes both the display and the
// copy.
TEST(Pal, EntriesAndPalettesGoToTheDisplayAndTheCopy)
{
    DisplayPalette display;
    const PaletteEntry c{10, 20, 30, 4};
    EXPECT_EQ(pal_set_entry(7, &c), 1);
    EXPECT_TRUE(same(display.shown(7), c));
    PaletteEntry got{};
    EXPECT_EQ(pal_get_entry(7, &got), 1);
    EXPECT_TRUE(same(got, c));

    const auto palette = some_palette();
    EXPECT_EQ(pal_set_palette(palette.data()), 1);
    std::vector<PaletteEntry> saved(256);
    EXPECT_EQ(pal_save_palette(saved.data()), 1);
    EXPECT_EQ(std::memcmp(saved.data(), palette.data(), 1024), 0);
    EXPECT_TRUE(same(display.shown(200), palette[200]));
}

// This relies on every earlier DisplayPalette having been destroyed. Without a display,
// pal_set_entry still updates the copy, and rotation returns 1 but leaves the copy unchanged.
TEST(Pal, OperationsWithoutADisplayKeepTheCopy)
{
    ASSERT_EQ(gfx_palette, nullptr);
    const PaletteEntry c{1, 2, 3, 0};
    EXPECT_EQ(pal_set_entry(3, &c), 1);
    EXPECT_TRUE(same(gfx_palette_entries[3], c));
    EXPECT_EQ(pal_rotate_colors(0, 5), 1);
    EXPECT_TRUE(same(gfx_palette_entries[3], c));
    Blinker blinker{3, {9, 9, 9, 0}, {8, 8, 8, 0}, 1, 1, 0, 0};
    EXPECT_EQ(pal_blink_colors(BLINKER_ADD, &blinker, 0), 0);
    // Running the blinkers with no display still returns 1.
    EXPECT_EQ(pal_blink_colors(BLINKER_RUN, nullptr, 0), 1);
}

TEST(Pal, RotationMovesColoursUpAndWrapsTheLast)
{
    DisplayPalette display;
    const PaletteEntry p{1, 1, 1, 0}, q{2, 2, 2, 0}, r{3, 3, 3, 0}, other{7, 7, 7, 0};
    pal_set_entry(9, &other);
    pal_set_entry(10, &p);
    pal_set_entry(11, &q);
    pal_set_entry(12, &r);
    pal_set_entry(13, &other);
    // Over the inclusive range 10..12, each colour moves up one index and the one at 12 wraps to
    // 10; the neighbours at 9 and 13 stay as they were.
    EXPECT_EQ(pal_rotate_colors(10, 12), 1);
    EXPECT_TRUE(same(display.shown(10), r));
    EXPECT_TRUE(same(display.shown(11), p));
    EXPECT_TRUE(same(display.shown(12), q));
    EXPECT_TRUE(same(display.shown(9), other));
    EXPECT_TRUE(same(display.shown(13), other));
    EXPECT_TRUE(same(gfx_palette_entries[10], r));  // read back into the copy

    // A range of a single index changes nothing and still succeeds.
    EXPECT_EQ(pal_rotate_colors(11, 11), 1);
    EXPECT_TRUE(same(display.shown(11), p));
}

TEST(Pal, BlinkerTimelineWritesTheDisplayOnly)
{
    DisplayPalette display;
    const PaletteEntry before{5, 5, 5, 0}, on{200, 0, 0, 0}, off{0, 0, 200, 0};
    pal_set_entry(40, &before);
    // The fourth and fifth fields are the on and off times. The add shows the off colour at once,
    // whatever the last two fields hold, and returns the slot id 0.
    Blinker blinker{40, on, off, 1, 2, 99, 99};
    const int id = pal_blink_colors(BLINKER_ADD, &blinker, 0);
    EXPECT_EQ(id, 0);
    EXPECT_TRUE(same(display.shown(40), off));
    // off_time 2, on_time 1: off, off, on, off, off, on ...
    const bool on_after_run[] = {false, true, false, false, true, false};
    for (int run = 0; run < 6; run++) {
        EXPECT_EQ(pal_blink_colors(BLINKER_RUN, nullptr, 0), 1);
        EXPECT_TRUE(same(display.shown(40), on_after_run[run] ? on : off)) << "after run " << run + 1;
    }
    // Blinking writes only the display, so the copy still holds the colour that was set before the
    // blinker.
    PaletteEntry copy{};
    pal_get_entry(40, &copy);
    EXPECT_TRUE(same(copy, before));

    const PaletteEntry green{0, 200, 0, 0};
    // An update replaces the colours and times but keeps index 40; the 77 it carries is ignored,
    // and entry 77 stays zero.
    Blinker changed{77, on, green, 1, 2, 0, 0};
    EXPECT_EQ(pal_blink_colors(BLINKER_UPDATE, &changed, id), id);
    EXPECT_TRUE(same(display.shown(40), green));  // still in the off phase
    EXPECT_TRUE(same(display.shown(77), PaletteEntry{}));

    // The first delete returns the id and the second returns -1, as does an update of a deleted
    // slot. Any other command number returns 1.
    EXPECT_EQ(pal_blink_colors(BLINKER_DELETE, nullptr, id), id);
    EXPECT_EQ(pal_blink_colors(BLINKER_DELETE, nullptr, id), -1);
    EXPECT_EQ(pal_blink_colors(BLINKER_UPDATE, &changed, id), -1);
    EXPECT_EQ(pal_blink_colors(BLINKER_RUN, nullptr, 0), 1);
    EXPECT_TRUE(same(display.shown(40), green));  // a deleted blinker leaves its colour
    EXPECT_EQ(pal_blink_colors(99, nullptr, 0), 1);
}

TEST(Pal, FullBlinkerTableRefusesTheAddWithMinusOne)
{
    DisplayPalette display;
    Blinker blinker{1, {1, 1, 1, 0}, {2, 2, 2, 0}, 1, 1, 0, 0};
    // Ids come out in slot order 0, 1, 2 and so on; this assumes the timeline test deleted its
    // blinker, which freed slot 0.
    for (int slot = 0; slot < MAX_BLINKERS; slot++)
        ASSERT_EQ(pal_blink_colors(BLINKER_ADD, &blinker, 0), slot);
    EXPECT_EQ(pal_blink_colors(BLINKER_ADD, &blinker, 0), -1);
    // A freed slot is the lowest free one and is taken again.
    EXPECT_EQ(pal_blink_colors(BLINKER_DELETE, nullptr, 1), 1);
    EXPECT_EQ(pal_blink_colors(BLINKER_ADD, &blinker, 0), 1);
}
