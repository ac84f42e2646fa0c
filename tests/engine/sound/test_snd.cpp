// Sound table: table rules, the WAV reader on well-formed and malformed
// files, and what the sounds do, heard through the loopback device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/audio.h"
#include "engine/sound/snd.h"

namespace {

// Rate of the loopback device, so every frame count below is in device frames: a 2205-sample sound
// played at 11025 Hz lasts 2 × 2205 = 4410 frames here.
constexpr int DEVICE_RATE = 22050;
// Passed to snd_load_wav so the frequency, pan and volume setters are allowed;
// SettingsNeedTheirControlFlag loads with 0 and sees each setter refused.
constexpr int ALL_CONTROLS = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;

using Bytes = std::vector<uint8_t>;

// Little-endian, low byte first: 0x12345678 is pushed as 78 56 34 12, the byte order of RIFF size
// fields.
void put_u32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put_u16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// Copies exactly four characters with no terminator, so tags such as "fmt " must keep their
// trailing space.
void put_tag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// A chunk with its header; `size` overrides the size field when >= 0.
Bytes chunk(const char* tag, const Bytes& data, int64_t size = -1) {
    Bytes b;
    put_tag(b, tag);
    // The cast keeps the low 32 bits, so an override such as 0xFFFFFFF0 or 5000 writes a size
    // field that disagrees with the bytes that follow.
    put_u32(b, static_cast<uint32_t>(size >= 0 ? size : static_cast<int64_t>(data.size())));
    b.insert(b.end(), data.begin(), data.end());
    // Chunks are word-aligned: an odd payload gets one pad byte that the size field does not
    // count, e.g. 7 bytes of LIST data make a 16-byte chunk (8 header + 7 + 1 pad).
    if (data.size() & 1) b.push_back(0);
    return b;
}

// A format chunk's contents: PCM mono 8-bit unless told otherwise; `length`
// 16 is the plain record, 18 adds the extra-size field.
Bytes fmt_data(uint32_t rate, uint16_t tag = 1, size_t length = 16) {
    // Fields in order: format tag, 1 channel, sample rate, byte rate (equal to the rate for mono
    // 8-bit), block align 1, 8 bits per sample, extra-size 0, giving 18 bytes.
    Bytes b;
    put_u16(b, tag);
    put_u16(b, 1);
    put_u32(b, rate);
    put_u32(b, rate);
    put_u16(b, 1);
    put_u16(b, 8);
    put_u16(b, 0);
    // Resizing cuts the 18 bytes written: 16 drops the extra-size field, 18 keeps it, and 14 also
    // drops bits-per-sample for the fmt_14_bytes case.
    b.resize(length);
    return b;
}

// RIFF/WAVE around the given chunks; `riff_size` overrides the size field.
Bytes riff(const std::vector<Bytes>& chunks, int64_t riff_size = -1) {
    // The RIFF size field counts from the WAVE form type onward, i.e. everything after the 8-byte
    // RIFF header.
    Bytes body;
    put_tag(body, "WAVE");
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes b;
    put_tag(b, "RIFF");
    // The override lets riff_past_file claim more bytes than the file holds.
    put_u32(b, static_cast<uint32_t>(riff_size >= 0 ? riff_size : static_cast<int64_t>(body.size())));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// Unsigned 8-bit PCM centred on 128; amplitude 100 keeps samples in 28..228, and 0.05 cycles per
// sample gives a 20-sample period.
Bytes sine(size_t count, double cycles_per_sample, int amplitude = 100) {
    Bytes b(count);
    for (size_t i = 0; i < count; ++i) {
        b[i] = static_cast<uint8_t>(128 + std::lround(amplitude * std::sin(2 * M_PI * cycles_per_sample * i)));
    }
    return b;
}

// The minimal well-formed layout: a 16-byte format chunk followed by the data chunk.
Bytes simple_wav(uint32_t rate, const Bytes& samples) {
    return riff({chunk("fmt ", fmt_data(rate)), chunk("data", samples)});
}

// One file per name under the test temp directory; an empty byte vector skips fwrite and leaves a
// zero-length file, which the "empty" case needs.
std::string write_temp(const std::string& name, const Bytes& bytes) {
    const std::string path = testing::TempDir() + "snd_" + name + ".wav";
    FILE* f = std::fopen(path.c_str(), "wb");
    // If opening fails the path is still returned, so the load that follows fails too.
    EXPECT_NE(f, nullptr);
    if (f != nullptr) {
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

// Per-channel RMS of a stretch of rendered stereo, in dB relative to a sine of
// the given 8-bit amplitude at full scale.
struct Level {
    double left;
    double right;
};
// Renders the given number of frames into a stereo buffer and reduces each channel to a level in
// dB.
Level render_level(int frames, int amplitude = 100) {
    // Interleaved stereo: frame i is out[2i] on the left and out[2i+1] on the right.
    std::vector<int16_t> out(2 * static_cast<size_t>(frames));
    EXPECT_EQ(audio_render(out.data(), frames), 1);
    double l = 0, r = 0;
    for (int i = 0; i < frames; ++i) {
        l += double(out[2 * i]) * out[2 * i];
        r += double(out[2 * i + 1]) * out[2 * i + 1];
    }
    // RMS of a full-scale sine: peak amplitude/128 × 32768 scaled to 16 bits, divided by √2; for
    // amplitude 100 that is 25600 / 1.414 ≈ 18102, which reads as 0 dB.
    const double full = amplitude / 128.0 * 32768.0 / std::sqrt(2.0);
    // The 1e-9 keeps log10 finite on silence, which then reads about −180 dB, far under the −90
    // and −60 thresholds used below.
    auto db = [&](double sum) { return 20.0 * std::log10(std::sqrt(sum / frames) / full + 1e-9); };
    return {db(l), db(r)};
}

// Frames rendered until the sound stops (rendering in small steps).
int frames_until_stopped(int id) {
    // Rendering 16 frames per step makes the count a multiple of 16 that can pass the true end by
    // up to 15 frames, hence the ±40 tolerance in the tests.
    constexpr int STEP = 16;
    std::vector<int16_t> out(2 * STEP);
    int frames = 0;
    // The 10-second cap (220500 frames) stops a looping or stuck sound from hanging the test.
    while ((snd_status(id) & DSBSTATUS_PLAYING) && frames < 10 * DEVICE_RATE) {
        audio_render(out.data(), STEP);
        frames += STEP;
    }
    return frames;
}

class SndTest : public testing::Test {
protected:
    // The loopback device is opened before snd_init; ASSERT ends the test at once if either step
    // fails.
    void SetUp() override {
        ASSERT_EQ(audio_open_loopback(DEVICE_RATE), 1);
        ASSERT_EQ(snd_init(), 1);
    }
    // Shutdown runs in the reverse order of SetUp.
    void TearDown() override {
        snd_shutdown();
        audio_close();
    }
    // Writes the bytes to a temp file and loads it, returning the slot id or −1.
    int load(const std::string& name, const Bytes& bytes, int flags = ALL_CONTROLS) {
        return snd_load_wav(write_temp(name, bytes).c_str(), flags);
    }
};

TEST_F(SndTest, TableHandsOutLowestFreeIdAndKeepsDeletedEntriesUntilInit) {
    const std::string path = write_temp("tiny", simple_wav(11025, sine(64, 0.05)));
    // Ids come out in order 0..MAX_SOUNDS−1 while every slot is free.
    for (int i = 0; i < MAX_SOUNDS; ++i) ASSERT_EQ(snd_load_wav(path.c_str(), ALL_CONTROLS), i);
    // A full table refuses both a load and a replica, since a replica needs a slot of its own.
    EXPECT_EQ(snd_load_wav(path.c_str(), ALL_CONTROLS), -1);
    EXPECT_EQ(snd_replicate(0), -1);

    // A deleted id reports status −1, yet its entry stays SOUND_LOADED, so the next load still
    // finds no free slot.
    EXPECT_EQ(snd_delete(17), 1);
    EXPECT_EQ(snd_status(17), -1);
    EXPECT_EQ(sound_table[17].state, SOUND_LOADED);
    EXPECT_EQ(snd_load_wav(path.c_str(), ALL_CONTROLS), -1);

    // snd_init frees every entry, after which ids start again from 0.
    EXPECT_EQ(snd_init(), 1);
    for (const SoundEntry& e : sound_table) EXPECT_EQ(e.state, SOUND_FREE);
    EXPECT_EQ(snd_load_wav(path.c_str(), ALL_CONTROLS), 0);
    EXPECT_EQ(snd_load_wav(path.c_str(), ALL_CONTROLS), 1);
}

TEST_F(SndTest, WellFormedFilesLoadWithTheirFormatAndDataSize) {
    const Bytes samples = sine(300, 0.05);
    // Bytes 1,0,2,0 read as a PCM tag and two channels if the LIST chunk were taken for the
    // format; its odd length also forces a pad byte to be skipped.
    Bytes list_data = {1, 0, 2, 0, 'a', 'b', 'c'};  // reads like a PCM tag if taken for a format
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"fmt16", riff({chunk("fmt ", fmt_data(22050)), chunk("data", samples)})},
        {"fmt18", riff({chunk("fmt ", fmt_data(22050, 1, 18)), chunk("data", samples)})},
        {"list_first", riff({chunk("LIST", list_data), chunk("fmt ", fmt_data(22050)), chunk("data", samples)})},
        {"chunk_between", riff({chunk("fmt ", fmt_data(22050)), chunk("fact", {4, 0, 0, 0}), chunk("data", samples)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Re-initialising per case makes each load take slot 0.
        ASSERT_EQ(snd_init(), 1);
        ASSERT_EQ(load(c.name, c.file), 0);
        EXPECT_EQ(sound_table[0].rate, 22050);
        // Size is the data chunk's byte count, 300 for every layout.
        EXPECT_EQ(sound_table[0].size, 300);
        // A freshly loaded sound is idle: status 0.
        EXPECT_EQ(snd_status(0), 0);
    }
}

TEST_F(SndTest, MalformedFilesAreRefusedAndLeaveTheTableAlone) {
    const Bytes samples = sine(100, 0.05);
    const Bytes good = simple_wav(11025, samples);
    Bytes truncated_data = good;
    // The cut leaves 60 of the 100 samples while the data header still claims 100.
    truncated_data.resize(good.size() - 40);  // data chunk now claims more than the file holds
    Bytes riff_past_file = riff({chunk("fmt ", fmt_data(11025)), chunk("data", samples)}, good.size() + 100);
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"short_header", Bytes(good.begin(), good.begin() + 10)},
        {"not_riff", [&] { Bytes b = good; b[0] = 'X'; return b; }()},
        {"not_wave", [&] { Bytes b = good; b[8] = 'X'; return b; }()},
        {"riff_past_file", riff_past_file},
        {"data_past_file", truncated_data},
        {"data_size_huge", riff({chunk("fmt ", fmt_data(11025)), chunk("data", samples, 0xFFFFFFF0)})},
        {"fmt_past_parent", riff({chunk("fmt ", fmt_data(11025), 5000), chunk("data", samples)})},
        {"list_past_parent", riff({chunk("LIST", {1, 2, 3, 4}, 1 << 20), chunk("fmt ", fmt_data(11025)), chunk("data", samples)})},
        {"fmt_14_bytes", riff({chunk("fmt ", fmt_data(11025, 1, 14)), chunk("data", samples)})},
        {"not_pcm", riff({chunk("fmt ", fmt_data(11025, 3)), chunk("data", samples)})},
        {"no_fmt", riff({chunk("data", samples)})},
        {"no_data", riff({chunk("fmt ", fmt_data(11025))})},
        {"empty_data", riff({chunk("fmt ", fmt_data(11025)), chunk("data", {})})},
        {"data_before_fmt", riff({chunk("data", samples), chunk("fmt ", fmt_data(11025))})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(load(c.name, c.file), -1);
        // A refused file must leave slot 0 free and without a buffer.
        EXPECT_EQ(sound_table[0].state, SOUND_FREE);
        EXPECT_EQ(sound_table[0].buffer, nullptr);
    }
    EXPECT_EQ(snd_load_wav((testing::TempDir() + "no_such_file.wav").c_str(), ALL_CONTROLS), -1);
    // After all the refusals, a good file still gets id 0.
    EXPECT_EQ(load("good", good), 0);  // the table is still whole
}

TEST_F(SndTest, VolumeMapsOntoTheTopThirtyDecibels) {
    // A 50-sample period tone, played looping so it covers every render.
    const int id = load("tone", simple_wav(11025, sine(20000, 0.02)));
    ASSERT_EQ(id, 0);
    // The cases follow volume v mapping to (v − 100) × 0.3 dB: 75 gives −7.5, 0 gives −30, and
    // −233 gives −99.9, the lowest accepted; −234 and 101 are refused.
    struct Case {
        int volume;
        int result;
        double expected_db;  // level heard after the call
    } cases[] = {
        {100, 1, 0.0},   {75, 1, -7.5},  {50, 1, -15.0}, {0, 1, -30.0},
        {101, 0, -30.0},  // refused: keeps the previous setting
        {-233, 1, -99.9}, {-234, 0, -99.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        EXPECT_EQ(snd_set_volume(id, c.volume), c.result);
        // Playing again after each setting ensures the looping voice is running when the level is
        // measured.
        ASSERT_EQ(snd_play(id, DSBPLAY_LOOPING), 1);
        render_level(512);  // let the gain change settle
        const Level level = render_level(4096);
        // Below −90 dB only silence is checked, not an exact level.
        if (c.expected_db > -90) {
            EXPECT_NEAR(level.left, c.expected_db, 0.3);
            EXPECT_NEAR(level.right, c.expected_db, 0.3);
        } else {
            EXPECT_LT(level.left, -90);
        }
    }
}

TEST_F(SndTest, PanKeepsTheCentreFullAndTheNearSideFull) {
    const int id = load("tone", simple_wav(11025, sine(20000, 0.02)));
    ASSERT_EQ(id, 0);
    struct Case {
        int pan;
        double left_db, right_db;  // right_db < -60 means silent
    } cases[] = {
        {0, 0.0, 0.0}, {-10000, 0.0, -99}, {10000, -99, 0.0}, {5000, -12.7, 0.0}, {-2000, 0.0, -4.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pan);
        // The near side stays at 0 dB while the far side drops: 5000 gives −12.7 dB on the left,
        // −2000 gives −4.5 dB on the right, and ±10000 silences the far side.
        ASSERT_EQ(snd_set_pan(id, c.pan), 1);
        ASSERT_EQ(snd_play(id, DSBPLAY_LOOPING), 1);
        render_level(512);
        const Level level = render_level(4096);
        auto check = [](double got, double want) {
            // Levels wanted below −60 count as silence and are only checked against that bound.
            if (want < -60) EXPECT_LT(got, -60); else EXPECT_NEAR(got, want, 0.5);
        };
        check(level.left, c.left_db);
        check(level.right, c.right_db);
    }
    // ±10000 is the accepted range; one past either end is refused.
    EXPECT_EQ(snd_set_pan(id, 10001), 0);
    EXPECT_EQ(snd_set_pan(id, -10001), 0);
}

TEST_F(SndTest, FileRateIsIgnoredUntilTheFrequencyIsSet) {
    // 0.1 s of samples recorded at 22050 Hz plays at 11025 Hz: twice as long.
    const int id = load("rate", simple_wav(22050, sine(2205, 0.05)));
    ASSERT_EQ(id, 0);
    // Non-looping play at the starting rate of 11025 Hz: 2205 samples take 4410 device frames.
    ASSERT_EQ(snd_play(id, 0), 1);
    EXPECT_NEAR(frames_until_stopped(id), 2 * 2205, 40);

    // At 22050 Hz each sample takes one device frame, so the same sound takes 2205 frames.
    ASSERT_EQ(snd_set_freq(id, 22050), 1);
    ASSERT_EQ(snd_play(id, 0), 1);
    EXPECT_NEAR(frames_until_stopped(id), 2205, 40);

    // Accepted frequencies run from 100 to 200000 inclusive.
    EXPECT_EQ(snd_set_freq(id, 99), 0);
    EXPECT_EQ(snd_set_freq(id, 200001), 0);
    EXPECT_EQ(snd_set_freq(id, 100), 1);
    EXPECT_EQ(snd_set_freq(id, 200000), 1);

    // 0 goes back to the rate every sound starts at.
    ASSERT_EQ(snd_set_freq(id, 0), 1);
    ASSERT_EQ(snd_play(id, 0), 1);
    EXPECT_NEAR(frames_until_stopped(id), 2 * 2205, 40);
}

TEST_F(SndTest, SettingsNeedTheirControlFlag) {
    const int id = load("plain", simple_wav(11025, sine(100, 0.05)), 0);
    ASSERT_EQ(id, 0);
    // Loaded with no control flags, every setter is refused.
    EXPECT_EQ(snd_set_volume(id, 50), 0);
    EXPECT_EQ(snd_set_freq(id, 22050), 0);
    EXPECT_EQ(snd_set_pan(id, 0), 0);
    // Playing needs no control flag.
    EXPECT_EQ(snd_play(id, 0), 1);
}

TEST_F(SndTest, LoopingStatusAndStop) {
    const int id = load("loop", simple_wav(11025, sine(500, 0.05)));
    ASSERT_EQ(id, 0);
    // Loaded but not yet played: status 0.
    EXPECT_EQ(snd_status(id), 0);
    ASSERT_EQ(snd_play(id, DSBPLAY_LOOPING), 1);
    // 5000 frames is ten times the 500-frame sound, so a non-looping sound would have ended.
    render_level(5000);  // several times the sound's length
    // A looping voice reports both bits.
    EXPECT_EQ(snd_status(id), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    EXPECT_EQ(snd_stop(id), 1);
    // Stopping clears the playing bit at once, before any more frames are rendered.
    EXPECT_EQ(snd_status(id) & DSBSTATUS_PLAYING, 0);
    render_level(1024);  // OpenAL fades a stopped source out over a few frames
    EXPECT_LT(render_level(1024).left, -90);

    // Without DSBPLAY_LOOPING only the playing bit is set.
    ASSERT_EQ(snd_play(id, 0), 1);
    EXPECT_EQ(snd_status(id), DSBSTATUS_PLAYING);
    EXPECT_GT(frames_until_stopped(id), 0);
    // Once the sound runs out, status falls back to 0.
    EXPECT_EQ(snd_status(id), 0);
    // Stopping everything succeeds even with nothing playing.
    EXPECT_EQ(snd_stop_all(), 1);
}

TEST_F(SndTest, PlayRestartsFromTheFirstSample) {
    const int id = load("long", simple_wav(11025, sine(8000, 0.05)));
    ASSERT_EQ(id, 0);
    std::vector<int16_t> out(2 * 1000);
    ASSERT_EQ(snd_play(id, 0), 1);
    audio_render(out.data(), 256);
    // The offset of the voice tied to this entry's buffer, after 256 frames.
    const int after_first = audio_voice_offset(sound_table[id].buffer);
    EXPECT_GT(after_first, 0);
    // 8000 samples at 11025 Hz last 16000 frames, so the sound is still playing here.
    audio_render(out.data(), 1000);
    // Playing again while playing goes back to the first sample.
    ASSERT_EQ(snd_play(id, 0), 1);
    EXPECT_EQ(audio_voice_offset(sound_table[id].buffer), 0);
    audio_render(out.data(), 256);
    // The same 256 frames from the restart reach the same offset, so play restarted rather than
    // resumed.
    EXPECT_EQ(audio_voice_offset(sound_table[id].buffer), after_first);
}

TEST_F(SndTest, ReplicaPlaysOnItsOwnAndOutlivesItsSource) {
    const int id = load("src", simple_wav(11025, sine(20000, 0.02)));
    ASSERT_EQ(id, 0);
    // The replica takes the lowest free slot, 1.
    const int copy = snd_replicate(id);
    ASSERT_EQ(copy, 1);
    EXPECT_EQ(sound_table[copy].id, 1);
    EXPECT_EQ(sound_table[copy].size, sound_table[id].size);
    ASSERT_EQ(snd_play(copy, DSBPLAY_LOOPING), 1);
    // The source stays idle while the copy plays, so each has its own voice.
    EXPECT_EQ(snd_status(id), 0);
    EXPECT_EQ(snd_status(copy), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);

    // The samples stay while any sound still uses them.
    EXPECT_EQ(snd_delete(id), 1);
    render_level(512);
    // After the source is deleted the copy still plays at full level.
    EXPECT_NEAR(render_level(4096).left, 0.0, 0.3);
    EXPECT_EQ(snd_replicate(id), -1);  // an entry without a sound has nothing to share
}

TEST_F(SndTest, ReplicaStartsWithTheSourcesRateLevelAndPan) {
    // 0.1 s recorded at 22050 Hz, set to play at that rate, quietened and
    // panned hard right before it is copied.
    const int id = load("fast", simple_wav(22050, sine(2205, 0.05)));
    ASSERT_EQ(id, 0);
    ASSERT_EQ(snd_set_freq(id, 22050), 1);
    ASSERT_EQ(snd_set_volume(id, 50), 1);
    ASSERT_EQ(snd_set_pan(id, 10000), 1);
    const int copy = snd_replicate(id);
    ASSERT_EQ(copy, 1);
    // The copy inherits the 22050 Hz rate: 2205 frames, not 4410.
    ASSERT_EQ(snd_play(copy, 0), 1);
    EXPECT_NEAR(frames_until_stopped(copy), 2205, 40);

    ASSERT_EQ(snd_play(copy, DSBPLAY_LOOPING), 1);
    render_level(512);
    const Level level = render_level(4096);
    // Volume 50 gives −15 dB on the right; the hard-right pan silences the left.
    EXPECT_NEAR(level.right, -15.0, 0.5);
    EXPECT_LT(level.left, -60);

    // Changed afterwards, the copy goes its own way.
    ASSERT_EQ(snd_set_freq(copy, 11025), 1);
    ASSERT_EQ(snd_play(copy, 0), 1);
    // Back at 11025 Hz the copy takes twice as long, while the source keeps 22050 Hz.
    EXPECT_NEAR(frames_until_stopped(copy), 2 * 2205, 40);
    ASSERT_EQ(snd_play(id, 0), 1);
    EXPECT_NEAR(frames_until_stopped(id), 2205, 40);
}

TEST_F(SndTest, IdsOutsideTheTableChangeNothing) {
    ASSERT_EQ(load("one", simple_wav(11025, sine(100, 0.05))), 0);
    const auto before = sound_table;
    // Negative ids, one past the end and a far-out id must each be ignored.
    for (int id : {-1, MAX_SOUNDS, -1000, 1 << 30}) {
        SCOPED_TRACE(id);
        snd_play(id, DSBPLAY_LOOPING, 0, 0, 0);
        snd_stop(id);
        snd_set_volume(id, 50);
        snd_set_freq(id, 22050);
        snd_set_pan(id, 100);
        snd_delete(id);
        // Status and replicate report −1 for an id outside the table.
        EXPECT_EQ(snd_status(id), -1);
        EXPECT_EQ(snd_replicate(id), -1);
    }
    for (int i = 0; i < MAX_SOUNDS; ++i) {
        EXPECT_EQ(sound_table[i].buffer, before[i].buffer);
        EXPECT_EQ(sound_table[i].state, before[i].state);
    }
    // Slot 0 is still loaded and idle afterwards.
    EXPECT_EQ(snd_status(0), 0);
}

TEST_F(SndTest, CallsAfterShutdownFindNoSound) {
    const int id = load("one", simple_wav(11025, sine(100, 0.05)));
    ASSERT_EQ(id, 0);
    ASSERT_EQ(snd_play(id, DSBPLAY_LOOPING), 1);
    // Shutdown releases the sounds but leaves the device, which this fixture owns.
    EXPECT_EQ(snd_shutdown(), 1);
    // The device was opened by this test, so it is still open; the sound is gone.
    EXPECT_EQ(audio_ready(), 1);
    // Play on a released id still returns 1, yet status is −1 and nothing is heard.
    EXPECT_EQ(snd_play(id, 0), 1);
    EXPECT_EQ(snd_status(id), -1);
    EXPECT_LT(render_level(1024).left, -90);
    // After a fresh init the table is empty again, so the next load gets id 0.
    EXPECT_EQ(snd_init(), 1);
    EXPECT_EQ(load("two", simple_wav(11025, sine(100, 0.05))), 0);
}

// Without any usable output device the layer stays silent and harmless. The
// backend list is read when OpenAL first starts, so this needs a process of
// its own (as every test here gets).
TEST(SndNoDevice, EverythingIsHarmless) {
    // Set before anything starts OpenAL Soft, this names a backend that does not exist, so no
    // device can open.
    setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
    // Without a device, init returns 0 and load returns −1; play, stop_all, delete_all and
    // shutdown return 1, status returns −1 and set_volume returns 0.
    EXPECT_EQ(snd_init(), 0);
    EXPECT_EQ(audio_ready(), 0);
    const std::string path = write_temp("silent", simple_wav(11025, sine(100, 0.05)));
    EXPECT_EQ(snd_load_wav(path.c_str(), ALL_CONTROLS), -1);
    EXPECT_EQ(snd_play(0, 0), 1);
    EXPECT_EQ(snd_status(0), -1);
    EXPECT_EQ(snd_set_volume(0, 50), 0);
    EXPECT_EQ(snd_stop_all(), 1);
    EXPECT_EQ(snd_delete_all(), 1);
    EXPECT_EQ(snd_shutdown(), 1);
}

}  // namespace
