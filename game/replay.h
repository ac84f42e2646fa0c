// Headless driver of the real game: the shell's loop with the game's own
// init, frame and shutdown, on a virtual clock (30 ms per loop pass, waits
// end at once), a scripted keyboard and a loopback audio device rendered 30 ms
// per pass. Used by the replay tool and by the game's tests.
// Needs the shell, the tick source, the scripted keys and the audio layer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Audio rate of the loopback device, and samples per 30 ms pass.
inline constexpr int REPLAY_AUDIO_RATE = 44100;
inline constexpr int REPLAY_AUDIO_FRAMES_PER_PASS = REPLAY_AUDIO_RATE * 30 / 1000;

// Starts the virtual clock, the scripted keyboard (nothing held) and the
// loopback audio device, then the shell with the game. Set SDL_VIDEODRIVER
// before calling for a windowless run. Returns 1 when the game runs; 0 when
// it could not start (game_shutdown has run then; replay_end still required).
int replay_begin();

// Runs up to n passes of the main loop; fewer once the loop has ended.
// Returns the number of passes that ran a frame.
int replay_frames(int n);

// Holds or releases a key (a DIK_ scan code) from now on; seen by both the
// keyboard state and the live key query.
void replay_key(int scan, int held);
void replay_release_all();

// Number of game_frame calls so far, and whether the loop has ended.
int replay_frame_count();
bool replay_quit();

// The game's state as one JSON line (no newline).
std::string replay_state_json();

// Names (sorted) of the game's sounds playing looped now.
std::vector<std::string> replay_looping_sounds();

// Keeps every rendered audio sample (16-bit stereo interleaved) from now on.
void replay_capture_audio(bool on);
const std::vector<int16_t>& replay_audio();

// Runs the game's shutdown (once) and closes the window and the audio
// device. Returns the shell's exit code.
int replay_end();

// ---- Scripts ---------------------------------------------------------------

enum ReplayOp {
    REPLAY_PRESS,
    REPLAY_RELEASE,
    REPLAY_RELEASE_ALL,
    REPLAY_FRAMES,
    REPLAY_STATE,
    REPLAY_SHOT,
};

struct ReplayCommand {
    ReplayOp op;
    std::vector<int> keys;  // press / release: DIK_ scan codes
    long count;             // frames
    std::string path;       // shot
    int line;               // 1-based line in the script
};

// Parses a script: one command per line, '#' starts a comment, blank lines
// are ignored. Commands: press K..., release K... | ALL, frames N, state,
// shot PATH, with K one of UP DOWN LEFT RIGHT SPACE ESCAPE. Returns 1; on a
// malformed line returns 0 with its number in *bad_line and the reason.
int replay_parse(std::string_view text, std::vector<ReplayCommand>* out, int* bad_line,
                 std::string* reason);

// Runs parsed commands against a started replay. `state` lines go to out;
// with trace the state is also printed after every frame. shot calls
// write_shot(path) and stops with 0 when it fails. Returns 1.
int replay_run(const std::vector<ReplayCommand>& commands, FILE* out, bool trace,
               int (*write_shot)(const std::string& path));
