// Fuzz target: the standard-MIDI-file checker must judge any bytes without
// reading outside them, and its verdict must be consistent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/sound/midi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly `size` bytes, so any read past the end is caught.
    std::vector<uint8_t> copy(data, data + size);
    const char* problem = nullptr;
    const int ok = midi_check(copy.data(), copy.size(), &problem);
    if ((ok == 1) != (problem == nullptr)) {
        std::abort();
    }
    if (ok) {
        // What follows the declared tracks is ignored: a byte more changes nothing.
        copy.push_back(0xFF);
        if (midi_check(copy.data(), copy.size(), nullptr) != 1) {
            std::abort();
        }
    }
    return 0;
}
