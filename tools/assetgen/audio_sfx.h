// Synthesised sound effects: swings, hits, grunts and blows made from noise, oscillators,
// filters and envelopes.
#pragma once

#include <span>
#include <vector>

// One effect: the file it is written to and its generator, which returns mono samples
// in -1..1 at `rate` Hz (deterministic, faded in and out, peak below full scale).
struct SfxDef {
    const char* file;  // path below the asset folder, e.g. "SOUNDS/ATTACK.WAV"
    std::vector<float> (*make)(int rate);
};

// Every effect the game loads.
[[nodiscard]] std::span<const SfxDef> sfx_list();
