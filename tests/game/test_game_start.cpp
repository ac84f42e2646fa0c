// Start-up, the intro, the start of play, quitting, and start-up failures on
// missing or unusable asset files.
#include <filesystem>
#include <fstream>

#include "engine/gfx/pal.h"
#include "game_harness.h"
#include "shell/clock.h"
#include "shell/shell.h"

namespace fs = std::filesystem;

TEST_F(GameRun, StartsInTheIntroWithTheWorldInItsStartState)
{
    frames(1);
    EXPECT_EQ(game_phase(), GAME_PHASE_INTRO);
    // The intro picture alone: no status line, no sprite over it.
    EXPECT_EQ(screen(), picture(game.intro_image));

    // The display palette is the last background's, though the intro shows first.
    BitmapFile last{};
    ASSERT_EQ(bmp_load_file(&last, "BACKGROUNDS/ARRIVALBACK33.BMP"), 1);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(gfx_palette_entries[i].red, last.palette[i].red) << i;
        EXPECT_EQ(gfx_palette_entries[i].green, last.palette[i].green) << i;
        EXPECT_EQ(gfx_palette_entries[i].blue, last.palette[i].blue) << i;
    }

    EXPECT_EQ(game.hero_bob.x, 200.0f);
    EXPECT_EQ(game.hero_bob.y, 256.0f);
    EXPECT_EQ(game.hero_bob.sequence, FACE_DOWN);
    for (const Bob* boss : {&game.domnann_bob, &game.balor_bob, &game.eiric_bob}) {
        EXPECT_EQ(boss->x, -100.0f);
        EXPECT_EQ(boss->y, -100.0f);
        EXPECT_EQ(boss->sequence, FACE_DOWN);
    }
    // The same start sequences on every run, from the fixed generator.
    const int firbolg_seq[] = {1, 3, 2, 0, 1, 0, 2, 2, 2, 0, 1, 1, 1, 3, 1};
    const int fomorian_seq[] = {3, 3, 2, 3, 0, 3, 0, 2, 1, 0, 2, 1, 0, 2, 3};
    for (int i = 0; i < MINION_COUNT; ++i) {
        EXPECT_EQ(game.firbolg_bobs[i].sequence, firbolg_seq[i]) << "firbolg " << i;
        EXPECT_EQ(game.fomorian_bobs[i].sequence, fomorian_seq[i]) << "fomorian " << i;
        EXPECT_EQ(game.firbolg_hp[i], 10);
        EXPECT_EQ(game.fomorian_hp[i], 15);
    }
    EXPECT_EQ(game.fomorian_bobs[7].y, 500.0f);  // below the screen from the start

    // The end sound plays once under the intro.
    EXPECT_TRUE(playing(game.sound_end));
    EXPECT_FALSE(looping("end"));
    EXPECT_EQ(sound_table[static_cast<size_t>(game.sound_evil)].buffer != nullptr, true);
}

TEST_F(GameRun, SpaceStartsPlayOnScreen19WithTheOutdoorMusicAndAttacksAtOnce)
{
    frames(3);
    EXPECT_EQ(game_phase(), GAME_PHASE_INTRO);
    hold({DIK_SPACE});
    frames(1);
    EXPECT_EQ(game_phase(), GAME_PHASE_PLAY);
    EXPECT_FALSE(playing(game.sound_end));
    EXPECT_TRUE(looping("arrival"));

    // The same SPACE, still held, is the first play frame's attack.
    frames(1);
    EXPECT_EQ(game.screen_index, 19);
    EXPECT_EQ(game.hero_attacking, 1);
    EXPECT_EQ(game.hero_bob.sequence, 4);  // attack down
    EXPECT_TRUE(playing(game.sound_attack));
    EXPECT_NE(screen(), picture(game.arrival_images[19]));  // sprites and status over it
}

TEST_F(GameRun, EscapeEndsTheLoopAfterTheFade)
{
    start_play();
    hold({DIK_ESCAPE});
    frames(1);
    release();
    // The fade leaves every colour green.
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(gfx_palette_entries[i].red, 0) << i;
        EXPECT_EQ(gfx_palette_entries[i].green, 255) << i;
        EXPECT_EQ(gfx_palette_entries[i].blue, 0) << i;
    }
    EXPECT_FALSE(playing(game.sound_arrival));
    const int before = replay_frame_count();
    EXPECT_EQ(replay_frames(5), 1);  // the WM_DESTROY is handled, then the quit
    EXPECT_TRUE(replay_quit());
    EXPECT_LE(replay_frame_count(), before + 1);
    EXPECT_EQ(replay_end(), 0);
}

TEST_F(GameRun, EveryFrameLastsThirtyVirtualMilliseconds)
{
    frames(1);
    const uint32_t first = clock_frame_start;
    frames(10);
    EXPECT_EQ(clock_frame_start - first, 300u);
}

// ---- Start-up failures -------------------------------------------------------

namespace {

// A copy of the asset folder (links to its files) in which one file can be
// replaced or left out.
struct AssetCopy {
    fs::path dir;

    AssetCopy()
    {
        dir = fs::temp_directory_path() / ("tarvoth-assets-" + std::to_string(getpid()));
        fs::remove_all(dir);
        for (const auto& e : fs::recursive_directory_iterator(TARVOTH_ASSET_DIR)) {
            const fs::path rel = fs::relative(e.path(), TARVOTH_ASSET_DIR);
            if (e.is_directory())
                fs::create_directories(dir / rel);
            else
                fs::create_symlink(fs::absolute(e.path()), dir / rel);
        }
    }
    ~AssetCopy() { fs::remove_all(dir); }

    void replace(const char* rel, const std::string& bytes)
    {
        fs::remove(dir / rel);
        std::ofstream(dir / rel, std::ios::binary) << bytes;
    }
};

// An 8-bit BMP of w x h pixels (w a multiple of 4), all colour 1.
std::string small_bmp(int w, int h)
{
    std::string b;
    auto le = [&b](uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const uint32_t image = static_cast<uint32_t>(w * h);
    b += "BM";
    le(54 + 1024 + image, 4);
    le(0, 4);
    le(54 + 1024, 4);
    le(40, 4);
    le(static_cast<uint32_t>(w), 4);
    le(static_cast<uint32_t>(h), 4);
    le(1, 2);
    le(8, 2);
    le(0, 4);
    le(image, 4);
    b += std::string(16, '\0');  // resolution, colours used and important
    b += std::string(1024, '\0');
    b += std::string(image, '\1');
    return b;
}

struct FailureCase {
    const char* file;
    enum { MISSING, GARBAGE, TOO_SMALL } how;
};

}  // namespace

class StartFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(StartFailure, GivesUpNamingTheFileAndTheFolder)
{
    const FailureCase c = GetParam();
    AssetCopy copy;
    if (c.how == FailureCase::MISSING)
        fs::remove(copy.dir / c.file);
    else if (c.how == FailureCase::GARBAGE)
        copy.replace(c.file, "not a picture or a sound");
    else
        copy.replace(c.file, small_bmp(8, 8));

    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(chdir(copy.dir.c_str()), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(replay_begin(), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(replay_end(), 0);  // the shell ends with a failure code
    EXPECT_NE(err.find(c.file), std::string::npos) << err;
    EXPECT_NE(err.find(copy.dir.string()), std::string::npos) << err;
    EXPECT_EQ(replay_frame_count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Assets, StartFailure,
    ::testing::Values(FailureCase{"BACKGROUNDS/ARRIVALBACK17.BMP", FailureCase::MISSING},
                      FailureCase{"BACKGROUNDS/INTRO.BMP", FailureCase::TOO_SMALL},
                      FailureCase{"BOBS/FIRBOLG.BMP", FailureCase::MISSING},
                      FailureCase{"BOBS/ZAVOROD.BMP", FailureCase::TOO_SMALL},
                      FailureCase{"BOBS/CASTLEBOB.BMP", FailureCase::GARBAGE},
                      FailureCase{"BOBS/DOMNANNBOB.BMP", FailureCase::TOO_SMALL},
                      FailureCase{"SOUNDS/EVIL.WAV", FailureCase::MISSING},
                      FailureCase{"SOUNDS/ATTACK.WAV", FailureCase::GARBAGE}));

TEST_F(GameRun, TheStateLineNamesEveryFieldOnce)
{
    frames(1);
    std::string s = replay_state_json();
    const std::string head =
        "{\"frame\":1,\"phase\":\"intro\",\"intro_active\":1,\"game_won\":0,\"hit_points\":50,"
        "\"minions_killed\":0,\"bosses_killed\":0,\"screen_col\":3,\"screen_row\":4,"
        "\"screen_index\":0,\"hero\":{\"x\":200,\"y\":256,\"sequence\":3,\"frame\":0,"
        "\"moving\":0,\"attacking\":0},\"firbolgs\":[{\"x\":100,\"y\":380,\"sequence\":1,"
        "\"frame\":0,\"alive\":1,\"hp\":10},";
    const std::string tail =
        "\"bosses\":{\"domnann\":{\"x\":-100,\"y\":-100,\"sequence\":3,\"frame\":0,\"hit_points\":50},"
        "\"balor\":{\"x\":-100,\"y\":-100,\"sequence\":3,\"frame\":0,\"hit_points\":100},"
        "\"eiric\":{\"x\":-100,\"y\":-100,\"sequence\":3,\"frame\":0,\"hit_points\":150}},"
        "\"looping\":[],\"quit\":false}";
    EXPECT_EQ(s.substr(0, head.size()), head);
    ASSERT_GE(s.size(), tail.size());
    EXPECT_EQ(s.substr(s.size() - tail.size()), tail);
    size_t alive = 0;
    for (size_t at = s.find("\"alive\""); at != std::string::npos; at = s.find("\"alive\"", at + 1))
        ++alive;
    EXPECT_EQ(alive, 30u);
    EXPECT_NE(s.find("\"fomorians\":[{\"x\":200,\"y\":300,\"sequence\":3,"), std::string::npos);

    // Whole numbers print without a fraction; others keep theirs.
    game.hero_bob.x = 12.5f;
    s = replay_state_json();
    EXPECT_NE(s.find("\"hero\":{\"x\":12.5,\"y\":256,"), std::string::npos) << s;

    // In play with the outdoor music on, the looping list names it.
    hold({DIK_SPACE});
    frames(1);
    EXPECT_NE(replay_state_json().find("\"phase\":\"play\""), std::string::npos);
    EXPECT_NE(replay_state_json().find("\"looping\":[\"arrival\"]"), std::string::npos);
}
