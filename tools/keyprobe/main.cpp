// Opens a small window and prints, each time it changes, the list of scan
// codes the input layer reads as held ("held: 57 203"), until the given
// number of seconds has passed. Used to check the keyboard path under Xvfb.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/input/input.h"

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "keyprobe: cannot start SDL video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("keyprobe", 0, 0, 160, 120, SDL_WINDOW_SHOWN);
    if (window == nullptr) {
        std::fprintf(stderr, "keyprobe: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    if (!input_init() || !kbd_init()) {
        std::fprintf(stderr, "keyprobe: the keyboard could not be set up\n");
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    std::string last = "?";
    const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(seconds) * 1000;
    while (SDL_GetTicks() < end) {
        // The events themselves are not needed, only the state they update.
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        kbd_read();
        std::string held = "held:";
        for (int scan = 0; scan < 256; ++scan) {
            if (keyboard_state[scan]) held += " " + std::to_string(scan);
        }
        if (held != last) {
            std::printf("%s\n", held.c_str());
            std::fflush(stdout);
            last = held;
        }
        SDL_Delay(10);
    }
    input_shutdown();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
