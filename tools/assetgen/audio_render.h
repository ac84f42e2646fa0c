// Offline rendering of our standard MIDI files with FluidSynth into mono sample blocks.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The General MIDI SoundFont the songs are rendered with.
inline constexpr const char* RENDER_SOUNDFONT = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// The synthesiser runs at this rate; the result is low-passed and decimated to the
// output rate, which must divide it.
inline constexpr int RENDER_RATE = 44100;

// Silences FluidSynth's console messages (render_song keeps the last error for its own
// message) and restores the previous log hooks. Call from one thread, around all
// render_song calls.
void render_begin();
void render_end();

// Renders `smf` (a whole standard MIDI file) and returns mono samples at `out_rate`
// in `out`, peaking at `peak` (0-1).
// Looping songs (`loops`): `frames` is the loop length at RENDER_RATE (a multiple of the
// synthesiser's 64-frame block and of RENDER_RATE / out_rate); the sound that
// rings on past the loop end (releases, reverb) is folded back onto the start, so the
// last sample leads into the first as in one continuous performance, and the result is
// exactly frames / (RENDER_RATE / out_rate) samples long.
// Other songs: `frames` is the length of the notes; the ring-out after them is kept
// until it fades below hearing, then faded to silence.
// Returns false with a message in `error` (missing SoundFont, refused file, bad rate).
// Deterministic: the same input gives the same samples. Several threads may render at
// once: each call has its own synthesiser.
[[nodiscard]] bool render_song(std::span<const uint8_t> smf, uint64_t frames, bool loops,
                               int out_rate, float peak, std::vector<float>& out,
                               std::string& error);

// Low-pass filters `in` (at `in_rate`) and keeps every (in_rate / out_rate)-th sample.
// `circular` treats the block as one period of a loop (the filter wraps around the
// ends); otherwise the signal is taken as silent outside the block.
[[nodiscard]] std::vector<float> render_decimate(std::span<const float> in, int in_rate,
                                                 int out_rate, bool circular);
