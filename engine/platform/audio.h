// Audio platform layer on OpenAL Soft: the one device and context (real, or a
// loopback device rendered on demand), and voices: one buffer of 8-bit
// unsigned mono samples played by its own source. Only audio.cpp sees OpenAL
// apart from the MIDI synth module, which makes its own streaming source on
// the context this layer keeps current.
#pragma once

#include <cstddef>
#include <cstdint>

// Opens the default output device and makes its context current. Returns 1 on
// success or when a device is already open, 0 when there is no device (normal
// on a machine without a sound card: everything then stays silent).
int audio_open();

// Opens a loopback device that renders only when audio_render asks, at the
// given rate in Hz, 16-bit stereo. Returns 1 on success (or when a device is
// already open), 0 on failure.
int audio_open_loopback(int rate);

// Closes the device and context. Voices still alive turn silent and inert;
// destroying them afterwards is still required and harmless.
void audio_close();

// 1 while a device and its context are open and current, else 0.
int audio_ready();

// 1 when the open device is a loopback device.
int audio_is_loopback();

// Renders the next frames of the mix into stereo_out (2 x frames interleaved
// int16 samples). Loopback only: returns 0 and writes nothing otherwise.
int audio_render(int16_t* stereo_out, int frames);

// A playing unit: a source on a shared sample buffer.
struct AudioVoice;

// Makes a voice holding a copy of `size` bytes of 8-bit unsigned mono samples
// played at `rate` Hz. Returns null when no device is open or OpenAL refuses.
// The caller owns the voice and gives it back with audio_voice_destroy.
AudioVoice* audio_voice_create(const uint8_t* samples, size_t size, int rate);

// A second voice on the same sample buffer with its own position, gain, pitch
// and pan (starting at the source's gain, pitch and pan). Null on failure.
AudioVoice* audio_voice_duplicate(const AudioVoice* voice);

// Stops and frees the voice; the sample buffer goes with its last voice.
// Null is ignored.
void audio_voice_destroy(AudioVoice* voice);

// Rewinds to the first sample and plays, once or looping. 1 on success.
int audio_voice_play(AudioVoice* voice, int looping);

// Stops and rewinds. Harmless on a stopped voice.
void audio_voice_stop(AudioVoice* voice);

// Attenuation in hundredths of a decibel (0 = full, -10000 = -100 dB).
// 1 on success, 0 when refused.
int audio_voice_set_attenuation(AudioVoice* voice, int hundredths_db);

// Playback rate in Hz relative to the voice's buffer rate. 1 on success.
int audio_voice_set_rate(AudioVoice* voice, int hz);

// Pan from -10000 (left only) through 0 (centre, full on both sides) to
// 10000 (right only); the near side stays at full level. 1 on success.
int audio_voice_set_pan(AudioVoice* voice, int pan);

enum {
    AUDIO_VOICE_PLAYING = 0x1,
    AUDIO_VOICE_LOOPING = 0x4,
};

// AUDIO_VOICE_PLAYING while playing, plus AUDIO_VOICE_LOOPING when looping.
int audio_voice_status(const AudioVoice* voice);

// The sample the voice is at (0 when stopped or rewound).
int audio_voice_offset(const AudioVoice* voice);
