// Generates the game's sound effects (SOUNDS/*.WAV) and music (MIDI/*.MID) into an asset folder.
#pragma once

// Writes SOUNDS/*.WAV and MIDI/*.MID under out_dir (creating both folders). The music
// WAVs are rendered from our own MIDI songs with FluidSynth and the TimGM6mb SoundFont.
// Deterministic: the same bytes every run. Returns 1 on success; on failure prints the
// reason (file and problem) on stderr and returns 0.
int assetgen_audio(const char* out_dir);
