// Input layer: scan-code translation, the scripted keyboard, reads before a
// device exists, and a controller (SDL's virtual joystick) read through
// joy_init's ranges and dead zone.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <map>
#include <string>

#include "engine/input/input.h"
#include "engine/platform/keys.h"

namespace {

// Each SDL scancode paired with the scan code expected for it. The unknown key and F24 map to 0,
// which means no scan code.
TEST(Keys, SdlKeysTranslateToScanCodes) {
    struct Case {
        SDL_Scancode sdl;
        int scan;
    } cases[] = {
        {SDL_SCANCODE_ESCAPE, DIK_ESCAPE}, {SDL_SCANCODE_SPACE, DIK_SPACE},
        {SDL_SCANCODE_UP, DIK_UP},         {SDL_SCANCODE_LEFT, DIK_LEFT},
        {SDL_SCANCODE_RIGHT, DIK_RIGHT},   {SDL_SCANCODE_DOWN, DIK_DOWN},
        {SDL_SCANCODE_A, 0x1E},            {SDL_SCANCODE_Z, 0x2C},
        {SDL_SCANCODE_1, 0x02},            {SDL_SCANCODE_0, 0x0B},
        {SDL_SCANCODE_RETURN, 0x1C},       {SDL_SCANCODE_KP_ENTER, 0x9C},
        {SDL_SCANCODE_LCTRL, 0x1D},        {SDL_SCANCODE_RCTRL, 0x9D},
        {SDL_SCANCODE_LSHIFT, 0x2A},       {SDL_SCANCODE_RALT, 0xB8},
        {SDL_SCANCODE_F1, 0x3B},           {SDL_SCANCODE_F10, 0x44},
        {SDL_SCANCODE_F11, 0x57},          {SDL_SCANCODE_F12, 0x58},
        {SDL_SCANCODE_KP_5, 0x4C},         {SDL_SCANCODE_KP_DIVIDE, 0xB5},
        {SDL_SCANCODE_SEMICOLON, 0x27},    {SDL_SCANCODE_GRAVE, 0x29},
        {SDL_SCANCODE_DELETE, 0xD3},       {SDL_SCANCODE_PAGEDOWN, 0xD1},
        {SDL_SCANCODE_UNKNOWN, 0},         {SDL_SCANCODE_F24, 0},
    };
    for (const Case& c : cases) {
        // The SDL key name is printed on failure so a mismatch is easy to identify.
        EXPECT_EQ(keys_scan_from_sdl(c.sdl), c.scan) << SDL_GetScancodeName(c.sdl);
    }
}

// Every SDL scancode must translate into 0..255. Each nonzero code may come from only one key,
// apart from the two codes listed in twins, which come from two keys each.
TEST(Keys, NoTwoKeysShareAScanCodeExceptTheKnownTwins) {
    // The ISO key next to Enter sends backslash's code; both mute keys mute.
    const std::map<int, int> twins = {{DIK_BACKSLASH, 2}, {DIK_MUTE, 2}};
    std::map<int, int> uses;
    for (int sdl = 0; sdl < SDL_NUM_SCANCODES; ++sdl) {
        const int scan = keys_scan_from_sdl(sdl);
        ASSERT_GE(scan, 0);
        ASSERT_LE(scan, 255);
        // Zero means no translation, so it is not counted as a use.
        if (scan != 0) ++uses[scan];
    }
    for (const auto& [scan, count] : uses) {
        const auto twin = twins.find(scan);
        EXPECT_EQ(count, twin != twins.end() ? twin->second : 1) << "scan code " << scan;
    }
    EXPECT_GE(uses.size(), 100u);  // letters, digits, F keys, keypad, arrows, modifiers...
}

TEST(Keyboard, ScriptedKeysShowInTheRecordAndTheLiveQuery) {
    // input_init must come before kbd_init; without it kbd_init returns 0, as the next test shows.
    ASSERT_EQ(input_init(), 1);
    ASSERT_EQ(kbd_init(), 1);
    // While a script is active, its key table stands in for the real keyboard. Codes outside
    // 0..255, such as 300 and -1, are ignored.
    keys_script_begin();
    keys_script_set(DIK_SPACE, 1);
    keys_script_set(DIK_LEFT, 1);
    keys_script_set(300, 1);  // outside the table: ignored
    keys_script_set(-1, 1);
    // kbd_read copies the held keys into keyboard_state as 0x80 and all other keys as 0.
    ASSERT_EQ(kbd_read(), 1);
    for (int scan = 0; scan < 256; ++scan) {
        const bool held = scan == DIK_SPACE || scan == DIK_LEFT;
        EXPECT_EQ(keyboard_state[scan], held ? 0x80 : 0) << scan;
    }
    // keys_async reads the live state directly, and codes out of range read as 0.
    EXPECT_NE(keys_async(DIK_SPACE), 0);
    EXPECT_EQ(keys_async(DIK_ESCAPE), 0);
    EXPECT_EQ(keys_async(256), 0);
    EXPECT_EQ(keys_async(-1), 0);

    // Scripted keys stay held across reads until they are set again, so LEFT is still down after
    // SPACE is released.
    keys_script_set(DIK_SPACE, 0);
    ASSERT_EQ(kbd_read(), 1);
    EXPECT_EQ(keyboard_state[DIK_SPACE], 0);
    EXPECT_EQ(keyboard_state[DIK_LEFT], 0x80);

    // Back on the real keyboard (nothing held with the dummy video driver).
    keys_script_end();
    ASSERT_EQ(kbd_read(), 1);
    EXPECT_EQ(keyboard_state[DIK_LEFT], 0);
    input_shutdown();
}

TEST(Keyboard, ReadsWithoutADeviceZeroTheirRecord) {
    // The records are filled with nonzero bytes first, so that clearing them can be seen.
    keyboard_state.fill(0x80);
    std::memset(&mouse_state, 0x55, sizeof(mouse_state));
    EXPECT_EQ(kbd_read(), 0);
    EXPECT_EQ(mouse_read(), 0);
    for (uint8_t b : keyboard_state) EXPECT_EQ(b, 0);
    EXPECT_EQ(mouse_state.x, 0);
    EXPECT_EQ(mouse_state.buttons[3], 0);

    // Without input_init no device can be made.
    EXPECT_EQ(kbd_init(), 0);

    // A released keyboard reads like one that never was, even with keys held.
    ASSERT_EQ(input_init(), 1);
    ASSERT_EQ(kbd_init(), 1);
    keys_script_begin();
    keys_script_set(DIK_ESCAPE, 1);
    ASSERT_EQ(kbd_read(), 1);
    EXPECT_EQ(keyboard_state[DIK_ESCAPE], 0x80);
    // After kbd_release, reads report 0 and clear the record, even while a scripted key is held.
    kbd_release();
    EXPECT_EQ(kbd_read(), 0);
    EXPECT_EQ(keyboard_state[DIK_ESCAPE], 0);
    keys_script_end();
    input_shutdown();
}

// The 0x55 pattern proves that mouse_read writes zero motion and released buttons rather than
// leaving the record alone.
TEST(Mouse, ReadsZeroMotionWhenNothingMoves) {
    ASSERT_EQ(input_init(), 1);
    ASSERT_EQ(mouse_init(), 1);
    std::memset(&mouse_state, 0x55, sizeof(mouse_state));
    EXPECT_EQ(mouse_read(), 1);
    EXPECT_EQ(mouse_state.x, 0);
    EXPECT_EQ(mouse_state.y, 0);
    EXPECT_EQ(mouse_state.z, 0);
    for (uint8_t b : mouse_state.buttons) EXPECT_EQ(b, 0);
    input_shutdown();
}

// Unlike the keyboard and mouse reads, joy_read before init leaves joy_state byte for byte as it
// was.
TEST(Joystick, ReadBeforeInitTouchesNothing) {
    std::memset(&joy_state, 0x5A, sizeof(joy_state));
    const JoyState before = joy_state;
    EXPECT_EQ(joy_read(), 0);
    EXPECT_EQ(std::memcmp(&joy_state, &before, sizeof(JoyState)), 0);
}

TEST(Joystick, NoControllerMeansNoDevice) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    // A real controller would be found first, so the test is skipped rather than failed.
    if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a controller is attached to this machine";
    ASSERT_EQ(input_init(), 1);
    EXPECT_EQ(joy_init(-100, 100, -100, 100, 10), 0);
    EXPECT_EQ(joy_found, 0);
    // With no device found, the GUID stays all zero.
    for (uint8_t b : joy_guid) EXPECT_EQ(b, 0);
    EXPECT_EQ(joy_read(), 0);
    input_shutdown();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

// The dead zone is given in ten-thousandths of the half travel. At 1000, the zone edge is 32767 /
// 10, about 3276. Raw 18022 sits halfway between 3276 and 32767, so it maps to 50. With no dead
// zone, raw 0 maps to 32767 in 0..65535 and to 5 in 0..10.
TEST(Joystick, AxisScaling) {
    struct Case {
        int32_t raw, min, max, dead_zone, expected;
    } cases[] = {
        // Range -100..100 with a 10 % dead zone (1000 ten-thousandths).
        {0, -100, 100, 1000, 0},
        {32767, -100, 100, 1000, 100},
        {-32768, -100, 100, 1000, -100},
        {3276, -100, 100, 1000, 0},      // edge of the dead zone
        {-3276, -100, 100, 1000, 0},
        {18022, -100, 100, 1000, 50},    // half the travel beyond the dead zone
        {-18022, -100, 100, 1000, -50},
        // No dead zone: the whole travel, over a range not centred on 0.
        {32767, 0, 65535, 0, 65535},
        {-32768, 0, 65535, 0, 0},
        {0, 0, 65535, 0, 32767},
        {16384, 0, 65535, 0, 49151},
        {0, 0, 10, 0, 5},
        // A dead zone as wide as the axis holds it at the centre.
        {32767, -100, 100, 10000, 0},
        // Extreme ranges do not overflow.
        {32767, INT32_MIN, INT32_MAX, 0, INT32_MAX},
        {-32768, INT32_MIN, INT32_MAX, 0, INT32_MIN},
    };
    for (const Case& c : cases) {
        // Inputs are printed on failure so the failing case can be identified.
        EXPECT_EQ(joy_scale_axis(c.raw, c.min, c.max, c.dead_zone), c.expected)
            << c.raw << " in " << c.min << ".." << c.max << " zone " << c.dead_zone;
    }
}

// Hat positions become hundredths of a degree, clockwise from up. Centred, and values that are not
// a direction such as -1, give 0xFFFFFFFF.
TEST(Joystick, HatsBecomeDegreesClockwiseFromUp) {
    const std::pair<int, uint32_t> cases[] = {
        {SDL_HAT_CENTERED, 0xFFFFFFFFu}, {SDL_HAT_UP, 0},         {SDL_HAT_RIGHTUP, 4500},
        {SDL_HAT_RIGHT, 9000},           {SDL_HAT_RIGHTDOWN, 13500}, {SDL_HAT_DOWN, 18000},
        {SDL_HAT_LEFTDOWN, 22500},       {SDL_HAT_LEFT, 27000},   {SDL_HAT_LEFTUP, 31500},
        {-1, 0xFFFFFFFFu},
    };
    for (const auto& [hat, pov] : cases) EXPECT_EQ(joy_hat_to_pov(hat), pov) << hat;
}

TEST(Joystick, EnumCallbackCopiesGuidAndCutsLongNamesWhole) {
    uint8_t guid[16];
    for (int i = 0; i < 16; ++i) guid[i] = static_cast<uint8_t>(i + 1);
    uint8_t target[16] = {};
    // The callback returns 0, copies the 16-byte GUID into target, and stores the name in
    // joy_name.
    EXPECT_EQ(joy_enum_callback(guid, "Pad", target), 0);
    EXPECT_EQ(std::memcmp(target, guid, 16), 0);
    EXPECT_STREQ(joy_name, "Pad");

    joy_enum_callback(guid, std::string(100, 'x').c_str(), target);
    // A 100-byte name is cut to 79 bytes.
    EXPECT_EQ(std::string(joy_name), std::string(79, 'x'));

    // 2-byte characters: 79 bytes would split the 40th, so 78 are kept.
    std::string accented;
    for (int i = 0; i < 50; ++i) accented += "\xC3\xA9";
    joy_enum_callback(guid, accented.c_str(), target);
    EXPECT_EQ(std::string(joy_name), accented.substr(0, 78));
}

// A controller SDL simulates, read through the input layer.
class VirtualPad : public testing::Test {
protected:
    // Attaches a virtual pad with 6 axes, 12 buttons and 1 hat, and opens it before input_init so
    // that joy_init can find it.
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
        if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a real controller would be found first";
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = 6;
        desc.nbuttons = 12;
        desc.nhats = 1;
        desc.name = name.c_str();
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        // The open handle is what the tests use to set virtual axis, hat and button values.
        pad = SDL_JoystickOpen(index);
        ASSERT_NE(pad, nullptr);
        ASSERT_EQ(input_init(), 1);
    }
    // Tears down in reverse order: the input layer first, then the pad, then the joystick
    // subsystem.
    void TearDown() override {
        input_shutdown();
        if (pad != nullptr) SDL_JoystickClose(pad);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    // Longer than 79 bytes, so joy_init must cut the name.
    std::string name = "Test pad " + std::string(90, 'n');
    SDL_Joystick* pad = nullptr;
};

TEST_F(VirtualPad, AxesHatsAndButtonsReachTheRecord) {
    // Arguments are the x range, the y range and a 10 % dead zone. Raw 2000 on axis 1 lies inside
    // the zone edge of about 3276, so y reads 0.
    ASSERT_EQ(joy_init(-100, 100, -1000, 1000, 10), 1);
    EXPECT_EQ(joy_found, 1);
    EXPECT_EQ(std::string(joy_name), name.substr(0, 79));
    bool any = false;
    for (uint8_t b : joy_guid) any = any || b != 0;
    EXPECT_TRUE(any);

    SDL_JoystickSetVirtualAxis(pad, 0, 32767);
    SDL_JoystickSetVirtualAxis(pad, 1, 2000);  // inside the 10 % dead zone
    SDL_JoystickSetVirtualAxis(pad, 2, -32768);
    SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_LEFT);
    SDL_JoystickSetVirtualButton(pad, 3, SDL_PRESSED);
    ASSERT_EQ(joy_read(), 1);
    EXPECT_EQ(joy_state.x, 100);
    EXPECT_EQ(joy_state.y, 0);
    // Axis 2 has no range of its own and maps -32768 to 0 in 0..65535. Axis rx was never set, so
    // raw 0 reads 32767.
    EXPECT_EQ(joy_state.z, 0);           // unscaled axes read 0..65535
    EXPECT_EQ(joy_state.rx, 32767);
    EXPECT_EQ(joy_state.slider[0], 0);   // the pad has no sliders
    EXPECT_EQ(joy_state.pov[0], 27000u);
    // The pad has a single hat, so the second POV reads as centred.
    EXPECT_EQ(joy_state.pov[1], 0xFFFFFFFFu);
    // A pressed button reads 0x80. Index 20 is beyond the pad's 12 buttons and reads 0.
    EXPECT_EQ(joy_state.buttons[3], 0x80);
    EXPECT_EQ(joy_state.buttons[2], 0);
    EXPECT_EQ(joy_state.buttons[20], 0);

    SDL_JoystickSetVirtualAxis(pad, 1, -32768);
    ASSERT_EQ(joy_read(), 1);
    EXPECT_EQ(joy_state.y, -1000);

    // After a release the controller reads as gone, but was found once.
    joy_release();
    EXPECT_EQ(joy_read(), 0);
    EXPECT_EQ(joy_state.x, 0);
    EXPECT_EQ(joy_found, 1);
}

TEST_F(VirtualPad, RefusedRangeAndDeadZoneKeepTheDefaults) {
    // Min above max, an empty range and a 101 % dead zone are each refused, yet joy_init still
    // succeeds. The defaults stay: 0..65535 with no dead zone, so y at -32768 reads 0.
    ASSERT_EQ(joy_init(100, -100, 5, 5, 101), 1);
    SDL_JoystickSetVirtualAxis(pad, 0, 1000);
    SDL_JoystickSetVirtualAxis(pad, 1, -32768);
    ASSERT_EQ(joy_read(), 1);
    EXPECT_EQ(joy_state.x, joy_scale_axis(1000, 0, 65535, 0));  // no dead zone, 0..65535
    EXPECT_EQ(joy_state.y, 0);
}

}  // namespace
