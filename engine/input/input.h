// Input layer: keyboard, mouse and first game controller read by polling once
// per frame into fixed module-level records. Needs the platform's keys module.
#pragma once

#include <array>
#include <cstdint>

// ---- Scan codes: index into keyboard_state -------------------------------------

constexpr int DIK_ESCAPE = 0x01;
constexpr int DIK_1 = 0x02;
constexpr int DIK_2 = 0x03;
constexpr int DIK_3 = 0x04;
constexpr int DIK_4 = 0x05;
constexpr int DIK_5 = 0x06;
constexpr int DIK_6 = 0x07;
constexpr int DIK_7 = 0x08;
constexpr int DIK_8 = 0x09;
constexpr int DIK_9 = 0x0A;
constexpr int DIK_0 = 0x0B;
constexpr int DIK_MINUS = 0x0C;
constexpr int DIK_EQUALS = 0x0D;
constexpr int DIK_BACK = 0x0E;
constexpr int DIK_TAB = 0x0F;
constexpr int DIK_Q = 0x10;
constexpr int DIK_W = 0x11;
constexpr int DIK_E = 0x12;
constexpr int DIK_R = 0x13;
constexpr int DIK_T = 0x14;
constexpr int DIK_Y = 0x15;
constexpr int DIK_U = 0x16;
constexpr int DIK_I = 0x17;
constexpr int DIK_O = 0x18;
constexpr int DIK_P = 0x19;
constexpr int DIK_LBRACKET = 0x1A;
constexpr int DIK_RBRACKET = 0x1B;
constexpr int DIK_RETURN = 0x1C;
constexpr int DIK_LCONTROL = 0x1D;
constexpr int DIK_A = 0x1E;
constexpr int DIK_S = 0x1F;
constexpr int DIK_D = 0x20;
constexpr int DIK_F = 0x21;
constexpr int DIK_G = 0x22;
constexpr int DIK_H = 0x23;
constexpr int DIK_J = 0x24;
constexpr int DIK_K = 0x25;
constexpr int DIK_L = 0x26;
constexpr int DIK_SEMICOLON = 0x27;
constexpr int DIK_APOSTROPHE = 0x28;
constexpr int DIK_GRAVE = 0x29;
constexpr int DIK_LSHIFT = 0x2A;
constexpr int DIK_BACKSLASH = 0x2B;
constexpr int DIK_Z = 0x2C;
constexpr int DIK_X = 0x2D;
constexpr int DIK_C = 0x2E;
constexpr int DIK_V = 0x2F;
constexpr int DIK_B = 0x30;
constexpr int DIK_N = 0x31;
constexpr int DIK_M = 0x32;
constexpr int DIK_COMMA = 0x33;
constexpr int DIK_PERIOD = 0x34;
constexpr int DIK_SLASH = 0x35;
constexpr int DIK_RSHIFT = 0x36;
constexpr int DIK_MULTIPLY = 0x37;   // keypad *
constexpr int DIK_LMENU = 0x38;      // left Alt
constexpr int DIK_SPACE = 0x39;
constexpr int DIK_CAPITAL = 0x3A;    // Caps Lock
constexpr int DIK_F1 = 0x3B;
constexpr int DIK_F2 = 0x3C;
constexpr int DIK_F3 = 0x3D;
constexpr int DIK_F4 = 0x3E;
constexpr int DIK_F5 = 0x3F;
constexpr int DIK_F6 = 0x40;
constexpr int DIK_F7 = 0x41;
constexpr int DIK_F8 = 0x42;
constexpr int DIK_F9 = 0x43;
constexpr int DIK_F10 = 0x44;
constexpr int DIK_NUMLOCK = 0x45;
constexpr int DIK_SCROLL = 0x46;
constexpr int DIK_NUMPAD7 = 0x47;
constexpr int DIK_NUMPAD8 = 0x48;
constexpr int DIK_NUMPAD9 = 0x49;
constexpr int DIK_SUBTRACT = 0x4A;   // keypad -
constexpr int DIK_NUMPAD4 = 0x4B;
constexpr int DIK_NUMPAD5 = 0x4C;
constexpr int DIK_NUMPAD6 = 0x4D;
constexpr int DIK_ADD = 0x4E;        // keypad +
constexpr int DIK_NUMPAD1 = 0x4F;
constexpr int DIK_NUMPAD2 = 0x50;
constexpr int DIK_NUMPAD3 = 0x51;
constexpr int DIK_NUMPAD0 = 0x52;
constexpr int DIK_DECIMAL = 0x53;    // keypad .
constexpr int DIK_OEM_102 = 0x56;    // the extra key left of Z on 102-key boards
constexpr int DIK_F11 = 0x57;
constexpr int DIK_F12 = 0x58;
constexpr int DIK_F13 = 0x64;
constexpr int DIK_F14 = 0x65;
constexpr int DIK_F15 = 0x66;
constexpr int DIK_NUMPADEQUALS = 0x8D;
constexpr int DIK_NEXTTRACK = 0x99;
constexpr int DIK_NUMPADENTER = 0x9C;
constexpr int DIK_RCONTROL = 0x9D;
constexpr int DIK_MUTE = 0xA0;
constexpr int DIK_PLAYPAUSE = 0xA2;
constexpr int DIK_MEDIASTOP = 0xA4;
constexpr int DIK_VOLUMEDOWN = 0xAE;
constexpr int DIK_VOLUMEUP = 0xB0;
constexpr int DIK_NUMPADCOMMA = 0xB3;
constexpr int DIK_DIVIDE = 0xB5;     // keypad /
constexpr int DIK_SYSRQ = 0xB7;      // Print Screen
constexpr int DIK_RMENU = 0xB8;      // right Alt
constexpr int DIK_PAUSE = 0xC5;
constexpr int DIK_HOME = 0xC7;
constexpr int DIK_UP = 0xC8;
constexpr int DIK_PRIOR = 0xC9;      // Page Up
constexpr int DIK_LEFT = 0xCB;
constexpr int DIK_RIGHT = 0xCD;
constexpr int DIK_END = 0xCF;
constexpr int DIK_DOWN = 0xD0;
constexpr int DIK_NEXT = 0xD1;       // Page Down
constexpr int DIK_INSERT = 0xD2;
constexpr int DIK_DELETE = 0xD3;
constexpr int DIK_LWIN = 0xDB;
constexpr int DIK_RWIN = 0xDC;
constexpr int DIK_APPS = 0xDD;
constexpr int DIK_PREVTRACK = 0x90;

// ---- Records ---------------------------------------------------------------------

// Mouse: relative motion since the previous read (x, y, wheel z) and four
// button bytes (0x80 while held). 16 bytes.
struct MouseState {
    int32_t x;
    int32_t y;
    int32_t z;
    uint8_t buttons[4];
};

// Game controller: six absolute axes (X and Y in the ranges given to
// joy_init, the others 0-65535), two sliders (0-65535), four point-of-view
// hats in hundredths of a degree clockwise from straight ahead (0xFFFFFFFF
// centred or absent) and 32 button bytes (0x80 while held). 80 bytes.
struct JoyState {
    int32_t x;
    int32_t y;
    int32_t z;
    int32_t rx;
    int32_t ry;
    int32_t rz;
    int32_t slider[2];
    uint32_t pov[4];
    uint8_t buttons[32];
};

// 256 bytes indexed by scan code (DIK_*): 0x80 while held, 0 otherwise.
// Filled by kbd_read; any non-zero byte counts as held.
extern std::array<uint8_t, 256> keyboard_state;
// Filled by mouse_read.
extern MouseState mouse_state;
// Filled by joy_read.
extern JoyState joy_state;
// Instance GUID of the chosen controller; all zeros until one is found.
extern std::array<uint8_t, 16> joy_guid;
// Product name of the chosen controller, NUL-terminated (cut if longer).
extern char joy_name[80];
// 1 once joy_init has succeeded; never reset.
extern int joy_found;

// ---- Operations (1 on success, 0 on failure) --------------------------------------

// Starts the input layer. Call first.
int input_init();
// Ends the input layer, releasing every device it made. Call last.
void input_shutdown();

// Creates the keyboard device. Requires input_init.
int kbd_init();
// Creates the mouse device. Requires input_init.
int mouse_init();
// Finds and opens the first attached game controller; X is scaled into
// min_x..max_x, Y into min_y..max_y, with a dead zone of dead_zone_percent
// per cent around the centre of each. Returns 0 when none is attached.
int joy_init(int min_x, int max_x, int min_y, int max_y, int dead_zone_percent);

// Called by joy_init for each attached controller: copies the 16-byte GUID to
// the 16 bytes that `context` points at and the name (at most 79 bytes, cut
// at a character boundary) into joy_name. Returns 0 to stop at the first.
int joy_enum_callback(const uint8_t* guid, const char* name, void* context);

// Copy the device's current state into its record. Before the device exists
// kbd_read and mouse_read zero their record and return 0; joy_read returns 0
// and leaves joy_state untouched until a joy_init has succeeded.
int kbd_read();
int mouse_read();
int joy_read();

// Release a device; later reads behave as if it had never been created.
void kbd_release();
void mouse_release();
void joy_release();

// Scales a raw controller axis (-32768..32767, centre 0) into min..max with a
// dead zone of `dead_zone` ten-thousandths of the distance from centre to
// either end: inside it the axis reads as the centre of the range, outside it
// the rest of the travel is spread over the whole half-range.
int32_t joy_scale_axis(int32_t raw, int32_t min, int32_t max, int32_t dead_zone);

// A hat position as SDL reports it (bit mask: up 1, right 2, down 4, left 8)
// in hundredths of a degree clockwise from up; 0xFFFFFFFF when centred.
uint32_t joy_hat_to_pov(int hat);
