// One play frame of the game without its 30 ms wait, on the busiest screens,
// beside the same frame built from plain SDL calls and beside the memory
// floor (one 640x480 copy plus one palette expansion); and the game's
// start-up beside reading the bytes of the same files.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/gfx/gfx.h"
#include "engine/gfx/text.h"
#include "engine/input/input.h"
#include "engine/platform/audio.h"
#include "engine/platform/font.h"
#include "engine/platform/keys.h"
#include "engine/platform/sys.h"
#include "engine/platform/vid.h"
#include "engine/sound/snd.h"
#include "game/game.h"
#include "game/scenery.h"
#include "shell/shell.h"

namespace {

// Screen size the game draws at; build copies the game's background buffer row by row using W as
// its stride.
constexpr int W = 640;
constexpr int H = 480;

// Every clock read moves time on by a whole frame, so the frame's wait ends
// at once and only the frame's work is measured.
uint32_t bench_now = 0;
// Shared by every benchmark in this file: each call returns 1000 ms more than the last (1000, then
// 2000, then 3000), so no wait ever sees time standing still.
uint32_t jumping_ticks(void*)
{
    bench_now += 1000;
    return bench_now;
}

// These return 1 and do no work; the benchmarks call game_init and game_frame themselves.
int no_init()
{
    return 1;
}
int no_frame()
{
    return 1;
}

// Set once per process so the window and game are set up only once across all benchmarks;
// BM_GameInit clears game_up after it shuts the game down.
bool window_up = false;
bool game_up = false;

// Returns at once if a previous call succeeded; if a call fails, window_up stays false and the
// next call tries again from the start.
bool open_window()
{
    if (window_up)
        return true;
    // Set before shell_begin so the dummy video driver is in place before any window is opened,
    // which lets this run without a display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The asset names in asset_files and the game's own loads are relative paths, so they resolve
    // against this folder.
    if (chdir(TARVOTH_ASSET_DIR) != 0) {
        fprintf(stderr, "bench_game: no asset folder at %s\n", TARVOTH_ASSET_DIR);
        return false;
    }
    // Clock, scripted keys and a 44100 Hz loopback audio device are installed before shell_begin,
    // so the shell starts with them already in place.
    sys_set_tick_source(jumping_ticks, nullptr);
    keys_script_begin();
    audio_open_loopback(44100);
    // Only an exact 1 from shell_begin counts as success.
    window_up = shell_begin(no_init, no_frame, no_init) == 1;
    return window_up;
}

// Runs game_init at most once after a success; a failed init leaves game_up false, so the next
// call retries.
bool start_game()
{
    if (!open_window())
        return false;
    if (!game_up) {
        game_up = game_init() == 1;
        if (game_up) {
            // With the intro off, game_frame runs the play screen, and stopping all sound means
            // the first timed frame does not start with sound left over from init.
            game.intro_active = 0;
            snd_stop_all();
        }
    }
    return game_up;
}

// The scenes: a screen, the hero's place, and which enemies are out.
struct Scene {
    const char* name;
    // col*5+row is the screen index: {3,0} gives 15, {5,4} gives 29, {3,1} gives 16 and {6,1}
    // gives 31, matching the names and the arrival_images index in build.
    int col, row;
    int hero_x, hero_y;
};
// Indexed by state.range(0), which DenseRange(0, 3) runs from 0 to 3, so the order here is the
// order of the results.
constexpr Scene SCENES[] = {
    {"screen15_castle", 3, 0, 258, 260},
    {"screen29_mountains", 5, 4, 100, 300},
    {"screen16_three_firbolgs", 3, 1, 300, 420},
    {"lair31_domnann", 6, 1, 100, 400},
};

// Puts back what a frame changes, so that every frame does the same work
// (the enemies take their step toward the hero again).
void put_scene(const Scene& s)
{
    game.screen_col = s.col;
    game.screen_row = s.row;
    // Resetting to 50 each time stops damage from one iteration carrying into the next.
    game.hit_points = 50;
    bob_set_pos(&game.hero_bob, s.hero_x, s.hero_y);
    bob_set_pos(&game.domnann_bob, 300, 125);
    game.domnann_kind.hit_points = 50;
    // Firbolg slots 3 to 5 come back alive with 10 hit points each; build draws these three on
    // screen 16.
    for (int i = 3; i <= 5; ++i) {
        game.firbolg_alive[i] = 1;
        game.firbolg_hp[i] = 10;
    }
    bob_set_pos(&game.firbolg_bobs[3], 100, 200);
    bob_set_pos(&game.firbolg_bobs[4], 320, 240);
    bob_set_pos(&game.firbolg_bobs[5], 500, 200);
}

// Each iteration resets the scene and then runs one whole game_frame; the jumping clock makes the
// frame's wait end at once.
void BM_GameFrame(benchmark::State& state)
{
    if (!start_game()) {
        state.SkipWithError("the game did not start");
        return;
    }
    const Scene& s = SCENES[state.range(0)];
    state.SetLabel(s.name);
    keys_script_set(DIK_SPACE, 1);  // attacking: five hero draws and four sounds a frame
    for (auto _ : state) {
        put_scene(s);
        game_frame();
    }
    // Released so that later benchmarks do not start with space held.
    keys_script_set(DIK_SPACE, 0);
}
BENCHMARK(BM_GameFrame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The present alone (palette expansion, upload, show), the part of every
// frame that both frames above share.
void BM_GamePresentOnly(benchmark::State& state)
{
    if (!start_game()) {
        state.SkipWithError("the game did not start");
        return;
    }
    // One untimed frame fills the back buffer with the castle scene, so the timed flips present a
    // real picture.
    put_scene(SCENES[0]);
    game_frame();
    for (auto _ : state)
        gfx_flip();
}
BENCHMARK(BM_GamePresentOnly)->Unit(benchmark::kMicrosecond);

// ---- The same frame from plain SDL calls ----------------------------------------

struct Sprite {
    // Owned by SdlFrame, which frees it in its destructor.
    SDL_Surface* surface;
    int x, y;
};

// build sets everything up once from a scene the game has just drawn, frame redraws it with SDL on
// every iteration, and the destructor frees it all. The null defaults let the destructor skip what
// build never made.
struct SdlFrame {
    SDL_Palette* palette = nullptr;
    SDL_Surface* background = nullptr;
    SDL_Surface* back = nullptr;
    SDL_Surface* argb = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    TTF_Font* font = nullptr;
    std::vector<Sprite> sprites;

    // Every indexed surface shares this one palette, so an index means the same colour on the
    // background, on the sprites and on the back surface.
    SDL_Surface* indexed(int w, int h)
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 8, SDL_PIXELFORMAT_INDEX8);
        SDL_SetSurfacePalette(s, palette);
        return s;
    }

    // A copy of one of the game's surfaces.
    SDL_Surface* copy_of(Surface* src, int w, int h)
    {
        SDL_Surface* s = indexed(w, h);
        int32_t pitch = 0;
        const uint8_t* p = gfx_lock_surface(src, &pitch);
        // Copied one row at a time because the game's pitch and SDL's pitch can differ; each row
        // copies only w bytes.
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, p + y * pitch, size_t(w));
        gfx_unlock_surface(src);
        // Index 0 is made transparent, so a sprite blit leaves the background showing wherever the
        // bob has colour 0.
        SDL_SetColorKey(s, SDL_TRUE, 0);
        return s;
    }

    void add(const Bob& b)
    {
        // A bob parked at (-100, -100) is not drawn, so it gets no sprite.
        if (b.x == -100.0f && b.y == -100.0f)
            return;
        // Copies the bob's current frame; its float position is truncated to whole pixels.
        sprites.push_back({copy_of(b.frames[b.frame], b.width, b.height), int(b.x), int(b.y)});
    }

    // Everything the game's frame drew on this scene, as SDL surfaces.
    bool build(const Scene& s)
    {
        // Copies the game's palette with alpha forced to 255.
        palette = SDL_AllocPalette(256);
        SDL_Color colors[256];
        for (int i = 0; i < 256; ++i)
            colors[i] = {gfx_palette_entries[i].red, gfx_palette_entries[i].green,
                         gfx_palette_entries[i].blue, 255};
        SDL_SetPaletteColors(palette, colors, 0, 256);
        // Same screen index as Scene: for the castle, 3*5+0 = 15.
        const BitmapImage& bg = game.arrival_images[s.col * 5 + s.row];
        background = indexed(W, H);
        for (int y = 0; y < H; ++y)
            std::memcpy(static_cast<uint8_t*>(background->pixels) + y * background->pitch,
                        bg.buffer.get() + y * W, W);
        back = indexed(W, H);
        // Target of the palette expansion that frame does before each upload.
        argb = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        // Each step runs only if the one before it succeeded; the final return reports failure
        // through the texture or the font.
        window = SDL_CreateWindow("bench", 0, 0, W, H, SDL_WINDOW_HIDDEN);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_STREAMING, W, H)
                           : nullptr;
        // TTF_Init runs only if nothing has started SDL_ttf yet.
        if (!TTF_WasInit())
            TTF_Init();
        font = TTF_OpenFont(FONT_DEFAULT_PATH, FONT_DEFAULT_POINT_SIZE);

        // The scene after one of the game's frames: where everything stands.
        put_scene(s);
        // One real frame moves the enemies to where the timed game frame leaves them, so both
        // benchmarks draw the same picture.
        game_frame();
        // Every bob in every scenery pool is passed in; add drops the parked ones.
        for (int pool = 0; pool < POOL_COUNT; ++pool)
            for (int i = 0; i < scenery_pool_info(pool).count; ++i)
                add(*scenery_bob(pool, i));
        // The loop condition holds only on screen 16, so the firbolgs are added there and nowhere
        // else.
        if (s.col < 6)
            for (int i = 3; i <= 5 && s.col * 5 + s.row == 16; ++i)
                add(game.firbolg_bobs[i]);
        // Column 6 is the lair, where the domnann is drawn.
        if (s.col == 6)
            add(game.domnann_bob);
        // Added five times to match the five hero draws of an attacking frame.
        for (int i = 0; i < 5; ++i)
            add(game.hero_bob);
        return texture && font;
    }

    // A new surface is rendered on each call, as the game draws its text every frame; it is freed
    // right after the blit. SDL_BlitSurface uses only the x and y of the rectangle.
    void blit_text(const char* text, int x, int y)
    {
        SDL_Surface* t = TTF_RenderText_Solid(font, text, SDL_Color{255, 255, 255, 255});
        SDL_Rect at{x, y, 0, 0};
        SDL_BlitSurface(t, nullptr, back, &at);
        SDL_FreeSurface(t);
    }

    // Draw order follows the order in which sprites were added, so the hero, added last, ends up
    // on top. The status line uses fixed values: 50 of 50 hit points and 0 for both kill counts.
    void frame()
    {
        SDL_FillRect(back, nullptr, 0);
        SDL_BlitSurface(background, nullptr, back, nullptr);
        for (const Sprite& s : sprites) {
            SDL_Rect at{s.x, s.y, 0, 0};
            SDL_BlitSurface(s.surface, nullptr, back, &at);
        }
        char number[16];
        blit_text("Hit Points", 40, 30);
        // The one buffer holds "50" for both hit-point numbers, and then "0" for both kill counts.
        snprintf(number, sizeof number, "%d", 50);
        blit_text(number, 45, 60);
        blit_text("/", 68, 60);
        blit_text(number, 80, 60);
        blit_text("Minions Killed", 300, 30);
        snprintf(number, sizeof number, "%d", 0);
        blit_text(number, 345, 60);
        blit_text("Bosses Killed", 500, 30);
        blit_text(number, 545, 60);
        // The same present: expand through the palette, upload, show.
        SDL_BlitSurface(back, nullptr, argb, nullptr);
        SDL_UpdateTexture(texture, nullptr, argb->pixels, argb->pitch);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }

    // Frees everything build made, in the reverse order of creation.
    ~SdlFrame()
    {
        for (const Sprite& s : sprites)
            SDL_FreeSurface(s.surface);
        if (font)
            TTF_CloseFont(font);
        if (texture)
            SDL_DestroyTexture(texture);
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        SDL_FreeSurface(argb);
        SDL_FreeSurface(back);
        SDL_FreeSurface(background);
        SDL_FreePalette(palette);
    }
};

void BM_SdlFrame(benchmark::State& state)
{
    if (!start_game()) {
        state.SkipWithError("the game did not start");
        return;
    }
    const Scene& s = SCENES[state.range(0)];
    state.SetLabel(s.name);
    // Space is held only while build runs its one game_frame, so the scene matches an attacking
    // frame; it is released before timing, because the SDL frame reads no input.
    keys_script_set(DIK_SPACE, 1);
    // Destroyed when the function returns, the early skip included.
    SdlFrame f;
    if (!f.build(s)) {
        state.SkipWithError("SDL frame could not be set up");
        return;
    }
    keys_script_set(DIK_SPACE, 0);
    for (auto _ : state)
        f.frame();
    // Counts the sprite blits plus the background; the text blits are not counted.
    state.counters["blits"] = double(f.sprites.size() + 1);
}
BENCHMARK(BM_SdlFrame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The least a frame can cost: copy the background, expand it to 32 bits.
void BM_FrameFloor(benchmark::State& state)
{
    std::vector<uint8_t> picture(size_t(W) * H), back(size_t(W) * H);
    std::vector<uint32_t> out(size_t(W) * H);
    std::array<uint32_t, 256> lut{};
    // Fills the picture with scattered palette indexes, so the lookups are not in order.
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = uint8_t(i * 2654435761u >> 24);
    // Alpha is forced to 0xFF; for example, i = 2 gives 0xFF020406.
    for (int i = 0; i < 256; ++i)
        lut[size_t(i)] = 0xFF000000u | uint32_t(i) * 0x010203u;
    for (auto _ : state) {
        // The same two steps as a present: copy the background, then look up each byte in the
        // table.
        std::memcpy(back.data(), picture.data(), back.size());
        for (size_t i = 0; i < back.size(); ++i)
            out[i] = lut[back[i]];
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameFloor)->Unit(benchmark::kMicrosecond);

// ---- Start-up ---------------------------------------------------------------------

std::vector<std::string> asset_files()
{
    // Relative paths, opened from the asset folder that open_window moves into.
    std::vector<std::string> files = {"BACKGROUNDS/INTRO.BMP", "BACKGROUNDS/GAMEWIN.BMP"};
    // One arrival background per screen, numbered from 0.
    for (int i = 0; i < SCREEN_COUNT; ++i)
        files.push_back("BACKGROUNDS/ARRIVALBACK" + std::to_string(i) + ".BMP");
    // Each scenery pool's sheet is also read.
    for (int p = 0; p < POOL_COUNT; ++p)
        files.push_back(scenery_pool_info(p).sheet);
    for (const char* f : {"BOBS/ZAVOROD.BMP", "BOBS/FIRBOLG.BMP", "BOBS/FOMORIAN.BMP",
                          "BOBS/EIRICBOB.BMP", "BOBS/BALORBOB.BMP", "BOBS/DOMNANNBOB.BMP",
                          "PALDATA2.PAL", "SOUNDS/ARRIVAL.WAV", "SOUNDS/ATTACK.WAV",
                          "SOUNDS/BOSSATTACK.WAV", "SOUNDS/BOSSDAMAGE.WAV", "SOUNDS/DAMAGE.WAV",
                          "SOUNDS/END.WAV", "SOUNDS/EVIL.WAV", "SOUNDS/FIRBOLGDAMAGE.WAV",
                          "SOUNDS/FOMORIANDAMAGE.WAV", "SOUNDS/INTRO.WAV",
                          "SOUNDS/FOMORIANATTACK.WAV", "SOUNDS/FIRBOLGATTACK.WAV"})
        files.push_back(f);
    return files;
}

// Needs the window but not the game, and shuts down any running game so that each timed init
// starts from nothing. Only game_init is timed; the shutdown runs with timing paused.
void BM_GameInit(benchmark::State& state)
{
    if (!open_window()) {
        state.SkipWithError("no window");
        return;
    }
    if (game_up) {
        game_shutdown();
        game_up = false;
    }
    for (auto _ : state) {
        if (!game_init()) {
            state.SkipWithError("game_init failed");
            break;
        }
        state.PauseTiming();
        game_shutdown();
        state.ResumeTiming();
    }
}
// Fixed at 10 iterations, because each one loads every asset.
BENCHMARK(BM_GameInit)->Unit(benchmark::kMillisecond)->Iterations(10);

// Reads each file in chunks until fread returns 0 and adds up the byte counts. A file that fails
// to open is skipped without an error.
void BM_ReadAssetBytes(benchmark::State& state)
{
    if (!open_window()) {
        state.SkipWithError("no asset folder");
        return;
    }
    const std::vector<std::string> files = asset_files();
    // 4 << 20 is a 4,194,304-byte read buffer.
    std::vector<char> buffer(4 << 20);
    size_t total = 0;
    for (auto _ : state) {
        total = 0;
        for (const std::string& name : files) {
            FILE* f = fopen(name.c_str(), "rb");
            if (!f)
                continue;
            size_t n;
            while ((n = fread(buffer.data(), 1, buffer.size(), f)) > 0)
                total += n;
            fclose(f);
        }
        benchmark::DoNotOptimize(total);
    }
    // Bytes from the last iteration; "files" counts names in the list, opened or not.
    state.counters["bytes"] = double(total);
    state.counters["files"] = double(files.size());
}
BENCHMARK(BM_ReadAssetBytes)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
