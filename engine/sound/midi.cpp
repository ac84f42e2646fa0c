// MIDI music: the song table, the standard-MIDI-file checker, and playback
// through the platform synthesiser.
#include "engine/sound/midi.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/platform/synth.h"

// Song slots indexed by id. A slot whose state is MIDI_FREE is unused and is the only kind
// midi_load claims; the others hold a whole song file that has already passed check_file.
std::array<MidiEntry, MAX_MIDI> midi_table{};
// Id of the song last handed to the synthesiser, or -1 when none. midi_play, midi_stop and
// midi_delete compare against it so that only that song's calls reach synth_stop.
int midi_current = -1;

namespace {

// Set only once synth_open succeeds in midi_init. Until then midi_load refuses every name, and
// midi_shutdown clears it again.
bool started = false;

// Songs are a few kilobytes; anything near this size is not one.
constexpr long MAX_SONG_BYTES = 64L * 1024 * 1024;

bool valid_id(int id) {
    return id >= 0 && id < MAX_MIDI;
}

bool has_song(int id) {
    return valid_id(id) && midi_table[id].state != MIDI_FREE && !midi_table[id].song.empty();
}

uint32_t read_u32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint32_t read_u16(const uint8_t* p) {
    return (uint32_t{p[0]} << 8) | uint32_t{p[1]};
}

// Reads a variable-length quantity of at most four bytes at track[*pos]
// within track[0..size). Returns null and advances *pos, or the fault.
const char* read_vlq(const uint8_t* track, size_t size, size_t* pos, uint32_t* value) {
    // Example: bytes 0x81 0x00 give 1 after the first byte (top bit set, so go on), then 1<<7 | 0
    // = 128 after the second (top bit clear, so stop).
    uint32_t result = 0;
    for (int count = 0; count < 4; ++count) {
        if (*pos >= size) {
            return "variable-length quantity runs past the end of its track";
        }
        const uint8_t byte = track[(*pos)++];
        result = (result << 7) | (byte & 0x7Fu);
        if ((byte & 0x80) == 0) {
            *value = result;
            return nullptr;
        }
    }
    // All four bytes had the top bit set, so any value that is accepted fits in 28 bits.
    return "variable-length quantity longer than four bytes";
}

// Meta events whose length the players rely on; -1 where any length goes.
int meta_length(uint8_t type) {
    switch (type) {
        case 0x2F: return 0;  // end of track
        case 0x51: return 3;  // tempo
        case 0x54: return 5;  // SMPTE offset
        case 0x58: return 4;  // time signature
        case 0x59: return 2;  // key signature
        default: return -1;
    }
}

// Walks one track chunk's events. Returns null when the track is well formed.
const char* check_track(const uint8_t* track, size_t size) {
    size_t pos = 0;
    uint8_t running = 0;
    // Kept in 64 bits so adding a delta of at most 2^28 - 1 cannot wrap before the limit below is
    // tested.
    uint64_t ticks = 0;
    for (;;) {
        if (pos >= size) {
            return "track ends without an end-of-track event";
        }
        uint32_t delta = 0;
        if (const char* fault = read_vlq(track, size, &pos, &delta)) {
            return fault;
        }
        // Players count ticks in signed 32 bits.
        ticks += delta;
        if (ticks > 0x7FFFFFFFu) {
            return "track is longer than 2^31 ticks";
        }
        if (pos >= size) {
            return "track ends between a delta-time and its event";
        }
        // A byte without the top bit here is running status. It is left unconsumed so that it is
        // read as the first data byte of a repeat of the previous channel status.
        uint8_t status = track[pos];
        if (status & 0x80) {
            ++pos;
        } else if (running == 0) {
            return "running status without a previous channel message";
        } else {
            status = running;
        }

        if (status < 0xF0) {
            // Program change (0xCn) and channel pressure (0xDn) carry one data byte; the other
            // channel messages carry two. For example, note-on 0x93 takes 2.
            const size_t count = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
            // pos never exceeds size at this point, so the subtraction cannot wrap.
            if (size - pos < count) {
                return "channel message runs past the end of its track";
            }
            for (size_t i = 0; i < count; ++i) {
                if (track[pos + i] & 0x80) {
                    return "channel message has a data byte with the top bit set";
                }
            }
            pos += count;
            running = status;
        } else if (status == 0xF0 || status == 0xF7) {
            // System-exclusive and meta events cancel running status, so a data byte in status
            // position right after one is a fault.
            running = 0;
            uint32_t length = 0;
            if (const char* fault = read_vlq(track, size, &pos, &length)) {
                return fault;
            }
            // Written as a subtraction so that pos + length cannot overflow.
            if (length > size - pos) {
                return "system-exclusive message runs past the end of its track";
            }
            pos += length;
        } else if (status == 0xFF) {
            running = 0;
            if (pos >= size) {
                return "meta event has no type";
            }
            const uint8_t type = track[pos++];
            if (type & 0x80) {
                return "meta event type has the top bit set";
            }
            uint32_t length = 0;
            if (const char* fault = read_vlq(track, size, &pos, &length)) {
                return fault;
            }
            if (length > size - pos) {
                return "meta event runs past the end of its track";
            }
            const int expected = meta_length(type);
            if (expected >= 0 && length != static_cast<uint32_t>(expected)) {
                return "meta event has the wrong length for its type";
            }
            // The three tempo bytes lie inside the track, because the length has just been checked
            // to be exactly 3 and to fit.
            if (type == 0x51 && track[pos] == 0 && track[pos + 1] == 0 && track[pos + 2] == 0) {
                return "tempo of zero microseconds per quarter note";
            }
            pos += length;
            if (type == 0x2F) {
                // Returns at the first end-of-track. Bytes that follow it inside the chunk are not
                // checked.
                return nullptr;  // bytes after the end of track are ignored
            }
        } else {
            return "status byte that has no place in a MIDI file";
        }
    }
}

const char* check_file(const uint8_t* data, size_t size) {
    // 14 is the 8-byte chunk head plus the 6 header bytes that are read.
    if (data == nullptr || size < 14) {
        return "shorter than a MIDI header";
    }
    if (std::memcmp(data, "MThd", 4) != 0) {
        return "no MThd header chunk";
    }
    const uint32_t header_length = read_u32(data + 4);
    if (header_length < 6) {
        return "header chunk shorter than 6 bytes";
    }
    // size is at least 14 here, so size - 8 cannot wrap.
    if (header_length > size - 8) {
        return "header chunk runs past the end of the file";
    }
    const uint32_t format = read_u16(data + 8);
    const uint32_t tracks = read_u16(data + 10);
    const uint32_t division = read_u16(data + 12);
    if (format > 2) {
        return "unknown MIDI file format";
    }
    if (tracks == 0) {
        return "header declares no tracks";
    }
    if (format == 0 && tracks != 1) {
        return "format 0 file with more than one track";
    }
    // With the top bit set, the high byte is a negative frame rate and the low byte is ticks per
    // frame. Example: 0xE7 as int8 is -25, giving 25 frames.
    if (division & 0x8000) {
        const int frames = -static_cast<int>(static_cast<int8_t>(division >> 8));
        if (frames != 24 && frames != 25 && frames != 29 && frames != 30) {
            return "SMPTE division with an unknown frame rate";
        }
        if ((division & 0xFF) == 0) {
            return "SMPTE division with zero ticks per frame";
        }
    } else if (division == 0) {
        return "zero ticks per quarter note";
    }

    // Starts after the header chunk's declared length, so a longer header is skipped whole.
    size_t pos = 8 + size_t{header_length};
    uint32_t found = 0;
    // Only MTrk chunks count toward the declared total. Chunks after the last declared track are
    // never looked at.
    while (found < tracks) {
        // pos stays at or below size, because each step adds 8 + length only after the check
        // below.
        if (size - pos < 8) {
            return "fewer track chunks than the header declares";
        }
        const uint8_t* chunk = data + pos;
        // A chunk type must be four printable ASCII characters.
        for (int i = 0; i < 4; ++i) {
            if (chunk[i] < 0x20 || chunk[i] > 0x7E) {
                return "chunk with an unreadable type";
            }
        }
        const uint32_t length = read_u32(chunk + 4);
        if (length > size - pos - 8) {
            return "chunk runs past the end of the file";
        }
        // Chunks of other types are skipped, as readers must.
        if (std::memcmp(chunk, "MTrk", 4) == 0) {
            if (const char* fault = check_track(chunk + 8, length)) {
                return fault;
            }
            ++found;
        }
        pos += 8 + size_t{length};
    }
    return nullptr;
}

// Reads the whole file; returns null or the reason it could not.
const char* read_file(const char* name, std::vector<uint8_t>* out) {
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) {
        return "cannot open the file";
    }
    const char* fault = nullptr;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        size = std::ftell(file);
    }
    // ftell failing or the seek back failing both end as a read fault. The file is closed on every
    // path after a successful open.
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        fault = "cannot read the file";
    } else if (size > MAX_SONG_BYTES) {
        fault = "file too large for a song";
    } else {
        // An empty file leaves an empty vector, which check_file then rejects as shorter than a
        // header.
        out->resize(static_cast<size_t>(size));
        if (size > 0 && std::fread(out->data(), 1, out->size(), file) != out->size()) {
            fault = "cannot read the file";
        }
    }
    std::fclose(file);
    return fault;
}

}  // namespace

// *problem receives null on success, or the same fault text midi_load would print.
int midi_check(const uint8_t* data, size_t size, const char** problem) {
    const char* fault = check_file(data, size);
    if (problem != nullptr) {
        *problem = fault;
    }
    return fault == nullptr ? 1 : 0;
}

// Calling it again after success does nothing. The table is reset before the synthesiser is
// opened, so a failed open still leaves every slot free with started false.
int midi_init() {
    if (started) {
        return 1;
    }
    for (int id = 0; id < MAX_MIDI; ++id) {
        midi_table[id].song.clear();
        midi_table[id].song.shrink_to_fit();
        midi_table[id].id = id;
        midi_table[id].state = MIDI_FREE;
    }
    midi_current = -1;
    if (!synth_open()) {
        return 0;
    }
    started = true;
    return 1;
}

int midi_shutdown() {
    if (started) {
        synth_stop();
    }
    midi_delete_all();
    synth_close();
    midi_current = -1;
    started = false;
    return 1;
}

// The file is read and checked in full before the slot is filled, so a failure leaves the lowest
// free slot still free. The reason goes to stderr and the result is -1.
int midi_load(const char* name) {
    if (!started || name == nullptr) {
        return -1;
    }
    int id = 0;
    while (id < MAX_MIDI && midi_table[id].state != MIDI_FREE) {
        ++id;
    }
    if (id == MAX_MIDI) {
        return -1;
    }
    std::vector<uint8_t> song;
    const char* fault = read_file(name, &song);
    if (fault == nullptr) {
        fault = check_file(song.data(), song.size());
    }
    if (fault != nullptr) {
        std::fprintf(stderr, "midi: %s: %s\n", name, fault);
        return -1;
    }
    midi_table[id].song = std::move(song);
    midi_table[id].id = id;
    midi_table[id].state = MIDI_LOADED;
    return id;
}

int midi_play(int id) {
    if (!has_song(id)) {
        return 0;
    }
    // The current song is stopped even when it is id itself, so playing the current song again
    // restarts it.
    if (midi_current != -1) {
        midi_stop(midi_current);
    }
    // A refusal shows later: the song then reports MIDI_STOPPED.
    synth_play(midi_table[id].song.data(), midi_table[id].song.size());
    // Marked playing whether or not the synthesiser accepted the song; midi_status corrects it.
    midi_table[id].state = MIDI_PLAYING;
    midi_current = id;
    return 1;
}

int midi_stop(int id) {
    if (!has_song(id)) {
        return 0;
    }
    // Only one song sounds; stopping another leaves it playing.
    if (id == midi_current) {
        synth_stop();
        midi_current = -1;
    }
    // Marked stopped even when another song is current, which leaves midi_current unchanged.
    midi_table[id].state = MIDI_STOPPED;
    return 1;
}

int midi_status(int id) {
    if (!has_song(id)) {
        return 0;
    }
    // Re-reads the synthesiser each time. A current song that has ended turns MIDI_STOPPED, but
    // midi_current still names it.
    const bool playing = id == midi_current && synth_playing();
    midi_table[id].state = playing ? MIDI_PLAYING : MIDI_STOPPED;
    return midi_table[id].state;
}

int midi_delete(int id) {
    // Invalid and already free ids count as deleted, so this always returns 1.
    if (!valid_id(id) || midi_table[id].state == MIDI_FREE) {
        return 1;
    }
    // The synthesiser plays from its own copy, but a deleted song must not
    // keep sounding with no id left to stop it.
    if (id == midi_current) {
        synth_stop();
        midi_current = -1;
    }
    midi_table[id].song.clear();
    midi_table[id].song.shrink_to_fit();
    midi_table[id].state = MIDI_FREE;
    return 1;
}

// Clears every slot, stopping the current song through midi_delete; midi_shutdown relies on this.
int midi_delete_all() {
    for (int id = 0; id < MAX_MIDI; ++id) {
        midi_delete(id);
    }
    return 1;
}
