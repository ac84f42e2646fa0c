// Builds MIDI scores and writes them as standard MIDI files (format 1, no running status).
#include "tools/assetgen/audio_midi.h"

#include <algorithm>
#include <cstring>

namespace {

// Every MIDI data byte must lie in 0-127, so out-of-range values saturate rather than wrap: 130
// becomes 127 and -3 becomes 0.
uint8_t clamp7(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 127)); }

// A negative d2 makes a two-byte message, as for a program change; otherwise d2 becomes the third
// byte. The track index is not checked, so it must come from score_add_track.
void add_event(Score& score, int track, uint32_t tick, uint8_t order, uint8_t status, uint8_t d1,
               int d2) {
    ScoreEvent e{};
    e.tick = tick;
    e.order = order;
    e.bytes[0] = status;
    e.bytes[1] = d1;
    if (d2 < 0) {
        e.length = 2;
    } else {
        e.length = 3;
        e.bytes[2] = static_cast<uint8_t>(d2);
    }
    score.tracks[static_cast<size_t>(track)].events.push_back(e);
}

// Big-endian, as the standard MIDI file header and chunk lengths require.
void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void put_u16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// Variable-length quantity: seven bits per byte, most significant first, high bit set on
// every byte but the last.
void put_vlq(std::vector<uint8_t>& out, uint32_t v) {
    // Five bytes are enough because a 32-bit value splits into at most five 7-bit groups. For
    // example, 200 gives a low group of 0x48, then 0x81 for the remaining 1, and the bytes are
    // written in reverse as 0x81 0x48.
    uint8_t tmp[5];
    int n = 0;
    tmp[n++] = static_cast<uint8_t>(v & 0x7F);
    while ((v >>= 7) != 0) tmp[n++] = static_cast<uint8_t>(0x80 | (v & 0x7F));
    while (n > 0) out.push_back(tmp[--n]);
}

// Layout is delta time, 0xFF, the type, the length as a VLQ, then the data. With size 0, nothing
// is copied from data, so it may be null.
void put_meta(std::vector<uint8_t>& body, uint32_t delta, uint8_t type, const void* data,
              size_t size) {
    put_vlq(body, delta);
    body.push_back(0xFF);
    body.push_back(type);
    put_vlq(body, static_cast<uint32_t>(size));
    const auto* p = static_cast<const uint8_t*>(data);
    body.insert(body.end(), p, p + size);
}

void put_chunk(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& body) {
    out.insert(out.end(), id, id + 4);
    put_u32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
}

}  // namespace

int score_add_track(Score& score, const char* name, int channel, int program, int volume,
                    int pan, int reverb, int chorus) {
    ScoreTrack t;
    t.name = name;
    // The channel is clamped before it is stored, so every status byte built from it stays within
    // its own range.
    t.channel = std::clamp(channel, 0, 15);
    score.tracks.push_back(std::move(t));
    const int index = static_cast<int>(score.tracks.size()) - 1;
    const auto ch = static_cast<uint8_t>(score.tracks.back().channel);
    // Program changes and controllers share order 1, so at tick 0 they keep the order in which
    // they are added here.
    if (ch != 9) add_event(score, index, 0, 1, static_cast<uint8_t>(0xC0 | ch), clamp7(program), -1);
    score_cc(score, index, 0, 7, volume);
    score_cc(score, index, 0, 10, pan);
    score_cc(score, index, 0, 91, reverb);
    score_cc(score, index, 0, 93, chorus);
    return index;
}

void score_note(Score& score, int track, uint32_t start, uint32_t length, int key, int velocity) {
    const uint8_t ch = static_cast<uint8_t>(score.tracks[static_cast<size_t>(track)].channel);
    const uint8_t k = clamp7(key);
    // A note-on has order 2 and its note-off has order 0. A length of 0 is raised to 1 so the off
    // always falls after the on.
    add_event(score, track, start, 2, static_cast<uint8_t>(0x90 | ch), k, std::clamp(velocity, 1, 127));
    add_event(score, track, start + std::max<uint32_t>(length, 1), 0, static_cast<uint8_t>(0x80 | ch),
              k, 64);
}

void score_cc(Score& score, int track, uint32_t tick, int controller, int value) {
    const uint8_t ch = static_cast<uint8_t>(score.tracks[static_cast<size_t>(track)].channel);
    add_event(score, track, tick, 1, static_cast<uint8_t>(0xB0 | ch), clamp7(controller), clamp7(value));
}

uint32_t score_bar_ticks(const Score& score) {
    // For example, a ppq of 480 with 4 beats per bar gives 1920 ticks per bar.
    return static_cast<uint32_t>(score.ppq * score.beats_per_bar);
}

uint32_t score_sixteenth(const Score& score) { return static_cast<uint32_t>(score.ppq / 4); }

double score_seconds(const Score& score) {
    // For example, an end_tick of 7680 at ppq 480 is 16 quarter notes, which at 120 bpm is 16 × 60
    // / 120 = 8 seconds.
    return static_cast<double>(score.end_tick) / score.ppq * 60.0 / score.bpm;
}

std::vector<uint8_t> smf_write(const Score& score, const char* title) {
    std::vector<uint8_t> out;
    out.insert(out.end(), {'M', 'T', 'h', 'd'});
    put_u32(out, 6);
    put_u16(out, 1);
    // The track count includes the conductor track as well as one track per score track.
    put_u16(out, static_cast<uint32_t>(score.tracks.size() + 1));
    put_u16(out, static_cast<uint32_t>(score.ppq));

    // Conductor track: name, metre, tempo, and the end of the song.
    {
        std::vector<uint8_t> body;
        put_meta(body, 0, 0x03, title, std::strlen(title));
        // The time-signature bytes are the numerator, 2 for a quarter-note denominator (2^2), 24
        // MIDI clocks per click and 8 thirty-seconds per quarter.
        const uint8_t metre[4] = {static_cast<uint8_t>(score.beats_per_bar), 2, 24, 8};
        put_meta(body, 0, 0x58, metre, sizeof metre);
        // For example, 120 bpm gives 500000 µs per quarter, written as three big-endian bytes.
        const uint32_t us_per_quarter = static_cast<uint32_t>(60000000 / score.bpm);
        const uint8_t tempo[3] = {static_cast<uint8_t>(us_per_quarter >> 16),
                                  static_cast<uint8_t>(us_per_quarter >> 8),
                                  static_cast<uint8_t>(us_per_quarter)};
        put_meta(body, 0, 0x51, tempo, sizeof tempo);
        // The earlier meta events all have delta 0, so this delta of end_tick places the end
        // exactly at the song's length.
        put_meta(body, score.end_tick, 0x2F, nullptr, 0);
        put_chunk(out, "MTrk", body);
    }

    for (const ScoreTrack& track : score.tracks) {
        // Sorting a copy leaves the score unchanged. The stable sort keeps insertion order among
        // events that share both tick and order.
        std::vector<ScoreEvent> events = track.events;
        std::stable_sort(events.begin(), events.end(), [](const ScoreEvent& a, const ScoreEvent& b) {
            return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
        });
        std::vector<uint8_t> body;
        put_meta(body, 0, 0x03, track.name.data(), track.name.size());
        uint32_t now = 0;
        for (const ScoreEvent& e : events) {
            // Nothing may sound past the end: a note starting there is dropped, and a late
            // note-off is pulled back to the last tick.
            if (e.tick >= score.end_tick && (e.bytes[0] & 0xF0) == 0x90) continue;
            // Because of this clamp, now never exceeds end_tick, so neither this delta nor the
            // final one can underflow.
            const uint32_t tick = std::min(e.tick, score.end_tick);
            put_vlq(body, tick - now);
            now = tick;
            body.insert(body.end(), e.bytes, e.bytes + e.length);
        }
        put_meta(body, score.end_tick - now, 0x2F, nullptr, 0);
        put_chunk(out, "MTrk", body);
    }
    return out;
}
