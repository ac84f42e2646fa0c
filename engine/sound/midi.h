// MIDI music: standard MIDI files loaded into a table of 64 songs and played
// one at a time by the platform synthesiser (synth.h). A song is named by its
// MIDI id, the index of its table entry. Needs an audio device opened first
// (snd_init or audio_open); midi_shutdown runs before the device closes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr int MAX_MIDI = 64;

// Entry states.
inline constexpr int MIDI_FREE = 0;
inline constexpr int MIDI_LOADED = 1;
inline constexpr int MIDI_PLAYING = 2;
inline constexpr int MIDI_STOPPED = 3;

// One song: the checked file bytes the synthesiser plays from.
struct MidiEntry {
    std::vector<uint8_t> song;  // empty when the entry is free
    int id;                     // the entry's own index
    int state;                  // MIDI_FREE .. MIDI_STOPPED
};

// The table, indexed by MIDI id. Read it; change it only through midi_*.
extern std::array<MidiEntry, MAX_MIDI> midi_table;

// Id of the song midi_play started last and that has not been stopped since;
// -1 at program start and when none.
extern int midi_current;

// Starts the layer: the synthesiser on the open audio device, the table
// cleared. Returns 1 when ready; 0 when there is no sound device or no
// SoundFont (one line on standard error says which), and every other
// operation then stays harmless (loads give -1, the rest 0).
[[nodiscard]] int midi_init();

// Stops the music, deletes every song and closes the synthesiser. Returns 1.
int midi_shutdown();

// Loads the standard MIDI file `name` (relative to the working directory)
// into the lowest free entry. Returns its id, or -1 when the layer is not
// started, the table is full, or the file is missing or malformed (the
// reason goes to standard error).
[[nodiscard]] int midi_load(const char* name);

// Plays song `id` from its beginning, stopping the song in midi_current
// first. Returns 1, or 0 when the entry is free.
int midi_play(int id);

// Stops song `id` (its notes fall silent at once) and marks it
// MIDI_STOPPED. Returns 1, or 0 when the entry is free.
int midi_stop(int id);

// Refreshes and returns the entry's state: MIDI_PLAYING while the song
// sounds, MIDI_STOPPED once it ended or was stopped (also for a song loaded
// but never played). 0 when the entry is free.
int midi_status(int id);

// Frees the entry (stopping the song first if it is the one playing).
// Returns 1, also for a free entry.
int midi_delete(int id);

// midi_delete on every entry. Returns 1.
int midi_delete_all();

// Checks that data[0..size) is a well-formed standard MIDI file: the header
// chunk, the declared number of track chunks inside the file, every event
// inside its track with variable-length quantities of at most four bytes,
// running status only after a channel message, data bytes below 0x80, and an
// end-of-track event closing each track. Returns 1 when well formed; else 0
// and, when `problem` is not null, a static description of the first fault.
[[nodiscard]] int midi_check(const uint8_t* data, size_t size, const char** problem);
