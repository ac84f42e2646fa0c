// tarvoth-showcase: an interactive tour of the engine's facilities that the
// game does not use, one scene per key, run through the shell's frame loop.
// With --frames it runs the chosen scenes unattended and can save pictures of
// their last frames, for tests and for looking at.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/gfx/gfx.h"
#include "engine/gfx/line.h"
#include "engine/gfx/math2d.h"
#include "engine/gfx/pal.h"
#include "engine/gfx/text.h"
#include "engine/input/input.h"
#include "engine/platform/audio.h"
#include "engine/platform/synth.h"
#include "engine/platform/vid.h"
#include "engine/sound/midi.h"
#include "engine/sound/snd.h"
#include "shell/clock.h"
#include "shell/shell.h"
#include "tools/showcase/showcase.h"

#ifndef TARVOTH_ASSET_DIR
// Last place enter_asset_folder looks for the game files, after the working directory and the
// assets folder beside the program.
#define TARVOTH_ASSET_DIR "assets"
#endif

namespace fs = std::filesystem;

namespace {

// Each frame is paced to 30 ms. The loopback audio renders AUDIO_FRAMES_PER_FRAME = 44100 * 30 /
// 1000 = 1323 sample frames per video frame, so sound keeps step with the pictures.
constexpr uint32_t FRAME_MS = 30;
constexpr int AUDIO_RATE = 44100;
constexpr int AUDIO_FRAMES_PER_FRAME = AUDIO_RATE * int(FRAME_MS) / 1000;

// The position in this array is the scene's index. The arrow keys step through it in this order,
// --all queues it in this order, and index 0 is the default when no scene is named.
const std::array<const Scene*, 13> SCENES = {
    &scene_lines, &scene_triangles, &scene_polygons, &scene_transitions, &scene_palette,
    &scene_bobs,  &scene_scroll,    &scene_text,     &scene_hicolor,     &scene_windowed,
    &scene_midi,  &scene_input,     &scene_log,
};

// Filled once by parse; main then rewrites the three paths as absolute ones.
struct Options {
    std::vector<int> scenes;  // headless list, or the first scene
    int frames = 0;           // > 0: headless
    std::string shot;         // picture of the last scene's last frame
    std::string shot_dir;     // one picture per scene
    std::string shot_ext = "png";
    std::string log_path;
    bool virtual_controller = false;  // a simulated game controller for the input scene
};

Options options;
bool headless = false;
// Stays -1 until the first switch_scene, so there is no old scene to leave the first time.
int current = -1;        // index into SCENES
// The scene the loop should show; showcase_frame switches whenever it differs from current. Keys
// set it in the interactive mode and main sets it in the headless loop.
int requested = 0;
int scene_frame = 0;
// True only when the scene's enter returned nonzero. It gates the scene's frame, report and leave
// calls.
bool scene_ready = false;
// Zero means no display mode is set, or the last attempt failed; showcase_frame then skips
// drawing.
int mode_bpp = 0;
int mode_windowed = -1;
PaletteEntry start_palette[256];
std::string note;
// Keyboard state from the previous frame, so showcase_pressed can tell a new press from a held
// key.
std::array<uint8_t, 256> previous_keys{};
int audio_peak = 0;
// Set only when this program opened the loopback device, so shutdown closes only what it opened.
bool opened_loopback = false;
SDL_Joystick* virtual_pad = nullptr;
// Counts every frame across all scenes and drives the virtual controller's motion.
int total_frames = 0;

// Exact, case-sensitive match on the scene's name; -1 when nothing matches.
int find_scene(const std::string& name) {
    for (size_t i = 0; i < SCENES.size(); ++i) {
        if (name == SCENES[i]->name) {
            return int(i);
        }
    }
    return -1;
}

bool has_assets(const fs::path& dir) {
    std::error_code ec;
    // The error_code overloads make a missing path read as false instead of throwing.
    return fs::exists(dir / "PALDATA2.PAL", ec) && fs::is_directory(dir / "BOBS", ec);
}

// The engine reads files relative to the working directory: move to the
// generated game files (here, next to the program, or where the build wrote
// them).
bool enter_asset_folder() {
    // Candidates in order: the starting directory, an assets folder beside the executable (found
    // through /proc/self/exe and skipped if that link can't be read), then TARVOTH_ASSET_DIR. The
    // first folder holding the files wins. If moving into it fails, the function returns false
    // without trying the rest.
    std::error_code ec;
    std::vector<fs::path> tried = {fs::current_path(ec)};
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        tried.push_back(exe.parent_path() / "assets");
    }
    tried.push_back(TARVOTH_ASSET_DIR);
    for (const fs::path& dir : tried) {
        if (has_assets(dir)) {
            fs::current_path(dir, ec);
            return !ec;
        }
    }
    std::fprintf(stderr, "tarvoth-showcase: cannot find the generated game files (PALDATA2.PAL and BOBS/); looked in:\n");
    for (const fs::path& dir : tried) {
        std::fprintf(stderr, "  %s\n", dir.c_str());
    }
    return false;
}

void usage() {
    std::printf(
        "usage: tarvoth-showcase [--scene NAME[,NAME...]] [--all] [--frames N]\n"
        "                        [--shot PATH] [--shot-dir DIR] [--shot-ext png|bmp] [--log PATH]\n"
        "                        [--virtual-controller] [--list]\n"
        "  Without --frames the showcase is interactive, starting at the first scene named.\n"
        "  With --frames it runs each named scene N frames, prints one summary line per\n"
        "  scene and saves the last frame of each (--shot-dir) or of the last (--shot).\n"
        "  --virtual-controller attaches a simulated game controller that moves by itself.\n"
        "scenes:\n");
    for (const Scene* s : SCENES) {
        std::printf("  %-12s %s\n", s->name, s->title);
    }
}

// Options accumulate: several --scene and --all arguments append to one list, and duplicates stay
// in it, so a scene can run more than once.
bool parse(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Consumes the following argument as this option's value by advancing i, so the outer loop
        // skips it.
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "tarvoth-showcase: %s needs a value\n", arg.c_str());
                return false;
            }
            *out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--scene" || arg == "--scenes") {
            if (!value(&v)) {
                return false;
            }
            size_t start = 0;
            // Splits on commas. Worked example "lines,text": the first piece is "lines" and start
            // moves to 6; there is no further comma, so the piece ends at the size, 10, giving
            // "text", and start becomes 11 and the loop stops. With a trailing comma, start equals
            // the size and the empty name is rejected.
            while (start <= v.size()) {
                const size_t comma = std::min(v.find(',', start), v.size());
                const std::string name = v.substr(start, comma - start);
                const int index = find_scene(name);
                if (index < 0) {
                    std::fprintf(stderr, "tarvoth-showcase: no scene named \"%s\" (try --list)\n", name.c_str());
                    return false;
                }
                options.scenes.push_back(index);
                start = comma + 1;
            }
        } else if (arg == "--all") {
            for (size_t s = 0; s < SCENES.size(); ++s) {
                options.scenes.push_back(int(s));
            }
        } else if (arg == "--frames") {
            if (!value(&v)) {
                return false;
            }
            // atoi gives 0 for text that is not a number, so "--frames abc" fails the positive
            // check as well.
            options.frames = std::atoi(v.c_str());
            if (options.frames <= 0) {
                std::fprintf(stderr, "tarvoth-showcase: --frames needs a positive count\n");
                return false;
            }
        } else if (arg == "--shot") {
            if (!value(&options.shot)) {
                return false;
            }
        } else if (arg == "--shot-dir") {
            if (!value(&options.shot_dir)) {
                return false;
            }
        } else if (arg == "--shot-ext") {
            if (!value(&options.shot_ext) || (options.shot_ext != "png" && options.shot_ext != "bmp")) {
                std::fprintf(stderr, "tarvoth-showcase: --shot-ext is png or bmp\n");
                return false;
            }
        } else if (arg == "--log") {
            if (!value(&options.log_path)) {
                return false;
            }
        } else if (arg == "--virtual-controller") {
            options.virtual_controller = true;
        } else if (arg == "--list" || arg == "--help" || arg == "-h") {
            // Prints the help and exits with status 0 at once, ignoring any arguments that follow.
            usage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "tarvoth-showcase: unknown argument \"%s\"\n", arg.c_str());
            usage();
            return false;
        }
    }
    // With no scene named, the run starts at (or in the headless mode runs only) the first scene.
    if (options.scenes.empty()) {
        options.scenes.push_back(0);
    }
    return true;
}

// Paths given on the command line are meant from where the program started.
std::string absolute(const std::string& path) {
    // An empty path stays empty, because callers use emptiness to mean the option was not given.
    if (path.empty()) {
        return path;
    }
    std::error_code ec;
    const fs::path p = fs::absolute(path, ec);
    return ec ? path : p.string();
}

// Returns 1 or 0 so main can add the negation to its failure count. The surface borrows the
// vector's pixels without copying them, so it is freed before pixels goes out of scope.
int save_shot(const std::string& path) {
    std::vector<uint32_t> pixels(size_t(screen_width) * size_t(screen_height));
    if (!vid_last_frame(pixels.data(), screen_width, screen_height)) {
        std::fprintf(stderr, "tarvoth-showcase: no frame to save in %s\n", path.c_str());
        return 0;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), screen_width, screen_height, 32,
                                                              screen_width * 4, SDL_PIXELFORMAT_RGB888);
    if (surface == nullptr) {
        return 0;
    }
    // The format comes from the path's own suffix: ".bmp" gives BMP and anything else gives PNG,
    // whatever --shot-ext says.
    const bool bmp = path.size() >= 4 && path.compare(path.size() - 4, 4, ".bmp") == 0;
    const int result = bmp ? SDL_SaveBMP(surface, path.c_str()) : IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (result != 0) {
        std::fprintf(stderr, "tarvoth-showcase: cannot write %s: %s\n", path.c_str(), SDL_GetError());
        return 0;
    }
    return 1;
}

bool set_mode(int bpp, int windowed) {
    // Skips re-creating the display when the scene's mode matches the current one.
    if (bpp == mode_bpp && windowed == mode_windowed) {
        return true;
    }
    gfx_shutdown();
    if (!gfx_init(SCREEN_DEFAULT_WIDTH, SCREEN_DEFAULT_HEIGHT, bpp, windowed)) {
        std::fprintf(stderr, "tarvoth-showcase: cannot set %dx%d at %d bits%s: %s\n", SCREEN_DEFAULT_WIDTH,
                     SCREEN_DEFAULT_HEIGHT, bpp, windowed ? ", windowed" : "", vid_error());
        // A failed mode leaves mode_bpp at 0. That never equals a scene's depth, so the next
        // switch retries, and showcase_init reports failure.
        mode_bpp = 0;
        return false;
    }
    mode_bpp = bpp;
    mode_windowed = windowed;
    return true;
}

// Leaves the old scene, sets the new scene's mode, palette and clip rectangle, then enters it.
// note is cleared before enter so the scene can leave a message through showcase_set_note.
void switch_scene(int index) {
    if (current >= 0 && scene_ready) {
        const Scene& old = *SCENES[size_t(current)];
        // What the scene ended with, for whoever watches the terminal.
        if (!headless && old.report != nullptr) {
            std::printf("left %s: %s\n", old.name, old.report().c_str());
        }
        if (old.leave != nullptr) {
            old.leave();
        }
    }
    current = index;
    const Scene& scene = *SCENES[size_t(index)];
    note.clear();
    scene_frame = 0;
    scene_ready = false;
    // Must be computed before set_mode changes mode_bpp and mode_windowed.
    const bool same_mode = scene.bpp == mode_bpp && scene.windowed == mode_windowed;
    if (!set_mode(scene.bpp, scene.windowed)) {
        // With no usable display mode the whole program quits with code 1.
        msg_post_quit(1);
        return;
    }
    // Every scene starts from the same palette: a new mode has just read it
    // from the palette file (with the desktop's entries marked when windowed);
    // otherwise the previous scene may have changed it.
    if (same_mode && screen_bpp == 8) {
        pal_set_palette(start_palette);
    }
    // Scenes may narrow the clip rectangle, as the lines scene does, so each new scene gets the
    // full screen.
    min_clip_x = 0;
    max_clip_x = screen_width - 1;
    min_clip_y = 0;
    max_clip_y = screen_height - 1;
    vid_show_cursor(scene.windowed);
    scene_ready = scene.enter() != 0;
    if (!headless) {
        std::printf("showing %s%s\n", scene.name, scene_ready ? "" : " (not ready)");
        std::fflush(stdout);
    }
}

void draw_header() {
    const Scene& scene = *SCENES[size_t(current)];
    // In 8-bit mode the band uses the nearest palette index; otherwise it is a packed 16-bit
    // colour.
    const int band = screen_bpp == 8 ? showcase_color8(24, 24, 40) : rgb16(24, 24, 40);
    gfx_fill_rect(0, 0, screen_width, SHOWCASE_TOP - 4, band, gfx_back);
    char key[16];
    const int k = scene.key;
    if (k >= DIK_1 && k <= DIK_9) {
        std::snprintf(key, sizeof key, "%d", k - DIK_1 + 1);
    } else if (k == DIK_0) {
        std::snprintf(key, sizeof key, "0");
    } else {
        std::snprintf(key, sizeof key, "%c", k == DIK_M ? 'M' : k == DIK_I ? 'I' : 'L');
    }
    showcase_text(8, 2, RGB(255, 255, 255), "[%s] %s", key, scene.title);
    showcase_text(8, 19, RGB(150, 150, 170), "keys 1-9 0 M I L or arrows: scenes   ESC: quit");
}

void pump_audio() {
    audio_peak = 0;
    // Only the headless loopback device is pumped here; in the interactive mode the peak stays 0.
    if (!audio_is_loopback()) {
        return;
    }
    // Interleaved stereo, so twice the sample frames: 2 * 1323 = 2646 samples. The peak is the
    // largest absolute sample, reaching 32768 for -32768.
    std::array<int16_t, AUDIO_FRAMES_PER_FRAME * 2> mix{};
    if (synth_render(mix.data(), AUDIO_FRAMES_PER_FRAME)) {
        for (int16_t s : mix) {
            audio_peak = std::max(audio_peak, std::abs(int(s)));
        }
    }
}

// A controller SDL simulates: six axes, 32 buttons and a hat, for trying the
// input scene without a device.
void attach_virtual_pad() {
    // SDL drops controller input while no window of ours has the focus, as
    // in a headless run.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // If the joystick subsystem can't start, the run silently goes on without a pad.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        return;
    }
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 6;
    desc.nbuttons = 32;
    desc.nhats = 1;
    desc.name = "Showcase virtual pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index >= 0) {
        virtual_pad = SDL_JoystickOpen(index);
    }
    // Both a failed attach and a failed open leave virtual_pad null, which makes move_virtual_pad
    // do nothing.
    if (virtual_pad == nullptr) {
        std::fprintf(stderr, "tarvoth-showcase: no virtual controller: %s\n", SDL_GetError());
    }
}

// The simulated controller's state for frame n: X full right, Y full up,
// button 3 held and the hat right; the other axes sweep and one more button
// walks along the row.
void move_virtual_pad(int n) {
    if (virtual_pad == nullptr) {
        return;
    }
    SDL_JoystickSetVirtualAxis(virtual_pad, 0, 32767);
    SDL_JoystickSetVirtualAxis(virtual_pad, 1, -32768);
    for (int axis = 2; axis < 6; ++axis) {
        // Axes 2 to 5 move by 997 * axis per frame, wrapped into the signed range. For n = 1 and
        // axis 2: 1994 - 32768 = -30774.
        SDL_JoystickSetVirtualAxis(virtual_pad, axis, Sint16((n * 997 * axis) % 65536 - 32768));
    }
    for (int b = 0; b < 32; ++b) {
        // The walking button is 8 + (n / 5) % 24, so it stays in 8..31 and moves one place every 5
        // frames: frames 0-4 press button 8, frames 5-9 press button 9, and the walk repeats every
        // 120 frames.
        SDL_JoystickSetVirtualButton(virtual_pad, b, b == 3 || b == 8 + (n / 5) % 24 ? SDL_PRESSED : SDL_RELEASED);
    }
    SDL_JoystickSetVirtualHat(virtual_pad, 0, SDL_HAT_RIGHT);
}

int showcase_init() {
    // The sine and cosine tables must be ready before any scene uses them.
    math_init_tables();
    // The palette every 8-bit scene starts from, also when the first mode is 16-bit.
    std::memset(start_palette, 0, sizeof start_palette);
    pal_load_file("PALDATA2.PAL", start_palette);
    input_init();
    kbd_init();
    mouse_init();
    // The pad is attached before joy_init runs.
    if (options.virtual_controller) {
        attach_virtual_pad();
    }
    joy_init(-100, 100, -100, 100, 10);
    if (headless) {
        // Rendered on demand: music and sound keep pace with the frames.
        opened_loopback = audio_open_loopback(AUDIO_RATE) != 0;
    }
    snd_init();
    (void)midi_init();
    switch_scene(requested);
    // Reports failure when the first scene's mode could not be set.
    return mode_bpp != 0;
}

int showcase_frame() {
    clock_start();
    kbd_read();
    mouse_read();
    // The pad moves before joy_read, so the read sees this frame's simulated state.
    move_virtual_pad(total_frames++);
    joy_read();

    if (!headless) {
        // Escape ends the run by destroying the main window through the shell's message path.
        if (showcase_pressed(DIK_ESCAPE)) {
            msg_post(main_window, WM_DESTROY);
        }
        for (size_t i = 0; i < SCENES.size(); ++i) {
            if (showcase_pressed(SCENES[i]->key)) {
                requested = int(i);
            }
        }
        const int count = int(SCENES.size());
        // The arrows are checked after the scene keys and win when both are pressed. Stepping is
        // relative to current and wraps: LEFT from 0 gives (0 + 13 - 1) % 13 = 12.
        if (showcase_pressed(DIK_RIGHT)) {
            requested = (current + 1) % count;
        }
        if (showcase_pressed(DIK_LEFT)) {
            requested = (current + count - 1) % count;
        }
    }
    if (requested != current) {
        switch_scene(requested);
    }
    // Saved after the key checks above, so on the next frame they report only keys that went down
    // since.
    std::copy(keyboard_state.begin(), keyboard_state.end(), previous_keys.begin());
    if (mode_bpp == 0) {
        // Keeps the loop alive; switch_scene has already posted the quit.
        return 1;
    }

    gfx_fill_surface(gfx_back, 0, nullptr);
    if (scene_ready) {
        // Scenes draw on a cleared back surface, and the header is drawn over them afterwards.
        SCENES[size_t(current)]->frame(scene_frame);
    } else {
        showcase_text(40, 200, RGB(255, 200, 80), "%s",
                      note.empty() ? "This scene could not start." : note.c_str());
    }
    draw_header();
    gfx_flip();
    pump_audio();
    ++scene_frame;
    // The frame time is measured from clock_start at the top of the function.
    clock_wait(FRAME_MS);
    return 1;
}

int showcase_shutdown() {
    // Mirrors switch_scene's leave step for the scene still showing.
    if (current >= 0 && scene_ready) {
        const Scene& old = *SCENES[size_t(current)];
        if (!headless && old.report != nullptr) {
            std::printf("left %s: %s\n", old.name, old.report().c_str());
            std::fflush(stdout);
        }
        if (old.leave != nullptr) {
            old.leave();
        }
    }
    scene_ready = false;
    midi_shutdown();
    snd_shutdown();
    if (opened_loopback) {
        audio_close();
    }
    joy_release();
    mouse_release();
    kbd_release();
    input_shutdown();
    if (virtual_pad != nullptr) {
        SDL_JoystickClose(virtual_pad);
        virtual_pad = nullptr;
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    gfx_shutdown();
    return 1;
}

}  // namespace

int showcase_headless() {
    return headless ? 1 : 0;
}

// Picks the palette index nearest to the colour by squared RGB distance. A strict comparison keeps
// the lowest index on ties, and an exact match has distance 0. It searches the live palette, so
// the result follows palette changes.
int showcase_color8(int r, int g, int b) {
    int best = 0;
    long best_distance = -1;
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& e = gfx_palette_entries[i];
        const long dr = e.red - r;
        const long dg = e.green - g;
        const long db = e.blue - b;
        const long distance = dr * dr + dg * dg + db * db;
        if (best_distance < 0 || distance < best_distance) {
            best_distance = distance;
            best = i;
        }
    }
    return best;
}

void showcase_text(int x, int y, COLORREF color, const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    // Output longer than 255 characters is cut off.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    text_draw(line, x, y, color, gfx_back);
}

void showcase_set_note(const std::string& text) {
    note = text;
}

int showcase_pressed(int scan) {
    // Scan codes outside the 256-entry key arrays read as not pressed.
    if (scan < 0 || scan > 255) {
        return 0;
    }
    // True only on the frame a key goes down, not while it is held.
    return keyboard_state[size_t(scan)] != 0 && previous_keys[size_t(scan)] == 0;
}

const char* showcase_log_path() {
    return options.log_path.c_str();
}

int showcase_audio_peak() {
    return audio_peak;
}

int main(int argc, char** argv) {
    if (!parse(argc, argv)) {
        // Exit codes: 2 for bad arguments, 1 for missing game files, otherwise the shell's code or
        // 1 for headless failures.
        return 2;
    }
    headless = options.frames > 0;
    // Made absolute before enter_asset_folder changes the working directory, so the paths keep
    // their meaning from the starting directory.
    options.shot = absolute(options.shot);
    options.shot_dir = absolute(options.shot_dir);
    if (options.log_path.empty()) {
        std::error_code ec;
        // If the temporary directory can't be found, this yields the bare name, which absolute
        // then resolves against the starting directory.
        options.log_path = (fs::temp_directory_path(ec) / "tarvoth-showcase.log").string();
    }
    options.log_path = absolute(options.log_path);
    if (!enter_asset_folder()) {
        return 1;
    }
    requested = options.scenes.front();

    if (!headless) {
        return shell_run(showcase_init, showcase_frame, showcase_shutdown);
    }

    int failures = 0;
    // Each scene gets N single steps. Setting requested before the first step makes that step
    // switch to the scene.
    if (shell_begin(showcase_init, showcase_frame, showcase_shutdown)) {
        for (size_t i = 0; i < options.scenes.size(); ++i) {
            requested = options.scenes[i];
            bool running = true;
            for (int f = 0; f < options.frames && running; ++f) {
                running = shell_step() != 0;
            }
            // A step returning 0 means the shell is quitting, so the remaining scenes are skipped.
            if (!running) {
                break;
            }
            const Scene& scene = *SCENES[size_t(current)];
            const std::string report =
                !scene_ready ? "not ready: " + note : scene.report != nullptr ? scene.report() : "ok";
            std::printf("scene %s: %s\n", scene.name, report.c_str());
            std::fflush(stdout);
            if (!scene_ready) {
                // A scene that failed to enter counts as one failure, and so does each picture
                // that could not be saved.
                ++failures;
            }
            if (!options.shot_dir.empty()) {
                failures += !save_shot(options.shot_dir + "/" + scene.name + "." + options.shot_ext);
            }
            // --shot records only the final scene's last frame.
            if (!options.shot.empty() && i + 1 == options.scenes.size()) {
                failures += !save_shot(options.shot);
            }
        }
    }
    const int code = shell_end();
    // A nonzero shell code takes precedence over the failure count.
    return code != 0 ? code : failures != 0 ? 1 : 0;
}
