// Finding the game's files and making their folder the working directory.
#include "shell/assets.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {
bool has_assets(const fs::path& dir)
{
    std::error_code ec;
    // The error_code overload is used, so a missing or unreadable path counts as false instead of
    // throwing.
    return fs::is_directory(dir / "BACKGROUNDS", ec);
}
}

int shell_enter_asset_folder(const char* exe_path, const char* build_dir, FILE* err)
{
    std::error_code ec;
    std::vector<fs::path> tried;
    const fs::path here = fs::current_path(ec);
    // If the current directory cannot be read, here stays empty and is neither checked nor listed.
    if (!ec) {
        if (has_assets(here))
            return 1;
        tried.push_back(here);
    }
    if (exe_path && *exe_path)
        tried.push_back(fs::path(exe_path).parent_path() / "assets");
    if (build_dir && *build_dir)
        tried.push_back(fs::path(build_dir));

    for (const fs::path& dir : tried) {
        // The starting directory has already been checked, so it is skipped here.
        if (dir == here || !has_assets(dir))
            continue;
        // If the change of directory fails, the search moves on to the next candidate.
        fs::current_path(dir, ec);
        if (!ec)
            return 1;
    }
    if (err) {
        fprintf(err, "tarvoth: cannot find the game files (a folder with BACKGROUNDS/ in it); looked in:\n");
        for (const fs::path& dir : tried)
            fprintf(err, "  %s\n", dir.c_str());
    }
    return 0;
}
