// Keyboard, mouse and game-controller source on SDL: SDL's keyboard state
// translated to scan-code bytes, relative mouse motion with a summed wheel,
// the first joystick's raw axes, hats and buttons; or a scripted keyboard.
#include "engine/platform/keys.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {

// SDL scancode (USB usage) to the keyboard's scan code. Keys with no scan
// code of their own are left out and read as never held.
constexpr std::pair<SDL_Scancode, uint8_t> SCAN_MAP[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03}, {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05}, {SDL_SCANCODE_5, 0x06}, {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08}, {SDL_SCANCODE_8, 0x09}, {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C}, {SDL_SCANCODE_EQUALS, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13}, {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17}, {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21}, {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24}, {SDL_SCANCODE_K, 0x25}, {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27}, {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29}, {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},
    // The ISO board's key left of Enter sends the same code as backslash.
    {SDL_SCANCODE_NONUSHASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_X, 0x2D}, {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F}, {SDL_SCANCODE_B, 0x30}, {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33}, {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_LALT, 0x38}, {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C}, {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E}, {SDL_SCANCODE_F5, 0x3F}, {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41}, {SDL_SCANCODE_F8, 0x42}, {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_KP_7, 0x47}, {SDL_SCANCODE_KP_8, 0x48}, {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B}, {SDL_SCANCODE_KP_5, 0x4C}, {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F}, {SDL_SCANCODE_KP_2, 0x50}, {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_F13, 0x64}, {SDL_SCANCODE_F14, 0x65}, {SDL_SCANCODE_F15, 0x66},
    {SDL_SCANCODE_KP_EQUALS, 0x8D},
    {SDL_SCANCODE_AUDIOPREV, 0x90}, {SDL_SCANCODE_AUDIONEXT, 0x99},
    {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_MUTE, 0xA0}, {SDL_SCANCODE_AUDIOMUTE, 0xA0},
    {SDL_SCANCODE_AUDIOPLAY, 0xA2}, {SDL_SCANCODE_AUDIOSTOP, 0xA4},
    {SDL_SCANCODE_VOLUMEDOWN, 0xAE}, {SDL_SCANCODE_VOLUMEUP, 0xB0},
    {SDL_SCANCODE_KP_COMMA, 0xB3}, {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7}, {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_UP, 0xC8}, {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB}, {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_END, 0xCF}, {SDL_SCANCODE_DOWN, 0xD0}, {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_INSERT, 0xD2}, {SDL_SCANCODE_DELETE, 0xD3},
    {SDL_SCANCODE_LGUI, 0xDB}, {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD},
};

// Indexed by scan code, 0x80 where held; rebuilt from SDL on every keys_state call that is not
// scripted.
std::array<uint8_t, 256> g_keys{};     // the live keyboard as last translated
// While g_scripted is set, keys_state and keys_async return this instead of the live keyboard.
std::array<uint8_t, 256> g_script{};   // the scripted keyboard
bool g_scripted = false;

bool g_mouse_open = false;
// Added to by watch_wheel on each wheel event and emptied by keys_mouse_read and keys_mouse_open.
int32_t g_wheel = 0;                   // wheel steps since the last mouse read

SDL_Joystick* g_joystick = nullptr;
// Set only when keys_joy_open kept a joystick open, so keys_joy_close quits the subsystem once for
// it and not for keys_joy_find's short uses.
bool g_joy_subsystem = false;          // this module holds a joystick subsystem reference

// Translates SDL's keyboard state into g_keys.
void refresh_live_keys() {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    g_keys.fill(0);
    if (state == nullptr) return;
    for (const auto& [sdl, scan] : SCAN_MAP) {
        if (sdl < count && state[sdl]) g_keys[scan] = 0x80;
    }
}

// Sums wheel steps as events arrive, whichever pump brings them.
int SDLCALL watch_wheel(void*, SDL_Event* event) {
    if (event->type == SDL_MOUSEWHEEL) {
        int32_t steps = event->wheel.y;
        if (event->wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        g_wheel += steps;
    }
    return 1;
}

bool init_joystick_subsystem() {
    // The controller is read in the background too, as the keyboard and mouse
    // are: SDL would otherwise drop its input while another window has focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    return SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
}

}  // namespace

// ---- Keyboard ---------------------------------------------------------------

const uint8_t* keys_state() {
    if (g_scripted) return g_script.data();
    refresh_live_keys();
    return g_keys.data();
}

// Goes through keys_state, so a scripted keyboard wins and a live read translates the whole
// keyboard again; out-of-range codes read as released.
int keys_async(int scan) {
    if (scan < 0 || scan > 255) return 0;
    return keys_state()[scan] != 0 ? 1 : 0;
}

// SDL's keyboard state only changes as events are pumped, so the live keys read stale without this
// call.
void keys_pump() { SDL_PumpEvents(); }

// A script starts with every key released until keys_script_set holds some.
void keys_script_begin() {
    g_script.fill(0);
    g_scripted = true;
}

void keys_script_set(int scan, int held) {
    if (scan < 0 || scan > 255) return;
    g_script[scan] = held ? 0x80 : 0;
}

void keys_script_end() { g_scripted = false; }

// Linear search returning the first match, e.g. SDL_SCANCODE_NONUSHASH gives 0x2B; an SDL code not
// in the table gives 0.
int keys_scan_from_sdl(int sdl_scancode) {
    for (const auto& [sdl, scan] : SCAN_MAP) {
        if (sdl == sdl_scancode) return scan;
    }
    return 0;
}

// ---- Mouse -----------------------------------------------------------------

int keys_mouse_open() {
    if (g_mouse_open) return 1;
    SDL_GetRelativeMouseState(nullptr, nullptr);  // motion counts from now
    g_wheel = 0;
    // g_mouse_open makes a second open return early, so the watch is added only once and its
    // counts are not doubled.
    SDL_AddEventWatch(watch_wheel, nullptr);
    g_mouse_open = true;
    return 1;
}

// dx and dy are the relative motion since the previous read. The wheel total is handed out once:
// three steps up and one down give 2, and the next read gives 0 unless more arrive.
int keys_mouse_read(KeysMouse* out) {
    if (!g_mouse_open || out == nullptr) return 0;
    int dx = 0, dy = 0;
    SDL_GetRelativeMouseState(&dx, &dy);
    const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    out->dx = dx;
    out->dy = dy;
    out->wheel = g_wheel;
    g_wheel = 0;
    // Button order of the record: left, right, middle, first extra.
    const Uint32 masks[4] = {SDL_BUTTON_LMASK, SDL_BUTTON_RMASK, SDL_BUTTON_MMASK, SDL_BUTTON_X1MASK};
    for (int i = 0; i < 4; ++i) out->buttons[i] = (buttons & masks[i]) ? 0x80 : 0;
    return 1;
}

void keys_mouse_close() {
    if (!g_mouse_open) return;
    SDL_DelEventWatch(watch_wheel, nullptr);
    g_mouse_open = false;
}

// ---- Game controller --------------------------------------------------------

int keys_joy_find(KeysJoyInfo* info) {
    if (info == nullptr || !init_joystick_subsystem()) return 0;
    int found = 0;
    if (SDL_NumJoysticks() > 0) {
        const SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(0);
        static_assert(sizeof(guid.data) == sizeof(info->guid));
        std::memcpy(info->guid, guid.data, sizeof(info->guid));
        const char* name = SDL_JoystickNameForIndex(0);
        info->name = name != nullptr ? name : "";
        found = 1;
    }
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    return found;
}

int keys_joy_open() {
    if (g_joystick != nullptr) return 1;
    if (!init_joystick_subsystem()) return 0;
    // Only the first joystick is opened; with none attached g_joystick stays null and the init is
    // undone below.
    if (SDL_NumJoysticks() > 0) g_joystick = SDL_JoystickOpen(0);
    if (g_joystick == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        return 0;
    }
    g_joy_subsystem = true;
    return 1;
}

// SDL_JoystickUpdate refreshes the state before reading. A detached device returns 0 and leaves
// *out untouched. Counts are clamped to the record's sizes; slots past the device's own count read
// 0 for axes and buttons and -1 for hats, keeping an absent hat apart from a centred one.
int keys_joy_read(KeysJoyRaw* out) {
    if (g_joystick == nullptr || out == nullptr) return 0;
    SDL_JoystickUpdate();
    if (!SDL_JoystickGetAttached(g_joystick)) return 0;
    const int axes = std::min(SDL_JoystickNumAxes(g_joystick), static_cast<int>(KEYS_JOY_AXES));
    const int hats = std::min(SDL_JoystickNumHats(g_joystick), static_cast<int>(KEYS_JOY_HATS));
    const int buttons = std::min(SDL_JoystickNumButtons(g_joystick), static_cast<int>(KEYS_JOY_BUTTONS));
    out->axis_count = axes;
    for (int i = 0; i < KEYS_JOY_AXES; ++i) {
        out->axes[i] = i < axes ? SDL_JoystickGetAxis(g_joystick, i) : 0;
    }
    for (int i = 0; i < KEYS_JOY_HATS; ++i) {
        out->hats[i] = i < hats ? SDL_JoystickGetHat(g_joystick, i) : -1;
    }
    for (int i = 0; i < KEYS_JOY_BUTTONS; ++i) {
        out->buttons[i] = i < buttons && SDL_JoystickGetButton(g_joystick, i) ? 0x80 : 0;
    }
    return 1;
}

// Clears both members, so a second call or a call with nothing open does nothing.
void keys_joy_close() {
    if (g_joystick != nullptr) SDL_JoystickClose(g_joystick);
    g_joystick = nullptr;
    if (g_joy_subsystem) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    g_joy_subsystem = false;
}
