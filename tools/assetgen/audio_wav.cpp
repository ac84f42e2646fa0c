// WAV encoding (8-bit unsigned mono PCM) and file output for the generated sounds.
#include "tools/assetgen/audio_wav.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

void put_u32le(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void put_u16le(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

// Maps -1..1 to 0..255 around 128, so 1.0 gives 255, 0 gives 128 and -1.0 gives 1. The fixed seed
// makes the dither, and so the output bytes, the same on every run.
std::vector<uint8_t> wav_quantize_u8(std::span<const float> samples, bool dither) {
    std::vector<uint8_t> out(samples.size());
    uint32_t state = 0x2545F491u;
    auto uniform = [&state]() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Xorshift step; the top 24 bits over 2^24 give a value in [0, 1).
        return static_cast<float>(state >> 8) / 16777216.0f;  // 0..1
    };
    for (size_t i = 0; i < samples.size(); ++i) {
        float v = 128.0f + samples[i] * 127.0f;
        // The difference of two uniforms is triangular noise in (-1, 1), about one quantization
        // step.
        if (dither) v += uniform() - uniform();
        // The clamp keeps dithered or out-of-range samples inside the byte range.
        out[i] = static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    }
    return out;
}

std::vector<uint8_t> wav_encode_u8(std::span<const uint8_t> pcm, int rate) {
    const uint32_t data_size = static_cast<uint32_t>(pcm.size());
    // RIFF chunks must have even length, so an odd sample count gets one pad byte.
    const uint32_t pad = data_size & 1u;
    std::vector<uint8_t> out;
    out.reserve(44 + data_size + pad);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // Counts "WAVE", the fmt chunk header and body, and the data chunk with its pad. For 3
    // samples: 4 + 24 + 8 + 3 + 1 = 40.
    put_u32le(out, 4 + (8 + 16) + (8 + data_size + pad));
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    out.insert(out.end(), {'f', 'm', 't', ' '});
    put_u32le(out, 16);
    put_u16le(out, 1);                             // PCM
    put_u16le(out, 1);                             // mono
    put_u32le(out, static_cast<uint32_t>(rate));   // samples per second
    put_u32le(out, static_cast<uint32_t>(rate));   // bytes per second
    put_u16le(out, 1);                             // block align
    put_u16le(out, 8);                             // bits per sample
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put_u32le(out, data_size);
    out.insert(out.end(), pcm.begin(), pcm.end());
    // 128 is silence in unsigned 8-bit PCM, and it is left out of data_size.
    if (pad) out.push_back(128);
    return out;
}

bool wav_write_file(const std::string& path, std::span<const uint8_t> bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        std::fprintf(stderr, "assetgen: cannot create %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The file is closed even after a short write, and the close result is checked because
    // buffered data can fail to flush there.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
