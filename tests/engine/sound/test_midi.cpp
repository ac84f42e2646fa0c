// MIDI music: the song table's rules, the file checker on well-formed and
// broken files, and real playback through the loopback audio device.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/platform/audio.h"
#include "engine/platform/synth.h"
#include "engine/sound/midi.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Sample rate used for both the loopback device and render().
constexpr int RATE = 44100;

// Concatenation. The left operand is taken by value and extended in place.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Big-endian, as the file format stores its lengths.
Bytes be32(uint32_t v) {
    return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

// A chunk is its 4-character type, its body length as big-endian 32 bits, then the body.
Bytes chunk(const char* type, const Bytes& body) {
    return Bytes(type, type + 4) + be32(uint32_t(body.size())) + body;
}

// The 6-byte header body holds format, track count and division, each 16 bits. Only the low byte
// of format is stored, so formats above 255 cannot be built.
Bytes header(int format, int tracks, int division) {
    return chunk("MThd", {0, uint8_t(format), uint8_t(tracks >> 8), uint8_t(tracks),
                          uint8_t(division >> 8), uint8_t(division)});
}

const Bytes END_OF_TRACK = {0x00, 0xFF, 0x2F, 0x00};

// Piano notes of `quarters` quarter notes each (96 ticks a quarter, 120 bpm
// by default: half a second), the later ones in running status.
Bytes melody(int notes, int quarters) {
    // Delta 0 followed by a program change to program 0 on channel 0.
    Bytes track = {0x00, 0xC0, 0x00};
    for (int i = 0; i < notes; ++i) {
        const uint8_t key = uint8_t(60 + 2 * i);
        // The delta is written as two 7-bit bytes, so it only works below 16384 ticks. For
        // example, 1 quarter is 96 ticks, written 0x80 0x60, and 16 quarters are 1536 ticks,
        // written 0x8C 0x00.
        const uint32_t ticks = uint32_t(96 * quarters);
        track = track + Bytes{0x00};
        if (i == 0) {
            // Only the first note carries the note-on status; the later notes rely on running
            // status.
            track.push_back(0x90);
        }
        track = track + Bytes{key, 100};
        // Delta as a two-byte variable-length quantity, then note off as a
        // note on of velocity 0 (running status).
        track = track + Bytes{uint8_t(0x80 | (ticks >> 7)), uint8_t(ticks & 0x7F), key, 0};
    }
    return track + END_OF_TRACK;
}

// Format 0 with one track at 96 ticks per quarter.
Bytes song(int notes, int quarters) {
    return header(0, 1, 96) + chunk("MTrk", melody(notes, quarters));
}

// An ASSERT failure returns from this void helper early and fails the calling test. Empty bytes
// produce an empty file.
void write_file(const std::string& name, const Bytes& bytes) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty()) {
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    }
    std::fclose(f);
}

// Samples are interleaved stereo, so skipping from_frame frames skips twice as many samples.
int peak(const std::vector<int16_t>& samples, size_t from_frame = 0) {
    int best = 0;
    for (size_t i = from_frame * 2; i < samples.size(); ++i) {
        best = std::max(best, std::abs(int(samples[i])));
    }
    return best;
}

// The mixer dithers its 16-bit output, so silence is +-1; and a source that
// stops fades out over its first few frames to avoid a click.
constexpr int DITHER = 2;
constexpr size_t FADE_FRAMES = 128;

// Ignores the fade-out frames at the start, then allows only dither.
bool silent(const std::vector<int16_t>& samples) {
    return peak(samples, FADE_FRAMES) <= DITHER;
}

// Renders `seconds` of the loopback mix.
std::vector<int16_t> render(double seconds) {
    // Two samples per frame. synth_render takes the frame count and returns 1 on success.
    std::vector<int16_t> out(size_t(seconds * RATE) * 2);
    EXPECT_EQ(synth_render(out.data(), int(out.size() / 2)), 1);
    return out;
}

// Every test that needs the synth is skipped when this file is absent.
bool have_soundfont() {
    return fs::exists(SYNTH_DEFAULT_SOUNDFONT);
}

// Each test runs in a fresh working directory with the loopback device open
// and the MIDI layer started.
class Midi : public ::testing::Test {
protected:
    // The skip comes before old_dir_ is set, and TearDown checks that field to tell whether SetUp
    // got that far.
    void SetUp() override {
        if (!have_soundfont()) {
            GTEST_SKIP() << "no SoundFont at " << SYNTH_DEFAULT_SOUNDFONT;
        }
        old_dir_ = fs::current_path();
        // The process id keeps the directories of parallel test runs apart.
        dir_ = fs::temp_directory_path() / ("tarvoth_midi_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        fs::current_path(dir_);
        write_file("short.mid", song(2, 1));   // one second
        write_file("long.mid", song(1, 16));   // eight seconds
        ASSERT_EQ(audio_open_loopback(RATE), 1);
        ASSERT_EQ(midi_init(), 1);
    }
    void TearDown() override {
        if (!old_dir_.empty()) {
            midi_shutdown();
            audio_close();
            fs::current_path(old_dir_);
            fs::remove_all(dir_);
        }
    }
    fs::path old_dir_;
    fs::path dir_;
};

// The first load gets 0, then each load takes the next id up to MAX_MIDI - 1, and a full table
// gives -1. Deleting 5 frees it, and the next load reuses 5 as the lowest free entry.
TEST_F(Midi, TableTakesLowestFreeEntryAndRefusesTheSixtyFifth) {
    // Names are looked up in the working directory.
    EXPECT_EQ(midi_load("short.mid"), 0);
    for (int id = 1; id < MAX_MIDI; ++id) {
        ASSERT_EQ(midi_load("short.mid"), id);
    }
    EXPECT_EQ(midi_load("short.mid"), -1);

    EXPECT_EQ(midi_delete(5), 1);
    EXPECT_EQ(midi_table[5].state, MIDI_FREE);
    EXPECT_EQ(midi_load("long.mid"), 5);
    EXPECT_EQ(midi_table[5].state, MIDI_LOADED);
}

TEST_F(Midi, FreeEntriesAreHarmless) {
    ASSERT_EQ(midi_load("short.mid"), 0);
    // On a free entry, status, play and stop return 0, while delete still returns 1. Delete also
    // returns 1 out of range.
    EXPECT_EQ(midi_status(1), 0);
    EXPECT_EQ(midi_play(1), 0);
    EXPECT_EQ(midi_stop(1), 0);
    EXPECT_EQ(midi_delete(1), 1);
    EXPECT_EQ(midi_table[1].state, MIDI_FREE);
    EXPECT_EQ(midi_table[0].state, MIDI_LOADED);
    EXPECT_EQ(midi_current, -1);
    // Out of the table altogether.
    EXPECT_EQ(midi_play(-1), 0);
    EXPECT_EQ(midi_status(MAX_MIDI), 0);
    EXPECT_EQ(midi_delete(MAX_MIDI), 1);
}

TEST_F(Midi, PlayStopsTheCurrentSong) {
    ASSERT_EQ(midi_load("long.mid"), 0);
    ASSERT_EQ(midi_load("long.mid"), 1);
    EXPECT_EQ(midi_play(0), 1);
    EXPECT_EQ(midi_current, 0);
    EXPECT_EQ(midi_status(0), MIDI_PLAYING);

    // Playing a second song stops the first and makes the second current.
    EXPECT_EQ(midi_play(1), 1);
    EXPECT_EQ(midi_table[0].state, MIDI_STOPPED);
    EXPECT_EQ(midi_current, 1);
    // Rendering advances the synth, and the states still hold afterwards.
    render(0.1);
    EXPECT_EQ(midi_status(0), MIDI_STOPPED);
    EXPECT_EQ(midi_status(1), MIDI_PLAYING);
}

TEST_F(Midi, StopOfAnotherSongLeavesTheCurrentOnePlaying) {
    ASSERT_EQ(midi_load("long.mid"), 0);
    ASSERT_EQ(midi_load("short.mid"), 1);
    // Loaded, never played: stopping it still works and marks it stopped.
    EXPECT_EQ(midi_stop(1), 1);
    EXPECT_EQ(midi_table[1].state, MIDI_STOPPED);
    EXPECT_EQ(midi_status(1), MIDI_STOPPED);

    ASSERT_EQ(midi_play(0), 1);
    EXPECT_EQ(midi_stop(1), 1);
    EXPECT_EQ(midi_current, 0);
    EXPECT_EQ(midi_status(0), MIDI_PLAYING);
    // A peak above 500 means notes are audible; dither alone stays at or below 2.
    EXPECT_GT(peak(render(0.2)), 500);
}

TEST_F(Midi, PlayingSoundsAndStopSilencesAtOnce) {
    ASSERT_EQ(midi_load("long.mid"), 0);
    EXPECT_LE(peak(render(0.1)), DITHER) << "nothing plays before midi_play";
    ASSERT_EQ(midi_play(0), 1);
    EXPECT_GT(peak(render(0.5)), 500);

    EXPECT_EQ(midi_stop(0), 1);
    // Stopping the current song clears midi_current.
    EXPECT_EQ(midi_current, -1);
    EXPECT_EQ(midi_status(0), MIDI_STOPPED);
    // The held note and the audio already queued are both gone.
    EXPECT_TRUE(silent(render(0.3)));

    // And it starts again from the beginning.
    ASSERT_EQ(midi_play(0), 1);
    EXPECT_GT(peak(render(0.3)), 500);
}

TEST_F(Midi, SongThatEndsReportsStopped) {
    ASSERT_EQ(midi_load("short.mid"), 0);
    ASSERT_EQ(midi_play(0), 1);
    // Playback time is rendered time: the one-second song is still playing at 0.5 s and stopped by
    // 1.5 s.
    render(0.5);
    EXPECT_EQ(midi_status(0), MIDI_PLAYING);
    render(1.0);
    EXPECT_EQ(midi_status(0), MIDI_STOPPED);
    // The tail dies away and the stream goes quiet.
    render(3.0);
    EXPECT_TRUE(silent(render(0.2)));
}

TEST_F(Midi, DeletingThePlayingSongSilencesIt) {
    ASSERT_EQ(midi_load("long.mid"), 0);
    ASSERT_EQ(midi_play(0), 1);
    EXPECT_GT(peak(render(0.2)), 500);
    // Deleting the playing song clears the current song and frees entry 0, so the next load gets
    // id 0 again.
    EXPECT_EQ(midi_delete(0), 1);
    EXPECT_EQ(midi_current, -1);
    EXPECT_TRUE(silent(render(0.2)));
    EXPECT_EQ(midi_load("short.mid"), 0);
}

TEST_F(Midi, ShutdownLeavesEveryOperationHarmless) {
    ASSERT_EQ(midi_load("long.mid"), 0);
    ASSERT_EQ(midi_play(0), 1);
    // Shutdown frees every entry and stops playback. Afterwards loads give -1, play and status
    // give 0, and a second shutdown still returns 1.
    EXPECT_EQ(midi_shutdown(), 1);
    EXPECT_EQ(midi_table[0].state, MIDI_FREE);
    EXPECT_EQ(midi_current, -1);
    EXPECT_TRUE(silent(render(0.2)));
    EXPECT_EQ(midi_load("long.mid"), -1);
    EXPECT_EQ(midi_play(0), 0);
    EXPECT_EQ(midi_status(0), 0);
    EXPECT_EQ(midi_shutdown(), 1);
    // And the layer starts again.
    ASSERT_EQ(midi_init(), 1);
    ASSERT_EQ(midi_load("long.mid"), 0);
    ASSERT_EQ(midi_play(0), 1);
    EXPECT_GT(peak(render(0.3)), 500);
}

TEST_F(Midi, BrokenFilesAreRefusedAndLeaveTheEntryFree) {
    const Bytes good = song(2, 1);
    Bytes bad_length = good;
    // The header chunk takes 14 bytes and the MTrk type bytes 14..17, so bytes 18..21 are the
    // track length. Byte 21 is its low byte.
    bad_length[21] += 1;  // the track claims one byte more than the file has
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty.mid", {}},
        {"text.mid", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!', '!'}},
        {"cut_in_track.mid", Bytes(good.begin(), good.end() - 5)},
        {"track_past_end.mid", bad_length},
        {"garbage_track.mid", header(0, 1, 96) + chunk("MTrk", {0x00, 0xF4, 0x00})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(c.name, c.bytes);
        // Each refused load leaves entry 0 free, which is why the good file afterwards gets id 0.
        EXPECT_EQ(midi_load(c.name), -1);
        EXPECT_EQ(midi_table[0].state, MIDI_FREE);
    }
    EXPECT_EQ(midi_load("no_such_file.mid"), -1);
    EXPECT_EQ(midi_load("short.mid"), 0);
}

TEST_F(Midi, GeneratedSongsLoadAndPlay) {
    const fs::path dir = fs::path(TARVOTH_ASSET_DIR) / "MIDI";
    if (!fs::exists(dir)) {
        GTEST_SKIP() << "no generated songs in " << dir;
    }
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().string());
        // No entry is deleted in this loop, so the directory must hold at most MAX_MIDI songs.
        const int id = midi_load(entry.path().c_str());
        ASSERT_GE(id, 0);
        ASSERT_EQ(midi_play(id), 1);
        EXPECT_GT(peak(render(2.0)), 500);
        EXPECT_EQ(midi_status(id), MIDI_PLAYING);
        ++count;
    }
    EXPECT_GT(count, 0);
}

// Checker cases: each fault in a file that is otherwise fine.
TEST(MidiCheck, RefusesMalformedFiles) {
    const Bytes track = melody(2, 1);
    // Nine of the longest deltas add up past what a signed 32-bit tick count holds.
    Bytes far_track = {0x00, 0x90};
    for (int i = 0; i < 9; ++i) {
        // Each note data pair is followed by the next delta, with velocities alternating 0 and 1
        // under running status.
        far_track = far_track + Bytes{60, uint8_t(i % 2), 0xFF, 0xFF, 0xFF, 0x7F};
    }
    far_track = far_track + Bytes{60, 0} + END_OF_TRACK;
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"short header", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0}},
        {"wrong magic", Bytes{'M', 'T', 'h', 'x', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96} + chunk("MTrk", track)},
        {"header of 5 bytes", chunk("MThd", {0, 0, 0, 1, 0}) + chunk("MTrk", track)},
        {"header past end", Bytes{'M', 'T', 'h', 'd', 0, 0, 1, 0, 0, 0, 0, 1, 0, 96}},
        {"format 3", header(3, 1, 96) + chunk("MTrk", track)},
        {"no tracks", header(1, 0, 96) + chunk("MTrk", track)},
        {"format 0 with two tracks", header(0, 2, 96) + chunk("MTrk", track) + chunk("MTrk", track)},
        {"zero division", header(0, 1, 0) + chunk("MTrk", track)},
        {"SMPTE -26 fps", header(0, 1, 0xE628) + chunk("MTrk", track)},
        {"SMPTE zero ticks", header(0, 1, 0xE700) + chunk("MTrk", track)},
        {"missing second track", header(1, 2, 96) + chunk("MTrk", track)},
        {"unreadable chunk type", header(0, 1, 96) + Bytes{0, 1, 2, 3, 0, 0, 0, 0} + chunk("MTrk", track)},
        {"five-byte delta", header(0, 1, 96) + chunk("MTrk", Bytes{0x81, 0x80, 0x80, 0x80, 0x00, 0x90, 60, 1} +
                                                                 END_OF_TRACK)},
        {"delta cut at track end", header(0, 1, 96) + chunk("MTrk", Bytes{0x00, 0x90, 60, 1, 0x81})},
        {"running status first", header(0, 1, 96) + chunk("MTrk", Bytes{0x00, 60, 100} + END_OF_TRACK)},
        {"running status after meta",
         header(0, 1, 96) + chunk("MTrk", Bytes{0x00, 0x90, 60, 100, 0x00, 0xFF, 0x01, 0x01, 'a', 0x00, 60, 0} +
                                              END_OF_TRACK)},
        {"data byte with top bit", header(0, 1, 96) + chunk("MTrk", Bytes{0x00, 0x90, 60, 0x80} + END_OF_TRACK)},
        {"note cut by track end", header(0, 1, 96) + chunk("MTrk", Bytes{0x00, 0x90, 60})},
        {"meta past track end", header(0, 1, 96) + chunk("MTrk", Bytes{0x00, 0xFF, 0x01, 0x30, 'a'} + END_OF_TRACK)},
        {"sysex past track end", header(0, 1, 96) + chunk("MTrk", Bytes{0x00, 0xF0, 0x7F, 0x7E} + END_OF_TRACK)},
        {"no end of track", header(0, 1, 96) + chunk("MTrk", Bytes{0x00, 0x90, 60, 100, 0x10, 0x80, 60, 0})},
        {"end of track with data", header(0, 1, 96) + chunk("MTrk", Bytes{0x00, 0xFF, 0x2F, 0x01, 0x00})},
        {"status F4", header(0, 1, 96) + chunk("MTrk", Bytes{0x00, 0xF4} + END_OF_TRACK)},
        {"tempo of two bytes", header(0, 1, 96) + chunk("MTrk", Bytes{0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1} +
                                                                   END_OF_TRACK)},
        {"tempo zero", header(0, 1, 96) + chunk("MTrk", Bytes{0x00, 0xFF, 0x51, 0x03, 0, 0, 0} + END_OF_TRACK)},
        {"ticks beyond 2^31", header(0, 1, 96) + chunk("MTrk", far_track)},
    };
    for (const auto& c : cases) {
        const char* problem = nullptr;
        // Every refusal returns 0 and names a problem.
        EXPECT_EQ(midi_check(c.bytes.data(), c.bytes.size(), &problem), 0) << c.what;
        EXPECT_NE(problem, nullptr) << c.what;
    }
    // Every proper prefix of a good file is refused, wherever it is cut.
    const Bytes good = song(3, 1);
    // Every length from 0 up to one short of the full file must be refused. The problem pointer
    // may be null.
    for (size_t n = 0; n < good.size(); ++n) {
        EXPECT_EQ(midi_check(good.data(), n, nullptr), 0) << "cut at " << n;
    }
}

TEST(MidiCheck, AcceptsWellFormedVariants) {
    const Bytes track = melody(2, 1);
    const Bytes tempo_track = Bytes{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8} +
                              END_OF_TRACK;
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"running status", song(3, 1)},
        {"format 1, two tracks", header(1, 2, 480) + chunk("MTrk", tempo_track) + chunk("MTrk", track)},
        {"format 2", header(2, 2, 96) + chunk("MTrk", track) + chunk("MTrk", track)},
        {"SMPTE 25 fps", header(0, 1, 0xE728) + chunk("MTrk", track)},
        {"unknown chunk skipped", header(0, 1, 96) + chunk("XFIH", {1, 2, 3}) + chunk("MTrk", track)},
        {"longer header", chunk("MThd", {0, 0, 0, 1, 0, 96, 9, 9}) + chunk("MTrk", track)},
        {"sysex and text",
         header(0, 1, 96) + chunk("MTrk", Bytes{0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0x00, 0xFF, 0x03,
                                                0x04, 'S', 'o', 'n', 'g'} + track)},
        {"empty track", header(0, 1, 96) + chunk("MTrk", END_OF_TRACK)},
        {"bytes after the last track", song(1, 1) + Bytes{0, 0, 0}},
        {"bytes after end of track", header(0, 1, 96) + chunk("MTrk", track + Bytes{0x00, 0x90})},
        {"four-byte delta", header(0, 1, 96) + chunk("MTrk", Bytes{0x81, 0x80, 0x80, 0x00, 0x90, 60, 1} +
                                                                 END_OF_TRACK)},
    };
    for (const auto& c : cases) {
        // Starts non-null to prove that success writes nullptr to the problem pointer.
        const char* problem = "unset";
        EXPECT_EQ(midi_check(c.bytes.data(), c.bytes.size(), &problem), 1) << c.what << ": " << problem;
        EXPECT_EQ(problem, nullptr) << c.what;
    }
}

TEST(MidiCheck, GeneratedSongsAreWellFormed) {
    const fs::path dir = fs::path(TARVOTH_ASSET_DIR) / "MIDI";
    if (!fs::exists(dir)) {
        GTEST_SKIP() << "no generated songs in " << dir;
    }
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::FILE* f = std::fopen(entry.path().c_str(), "rb");
        ASSERT_NE(f, nullptr);
        Bytes bytes;
        int c;
        // Reads the whole file into memory one byte at a time.
        while ((c = std::fgetc(f)) != EOF) {
            bytes.push_back(uint8_t(c));
        }
        std::fclose(f);
        const char* problem = nullptr;
        EXPECT_EQ(midi_check(bytes.data(), bytes.size(), &problem), 1) << entry.path() << ": " << problem;
    }
}

// Without a SoundFont (or a device) the layer says so once and stays inert.
TEST(MidiWithout, SoundFontOrDeviceEverythingIsHarmless) {
    // Stderr is captured to check the message that midi_init prints when it fails.
    testing::internal::CaptureStderr();
    EXPECT_EQ(midi_init(), 0);  // no device open yet
    const std::string no_device = testing::internal::GetCapturedStderr();
    EXPECT_NE(no_device.find("no sound device"), std::string::npos) << no_device;

    ASSERT_EQ(audio_open_loopback(RATE), 1);
    synth_set_soundfont("/nonexistent/none.sf2");
    testing::internal::CaptureStderr();
    EXPECT_EQ(midi_init(), 0);
    const std::string no_font = testing::internal::GetCapturedStderr();
    EXPECT_NE(no_font.find("/nonexistent/none.sf2"), std::string::npos) << no_font;
    // Exactly one line is printed for the missing SoundFont.
    EXPECT_EQ(std::count(no_font.begin(), no_font.end(), '\n'), 1) << no_font;

    const std::string name = (fs::temp_directory_path() / ("tarvoth_midi_nf_" + std::to_string(::getpid()))).string();
    write_file(name, song(1, 1));
    // After a failed init, every operation is refused or does nothing, and the rendered stream
    // stays at dither level.
    EXPECT_EQ(midi_load(name.c_str()), -1);
    EXPECT_EQ(midi_play(0), 0);
    EXPECT_EQ(midi_stop(0), 0);
    EXPECT_EQ(midi_status(0), 0);
    EXPECT_EQ(midi_delete_all(), 1);
    EXPECT_EQ(midi_shutdown(), 1);
    std::vector<int16_t> out(4096 * 2);
    EXPECT_EQ(synth_render(out.data(), 4096), 1);
    EXPECT_LE(peak(out), DITHER);
    fs::remove(name);
    audio_close();
    synth_set_soundfont(nullptr);
}

}  // namespace

// On a real device (the null backend under test) the module's own thread
// keeps the stream fed: the song advances and ends without any pumping.
TEST(MidiRealDevice, ThreadPlaysTheSongToItsEnd) {
    if (!have_soundfont()) {
        GTEST_SKIP() << "no SoundFont at " << SYNTH_DEFAULT_SOUNDFONT;
    }
    // OpenAL's null backend plays in real time without a sound card.
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    if (!audio_open()) {
        GTEST_SKIP() << "no audio device";
    }
    // A real device, not the loopback one, so nothing here calls synth_render.
    ASSERT_EQ(audio_is_loopback(), 0);
    ASSERT_EQ(midi_init(), 1);
    const std::string name = (fs::temp_directory_path() / ("tarvoth_midi_rt_" + std::to_string(::getpid()))).string();
    write_file(name, song(2, 1));  // one second
    const int id = midi_load(name.c_str());
    ASSERT_EQ(id, 0);
    ASSERT_EQ(midi_play(id), 1);
    // 300 ms into a one-second song, it must still be playing.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(midi_status(id), MIDI_PLAYING);
    // Well past the end, with slack for a loaded machine.
    int status = MIDI_PLAYING;
    // Polls every 100 ms for up to 60 rounds, about six seconds.
    for (int i = 0; i < 60 && status == MIDI_PLAYING; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        status = midi_status(id);
    }
    EXPECT_EQ(status, MIDI_STOPPED);
    // A song that has ended can be played again and then stopped.
    ASSERT_EQ(midi_play(id), 1);
    EXPECT_EQ(midi_stop(id), 1);
    EXPECT_EQ(midi_shutdown(), 1);
    audio_close();
    fs::remove(name);
}
