// Writes the game's sound effects and music: synthesised effects, and songs composed as
// MIDI, saved as standard MIDI files and rendered to WAV with FluidSynth (two songs at a
// time, on two threads).
#include "tools/assetgen/audio_gen.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tools/assetgen/audio_midi.h"
#include "tools/assetgen/audio_render.h"
#include "tools/assetgen/audio_sfx.h"
#include "tools/assetgen/audio_songs.h"
#include "tools/assetgen/audio_wav.h"

namespace {

// The effects play at 22,050 Hz (the game sets that rate on them).
constexpr int SFX_RATE = 22050;

struct SongJob {
    const SongDef* def = nullptr;
    std::vector<uint8_t> smf;
    uint64_t frames = 0;  // length of the notes at RENDER_RATE
    std::vector<float> samples;
    std::string error;
    bool ok = false;
};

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

// Composes the song and writes its MIDI file.
bool compose(const std::filesystem::path& out, SongJob& job) {
    const SongDef& song = *job.def;
    Score score;
    std::string error;
    if (!song.compose(score, error)) {
        std::fprintf(stderr, "assetgen: %s: %s\n", song.midi_file, error.c_str());
        return false;
    }
    // The song's length in synthesiser frames must be whole so that a loop closes exactly.
    const uint64_t num = static_cast<uint64_t>(score.end_tick) * 60u * RENDER_RATE;
    const uint64_t den = static_cast<uint64_t>(score.ppq) * static_cast<uint64_t>(score.bpm);
    if (num % den != 0) {
        std::fprintf(stderr, "assetgen: %s: tempo %d does not give a whole number of frames\n",
                     song.midi_file, score.bpm);
        return false;
    }
    job.frames = num / den;
    job.smf = smf_write(score, song.title);
    return wav_write_file((out / song.midi_file).string(), job.smf);
}

void render(SongJob& job) {
    job.ok = render_song(job.smf, job.frames, job.def->loops, job.def->rate, job.def->peak,
                         job.samples, job.error);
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
        const std::vector<uint8_t> pcm = wav_quantize_u8(sfx.make(SFX_RATE), false);
        if (!wav_write_file((out / sfx.file).string(), wav_encode_u8(pcm, SFX_RATE))) return 0;
    }

    std::vector<SongJob> jobs(song_list().size());
    for (size_t i = 0; i < jobs.size(); ++i) {
        jobs[i].def = &song_list()[i];
        if (!compose(out, jobs[i])) return 0;
    }
    // Each song has its own synthesiser, so the result does not depend on the threads.
    render_begin();
    std::thread helper;
    try {
        helper = std::thread([&jobs] {
            for (size_t i = 0; i < jobs.size(); i += 2) render(jobs[i]);
        });
    } catch (const std::system_error&) {
        // No second thread: render those songs here as well.
        for (size_t i = 0; i < jobs.size(); i += 2) render(jobs[i]);
    }
    for (size_t i = 1; i < jobs.size(); i += 2) render(jobs[i]);
    if (helper.joinable()) helper.join();
    render_end();

    for (const SongJob& job : jobs) {
        if (!job.ok) {
            std::fprintf(stderr, "assetgen: %s: %s\n", job.def->wav_file, job.error.c_str());
            return 0;
        }
        const std::vector<uint8_t> pcm = wav_quantize_u8(job.samples, true);
        if (!wav_write_file((out / job.def->wav_file).string(), wav_encode_u8(pcm, job.def->rate))) return 0;
    }
    return 1;
}
