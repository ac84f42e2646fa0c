// Writes the game's sound effects and music: synthesised effects, and songs composed as
// MIDI, saved as standard MIDI files and rendered to WAV with FluidSynth.
#include "tools/assetgen/audio_gen.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/assetgen/audio_midi.h"
#include "tools/assetgen/audio_render.h"
#include "tools/assetgen/audio_sfx.h"
#include "tools/assetgen/audio_songs.h"
#include "tools/assetgen/audio_wav.h"

namespace {

// The effects play at 22,050 Hz (the game sets that rate on them).
constexpr int SFX_RATE = 22050;

bool make_folder(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot create folder %s: %s\n", path.string().c_str(),
                     ec.message().c_str());
        return false;
    }
    return true;
}

bool make_song(const std::filesystem::path& out, const SongDef& song) {
    Score score;
    std::string error;
    if (!song.compose(score, error)) {
        std::fprintf(stderr, "assetgen: %s: %s\n", song.midi_file, error.c_str());
        return false;
    }
    const std::vector<uint8_t> smf = smf_write(score, song.title);
    if (!wav_write_file((out / song.midi_file).string(), smf)) return false;

    // The song's length in synthesiser frames must be whole (and, for a loop, whole in
    // output frames too) so that the loop closes exactly.
    const uint64_t num = static_cast<uint64_t>(score.end_tick) * 60u * RENDER_RATE;
    const uint64_t den = static_cast<uint64_t>(score.ppq) * static_cast<uint64_t>(score.bpm);
    if (num % den != 0) {
        std::fprintf(stderr, "assetgen: %s: tempo %d does not give a whole number of frames\n",
                     song.midi_file, score.bpm);
        return false;
    }
    std::vector<float> samples;
    if (!render_song(smf, num / den, song.loops, song.rate, song.peak, samples, error)) {
        std::fprintf(stderr, "assetgen: %s: %s\n", song.wav_file, error.c_str());
        return false;
    }
    const std::vector<uint8_t> pcm = wav_quantize_u8(samples, true);
    return wav_write_file((out / song.wav_file).string(), wav_encode_u8(pcm, song.rate));
}

}  // namespace

int assetgen_audio(const char* out_dir) {
    if (out_dir == nullptr) {
        std::fprintf(stderr, "assetgen: no output folder given for the sounds\n");
        return 0;
    }
    const std::filesystem::path out(out_dir);
    if (!make_folder(out / "SOUNDS") || !make_folder(out / "MIDI")) return 0;

    for (const SfxDef& sfx : sfx_list()) {
        const std::vector<float> samples = sfx.make(SFX_RATE);
        const std::vector<uint8_t> pcm = wav_quantize_u8(samples, false);
        if (!wav_write_file((out / sfx.file).string(), wav_encode_u8(pcm, SFX_RATE))) return 0;
    }
    for (const SongDef& song : song_list())
        if (!make_song(out, song)) return 0;
    return 1;
}
