// Fuzz target for the WAV reader: any bytes must be refused or described with
// a sample range that lies inside them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/sound/snd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WavInfo info{};
    if (snd_parse_wav(std::span<const uint8_t>(data, size), &info)) {
        if (info.data_offset > size || info.data_size > size - info.data_offset || info.data_size == 0) {
            std::abort();
        }
        // Touch every sample so that a wrong range shows up under the address sanitizer.
        volatile uint32_t sum = 0;
        for (size_t i = 0; i < info.data_size; ++i) sum = sum + data[info.data_offset + i];
        if (info.format_tag != 1) std::abort();
    }
    return 0;
}
