// Showcase scenes around the display and the devices: the windowed mode, MIDI
// songs with their status, the mouse and game controller, and the diagnostic
// log written to a file.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/gfx/gfx.h"
#include "engine/gfx/line.h"
#include "engine/input/input.h"
#include "engine/platform/synth.h"
#include "engine/platform/vid.h"
#include "engine/sound/midi.h"
#include "shell/log.h"
#include "tools/showcase/showcase.h"

namespace {

// ---- Windowed mode -----------------------------------------------------------

int windowed_enter() {
    // Ready only when the display really came up windowed; otherwise the loop shows the note
    // instead of frames.
    return screen_windowed == 1;
}

void windowed_frame(int n) {
    for (int i = 0; i < 256; ++i) {
        const int x = 360 + (i % 16) * 16;
        const int y = 60 + (i / 16) * 16;
        gfx_fill_rect(x, y, x + 14, y + 14, i, gfx_back);
    }
    // Moves right 3 pixels a frame and jumps back every 260: n=87 gives x=41.
    const int x = 40 + (n * 3) % 260;
    gfx_fill_rect(x, 360, x + 40, 400, showcase_color8(255, 200, 0), gfx_back);
    VidRect window{};
    vid_window_rect(&window);
    VidRect output{};
    // The window rectangle and the rectangle the picture fills inside it are printed side by side.
    vid_output_rect(&output);
    showcase_text(20, 60, RGB(255, 255, 255), "windowed mode, 8 bits per pixel");
    showcase_text(20, 90, RGB(255, 255, 255), "window at %d,%d size %dx%d", int(window.left), int(window.top),
                  int(window.right - window.left), int(window.bottom - window.top));
    showcase_text(20, 110, RGB(255, 255, 255), "picture at %d,%d size %dx%d", int(output.left), int(output.top),
                  int(output.right - output.left), int(output.bottom - output.top));
    showcase_text(20, 140, RGB(255, 255, 255), "the desktop keeps palette entries");
    // Flags of entries 0 and 255 are printed as a check of the two ranges the desktop keeps.
    showcase_text(20, 160, RGB(255, 255, 255), "0-9 and 246-255 (flags %d, %d)", gfx_palette_entries[0].flags,
                  gfx_palette_entries[255].flags);
}

std::string windowed_report() {
    VidRect window{};
    vid_window_rect(&window);
    char text[96];
    std::snprintf(text, sizeof text, "windowed=%d bpp=%d window=%dx%d", int(screen_windowed), int(screen_bpp),
                  int(window.right - window.left), int(window.bottom - window.top));
    return text;
}

// ---- MIDI ----------------------------------------------------------------------

struct Song {
    std::string name;
    // From midi_load; a negative id marks a file that failed to load, shown as "not loaded".
    int id;
};
std::vector<Song> songs;
// Set only by play_song and only when midi_play succeeds.
int playing_song = -1;  // index into songs

const char* state_name(int state) {
    switch (state) {
        case MIDI_LOADED: return "loaded";
        case MIDI_PLAYING: return "PLAYING";
        case MIDI_STOPPED: return "stopped";
        // Any value other than the three named states reads "free".
        default: return "free";
    }
}

// A failed play keeps the old index, so the next SPACE tries the same song again.
void play_song(size_t index) {
    if (index < songs.size() && songs[index].id >= 0 && midi_play(songs[index].id)) {
        playing_song = int(index);
    }
}

int midi_enter() {
    songs.clear();
    playing_song = -1;
    std::error_code ec;
    std::vector<std::string> names;
    // With the error_code form, a missing MIDI directory yields no entries instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator("MIDI", ec)) {
        const std::string name = entry.path().filename().string();
        // Matches only the upper-case suffix on a longer name: "A.MID" counts, ".MID" and "a.mid"
        // do not.
        if (name.size() > 4 && name.substr(name.size() - 4) == ".MID") {
            names.push_back(name);
        }
    }
    // Sorted so the list order does not depend on directory order.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        // Every match gets an entry even when loading fails.
        songs.push_back({name, midi_load(("MIDI/" + name).c_str())});
    }
    // With no songs the bounds check makes this do nothing.
    play_song(0);
    return 1;
}

void midi_frame(int) {
    if (showcase_pressed(DIK_SPACE) && !songs.empty()) {
        // From -1 it starts at 0; otherwise the next index wraps: with three songs, index 2 goes
        // to 0.
        play_song(playing_song < 0 ? 0 : size_t(playing_song + 1) % songs.size());
    }
    if (showcase_pressed(DIK_RETURN) && midi_current >= 0) {
        // playing_song keeps its index, so the next SPACE moves on from the stopped song.
        midi_stop(midi_current);
    }
    if (!synth_ready()) {
        showcase_text(20, 60, RGB(255, 200, 80), "No sound device or no SoundFont: the songs stay silent.");
    }
    if (songs.empty()) {
        showcase_text(20, 90, RGB(255, 200, 80), "No MIDI/*.MID files were found.");
    }
    int y = 100;
    for (const Song& song : songs) {
        // Unloaded songs are not queried; their 0 only picks the colour.
        const int state = song.id >= 0 ? midi_status(song.id) : 0;
        const COLORREF color = state == MIDI_PLAYING ? RGB(80, 255, 80) : RGB(220, 220, 220);
        if (song.id >= 0) {
            showcase_text(40, y, color, "%-12s id %d   %s", song.name.c_str(), song.id, state_name(state));
        } else {
            showcase_text(40, y, RGB(255, 120, 120), "%-12s not loaded", song.name.c_str());
        }
        y += 24;
    }
    showcase_text(40, y + 20, RGB(255, 255, 255), "midi_current = %d", midi_current);
    if (showcase_headless()) {
        showcase_text(40, y + 44, RGB(255, 255, 255), "audio peak this frame: %d", showcase_audio_peak());
    }
    showcase_text(40, 430, RGB(255, 255, 255), "SPACE: play the next song   RETURN: stop");
}

void midi_leave() {
    for (const Song& song : songs) {
        midi_delete(song.id);
    }
    songs.clear();
}

std::string midi_report() {
    // -1 when no song started; the status is then reported as 0.
    const int id = playing_song >= 0 ? songs[size_t(playing_song)].id : -1;
    char text[128];
    std::snprintf(text, sizeof text, "songs=%d current=%d status=%d peak=%d", int(songs.size()), midi_current,
                  id >= 0 ? midi_status(id) : 0, showcase_audio_peak());
    return text;
}

// ---- Mouse and game controller -------------------------------------------------

int pointer_x = 320;
int pointer_y = 240;
int wheel = 0;

int input_enter() {
    // Each entry recentres the pointer and zeroes the wheel total.
    pointer_x = 320;
    pointer_y = 240;
    wheel = 0;
    return 1;
}

// Fills in proportion: value 0 on -100..100 fills 100 of the 200 pixels. Equal bounds give no
// fill, and the clamp keeps out-of-range values inside the bar.
void bar(int x, int y, int value, int low, int high, const char* label) {
    const int width = 200;
    gfx_fill_rect(x, y, x + width, y + 12, showcase_color8(60, 60, 60), gfx_back);
    const int filled = high > low ? (value - low) * width / (high - low) : 0;
    gfx_fill_rect(x, y, x + std::clamp(filled, 0, width), y + 12, showcase_color8(80, 200, 80), gfx_back);
    showcase_text(x + width + 10, y - 3, RGB(255, 255, 255), "%s %d", label, value);
}

void input_frame(int) {
    // mouse_state holds relative motion, summed here; x stays on screen and y below the header.
    pointer_x = std::clamp(pointer_x + int(mouse_state.x), 0, screen_width - 1);
    pointer_y = std::clamp(pointer_y + int(mouse_state.y), SHOWCASE_TOP, screen_height - 1);
    // z is summed so the wheel shows a running total since enter.
    wheel += mouse_state.z;

    showcase_text(20, 50, RGB(255, 255, 255), "mouse: motion %d,%d  wheel %d", int(mouse_state.x),
                  int(mouse_state.y), wheel);
    for (int b = 0; b < 4; ++b) {
        // Four boxes 50 pixels apart, red when the button is held.
        const int held = mouse_state.buttons[b] != 0;
        gfx_fill_rect(20 + b * 50, 75, 60 + b * 50, 105, showcase_color8(held ? 255 : 60, held ? 80 : 60, 60),
                      gfx_back);
    }
    showcase_text(230, 80, RGB(255, 255, 255), "buttons 1-4");

    if (joy_found) {
        showcase_text(20, 120, RGB(255, 255, 255), "controller: %s", joy_name);
        // The bars assume -100..100 for X and Y and 0..65535 for the other axes.
        bar(20, 150, joy_state.x, -100, 100, "X");
        bar(20, 170, joy_state.y, -100, 100, "Y");
        bar(20, 190, joy_state.z, 0, 65535, "Z");
        bar(20, 210, joy_state.rx, 0, 65535, "RX");
        bar(20, 230, joy_state.ry, 0, 65535, "RY");
        bar(20, 250, joy_state.rz, 0, 65535, "RZ");
        for (int b = 0; b < 32; ++b) {
            const int held = joy_state.buttons[b] != 0;
            // Two rows of 16, 24 pixels apart: button 17 is at x=44, y=304.
            const int x = 20 + (b % 16) * 24;
            const int y = 280 + (b / 16) * 24;
            gfx_fill_rect(x, y, x + 20, y + 20, showcase_color8(held ? 255 : 60, held ? 200 : 60, 60), gfx_back);
        }
        // A hat value of 0xFFFFFFFF prints as -1.
        showcase_text(420, 290, RGB(255, 255, 255), "hat %d", joy_state.pov[0] == 0xFFFFFFFFu ? -1 : int(joy_state.pov[0]));
    } else {
        showcase_text(20, 150, RGB(255, 200, 80), "no game controller attached");
    }

    std::string held;
    for (int k = 0; k < 256; ++k) {
        // Lists every scan code whose state is non-zero.
        if (keyboard_state[size_t(k)]) {
            held += std::to_string(k) + " ";
        }
    }
    showcase_text(20, 340, RGB(255, 255, 255), "keys held (scan codes): %s", held.c_str());

    // The pointer follows the mouse's relative motion.
    uint8_t* buffer = gfx_lock_back_surface();
    const int white = showcase_color8(255, 255, 255);
    // The cross arms reach 10 pixels past a pointer that may sit on the edge, so the clipping line
    // call is used.
    draw_clip_line8(pointer_x - 10, pointer_y, pointer_x + 10, pointer_y, white, buffer, gfx_back_pitch);
    draw_clip_line8(pointer_x, pointer_y - 10, pointer_x, pointer_y + 10, white, buffer, gfx_back_pitch);
    gfx_unlock_back_surface();
}

std::string input_report() {
    char text[256];
    std::string held;
    for (int b = 0; b < 32; ++b) {
        // Joined without a trailing comma; none held prints "-".
        if (joy_state.buttons[b]) {
            held += (held.empty() ? "" : ",") + std::to_string(b);
        }
    }
    // snprintf truncates the line at 255 characters if many buttons are held.
    std::snprintf(text, sizeof text, "pointer=%d,%d buttons=%d%d%d%d controller=%d x=%d y=%d held=%s hat=%d",
                  pointer_x, pointer_y, mouse_state.buttons[0] != 0, mouse_state.buttons[1] != 0,
                  mouse_state.buttons[2] != 0, mouse_state.buttons[3] != 0, joy_found, int(joy_state.x),
                  int(joy_state.y), held.empty() ? "-" : held.c_str(),
                  joy_state.pov[0] == 0xFFFFFFFFu ? -1 : int(joy_state.pov[0]));
    return text;
}

// ---- Diagnostic log ------------------------------------------------------------

int log_lines = 0;

int log_enter() {
    log_lines = 0;
    // A failed open sets the note and returns 0, so the scene shows why.
    if (!log_open(showcase_log_path(), nullptr)) {
        showcase_set_note(std::string("cannot open the log file ") + showcase_log_path());
        return 0;
    }
    // Each entry starts with a newline, so it begins its own line in the file.
    log_write("\nshowcase: the log scene starts");
    return 1;
}

void log_frame(int n) {
    // One line on frames 0, 10, 20 and so on; log_lines counts only these, not the start line.
    if (n % 10 == 0) {
        log_write("\nframe %d: pointer motion %d,%d, screen %dx%d at %d bits", n, int(mouse_state.x),
                  int(mouse_state.y), int(screen_width), int(screen_height), int(screen_bpp));
        ++log_lines;
    }
    // The file as it stands, last lines first in view.
    std::ifstream in(showcase_log_path());
    // The whole file is read again each frame; the deque keeps at most 16 lines, dropping the
    // oldest, so it ends with the file's last 16.
    std::deque<std::string> tail;
    std::string line;
    while (std::getline(in, line)) {
        tail.push_back(line);
        if (tail.size() > 16) {
            tail.pop_front();
        }
    }
    showcase_text(20, 50, RGB(255, 255, 255), "log_open / log_write to %s", showcase_log_path());
    int y = 80;
    for (const std::string& text : tail) {
        showcase_text(20, y, RGB(180, 255, 180), "%s", text.c_str());
        y += 20;
    }
}

void log_leave() {
    // Closing on leave means a second visit opens the file again in log_enter.
    log_close();
}

std::string log_report() {
    return std::string("file=") + showcase_log_path() + " lines=" + std::to_string(log_lines);
}

}  // namespace

// The only scene in this file with windowed set to 1.
const Scene scene_windowed = {"windowed", "The windowed display mode", DIK_0, 8, 1,
                              windowed_enter, windowed_frame, nullptr, windowed_report};
const Scene scene_midi = {"midi", "MIDI songs and their status", DIK_M, 8, 0,
                          midi_enter, midi_frame, midi_leave, midi_report};
const Scene scene_input = {"input", "Mouse and game controller", DIK_I, 8, 0,
                           input_enter, input_frame, nullptr, input_report};
const Scene scene_log = {"log", "The diagnostic log written to a file", DIK_L, 8, 0,
                         log_enter, log_frame, log_leave, log_report};
