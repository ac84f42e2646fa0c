// Input layer: keyboard, mouse and first game controller polled into fixed
// records once per frame. Needs the platform's keys module.
#include "engine/input/input.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/platform/keys.h"

std::array<uint8_t, 256> keyboard_state{};
MouseState mouse_state{};
JoyState joy_state{};
std::array<uint8_t, 16> joy_guid{};
char joy_name[80] = {};
int joy_found = 0;

static_assert(sizeof(MouseState) == 16);
static_assert(sizeof(JoyState) == 80);

namespace {

bool g_started = false;      // input_init has run (and input_shutdown not yet)
bool g_keyboard = false;     // a keyboard device exists
bool g_mouse = false;        // a mouse device exists
bool g_joystick = false;     // a controller device exists

// Ranges and dead zone the controller's X and Y axes are read with. An axis
// without a range of its own reads 0..65535.
constexpr int32_t DEFAULT_MIN = 0;
constexpr int32_t DEFAULT_MAX = 65535;
int32_t g_min_x = DEFAULT_MIN, g_max_x = DEFAULT_MAX;
int32_t g_min_y = DEFAULT_MIN, g_max_y = DEFAULT_MAX;
int32_t g_dead_zone = 0;

// Longest prefix of `name` that fits in `room` bytes without splitting a
// UTF-8 sequence.
size_t utf8_fit(const char* name, size_t room) {
    const size_t length = std::strlen(name);
    if (length <= room) return length;
    size_t cut = room;
    // Step back over continuation bytes (10xxxxxx) to the start of the
    // character that would be split.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

}  // namespace

int input_init() {
    g_started = true;
    return 1;
}

void input_shutdown() {
    kbd_release();
    mouse_release();
    joy_release();
    g_started = false;
}

int kbd_init() {
    if (!g_started) return 0;
    g_keyboard = true;
    return 1;
}

int mouse_init() {
    if (!g_started || !keys_mouse_open()) return 0;
    g_mouse = true;
    return 1;
}

int joy_enum_callback(const uint8_t* guid, const char* name, void* context) {
    if (guid != nullptr && context != nullptr) std::memcpy(context, guid, 16);
    if (name == nullptr) name = "";
    const size_t length = utf8_fit(name, sizeof(joy_name) - 1);
    std::memcpy(joy_name, name, length);
    joy_name[length] = '\0';
    return 0;  // stop at the first controller
}

int joy_init(int min_x, int max_x, int min_y, int max_y, int dead_zone_percent) {
    if (!g_started) return 0;
    KeysJoyInfo info{};
    if (keys_joy_find(&info)) joy_enum_callback(info.guid, info.name.c_str(), joy_guid.data());
    if (!keys_joy_open()) return 0;
    // A range the device cannot take (empty or reversed) or a dead zone
    // beyond the whole axis is refused, and the axis keeps what it had.
    if (min_x < max_x) { g_min_x = min_x; g_max_x = max_x; }
    if (min_y < max_y) { g_min_y = min_y; g_max_y = max_y; }
    const int64_t dead_zone = static_cast<int64_t>(dead_zone_percent) * 100;
    if (dead_zone >= 0 && dead_zone <= 10000) g_dead_zone = static_cast<int32_t>(dead_zone);
    g_joystick = true;
    joy_found = 1;
    return 1;
}

int kbd_read() {
    if (!g_keyboard) {
        keyboard_state.fill(0);
        return 0;
    }
    keys_pump();
    std::memcpy(keyboard_state.data(), keys_state(), keyboard_state.size());
    return 1;
}

int mouse_read() {
    if (!g_mouse) {
        mouse_state = MouseState{};
        return 0;
    }
    KeysMouse raw{};
    if (!keys_mouse_read(&raw)) return 0;
    mouse_state.x = raw.dx;
    mouse_state.y = raw.dy;
    mouse_state.z = raw.wheel;
    std::memcpy(mouse_state.buttons, raw.buttons, sizeof(mouse_state.buttons));
    return 1;
}

int joy_read() {
    if (!joy_found) return 0;
    if (!g_joystick) {
        joy_state = JoyState{};
        return 0;
    }
    KeysJoyRaw raw{};
    if (!keys_joy_read(&raw)) return 0;
    // Axes the device lacks read 0; the others are scaled, X and Y into the
    // ranges and dead zone joy_init was given.
    auto axis = [&raw](int i, int32_t min, int32_t max, int32_t dead_zone) {
        return i < raw.axis_count ? joy_scale_axis(raw.axes[i], min, max, dead_zone) : 0;
    };
    joy_state.x = axis(0, g_min_x, g_max_x, g_dead_zone);
    joy_state.y = axis(1, g_min_y, g_max_y, g_dead_zone);
    joy_state.z = axis(2, DEFAULT_MIN, DEFAULT_MAX, 0);
    joy_state.rx = axis(3, DEFAULT_MIN, DEFAULT_MAX, 0);
    joy_state.ry = axis(4, DEFAULT_MIN, DEFAULT_MAX, 0);
    joy_state.rz = axis(5, DEFAULT_MIN, DEFAULT_MAX, 0);
    joy_state.slider[0] = axis(6, DEFAULT_MIN, DEFAULT_MAX, 0);
    joy_state.slider[1] = axis(7, DEFAULT_MIN, DEFAULT_MAX, 0);
    for (int i = 0; i < 4; ++i) joy_state.pov[i] = joy_hat_to_pov(raw.hats[i]);
    std::memcpy(joy_state.buttons, raw.buttons, sizeof(joy_state.buttons));
    return 1;
}

void kbd_release() { g_keyboard = false; }

void mouse_release() {
    if (g_mouse) keys_mouse_close();
    g_mouse = false;
}

void joy_release() {
    if (g_joystick) keys_joy_close();
    g_joystick = false;
}

int32_t joy_scale_axis(int32_t raw, int32_t min, int32_t max, int32_t dead_zone) {
    // Work on the distance from centre, symmetric: -32768 reads as -32767.
    constexpr int64_t END = 32767;
    const int64_t r = std::clamp<int64_t>(raw, -END, END);
    const int64_t zone = END * std::clamp<int64_t>(dead_zone, 0, 10000) / 10000;
    const int64_t lo = min, hi = max;
    const int64_t centre = lo + (hi - lo) / 2;
    const int64_t distance = std::llabs(r);
    if (distance <= zone) return static_cast<int32_t>(centre);
    // The travel outside the dead zone is spread over the whole half-range,
    // so the ends still reach min and max.
    const int64_t travel = (distance - zone);
    const int64_t span = END - zone;
    if (r > 0) return static_cast<int32_t>(centre + travel * (hi - centre) / span);
    return static_cast<int32_t>(centre - travel * (centre - lo) / span);
}

uint32_t joy_hat_to_pov(int hat) {
    // Up 1, right 2, down 4, left 8; diagonals are two bits.
    switch (hat) {
        case 1: return 0;
        case 1 | 2: return 4500;
        case 2: return 9000;
        case 4 | 2: return 13500;
        case 4: return 18000;
        case 4 | 8: return 22500;
        case 8: return 27000;
        case 1 | 8: return 31500;
        default: return 0xFFFFFFFFu;
    }
}
