// The engine showcase: one scene per facility of the engine that the game
// itself leaves unused, shown through the shell's frame loop. Scenes draw into
// the display module's back surface; the loop (main.cpp) switches scenes and
// display modes, draws the header and presents.
#pragma once

#include <cstdint>
#include <string>

#include "engine/gfx/text.h"

// One scene. The loop calls enter once when the scene becomes current (after
// setting the display to bpp / windowed and restoring the start-up palette),
// frame once per pass with the back surface unlocked and cleared to colour 0
// (n counts the scene's frames from 0), and leave before the next scene.
struct Scene {
    const char* name;     // as given to --scene
    const char* title;    // shown in the header
    int key;              // DIK_ scan code that selects the scene
    int bpp;              // 8 or 16
    int windowed;         // 1 for the windowed display mode
    int (*enter)();       // 1 when ready; 0 shows the scene's note instead
    void (*frame)(int n);
    void (*leave)();      // may be null
    std::string (*report)();  // one line for the headless summary; may be null
};

// The scenes, in key order (defined by the scene files).
extern const Scene scene_lines;
extern const Scene scene_triangles;
extern const Scene scene_polygons;
extern const Scene scene_transitions;
extern const Scene scene_palette;
extern const Scene scene_bobs;
extern const Scene scene_scroll;
extern const Scene scene_text;
extern const Scene scene_hicolor;
extern const Scene scene_windowed;
extern const Scene scene_midi;
extern const Scene scene_input;
extern const Scene scene_log;

// ---- Helpers shared by the scenes (main.cpp) --------------------------------

// 1 when running a fixed number of frames without a user (--frames).
int showcase_headless();

// The palette index of the current palette nearest to (r, g, b).
int showcase_color8(int r, int g, int b);

// Text on the back surface (unlocked) in an RGB colour.
void showcase_text(int x, int y, COLORREF color, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 4, 5)))
#endif
    ;

// A scene's explanation when enter failed (what is missing). Shown by the loop
// until the scene is left.
void showcase_set_note(const std::string& note);

// Edge-triggered key press this frame (held now, not in the previous frame).
int showcase_pressed(int scan);

// Where the diagnostic-log scene writes its file.
const char* showcase_log_path();

// Headless audio: the peak sample of the mix rendered during the last frame
// (0 when the audio is not a loopback device).
int showcase_audio_peak();

struct BitmapImage;

// Fills image (created here at 640 x 480, 8-bit) with the generated
// background picture `name` under BACKGROUNDS/ and makes its palette the
// display palette; when the file is missing, with a drawn pattern in the
// current palette instead. Returns 1 when the file was used, 0 for the
// pattern.
int showcase_background(BitmapImage* image, const char* name);

// Top of the area below the header where scenes draw.
inline constexpr int SHOWCASE_TOP = 40;
