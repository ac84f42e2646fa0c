// A small MIDI score (tracks of timed channel events) and its standard MIDI file writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One channel event. Events at the same tick are written in `order` (note-offs 0 before
// controllers 1 before note-ons 2), so a repeated key ends before it sounds again.
struct ScoreEvent {
    uint32_t tick;
    uint8_t order;
    uint8_t length;  // 2 or 3 bytes
    uint8_t bytes[3];
};

struct ScoreTrack {
    std::string name;
    int channel;  // 0-15; 9 is the General MIDI percussion channel
    std::vector<ScoreEvent> events;
};

// A whole song: constant tempo and metre; every track ends at `end_tick`.
struct Score {
    int ppq = 480;          // ticks per quarter note
    int bpm = 120;          // quarter notes per minute
    int beats_per_bar = 4;  // quarter notes per bar
    uint32_t end_tick = 0;  // length of the song (the loop length for looping songs)
    std::vector<ScoreTrack> tracks;
};

// Adds a track on `channel` that starts with a program change (0-127, ignored on
// channel 9) and the volume (CC7), pan (CC10), reverb (CC91) and chorus (CC93) levels.
// Returns the track's index.
int score_add_track(Score& score, const char* name, int channel, int program, int volume,
                    int pan, int reverb, int chorus);

// Adds a note of `length` ticks (at least 1). Key and velocity are clamped to 0-127 and 1-127.
void score_note(Score& score, int track, uint32_t start, uint32_t length, int key, int velocity);

// Adds a controller change.
void score_cc(Score& score, int track, uint32_t tick, int controller, int value);

// Ticks per bar and per sixteenth note.
[[nodiscard]] uint32_t score_bar_ticks(const Score& score);
[[nodiscard]] uint32_t score_sixteenth(const Score& score);

// Length of the song in seconds.
[[nodiscard]] double score_seconds(const Score& score);

// Serialises the score as a format 1 standard MIDI file: a conductor track (tempo, time
// signature, name) followed by one track per score track, each closed by an end-of-track
// meta event at `end_tick`.
[[nodiscard]] std::vector<uint8_t> smf_write(const Score& score, const char* title);
