// The tarvoth program: finds the game's asset folder, then runs the game
// through the shell's frame loop.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "game/game.h"
#include "shell/assets.h"
#include "shell/shell.h"

#ifndef TARVOTH_ASSET_DIR
#define TARVOTH_ASSET_DIR "assets"
#endif

int main()
{
    std::error_code ec;
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (!shell_enter_asset_folder(ec ? nullptr : exe.c_str(), TARVOTH_ASSET_DIR, stderr))
        return 1;
    return shell_run(game_init, game_frame, game_shutdown);
}
