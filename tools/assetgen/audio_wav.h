// Encodes mono sample blocks as 8-bit unsigned PCM WAV files and writes files.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Turns samples in -1..1 into 8-bit unsigned values (128 is silence), rounding to the
// nearest step. With `dither`, adds triangular noise of one step from a fixed seed, which
// keeps quiet passages from turning into distortion; the result is still the same every
// run. Values beyond the range are clipped.
[[nodiscard]] std::vector<uint8_t> wav_quantize_u8(std::span<const float> samples, bool dither);

// A RIFF/WAVE file: a 16-byte PCM "fmt " chunk (mono, 8-bit, `rate` Hz) first, then the
// "data" chunk (padded to an even length as RIFF requires).
[[nodiscard]] std::vector<uint8_t> wav_encode_u8(std::span<const uint8_t> pcm, int rate);

// Writes `bytes` to `path`, replacing the file. Prints the reason on stderr on failure.
[[nodiscard]] bool wav_write_file(const std::string& path, std::span<const uint8_t> bytes);
