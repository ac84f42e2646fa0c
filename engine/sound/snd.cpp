// Sound-effect table (stub, being filled in).
#include "engine/sound/snd.h"

std::array<SoundEntry, MAX_SOUNDS> sound_table{};

int snd_parse_wav(std::span<const uint8_t>, WavInfo*) { return 0; }
int snd_init() { return 0; }
int snd_shutdown() { return 1; }
int snd_load_wav(const char*, int) { return -1; }
int snd_replicate(int) { return -1; }
int snd_play(int, int, int, int, int) { return 1; }
int snd_stop(int) { return 1; }
int snd_stop_all() { return 1; }
int snd_delete(int) { return 1; }
int snd_delete_all() { return 1; }
int snd_set_volume(int, int) { return 0; }
int snd_set_freq(int, int) { return 0; }
int snd_set_pan(int, int) { return 0; }
int snd_status(int) { return -1; }
