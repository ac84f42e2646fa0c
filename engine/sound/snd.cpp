// Sound-effect table: WAV files read into one audio-layer voice each, named by
// their index in a fixed table of 256 entries. Needs engine/platform/audio.
#include "engine/sound/snd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/platform/audio.h"

std::array<SoundEntry, MAX_SOUNDS> sound_table{};

namespace {

// True when snd_init opened the device itself (and snd_shutdown closes it);
// a device opened by someone else (a loopback render) is theirs to close.
bool g_opened_device = false;

bool valid_id(int id) { return id >= 0 && id < MAX_SOUNDS; }

// The voice of an entry, or null for ids outside the table and empty entries.
AudioVoice* voice_of(int id) { return valid_id(id) ? sound_table[id].buffer : nullptr; }

int lowest_free_entry() {
    for (int i = 0; i < MAX_SOUNDS; ++i) {
        if (sound_table[i].state == SOUND_FREE) return i;
    }
    return -1;
}

uint32_t read_u32(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

uint16_t read_u16(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

bool tag_is(std::span<const uint8_t> bytes, size_t at, const char* tag) {
    return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

// Looks for the sub-chunk `tag` among the chunks from `at` to `end` (the end
// of the parent). Every chunk passed over must lie inside the parent. On
// success *data and *size give the chunk's contents and *next the offset
// after it (with its pad byte).
bool find_chunk(std::span<const uint8_t> file, size_t at, size_t end, const char* tag,
                size_t* data, size_t* size, size_t* next) {
    while (end - at >= 8) {
        const size_t chunk_size = read_u32(file, at + 4);
        if (chunk_size > end - at - 8) return false;  // runs past its parent
        if (tag_is(file, at, tag)) {
            *data = at + 8;
            *size = chunk_size;
            *next = std::min(end, at + 8 + chunk_size + (chunk_size & 1));
            return true;
        }
        at = std::min(end, at + 8 + chunk_size + (chunk_size & 1));
    }
    return false;
}

// Reads a whole file into memory; false if it cannot be opened or read.
bool read_file(const char* filename, std::vector<uint8_t>* out) {
    FILE* file = std::fopen(filename, "rb");
    if (file == nullptr) return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long length = ok ? std::ftell(file) : -1;
    ok = ok && length >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        out->resize(static_cast<size_t>(length));
        ok = out->empty() || std::fread(out->data(), 1, out->size(), file) == out->size();
    }
    std::fclose(file);
    return ok;
}

}  // namespace

int snd_parse_wav(std::span<const uint8_t> file, WavInfo* info) {
    if (info == nullptr || file.size() < 12) return 0;
    if (!tag_is(file, 0, "RIFF") || !tag_is(file, 8, "WAVE")) return 0;
    const size_t riff_size = read_u32(file, 4);
    if (riff_size < 4 || riff_size > file.size() - 8) return 0;
    const size_t riff_end = 8 + riff_size;

    // The format chunk is looked up by name, so chunks before it (LIST,
    // fact...) are passed over rather than read as a format.
    size_t fmt = 0, fmt_size = 0, after_fmt = 0;
    if (!find_chunk(file, 12, riff_end, "fmt ", &fmt, &fmt_size, &after_fmt)) return 0;
    if (fmt_size < 16) return 0;
    WavInfo found{};
    found.format_tag = read_u16(file, fmt);
    found.channels = read_u16(file, fmt + 2);
    found.rate = static_cast<int>(read_u32(file, fmt + 4) & 0x7FFFFFFF);
    found.bits = read_u16(file, fmt + 14);
    if (found.format_tag != 1) return 0;

    // The samples follow the format.
    size_t data = 0, data_size = 0, after_data = 0;
    if (!find_chunk(file, after_fmt, riff_end, "data", &data, &data_size, &after_data)) return 0;
    if (data_size == 0 || data_size > 0x7FFFFFFF) return 0;
    found.data_offset = data;
    found.data_size = data_size;
    *info = found;
    return 1;
}

int snd_init() {
    for (int i = 0; i < MAX_SOUNDS; ++i) {
        audio_voice_destroy(sound_table[i].buffer);
        sound_table[i] = SoundEntry{};
        sound_table[i].state = SOUND_FREE;
        sound_table[i].id = i;
    }
    if (!audio_ready()) g_opened_device = audio_open() != 0;
    return audio_ready();
}

int snd_shutdown() {
    snd_stop_all();
    // The voices are freed and forgotten (states stay), so that a stray call
    // after shutdown finds no sound rather than a freed one.
    for (SoundEntry& entry : sound_table) {
        audio_voice_destroy(entry.buffer);
        entry.buffer = nullptr;
    }
    if (g_opened_device) audio_close();
    g_opened_device = false;
    return 1;
}

int snd_load_wav(const char* filename, int control_flags) {
    const int id = lowest_free_entry();
    if (id < 0 || filename == nullptr || !audio_ready()) return -1;
    std::vector<uint8_t> file;
    WavInfo info{};
    if (!read_file(filename, &file) || !snd_parse_wav(file, &info)) return -1;

    SoundEntry& entry = sound_table[id];
    entry.rate = info.rate;
    entry.size = static_cast<int>(info.data_size);
    entry.state = SOUND_LOADED;
    entry.control_flags = control_flags;
    // Whatever the file says, the samples are played as 8-bit unsigned mono
    // at the default rate until snd_set_freq says otherwise.
    entry.buffer = audio_voice_create(file.data() + info.data_offset, info.data_size, SND_DEFAULT_RATE);
    // A refused buffer keeps the entry taken until the next snd_init.
    return entry.buffer != nullptr ? id : -1;
}

int snd_replicate(int source_id) {
    if (!valid_id(source_id)) return -1;
    const int id = lowest_free_entry();
    if (id < 0) return -1;
    AudioVoice* copy = audio_voice_duplicate(sound_table[source_id].buffer);
    if (copy == nullptr) return -1;
    sound_table[id] = sound_table[source_id];
    sound_table[id].buffer = copy;
    sound_table[id].id = id;
    return id;
}

int snd_play(int id, int flags, int, int, int) {
    if (!valid_id(id)) return 0;
    AudioVoice* voice = voice_of(id);
    if (voice == nullptr) return 1;
    return audio_voice_play(voice, flags & DSBPLAY_LOOPING);
}

int snd_stop(int id) {
    audio_voice_stop(voice_of(id));
    return 1;
}

int snd_stop_all() {
    for (int id = 0; id < MAX_SOUNDS; ++id) snd_stop(id);
    return 1;
}

int snd_delete(int id) {
    if (!valid_id(id)) return 1;
    snd_stop(id);
    audio_voice_destroy(sound_table[id].buffer);
    sound_table[id].buffer = nullptr;
    return 1;
}

int snd_delete_all() {
    for (int id = 0; id < MAX_SOUNDS; ++id) snd_delete(id);
    return 1;
}

int snd_set_volume(int id, int volume) {
    AudioVoice* voice = voice_of(id);
    if (voice == nullptr || !(sound_table[id].control_flags & DSBCAPS_CTRLVOLUME)) return 0;
    // 0-100 covers the top 30 dB, linearly in decibels; 64 bits so that no
    // argument overflows before the range check refuses it.
    const int64_t hundredths = 30 * static_cast<int64_t>(volume) - 3000;
    if (hundredths < -10000 || hundredths > 0) return 0;
    return audio_voice_set_attenuation(voice, static_cast<int>(hundredths));
}

int snd_set_freq(int id, int freq) {
    AudioVoice* voice = voice_of(id);
    if (voice == nullptr || !(sound_table[id].control_flags & DSBCAPS_CTRLFREQUENCY)) return 0;
    // 0 asks for the rate the sound was made with.
    if (freq == 0) freq = SND_DEFAULT_RATE;
    if (freq < 100 || freq > 200000) return 0;
    return audio_voice_set_rate(voice, freq);
}

int snd_set_pan(int id, int pan) {
    AudioVoice* voice = voice_of(id);
    if (voice == nullptr || !(sound_table[id].control_flags & DSBCAPS_CTRLPAN)) return 0;
    if (pan < -10000 || pan > 10000) return 0;
    return audio_voice_set_pan(voice, pan);
}

int snd_status(int id) {
    AudioVoice* voice = voice_of(id);
    if (voice == nullptr) return -1;
    const int status = audio_voice_status(voice);
    return ((status & AUDIO_VOICE_PLAYING) ? DSBSTATUS_PLAYING : 0) |
           ((status & AUDIO_VOICE_LOOPING) ? DSBSTATUS_LOOPING : 0);
}
