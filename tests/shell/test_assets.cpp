// Finding the game's files: the working directory first, then the folder next
// to the program, then the build's folder; a clear message when none has them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "shell/assets.h"

namespace fs = std::filesystem;

TEST(AssetFolder, SearchOrderAndFailure)
{
    // The starting directory is restored at the end, since every case changes the working
    // directory.
    const fs::path home = fs::current_path();
    // The process id keeps parallel runs from sharing one scratch tree.
    const fs::path root = fs::temp_directory_path() / ("tarvoth-assets-" + std::to_string(getpid()));
    const fs::path cwd = root / "cwd", exe_dir = root / "bin", build = root / "build";
    const std::string exe = (exe_dir / "tarvoth").string();

    struct Case {
        bool in_cwd, next_to_exe, in_build;
        fs::path expected;  // empty: not found
    };
    // Each case removes the previous winner, so the four show the order: working directory, then
    // assets next to the program, then the build folder, then failure.
    const Case cases[] = {
        {true, true, true, cwd},
        {false, true, true, exe_dir / "assets"},
        {false, false, true, build},
        {false, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.string());
        // Each case starts from an empty tree; exe_dir/assets always exists but counts only with a
        // BACKGROUNDS folder inside.
        fs::remove_all(root);
        fs::create_directories(cwd);
        fs::create_directories(exe_dir / "assets");
        fs::create_directories(build);
        if (c.in_cwd)
            fs::create_directories(cwd / "BACKGROUNDS");
        if (c.next_to_exe)
            fs::create_directories(exe_dir / "assets" / "BACKGROUNDS");
        if (c.in_build)
            fs::create_directories(build / "BACKGROUNDS");
        fs::current_path(cwd);

        testing::internal::CaptureStderr();
        const int found = shell_enter_asset_folder(exe.c_str(), build.c_str(), stderr);
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.expected.empty()) {
            EXPECT_EQ(found, 0);
            // A failed search leaves the working directory where it was and names all three places
            // it tried.
            EXPECT_EQ(fs::current_path(), cwd);
            for (const fs::path& p : {cwd, exe_dir / "assets", build})
                EXPECT_NE(err.find(p.string()), std::string::npos) << err;
        } else {
            EXPECT_EQ(found, 1);
            EXPECT_EQ(fs::current_path(), c.expected);
            EXPECT_EQ(err, "");
        }
    }
    fs::current_path(home);
    fs::remove_all(root);
}
