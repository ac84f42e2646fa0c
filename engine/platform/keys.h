// Keyboard, mouse and game-controller source for the input layer: SDL's devices
// translated to scan-code bytes and plain records, or a scripted keyboard.
// Only keys.cpp sees SDL; the input module (engine/input) reads through here.
#pragma once

#include <cstdint>
#include <string>

// ---- Keyboard ---------------------------------------------------------------

// The current keyboard as 256 bytes indexed by scan code (the DIK_ values of
// engine/input/input.h): 0x80 while the key is held, 0 otherwise. Comes from
// the script while one is active, else from SDL's keyboard state (brought up
// to date by the video layer's event pump, or by keys_pump). Never null; the
// array lives as long as the program.
const uint8_t* keys_state();

// Non-zero while the key with this scan code is held, from the same source as
// keys_state (the frame's live query of SPACE and ESCAPE). 0 for codes
// outside 0-255.
int keys_async(int scan);

// Asks SDL for pending desktop events so that its keyboard and mouse state are
// current. Harmless when SDL's video is not running.
void keys_pump();

// Replaces the real keyboard with a script: after keys_script_begin every key
// reads as released until keys_script_set marks it held (held != 0) or
// released again; keys_script_end returns to the real keyboard. Used by the
// replay tool and by tests. Codes outside 0-255 are ignored.
void keys_script_begin();
void keys_script_set(int scan, int held);
void keys_script_end();

// The scan code (0-255) for an SDL scancode number, or 0 when the key has
// none. Exposed for tests.
int keys_scan_from_sdl(int sdl_scancode);

// ---- Mouse -----------------------------------------------------------------

// Relative motion since the previous read and the first four buttons
// (0x80 while held).
struct KeysMouse {
    int32_t dx;
    int32_t dy;
    int32_t wheel;
    uint8_t buttons[4];
};

// Starts collecting mouse motion (the wheel is summed from events seen by
// keys_pump and by the video layer's pump). Returns 1 on success.
int keys_mouse_open();

// Fills *out with the motion since the previous read. Returns 1 on success,
// 0 when the mouse was not opened.
int keys_mouse_read(KeysMouse* out);

void keys_mouse_close();

// ---- Game controller --------------------------------------------------------

enum {
    KEYS_JOY_AXES = 8,     // X, Y, Z, RX, RY, RZ, then two sliders
    KEYS_JOY_HATS = 4,
    KEYS_JOY_BUTTONS = 32,
};

// Identity of a controller: its 16-byte GUID and its product name (UTF-8,
// whole; the input layer shortens it for its record).
struct KeysJoyInfo {
    uint8_t guid[16];
    std::string name;
};

// Raw controller state: the first axis_count axes -32768..32767 (the rest,
// which the device lacks, 0), hats as SDL hat bit masks (up 1, right 2,
// down 4, left 8; 0 centred; -1 when the device lacks the hat), buttons 0x80
// while held.
struct KeysJoyRaw {
    int32_t axis_count;
    int32_t axes[KEYS_JOY_AXES];
    int32_t hats[KEYS_JOY_HATS];
    uint8_t buttons[KEYS_JOY_BUTTONS];
};

// Fills *info for the first attached controller without opening it.
// Returns 1 if there is one, 0 if none is attached.
int keys_joy_find(KeysJoyInfo* info);

// Opens the first attached controller. Returns 1 on success, 0 if none is
// attached or it cannot be opened.
int keys_joy_open();

// Reads the open controller. Returns 1 on success, 0 if none is open or it
// was unplugged.
int keys_joy_read(KeysJoyRaw* out);

void keys_joy_close();
