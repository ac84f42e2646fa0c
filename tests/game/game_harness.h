// Test harness: runs the real game headless (the replay driver) in the
// generated asset folder, with helpers to hold keys, run frames and put the
// hero and the world in a known place.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/platform/audio.h"
#include "engine/sound/snd.h"
#include "game/game.h"
#include "game/replay.h"

class GameRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(chdir(TARVOTH_ASSET_DIR), 0) << "no asset folder at " << TARVOTH_ASSET_DIR;
        ASSERT_EQ(replay_begin(), 1) << "the game did not start";
    }

    void TearDown() override { replay_end(); }

public:
    static void frames(int n) { ASSERT_EQ(replay_frames(n), n); }

    static void hold(std::initializer_list<int> keys)
    {
        replay_release_all();
        for (int k : keys)
            replay_key(k, 1);
    }

    static void release() { replay_release_all(); }

    // SPACE through one intro frame, released again: the next frame plays.
    static void start_play()
    {
        frames(1);
        hold({DIK_SPACE});
        frames(1);
        release();
    }

    // Puts the hero on screen (col, row) at (x, y), facing `sequence`.
    static void place_hero(int col, int row, int x, int y, int sequence = FACE_DOWN)
    {
        game.screen_col = col;
        game.screen_row = row;
        bob_set_pos(&game.hero_bob, x, y);
        bob_set_animation(&game.hero_bob, sequence);
    }

    // Every minion dead, so that nothing moves on the screen but the hero.
    static void clear_minions()
    {
        for (int i = 0; i < MINION_COUNT; ++i) {
            game.firbolg_alive[i] = 0;
            game.fomorian_alive[i] = 0;
        }
    }

    static bool looping(const char* name)
    {
        for (const std::string& s : replay_looping_sounds())
            if (s == name)
                return true;
        return false;
    }

    static bool playing(int sound_id)
    {
        const int status = snd_status(sound_id);
        return status > 0 && (status & DSBSTATUS_PLAYING);
    }

    // The sample a sound is at (0 when stopped or rewound).
    static int sound_offset(int sound_id)
    {
        if (sound_id < 0 || sound_id >= MAX_SOUNDS)
            return -1;
        return audio_voice_offset(sound_table[static_cast<size_t>(sound_id)].buffer);
    }

    // The last presented frame, 0x00RRGGBB.
    static std::vector<uint32_t> screen()
    {
        std::vector<uint32_t> pixels(640 * 480);
        EXPECT_EQ(vid_last_frame(pixels.data(), 640, 480), 1);
        return pixels;
    }

    // A background picture as the display shows it through the palette.
    static std::vector<uint32_t> picture(const BitmapImage& image)
    {
        std::vector<uint32_t> pixels(640 * 480);
        for (size_t i = 0; i < pixels.size(); ++i) {
            const PaletteEntry& c = gfx_palette_entries[image.buffer[i]];
            pixels[i] = (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
        }
        return pixels;
    }

    static float hero_x() { return game.hero_bob.x; }
    static float hero_y() { return game.hero_bob.y; }
};
