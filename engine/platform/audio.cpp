// Audio platform layer on OpenAL Soft (stub, being filled in).
#include "engine/platform/audio.h"

int audio_open() { return 0; }
int audio_open_loopback(int) { return 0; }
void audio_close() {}
int audio_ready() { return 0; }
int audio_is_loopback() { return 0; }
int audio_render(int16_t*, int) { return 0; }
AudioVoice* audio_voice_create(const uint8_t*, size_t, int) { return nullptr; }
AudioVoice* audio_voice_duplicate(const AudioVoice*) { return nullptr; }
void audio_voice_destroy(AudioVoice*) {}
int audio_voice_play(AudioVoice*, int) { return 0; }
void audio_voice_stop(AudioVoice*) {}
int audio_voice_set_attenuation(AudioVoice*, int) { return 0; }
int audio_voice_set_rate(AudioVoice*, int) { return 0; }
int audio_voice_set_pan(AudioVoice*, int) { return 0; }
int audio_voice_status(const AudioVoice*) { return 0; }
int audio_voice_offset(const AudioVoice*) { return 0; }
