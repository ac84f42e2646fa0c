// The tarvoth program: finds the game's asset folder, then runs the game
// through the shell's frame loop.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "game/game.h"
#include "shell/shell.h"

#ifndef TARVOTH_ASSET_DIR
#define TARVOTH_ASSET_DIR "assets"
#endif

namespace fs = std::filesystem;

namespace {
bool has_assets(const fs::path& dir)
{
    std::error_code ec;
    return fs::is_directory(dir / "BACKGROUNDS", ec);
}

// The game reads its files relative to the working directory: stay where we
// are if it holds them, else move to the copy next to the program, else to
// the one the build wrote.
bool enter_asset_folder()
{
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    if (!ec && has_assets(here))
        return true;

    std::vector<fs::path> tried;
    if (!ec)
        tried.push_back(here);
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        tried.push_back(exe.parent_path() / "assets");
    tried.push_back(fs::path(TARVOTH_ASSET_DIR));

    for (size_t i = 1; i < tried.size(); ++i) {
        if (has_assets(tried[i])) {
            fs::current_path(tried[i], ec);
            if (!ec)
                return true;
        }
    }
    fprintf(stderr, "tarvoth: cannot find the game files (a folder with BACKGROUNDS/ in it); looked in:\n");
    for (const fs::path& p : tried)
        fprintf(stderr, "  %s\n", p.c_str());
    return false;
}
}

int main()
{
    if (!enter_asset_folder())
        return 1;
    return shell_run(game_init, game_frame, game_shutdown);
}
