// Checks the generated sounds and music in the asset folder: WAV layout and format as the
// sound layer reads it, clean starts, ends and loop joins, and well-formed MIDI files.
// (That a second generator run writes the same bytes is checked for the whole asset
// folder in test_assets_gfx.cpp.)
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint32_t le16(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}
uint32_t be16(const std::vector<uint8_t>& b, size_t at) { return b[at] << 8 | b[at + 1]; }
bool tag_is(const std::vector<uint8_t>& b, size_t at, const char* tag) {
    return b.size() >= at + 4 && std::equal(tag, tag + 4, b.begin() + static_cast<ptrdiff_t>(at));
}

struct SoundCase {
    const char* file;
    int rate;
    bool loops;
};

// The game sets 22,050 Hz on every sound but the lair music, which plays at the sound
// layer's own 11,025 Hz; the three background songs loop.
const SoundCase SOUNDS[] = {
    {"SOUNDS/ARRIVAL.WAV", 22050, true},         {"SOUNDS/ATTACK.WAV", 22050, false},
    {"SOUNDS/BOSSATTACK.WAV", 22050, false},     {"SOUNDS/BOSSDAMAGE.WAV", 22050, false},
    {"SOUNDS/DAMAGE.WAV", 22050, false},         {"SOUNDS/END.WAV", 22050, false},
    {"SOUNDS/EVIL.WAV", 11025, true},            {"SOUNDS/FIRBOLGDAMAGE.WAV", 22050, false},
    {"SOUNDS/FOMORIANDAMAGE.WAV", 22050, false}, {"SOUNDS/INTRO.WAV", 22050, true},
    {"SOUNDS/FOMORIANATTACK.WAV", 22050, false}, {"SOUNDS/FIRBOLGATTACK.WAV", 22050, false},
};

const char* const SONGS[] = {"MIDI/ARRIVAL.MID", "MIDI/EVIL.MID", "MIDI/INTRO.MID", "MIDI/END.MID"};

// The sample bytes of a WAV whose layout is exactly: RIFF header, 16-byte PCM "fmt "
// chunk (mono, 8-bit, `rate`), "data" chunk, optional pad byte. Records failures.
std::vector<uint8_t> wav_samples(const std::vector<uint8_t>& b, int rate) {
    if (b.size() < 44 || !tag_is(b, 0, "RIFF") || !tag_is(b, 8, "WAVE")) {
        ADD_FAILURE() << "not a RIFF/WAVE file";
        return {};
    }
    EXPECT_EQ(le32(b, 4), b.size() - 8) << "RIFF size";
    EXPECT_TRUE(tag_is(b, 12, "fmt ")) << "the format chunk must come first";
    EXPECT_EQ(le32(b, 16), 16u) << "PCM format chunk size";
    EXPECT_EQ(le16(b, 20), 1u) << "format tag";
    EXPECT_EQ(le16(b, 22), 1u) << "channels";
    EXPECT_EQ(le32(b, 24), static_cast<uint32_t>(rate)) << "sample rate";
    EXPECT_EQ(le32(b, 28), static_cast<uint32_t>(rate)) << "bytes per second";
    EXPECT_EQ(le16(b, 32), 1u) << "block align";
    EXPECT_EQ(le16(b, 34), 8u) << "bits per sample";
    EXPECT_TRUE(tag_is(b, 36, "data"));
    const uint32_t size = le32(b, 40);
    EXPECT_EQ(44 + size + (size & 1), b.size()) << "data chunk must fill the rest of the file";
    if (44 + static_cast<size_t>(size) > b.size()) return {};
    return {b.begin() + 44, b.begin() + 44 + size};
}

// Checks one sound file; a fatal fault ends the check of this file only.
void check_sound(const SoundCase& c) {
    const fs::path path = fs::path(TARVOTH_ASSET_DIR) / c.file;
    const std::vector<uint8_t> bytes = read_file(path);
    const std::vector<uint8_t> pcm = wav_samples(bytes, c.rate);
    ASSERT_FALSE(pcm.empty());

    SDL_AudioSpec audio{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    ASSERT_NE(SDL_LoadWAV(path.string().c_str(), &audio, &data, &length), nullptr) << SDL_GetError();
    EXPECT_EQ(audio.format, AUDIO_U8);
    EXPECT_EQ(audio.channels, 1);
    EXPECT_EQ(audio.freq, c.rate);
    EXPECT_EQ(length, pcm.size());
    SDL_FreeWAV(data);

    // Levelled below full scale: nothing clipped.
    const auto [low, high] = std::minmax_element(pcm.begin(), pcm.end());
    EXPECT_GT(*low, 0);
    EXPECT_LT(*high, 255);
    const double seconds = static_cast<double>(pcm.size()) / c.rate;
    if (c.loops) {
        EXPECT_GE(seconds, 15.0);
        EXPECT_LE(seconds, 60.0);
    } else if (std::string(c.file) != "SOUNDS/END.WAV") {
        EXPECT_GE(seconds, 0.1);
        EXPECT_LE(seconds, 0.6);
    }
    if (!c.loops) {
        // A one-shot starts and stops at silence (128), without a click.
        EXPECT_NEAR(pcm.front(), 128, 2);
        EXPECT_NEAR(pcm.back(), 128, 2);
    }
}

TEST(AssetsAudio, SoundsAreEightBitMonoWavAtTheRateTheGamePlays) {
    for (const SoundCase& c : SOUNDS) {
        SCOPED_TRACE(c.file);
        check_sound(c);
    }
}

TEST(AssetsAudio, LoopingSongsJoinWithoutAJump) {
    for (const SoundCase& c : SOUNDS) {
        if (!c.loops) continue;
        SCOPED_TRACE(c.file);
        const std::vector<uint8_t> pcm = wav_samples(read_file(fs::path(TARVOTH_ASSET_DIR) / c.file), c.rate);
        ASSERT_GT(pcm.size(), 1000u);
        // The step from the last sample to the first must be one the music itself makes
        // there: no larger than the largest step among the 64 samples on either side.
        int local = 0;
        for (size_t i = 1; i <= 64; ++i) {
            local = std::max(local, std::abs(pcm[i] - pcm[i - 1]));
            local = std::max(local, std::abs(pcm[pcm.size() - i] - pcm[pcm.size() - i - 1]));
        }
        EXPECT_LE(std::abs(pcm.front() - pcm.back()), local);
        // And the music does not stop short of the join: both ends are sounding.
        const auto span_of = [&](size_t from) {
            const auto [lo, hi] = std::minmax_element(pcm.begin() + static_cast<ptrdiff_t>(from),
                                                      pcm.begin() + static_cast<ptrdiff_t>(from + c.rate / 10));
            return *hi - *lo;
        };
        EXPECT_GT(span_of(0), 8);
        EXPECT_GT(span_of(pcm.size() - static_cast<size_t>(c.rate / 10)), 8);
    }
}

// Reads a variable-length quantity; false if it runs past `end` or over four bytes.
bool read_vlq(const std::vector<uint8_t>& b, size_t& at, size_t end, uint32_t& value) {
    value = 0;
    for (int n = 0; n < 4; ++n) {
        if (at >= end) return false;
        const uint8_t byte = b[at++];
        value = value << 7 | (byte & 0x7F);
        if (!(byte & 0x80)) return true;
    }
    return false;
}

struct TrackInfo {
    bool ended = false;        // FF 2F 00 was the last event and ended the chunk
    bool tempo = false;        // a tempo meta event was seen
    uint32_t end_tick = 0;     // tick of the end-of-track event
    int notes = 0;             // note-ons with a velocity
    int drum_notes = 0;        // of them, on channel 10
    int unbalanced = 0;        // note-ons without a note-off, and note-offs without a note-on
    std::string error;
};

TrackInfo parse_track(const std::vector<uint8_t>& b, size_t at, size_t end) {
    TrackInfo info;
    uint32_t tick = 0;
    uint8_t status = 0;
    std::map<int, int> held;  // channel * 128 + key -> count
    while (at < end) {
        if (info.ended) {
            info.error = "events after the end of the track";
            return info;
        }
        uint32_t delta = 0;
        if (!read_vlq(b, at, end, delta)) {
            info.error = "bad delta time";
            return info;
        }
        tick += delta;
        if (at >= end) {
            info.error = "delta time without an event";
            return info;
        }
        if (b[at] & 0x80) status = b[at++];
        if (status == 0xFF) {
            if (at >= end) {
                info.error = "meta event without a type";
                return info;
            }
            const uint8_t type = b[at++];
            uint32_t length = 0;
            if (!read_vlq(b, at, end, length) || length > end - at) {
                info.error = "meta event runs past the chunk";
                return info;
            }
            if (type == 0x51) info.tempo = length == 3;
            if (type == 0x2F) {
                info.ended = length == 0;
                info.end_tick = tick;
            }
            at += length;
            status = 0;  // meta events cancel running status
        } else if (status == 0xF0 || status == 0xF7) {
            uint32_t length = 0;
            if (!read_vlq(b, at, end, length) || length > end - at) {
                info.error = "system exclusive runs past the chunk";
                return info;
            }
            at += length;
            status = 0;
        } else if (status >= 0x80 && status < 0xF0) {
            const int kind = status & 0xF0;
            const size_t data = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            if (end - at < data || b[at] > 127 || (data == 2 && b[at + 1] > 127)) {
                info.error = "channel event with bad data";
                return info;
            }
            const int slot = (status & 0x0F) * 128 + b[at];
            if (kind == 0x90 && b[at + 1] > 0) {
                ++held[slot];
                ++info.notes;
                if ((status & 0x0F) == 9) ++info.drum_notes;
            } else if (kind == 0x80 || kind == 0x90) {
                if (held[slot] > 0) --held[slot];
                else ++info.unbalanced;
            }
            at += data;
        } else {
            info.error = "data byte without a running status";
            return info;
        }
    }
    for (const auto& [slot, count] : held) info.unbalanced += count;
    return info;
}

// Checks one MIDI file's structure; a fatal fault ends the check of this file only.
void check_song(const char* song) {
    const std::vector<uint8_t> b = read_file(fs::path(TARVOTH_ASSET_DIR) / song);
    ASSERT_GE(b.size(), 14u);
    ASSERT_TRUE(tag_is(b, 0, "MThd"));
    ASSERT_EQ(be32(b, 4), 6u);
    const uint32_t format = be16(b, 8), tracks = be16(b, 10), division = be16(b, 12);
    EXPECT_LE(format, 1u);
    EXPECT_GT(division, 0u);
    EXPECT_EQ(division & 0x8000, 0u) << "ticks per quarter note, not SMPTE";

    std::vector<TrackInfo> infos;
    size_t at = 14;
    while (at < b.size()) {
        ASSERT_GE(b.size() - at, 8u) << "truncated chunk header";
        const uint32_t length = be32(b, at + 4);
        ASSERT_LE(length, b.size() - at - 8) << "chunk runs past the file";
        if (tag_is(b, at, "MTrk")) infos.push_back(parse_track(b, at + 8, at + 8 + length));
        at += 8 + length;
    }
    ASSERT_EQ(infos.size(), tracks);
    ASSERT_GT(tracks, 0u);
    EXPECT_TRUE(infos[0].tempo) << "the first track sets the tempo";
    int notes = 0, drum_notes = 0;
    for (size_t i = 0; i < infos.size(); ++i) {
        SCOPED_TRACE("track " + std::to_string(i));
        EXPECT_EQ(infos[i].error, "");
        EXPECT_TRUE(infos[i].ended) << "track must close with an end-of-track event";
        EXPECT_EQ(infos[i].unbalanced, 0) << "every note must be released";
        // All tracks end together, so a player looping the song loops it whole.
        EXPECT_EQ(infos[i].end_tick, infos[0].end_tick);
        notes += infos[i].notes;
        drum_notes += infos[i].drum_notes;
    }
    EXPECT_GT(notes, 50);
    if (std::string(song) != "MIDI/INTRO.MID") {
        EXPECT_GT(drum_notes, 0) << "drums on channel 10";
    }
}

TEST(AssetsAudio, SongsAreWellFormedStandardMidiFiles) {
    for (const char* song : SONGS) {
        SCOPED_TRACE(song);
        check_song(song);
    }
}

}  // namespace
