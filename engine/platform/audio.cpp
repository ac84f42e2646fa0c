// Audio platform layer on OpenAL Soft: one device and context (real or
// loopback) and voices, each an OpenAL source on a shared 8-bit mono buffer.
#include "engine/platform/audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// An OpenAL buffer shared by every voice made from the same samples; freed
// with the last of them.
struct SampleBuffer {
    ALuint id = 0;
    int rate = 0;
    ~SampleBuffer();
};

ALCdevice* g_device = nullptr;
ALCcontext* g_context = nullptr;
bool g_loopback = false;

LPALCLOOPBACKOPENDEVICESOFT p_loopback_open = nullptr;
LPALCISRENDERFORMATSUPPORTEDSOFT p_format_supported = nullptr;
LPALCRENDERSAMPLESSOFT p_render = nullptr;

}  // namespace

struct AudioVoice {
    ALuint source = 0;
    std::shared_ptr<SampleBuffer> samples;
    float attenuation = 1.0f;  // amplitude from audio_voice_set_attenuation
    float pan_boost = 1.0f;    // makes up OpenAL's near-side loss at this pan
};

namespace {

// Every live voice, so that closing the device can free their OpenAL names
// before the context goes (the voices themselves stay with their owners).
std::vector<AudioVoice*> g_voices;

SampleBuffer::~SampleBuffer() {
    if (id != 0 && g_context != nullptr) alDeleteBuffers(1, &id);
}

// Near-side level (dB) of a mono source that OpenAL Soft 1.19 pans to
// x = 0.0, 0.1, ... 1.0 on its stereo output, measured through the loopback
// device; the far side falls from the same -4.56 dB to silence at 0.9.
constexpr float NEAR_SIDE_DB[11] = {-4.56f, -3.55f, -2.67f, -1.93f, -1.29f, -0.77f,
                                    -0.36f, -0.09f, 0.0f,   0.0f,   0.0f};

// Amplitude that brings the near side of a voice panned to x back to 0 dB.
float pan_boost(float x) {
    const float t = std::clamp(std::fabs(x), 0.0f, 1.0f) * 10.0f;
    const int i = std::min(static_cast<int>(t), 9);
    const float db = NEAR_SIDE_DB[i] + (NEAR_SIDE_DB[i + 1] - NEAR_SIDE_DB[i]) * (t - static_cast<float>(i));
    return std::pow(10.0f, -db / 20.0f);
}

// The voice's gain is its attenuation times the pan make-up, which is above
// 1, so the source's gain ceiling is lifted to allow it.
void apply_gain(AudioVoice* voice) {
    alSourcef(voice->source, AL_MAX_GAIN, 4.0f);
    alSourcef(voice->source, AL_GAIN, voice->attenuation * voice->pan_boost);
}

bool voice_live(const AudioVoice* voice) {
    return voice != nullptr && voice->source != 0 && g_context != nullptr;
}

// Makes a context on the freshly opened device and keeps it current.
int finish_open(ALCdevice* device, const ALCint* attributes, bool loopback) {
    if (device == nullptr) return 0;
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        if (context != nullptr) alcDestroyContext(context);
        alcCloseDevice(device);
        return 0;
    }
    g_device = device;
    g_context = context;
    g_loopback = loopback;
    // Sounds are placed relative to the listener by pan only; distance plays
    // no part.
    alDistanceModel(AL_NONE);
    return 1;
}

AudioVoice* make_voice(std::shared_ptr<SampleBuffer> samples) {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return nullptr;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(samples->id));
    // Pan is a position relative to the listener (see audio_voice_set_pan).
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, -1.0f);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &source);
        return nullptr;
    }
    auto voice = std::make_unique<AudioVoice>();
    voice->source = source;
    voice->samples = std::move(samples);
    voice->pan_boost = pan_boost(0.0f);
    apply_gain(voice.get());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &source);
        return nullptr;
    }
    g_voices.push_back(voice.get());
    return voice.release();
}

}  // namespace

// A full sound table is 256 sources, and the music needs its own on top, so
// ask for more than OpenAL Soft's default of 256.
constexpr ALCint MONO_SOURCES = 512;
constexpr ALCint STEREO_SOURCES = 16;

int audio_open() {
    if (g_context != nullptr) return 1;
    const ALCint attributes[] = {
        ALC_MONO_SOURCES, MONO_SOURCES,
        ALC_STEREO_SOURCES, STEREO_SOURCES,
        0,
    };
    return finish_open(alcOpenDevice(nullptr), attributes, false);
}

int audio_open_loopback(int rate) {
    if (g_context != nullptr) return 1;
    if (rate < 8000 || rate > 192000) return 0;
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) return 0;
    p_loopback_open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    p_format_supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    p_render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (p_loopback_open == nullptr || p_format_supported == nullptr || p_render == nullptr) {
        return 0;
    }
    ALCdevice* device = p_loopback_open(nullptr);
    if (device == nullptr) return 0;
    if (p_format_supported(device, rate, ALC_STEREO_SOFT, ALC_SHORT_SOFT) == ALC_FALSE) {
        alcCloseDevice(device);
        return 0;
    }
    const ALCint attributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
        ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
        ALC_FREQUENCY, rate,
        ALC_MONO_SOURCES, MONO_SOURCES,
        ALC_STEREO_SOURCES, STEREO_SOURCES,
        0,
    };
    return finish_open(device, attributes, true);
}

void audio_close() {
    if (g_context == nullptr) return;
    // Free the OpenAL names while the context is still current; the voices
    // stay allocated (their owners destroy them) but are inert from now on.
    for (AudioVoice* voice : g_voices) {
        if (voice->source != 0) {
            alSourceStop(voice->source);
            alDeleteSources(1, &voice->source);
            voice->source = 0;
        }
    }
    for (AudioVoice* voice : g_voices) {
        if (voice->samples && voice->samples->id != 0) {
            alDeleteBuffers(1, &voice->samples->id);
            voice->samples->id = 0;
        }
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(g_context);
    alcCloseDevice(g_device);
    g_context = nullptr;
    g_device = nullptr;
    g_loopback = false;
}

int audio_ready() { return g_context != nullptr ? 1 : 0; }

int audio_is_loopback() { return g_context != nullptr && g_loopback ? 1 : 0; }

int audio_render(int16_t* stereo_out, int frames) {
    if (!audio_is_loopback() || stereo_out == nullptr || frames < 0) return 0;
    p_render(g_device, stereo_out, frames);
    return 1;
}

AudioVoice* audio_voice_create(const uint8_t* samples, size_t size, int rate) {
    if (g_context == nullptr || samples == nullptr || size == 0 || rate <= 0) return nullptr;
    if (size > static_cast<size_t>(INT32_MAX)) return nullptr;
    alGetError();
    auto shared = std::make_shared<SampleBuffer>();
    alGenBuffers(1, &shared->id);
    if (alGetError() != AL_NO_ERROR) {
        shared->id = 0;
        return nullptr;
    }
    alBufferData(shared->id, AL_FORMAT_MONO8, samples, static_cast<ALsizei>(size), rate);
    if (alGetError() != AL_NO_ERROR) return nullptr;  // the shared buffer frees the name
    shared->rate = rate;
    return make_voice(std::move(shared));
}

AudioVoice* audio_voice_duplicate(const AudioVoice* voice) {
    if (!voice_live(voice) || !voice->samples || voice->samples->id == 0) return nullptr;
    AudioVoice* copy = make_voice(voice->samples);
    if (copy == nullptr) return nullptr;
    // The copy starts with the source's rate, level and pan, so a sound whose
    // rate was set plays at the same pitch from every copy; from here on
    // each is changed on its own.
    ALfloat pitch = 1.0f;
    ALfloat x = 0.0f, y = 0.0f, z = -1.0f;
    alGetSourcef(voice->source, AL_PITCH, &pitch);
    alGetSource3f(voice->source, AL_POSITION, &x, &y, &z);
    alSourcef(copy->source, AL_PITCH, pitch);
    alSource3f(copy->source, AL_POSITION, x, y, z);
    copy->attenuation = voice->attenuation;
    copy->pan_boost = voice->pan_boost;
    apply_gain(copy);
    return copy;
}

void audio_voice_destroy(AudioVoice* voice) {
    if (voice == nullptr) return;
    std::erase(g_voices, voice);
    if (voice_live(voice)) {
        alSourceStop(voice->source);
        alDeleteSources(1, &voice->source);
    }
    // unique_ptr takes the voice back; its buffer goes with the last voice.
    std::unique_ptr<AudioVoice> owned(voice);
}

int audio_voice_play(AudioVoice* voice, int looping) {
    if (!voice_live(voice)) return 0;
    alGetError();
    alSourceRewind(voice->source);
    alSourcei(voice->source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    alSourcePlay(voice->source);
    return alGetError() == AL_NO_ERROR ? 1 : 0;
}

void audio_voice_stop(AudioVoice* voice) {
    if (!voice_live(voice)) return;
    alSourceStop(voice->source);
    alSourceRewind(voice->source);
}

int audio_voice_set_attenuation(AudioVoice* voice, int hundredths_db) {
    if (!voice_live(voice) || hundredths_db > 0 || hundredths_db < -10000) return 0;
    alGetError();
    // Hundredths of a decibel to amplitude: 10^(dB / 20) with dB = h / 100.
    voice->attenuation = std::pow(10.0f, static_cast<float>(hundredths_db) / 2000.0f);
    apply_gain(voice);
    return alGetError() == AL_NO_ERROR ? 1 : 0;
}

int audio_voice_set_rate(AudioVoice* voice, int hz) {
    if (!voice_live(voice) || hz <= 0 || voice->samples->rate <= 0) return 0;
    alGetError();
    alSourcef(voice->source, AL_PITCH,
              static_cast<float>(hz) / static_cast<float>(voice->samples->rate));
    return alGetError() == AL_NO_ERROR ? 1 : 0;
}

// Pan law. OpenAL has no pan control for a mono source, so the voice is
// placed on a unit circle in front of the listener, at x = pan / 10000 and
// z = -sqrt(1 - x^2), and OpenAL Soft's stereo panning sets the two channel
// levels. Left alone that law (measured, 1.19) puts -4.56 dB on both sides at
// the centre, -0.77 / -13.45 dB at pan +-5000 and is one-sided from about
// +-9000 on. The voice's gain is raised by the near side's loss
// (NEAR_SIDE_DB), so the centre is full on both sides and the near side stays
// at 0 dB (within 0.1 dB) across the range, as a law that only attenuates the
// far side by |pan| hundredths of a dB has it. The far side differs: -4.5 dB
// at pan 2000 (that law: -20 dB), -12.7 dB at 5000 (-50 dB), -32 dB at 8000
// (-80 dB), silent from about 9000.
int audio_voice_set_pan(AudioVoice* voice, int pan) {
    if (!voice_live(voice) || pan < -10000 || pan > 10000) return 0;
    const float x = static_cast<float>(pan) / 10000.0f;
    const float z = -std::sqrt(std::max(0.0f, 1.0f - x * x));
    alGetError();
    alSource3f(voice->source, AL_POSITION, x, 0.0f, z);
    voice->pan_boost = pan_boost(x);
    apply_gain(voice);
    return alGetError() == AL_NO_ERROR ? 1 : 0;
}

int audio_voice_status(const AudioVoice* voice) {
    if (!voice_live(voice)) return 0;
    ALint state = AL_STOPPED;
    alGetSourcei(voice->source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) return 0;
    ALint looping = AL_FALSE;
    alGetSourcei(voice->source, AL_LOOPING, &looping);
    return AUDIO_VOICE_PLAYING | (looping ? AUDIO_VOICE_LOOPING : 0);
}

int audio_voice_offset(const AudioVoice* voice) {
    if (!voice_live(voice)) return 0;
    ALint offset = 0;
    alGetSourcei(voice->source, AL_SAMPLE_OFFSET, &offset);
    return offset;
}
