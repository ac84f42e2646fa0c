// MIDI synthesiser on FluidSynth, streamed into an OpenAL source. Needs the
// audio layer (audio.h) to have opened a device and made its context current.
#include "engine/platform/synth.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/audio.h"

namespace {

// Everything below is guarded by `lock`, which the feeding thread and the
// caller's thread share.
std::mutex lock;
std::string soundfont_path = SYNTH_DEFAULT_SOUNDFONT;
fluid_settings_t* settings = nullptr;
fluid_synth_t* synth = nullptr;
fluid_player_t* player = nullptr;
ALuint source = 0;
std::array<ALuint, SYNTH_BUFFERS> buffers{};
std::vector<ALuint> idle_buffers;       // not queued on the source
bool open = false;
bool streaming = false;                 // keep queuing audio: a song or its tail sounds
std::array<int16_t, SYNTH_BUFFER_FRAMES * 2> scratch{};

// Feeding thread of a real device.
std::thread feeder;
std::mutex feeder_lock;
std::condition_variable feeder_wake;
bool feeder_quit = false;

// Renders one buffer's worth of the synthesiser and queues it.
void queue_buffer_locked(ALuint buffer) {
    fluid_synth_write_s16(synth, SYNTH_BUFFER_FRAMES, scratch.data(), 0, 2, scratch.data(), 1, 2);
    alBufferData(buffer, AL_FORMAT_STEREO16, scratch.data(),
                 static_cast<ALsizei>(scratch.size() * sizeof(int16_t)), SYNTH_RATE);
    alSourceQueueBuffers(source, 1, &buffer);
}

// Takes every finished buffer off the source into the idle list.
void unqueue_processed_locked() {
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        if (alGetError() != AL_NO_ERROR) {
            break;
        }
        idle_buffers.push_back(buffer);
    }
}

// A song plays until its last event. The player itself stays PLAYING for a
// grace period of about two seconds after that, so the ticks decide; the
// total is 0 until the player has read the file at its first callback.
bool song_playing_locked() {
    if (player == nullptr || fluid_player_get_status(player) != FLUID_PLAYER_PLAYING) {
        return false;
    }
    const int total = fluid_player_get_total_ticks(player);
    return total == 0 || fluid_player_get_current_tick(player) < total;
}

// The stream goes on while the song plays and until its last notes have
// died away.
void update_streaming_locked() {
    if (!streaming) {
        return;
    }
    if (!song_playing_locked() && fluid_synth_get_active_voice_count(synth) == 0) {
        streaming = false;
    }
}

void pump_locked() {
    if (!open) {
        return;
    }
    unqueue_processed_locked();
    update_streaming_locked();
    if (!streaming) {
        return;
    }
    while (!idle_buffers.empty()) {
        queue_buffer_locked(idle_buffers.back());
        idle_buffers.pop_back();
    }
    // A source that ran dry stops by itself; start it again.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
        alSourcePlay(source);
    }
}

// Ends the song and drops the audio already queued, so silence is immediate.
void stop_locked() {
    if (player != nullptr) {
        fluid_player_stop(player);
        delete_fluid_player(player);
        player = nullptr;
    }
    if (synth != nullptr) {
        fluid_synth_all_sounds_off(synth, -1);
    }
    streaming = false;
    if (source != 0) {
        alSourceStop(source);  // marks every queued buffer processed
        unqueue_processed_locked();
    }
}

void feeder_main() {
    std::unique_lock<std::mutex> guard(feeder_lock);
    while (!feeder_quit) {
        guard.unlock();
        synth_pump();
        guard.lock();
        // A buffer lasts about 46 ms; polling every 10 ms keeps three queued.
        feeder_wake.wait_for(guard, std::chrono::milliseconds(10), [] { return feeder_quit; });
    }
}

void free_all_locked() {
    stop_locked();
    if (source != 0) {
        alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(1, &source);
        source = 0;
    }
    if (buffers[0] != 0) {
        alDeleteBuffers(SYNTH_BUFFERS, buffers.data());
        buffers.fill(0);
    }
    idle_buffers.clear();
    if (synth != nullptr) {
        delete_fluid_synth(synth);
        synth = nullptr;
    }
    if (settings != nullptr) {
        delete_fluid_settings(settings);
        settings = nullptr;
    }
    alGetError();
    open = false;
}

}  // namespace

void synth_set_soundfont(const char* path) {
    std::lock_guard<std::mutex> guard(lock);
    soundfont_path = path != nullptr ? path : SYNTH_DEFAULT_SOUNDFONT;
}

int synth_open() {
    std::unique_lock<std::mutex> guard(lock);
    if (open) {
        return 1;
    }
    if (!audio_ready()) {
        std::fprintf(stderr, "synth: no sound device is open; music stays silent\n");
        return 0;
    }
    if (std::FILE* probe = std::fopen(soundfont_path.c_str(), "rb")) {
        std::fclose(probe);
    } else {
        std::fprintf(stderr, "synth: SoundFont %s not found; music stays silent\n", soundfont_path.c_str());
        return 0;
    }

    // FluidSynth's warnings (missing presets and the like) are noise here;
    // its errors still reach standard error.
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);

    settings = new_fluid_settings();
    if (settings == nullptr) {
        std::fprintf(stderr, "synth: FluidSynth could not make its settings; music stays silent\n");
        return 0;
    }
    fluid_settings_setnum(settings, "synth.sample-rate", SYNTH_RATE);
    fluid_settings_setnum(settings, "synth.gain", 0.5);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    // The player advances with the samples we render, not with a clock.
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    synth = new_fluid_synth(settings);
    if (synth == nullptr) {
        std::fprintf(stderr, "synth: FluidSynth could not start; music stays silent\n");
        free_all_locked();
        return 0;
    }
    if (fluid_synth_sfload(synth, soundfont_path.c_str(), 1) == FLUID_FAILED) {
        std::fprintf(stderr, "synth: SoundFont %s could not be loaded; music stays silent\n",
                     soundfont_path.c_str());
        free_all_locked();
        return 0;
    }

    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        source = 0;
        std::fprintf(stderr, "synth: OpenAL refused a streaming source; music stays silent\n");
        free_all_locked();
        return 0;
    }
    alGenBuffers(SYNTH_BUFFERS, buffers.data());
    if (alGetError() != AL_NO_ERROR) {
        buffers.fill(0);
        std::fprintf(stderr, "synth: OpenAL refused the stream's buffers; music stays silent\n");
        free_all_locked();
        return 0;
    }
    // Music plays at the listener, unpanned.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    idle_buffers.assign(buffers.begin(), buffers.end());
    open = true;

    if (!audio_is_loopback()) {
        std::lock_guard<std::mutex> feeder_guard(feeder_lock);
        feeder_quit = false;
        feeder = std::thread(feeder_main);
    }
    return 1;
}

void synth_close() {
    {
        std::lock_guard<std::mutex> feeder_guard(feeder_lock);
        feeder_quit = true;
    }
    feeder_wake.notify_all();
    if (feeder.joinable()) {
        feeder.join();
    }
    std::lock_guard<std::mutex> guard(lock);
    if (open || synth != nullptr) {
        free_all_locked();
    }
}

int synth_ready() {
    std::lock_guard<std::mutex> guard(lock);
    return open ? 1 : 0;
}

int synth_play(const uint8_t* data, size_t size) {
    std::lock_guard<std::mutex> guard(lock);
    if (!open || data == nullptr || size == 0) {
        return 0;
    }
    stop_locked();
    player = new_fluid_player(synth);
    if (player == nullptr) {
        return 0;
    }
    if (fluid_player_add_mem(player, data, size) != FLUID_OK || fluid_player_play(player) != FLUID_OK) {
        delete_fluid_player(player);
        player = nullptr;
        return 0;
    }
    streaming = true;
    pump_locked();
    return 1;
}

void synth_stop() {
    std::lock_guard<std::mutex> guard(lock);
    if (open) {
        stop_locked();
    }
}

int synth_playing() {
    std::lock_guard<std::mutex> guard(lock);
    return open && song_playing_locked() ? 1 : 0;
}

void synth_pump() {
    std::lock_guard<std::mutex> guard(lock);
    pump_locked();
}

int synth_render(int16_t* stereo_out, int frames) {
    if (!audio_is_loopback() || stereo_out == nullptr || frames < 0) {
        return 0;
    }
    while (frames > 0) {
        const int slice = std::min(frames, SYNTH_BUFFER_FRAMES);
        synth_pump();
        if (!audio_render(stereo_out, slice)) {
            return 0;
        }
        stereo_out += slice * 2;
        frames -= slice;
    }
    return 1;
}
