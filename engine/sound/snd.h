// Sound-effect layer: a fixed table of 256 sounds, each one whole buffer of
// 8-bit unsigned mono samples loaded from a RIFF/WAVE file and played by the
// audio platform layer. Sound ids index the table; -1 means no sound and is
// accepted (and ignored) by every operation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

struct AudioVoice;

constexpr int MAX_SOUNDS = 256;

constexpr int SOUND_FREE = 0;
constexpr int SOUND_LOADED = 1;

// Control flags for snd_load_wav: a sound refuses the matching setting call
// unless it was loaded with the flag. The game passes all three (224).
constexpr int DSBCAPS_CTRLFREQUENCY = 0x20;
constexpr int DSBCAPS_CTRLPAN = 0x40;
constexpr int DSBCAPS_CTRLVOLUME = 0x80;

// Play flag for snd_play.
constexpr int DSBPLAY_LOOPING = 1;

// Bits of snd_status.
constexpr int DSBSTATUS_PLAYING = 0x1;
constexpr int DSBSTATUS_LOOPING = 0x4;

// The rate every sound plays at until snd_set_freq changes it, whatever its
// file says.
constexpr int SND_DEFAULT_RATE = 11025;

// One table entry. `buffer` is null when the entry has no sound to play;
// `state` SOUND_LOADED keeps the entry taken (also after snd_delete) until
// the next snd_init.
struct SoundEntry {
    AudioVoice* buffer;
    int state;
    int rate;          // sample rate named by the file (kept, not used to play)
    int size;          // bytes of sample data
    int id;            // the entry's own index
    int control_flags; // DSBCAPS_CTRL* given at load
};

// The table, indexed by sound id. Read-only for callers.
extern std::array<SoundEntry, MAX_SOUNDS> sound_table;

// What the WAV reader found in a file held in memory.
struct WavInfo {
    int format_tag;
    int channels;
    int rate;
    int bits;
    size_t data_offset; // where the sample bytes start in the file
    size_t data_size;   // how many there are (all inside the file)
};

// Reads a RIFF/WAVE file held in memory: finds the "fmt " chunk (of at least
// 16 bytes, PCM) and the "data" chunk after it, checking every size against
// the bytes at hand. Returns 1 and fills *info, or 0 for anything malformed.
int snd_parse_wav(std::span<const uint8_t> file, WavInfo* info);

// Opens the sound device (or uses one already open, such as a loopback
// device) and empties the table, stopping and freeing every sound. Returns 1,
// or 0 when there is no device: the table is still emptied and every other
// operation stays harmless, loads included (they then return -1).
int snd_init();

// Stops and frees every sound and closes the device if snd_init opened it.
// Returns 1.
int snd_shutdown();

// Loads a WAV file into the lowest free entry. Returns its id, or -1 when the
// table is full, the file is missing or malformed, or there is no device.
int snd_load_wav(const char* filename, int control_flags);

// A new sound on the same samples as `source_id`, playing independently.
// Returns the new id or -1.
int snd_replicate(int source_id);

// Plays from the first sample, once or (flags DSBPLAY_LOOPING) looping; a
// playing sound restarts. The last three arguments are ignored. Returns 1
// (also for an entry without a sound), 0 if the platform refuses.
int snd_play(int id, int flags, int volume = 0, int rate = 0, int pan = 0);

// Stops and rewinds. Returns 1.
int snd_stop(int id);
// snd_stop on every id. Returns 1.
int snd_stop_all();

// Stops and frees the sound; the entry stays taken until the next snd_init.
// Returns 1.
int snd_delete(int id);
// snd_delete on every id. Returns 1.
int snd_delete_all();

// Volume 0-100 mapped linearly onto -30 dB..0 dB (30 x volume - 3000
// hundredths of a decibel). Returns 0 when the result falls outside
// -10000..0, for an entry without a sound, or without DSBCAPS_CTRLVOLUME.
int snd_set_volume(int id, int volume);

// Playback rate in Hz (100-200000; 0 restores SND_DEFAULT_RATE). Returns 0
// for other values, an entry without a sound, or without
// DSBCAPS_CTRLFREQUENCY.
int snd_set_freq(int id, int freq);

// Pan -10000 (left) .. 0 (centre) .. 10000 (right). Returns 0 for other
// values, an entry without a sound, or without DSBCAPS_CTRLPAN.
int snd_set_pan(int id, int pan);

// DSBSTATUS_PLAYING while the sound plays, plus DSBSTATUS_LOOPING when it
// loops; -1 for an entry without a sound or an id outside the table.
int snd_status(int id);
