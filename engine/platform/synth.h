// MIDI synthesiser: standard MIDI files played by FluidSynth with a General
// MIDI SoundFont, rendered by hand into an OpenAL streaming source on the
// context that audio.h keeps current. One song at a time.
//
// On a real device a thread of this module keeps the stream fed, so music
// plays while the caller only polls. On a loopback device (audio.h) nothing
// runs on its own: whoever calls audio_render calls synth_pump before each
// slice of at most SYNTH_BUFFER_FRAMES frames (or uses synth_render, which
// does both), so rendering stays deterministic.
//
// Every function may be called from the game's thread at any time; calls are
// serialised with the feeding thread inside this module.
#pragma once

#include <cstddef>
#include <cstdint>

// Rate the synthesiser renders at (Hz), and the stream's shape: this many
// buffers of this many stereo 16-bit frames queued on the source.
inline constexpr int SYNTH_RATE = 44100;
inline constexpr int SYNTH_BUFFER_FRAMES = 2048;
inline constexpr int SYNTH_BUFFERS = 4;

// The SoundFont synth_open loads.
inline constexpr const char* SYNTH_DEFAULT_SOUNDFONT = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// Replaces the SoundFont path for the next synth_open (null restores the
// default). The string is copied. For tests and tools.
void synth_set_soundfont(const char* path);

// Starts the synthesiser on the current audio device: loads the SoundFont,
// makes the streaming source and, on a real device, starts the feeding
// thread. Returns 1 when ready (or already open); 0 when there is no audio
// device or no SoundFont, after printing one line on standard error that
// says what is missing.
[[nodiscard]] int synth_open();

// Stops the music, joins the thread, frees the source, its buffers and the
// synthesiser. Harmless when not open. Call before audio_close.
void synth_close();

// 1 while synth_open has succeeded and synth_close not yet run.
int synth_ready();

// Starts the standard MIDI file in data[0..size) from its beginning, replacing
// whatever played. The data is copied; the caller should have checked it.
// Returns 1 on success, 0 when not open or FluidSynth refuses the data.
int synth_play(const uint8_t* data, size_t size);

// Stops the song and silences every sounding note at once, including the
// audio already queued on the source. Harmless when nothing plays.
void synth_stop();

// 1 while a song plays (has been started and has neither ended nor been
// stopped), else 0.
int synth_playing();

// Refills the stream's finished buffers and restarts the source if it ran
// dry. The feeding thread calls this on a real device; on a loopback device
// the renderer's owner calls it before each audio_render slice.
void synth_pump();

// Loopback helper: renders `frames` stereo frames of the whole mix into
// stereo_out (2 x frames samples), calling synth_pump before every slice of
// at most SYNTH_BUFFER_FRAMES. Returns 1, or 0 when the device is not a
// loopback device (audio_render's rule).
int synth_render(int16_t* stereo_out, int frames);
