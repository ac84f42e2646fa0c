// The game's four songs, composed as MIDI scores by small arranging helpers.
#pragma once

#include <span>
#include <string>

#include "tools/assetgen/audio_midi.h"

// One song: its MIDI file, the WAV the game plays, and how that WAV is made.
struct SongDef {
    const char* midi_file;  // path below the asset folder, e.g. "MIDI/ARRIVAL.MID"
    const char* wav_file;   // e.g. "SOUNDS/ARRIVAL.WAV"
    const char* title;      // the name written into the MIDI file
    bool loops;             // the game loops the WAV: the song's end leads into its start
    int rate;               // the WAV's sample rate in Hz
    float peak;             // level of the loudest sample, 0-1
    // Fills `score`; returns false with a message in `error` if a part does not fit its bars.
    bool (*compose)(Score& score, std::string& error);
};

// ARRIVAL, EVIL, INTRO and END.
[[nodiscard]] std::span<const SongDef> song_list();
