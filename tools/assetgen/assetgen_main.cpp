// tarvoth-assetgen OUT_DIR: writes the game's pictures (BACKGROUNDS/, BOBS/), the palette
// file PALDATA2.PAL, the world map picture worldmap.png, and the sounds and music.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "tools/assetgen/audio_gen.h"
#include "tools/assetgen/gfx_gen.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarvoth-assetgen OUT_DIR\n");
        return 2;
    }
    const char* out_dir = argv[1];
    int ok = assetgen_pictures(out_dir);
    if (ok) ok = assetgen_audio(out_dir);
    SDL_Quit();
    return ok ? 0 : 1;
}
