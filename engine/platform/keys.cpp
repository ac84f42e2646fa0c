// Keyboard, mouse and game-controller source (stub, being filled in).
#include "engine/platform/keys.h"

#include <array>

namespace {
std::array<uint8_t, 256> g_keys{};
}

const uint8_t* keys_state() { return g_keys.data(); }
int keys_async(int scan) { return scan >= 0 && scan < 256 && g_keys[scan] != 0; }
void keys_pump() {}
void keys_script_begin() {}
void keys_script_set(int, int) {}
void keys_script_end() {}
int keys_scan_from_sdl(int) { return 0; }
int keys_mouse_open() { return 0; }
int keys_mouse_read(KeysMouse*) { return 0; }
void keys_mouse_close() {}
int keys_joy_find(KeysJoyInfo*) { return 0; }
int keys_joy_open() { return 0; }
int keys_joy_read(KeysJoyRaw*) { return 0; }
void keys_joy_close() {}
