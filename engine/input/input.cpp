// Input layer (stub, being filled in).
#include "engine/input/input.h"

std::array<uint8_t, 256> keyboard_state{};
MouseState mouse_state{};
JoyState joy_state{};
std::array<uint8_t, 16> joy_guid{};
char joy_name[80] = {};
int joy_found = 0;

int input_init() { return 1; }
void input_shutdown() {}
int kbd_init() { return 0; }
int mouse_init() { return 0; }
int joy_init(int, int, int, int, int) { return 0; }
int joy_enum_callback(const uint8_t*, const char*, void*) { return 0; }
int kbd_read() { keyboard_state.fill(0); return 0; }
int mouse_read() { mouse_state = MouseState{}; return 0; }
int joy_read() { return 0; }
void kbd_release() {}
void mouse_release() {}
void joy_release() {}
int32_t joy_scale_axis(int32_t, int32_t min, int32_t, int32_t) { return min; }
uint32_t joy_hat_to_pov(int) { return 0xFFFFFFFFu; }
