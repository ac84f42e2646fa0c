// Game state, start-up, shutdown and the frame. Needs the display, the shell
// clock and message queue and the keyboard.
#include "game/game.h"

#include "engine/gfx/gfx.h"

#if __has_include("shell/shell.h") && __has_include("shell/clock.h") && __has_include("engine/platform/keys.h") && __has_include("engine/input/input.h")
#include "engine/input/input.h"
#include "engine/platform/keys.h"
#include "shell/clock.h"
#include "shell/shell.h"
#define GAME_HAVE_SHELL 1
#endif

int game_init()
{
    return gfx_init(640, 480, 8, 0);
}

int game_frame()
{
#ifdef GAME_HAVE_SHELL
    clock_start();
#endif
    gfx_fill_surface(gfx_back, 0, nullptr);
    gfx_lock_back_surface();
    gfx_unlock_back_surface();
    gfx_flip();
#ifdef GAME_HAVE_SHELL
    clock_wait(30);
    if (keys_async(DIK_ESCAPE))
        msg_post(main_window, WM_DESTROY);
#endif
    return 1;
}

int game_shutdown()
{
    gfx_shutdown();
    return 1;
}
