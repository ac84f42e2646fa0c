// Finding the game's files: the program reads them relative to the working
// directory, so start-up moves there first.
#pragma once

#include <cstdio>

// Keeps the working directory when it has a BACKGROUNDS/ folder; else moves
// into <directory of exe_path>/assets, else into build_dir, whichever has
// BACKGROUNDS/ first. Returns 1 when the working directory holds the files;
// else writes the folders it looked in to err (when non-null) and returns 0.
// exe_path and build_dir may be null (skipped).
int shell_enter_asset_folder(const char* exe_path, const char* build_dir, FILE* err);
