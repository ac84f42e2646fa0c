// Palette operations: entries, whole palettes, palette files, rotation and
// blinkers on the display palette (gfx_palette) and the engine's copy.
#include "engine/gfx/pal.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace {

// Slot table for pal_blink_colors; a slot is free while its state is 0. DELETE and UPDATE check id
// with index_ok, whose bound of 256 equals MAX_BLINKERS, so the two limits must change together.
std::array<Blinker, MAX_BLINKERS> blinkers{};
bool blinkers_ready = false;

// The display palette may not exist yet (display not started): then only the
// engine's copy changes.
void display_set(int first, int count, const PaletteEntry* entries)
{
    // The count check means that when pal_rotate_colors passes n - 1 = 0 (first equals last), the
    // video layer is not called.
    if (gfx_palette != nullptr && count > 0)
        vid_palette_set(gfx_palette, first, count, entries);
}

void display_get(int first, int count, PaletteEntry* entries)
{
    if (gfx_palette != nullptr && count > 0)
        vid_palette_get(gfx_palette, first, count, entries);
}

bool index_ok(int index) { return index >= 0 && index < 256; }

} // namespace

// The display is written before the engine's copy, so both hold *color afterwards; a null color or
// an index outside 0..255 returns 0.
int pal_set_entry(int index, const PaletteEntry* color)
{
    if (color == nullptr || !index_ok(index))
        return 0;
    display_set(index, 1, color);
    gfx_palette_entries[index] = *color;
    return 1;
}

int pal_get_entry(int index, PaletteEntry* color)
{
    if (color == nullptr || !index_ok(index))
        return 0;
    *color = gfx_palette_entries[index];
    return 1;
}

int pal_set_palette(const PaletteEntry* palette)
{
    if (palette == nullptr)
        return 0;
    // Copies all 256 entries, then pushes the engine's copy to the display so the two match.
    std::memmove(gfx_palette_entries, palette, sizeof(PaletteEntry) * 256);
    display_set(0, 256, gfx_palette_entries);
    return 1;
}

int pal_save_palette(PaletteEntry* palette)
{
    if (palette == nullptr)
        return 0;
    std::memmove(palette, gfx_palette_entries, sizeof(PaletteEntry) * 256);
    return 1;
}

int pal_load_file(const char* name, PaletteEntry* palette)
{
    if (name == nullptr || palette == nullptr)
        return 0;
    FILE* file = std::fopen(name, "r");
    if (file == nullptr)
        return 0;
    // Scanning stops at the first entry that is not four numbers; the rest
    // keep what the caller's array held.
    for (int i = 0; i < 256; i++) {
        int r = 0, g = 0, b = 0, f = 0;
        if (std::fscanf(file, "%d %d %d %d", &r, &g, &b, &f) != 4)
            break;
        // Each number keeps only its low eight bits, so 300 becomes 44.
        palette[i].red = static_cast<uint8_t>(r);
        palette[i].green = static_cast<uint8_t>(g);
        palette[i].blue = static_cast<uint8_t>(b);
        palette[i].flags = static_cast<uint8_t>(f);
    }
    std::fclose(file);
    // Returns 1 even when no entry could be read.
    return 1;
}

int pal_save_file(const char* name, const PaletteEntry* palette)
{
    if (name == nullptr || palette == nullptr)
        return 0;
    FILE* file = std::fopen(name, "w");
    if (file == nullptr)
        return 0;
    // The line break goes before each entry, so the file starts with an empty line; fscanf skips
    // it when reading back.
    for (int i = 0; i < 256; i++)
        std::fprintf(file, "\n%d %d %d %d", palette[i].red, palette[i].green, palette[i].blue,
                     palette[i].flags);
    // A full disk shows up at close; report it rather than claim success.
    return std::fclose(file) == 0 ? 1 : 0;
}

int pal_rotate_colors(int first, int last)
{
    if (!index_ok(first) || !index_ok(last) || first > last)
        return 0;
    // Without a display there is nothing to rotate; the engine's copy is left unchanged.
    if (gfx_palette == nullptr)
        return 1;
    // Example: first 10 and last 13 give n 4; work holds old 10..13, old 10..12 go to 11..13, then
    // old 13 (work[3]) goes to 10.
    const int n = last - first + 1;
    std::array<PaletteEntry, 256> work{};
    display_get(first, n, work.data());
    display_set(first + 1, n - 1, work.data());
    display_set(first, 1, &work[n - 1]);
    // Reading the whole display back makes the engine's copy follow the rotation.
    display_get(0, 256, gfx_palette_entries);
    return 1;
}

int pal_blink_colors(int command, const Blinker* blinker, int id)
{
    if (!blinkers_ready) {
        blinkers.fill(Blinker{});
        blinkers_ready = true;
    }
    switch (command) {
    case BLINKER_ADD: {
        // The colour index is checked here so later display_set calls for this slot never see one
        // outside 0..255.
        if (blinker == nullptr || !index_ok(blinker->color_index))
            return -1;
        for (int slot = 0; slot < MAX_BLINKERS; slot++) {
            Blinker& b = blinkers[slot];
            if (b.state != 0)
                continue;
            // The caller's counter and state are replaced, so every new blinker starts its off
            // phase at count 0.
            b = *blinker;
            b.counter = 0;
            b.state = BLINKER_OFF;
            display_set(b.color_index, 1, &b.off_color);
            return slot;
        }
        // A full table: -1, so that callers cannot mistake it for slot 1.
        return -1;
    }
    case BLINKER_DELETE: {
        if (!index_ok(id) || blinkers[id].state == 0)
            return -1;
        // Clearing the slot frees it; the displayed colour stays whatever the blinker last set.
        blinkers[id] = Blinker{};
        return id;
    }
    case BLINKER_UPDATE: {
        if (blinker == nullptr || !index_ok(id) || blinkers[id].state == 0)
            return -1;
        // color_index, counter and state are kept; the new colour of the current phase is shown at
        // once.
        Blinker& b = blinkers[id];
        b.on_color = blinker->on_color;
        b.off_color = blinker->off_color;
        b.on_time = blinker->on_time;
        b.off_time = blinker->off_time;
        display_set(b.color_index, 1, b.state == BLINKER_OFF ? &b.off_color : &b.on_color);
        return id;
    }
    case BLINKER_RUN: {
        // Each active blinker counts one call per RUN; with off_time 3 the on phase starts on the
        // third call, and a time of 0 or less flips the phase on every call.
        for (Blinker& b : blinkers) {
            if (b.state == BLINKER_OFF) {
                if (++b.counter >= b.off_time) {
                    b.counter = 0;
                    b.state = BLINKER_ON;
                    display_set(b.color_index, 1, &b.on_color);
                }
            } else if (b.state == BLINKER_ON) {
                if (++b.counter >= b.on_time) {
                    b.counter = 0;
                    b.state = BLINKER_OFF;
                    display_set(b.color_index, 1, &b.off_color);
                }
            }
        }
        return 1;
    }
    default:
        return 1;
    }
}
