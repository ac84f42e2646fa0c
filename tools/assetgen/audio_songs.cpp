// The songs: each is a chord progression, a written melody and accompaniment patterns,
// turned into MIDI notes by the helpers below.
//
// Melody notation: space-separated notes, each a scale degree 1-7 of the song's mode
// (prefix b or # to lower or raise it a semitone, suffix ' or , for an octave up or
// down) or r for a rest, followed by /N for its length in sixteenths (kept for the
// following notes until changed). Chords: a Roman numeral on the major scale of the tonic
// (upper case major, lower case minor, o diminished, b or # before it to shift the root)
// with an optional /N length in sixteenths; one bar when absent.
#include "tools/assetgen/audio_songs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

using Mode = std::array<int, 7>;
constexpr Mode MAJOR = {0, 2, 4, 5, 7, 9, 11};
constexpr Mode MINOR = {0, 2, 3, 5, 7, 8, 10};
constexpr Mode PHRYGIAN = {0, 1, 3, 5, 7, 8, 10};

// General MIDI programs (0-based) and percussion keys used here.
enum Program {
    PIANO = 0, TUBULAR_BELLS = 14, CELLO = 42, CONTRABASS = 43, TREMOLO_STRINGS = 44,
    PIZZICATO = 45, TIMPANI = 47, STRINGS = 48, SLOW_STRINGS = 49, VOICE_OOHS = 53,
    TRUMPET = 56, TUBA = 58, FRENCH_HORN = 60, BRASS = 61, OBOE = 68, FLUTE = 73,
    ACOUSTIC_BASS = 32,
};
enum Drum {
    BASS_DRUM_2 = 35, BASS_DRUM = 36, SNARE = 38, LOW_TOM = 41, CRASH = 49, RIDE = 51,
};
constexpr int DRUM_CHANNEL = 9;

struct Chord {
    uint32_t start = 0;
    uint32_t length = 0;
    int root = 0;            // semitones above the tonic
    std::vector<int> tones;  // semitones above the root, ascending
};

std::vector<std::string_view> split(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        const size_t from = i;
        while (i < text.size() && text[i] != ' ') ++i;
        if (i > from) words.push_back(text.substr(from, i - from));
    }
    return words;
}

// Reads an optional "/N" length at `pos`; keeps `sixteenths` when absent.
bool read_length(std::string_view word, size_t pos, int& sixteenths) {
    if (pos == word.size()) return true;
    if (word[pos] != '/' || pos + 1 == word.size()) return false;
    int n = 0;
    for (size_t i = pos + 1; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9') return false;
        n = n * 10 + (word[i] - '0');
    }
    if (n <= 0) return false;
    sixteenths = n;
    return true;
}

// Velocity shaped by where the note falls: strongest on the bar line, weaker off the beat.
int accent(const Score& score, uint32_t tick, int velocity) {
    const uint32_t bar = score_bar_ticks(score);
    if (tick % bar == 0) return velocity + 8;
    if (tick % static_cast<uint32_t>(score.ppq) == 0) return velocity + 2;
    return velocity - 6;
}

// Writes a melody (notation above) from `start`; it must last exactly `expect` ticks.
bool put_melody(Score& score, int track, uint32_t start, int tonic, const Mode& mode,
                std::string_view text, int velocity, float legato, uint32_t expect,
                std::string& error) {
    const uint32_t six = score_sixteenth(score);
    uint32_t tick = start;
    int sixteenths = 4;
    for (std::string_view word : split(text)) {
        size_t pos = 0;
        int shift = 0;
        while (pos < word.size() && (word[pos] == 'b' || word[pos] == '#')) shift += word[pos++] == 'b' ? -1 : 1;
        if (pos == word.size()) {
            error = "melody note \"" + std::string(word) + "\" has no degree";
            return false;
        }
        const char degree = word[pos++];
        const bool rest = degree == 'r';
        if (!rest && (degree < '1' || degree > '7')) {
            error = "melody note \"" + std::string(word) + "\" is not a degree 1-7";
            return false;
        }
        while (pos < word.size() && (word[pos] == '\'' || word[pos] == ',')) shift += word[pos++] == '\'' ? 12 : -12;
        if (!read_length(word, pos, sixteenths)) {
            error = "melody note \"" + std::string(word) + "\" has a bad length";
            return false;
        }
        const uint32_t length = static_cast<uint32_t>(sixteenths) * six;
        if (!rest) {
            const int key = tonic + mode[static_cast<size_t>(degree - '1')] + shift;
            const auto sounding = static_cast<uint32_t>(std::max(1.0f, std::floor(length * legato)));
            score_note(score, track, tick, sounding, key, accent(score, tick, velocity));
        }
        tick += length;
    }
    if (tick - start != expect) {
        error = "melody lasts " + std::to_string((tick - start) / six) + " sixteenths instead of " +
                std::to_string(expect / six);
        return false;
    }
    return true;
}

bool parse_chords(const Score& score, std::string_view text, std::vector<Chord>& chords,
                  std::string& error) {
    const uint32_t six = score_sixteenth(score);
    const int bar_sixteenths = static_cast<int>(score_bar_ticks(score) / six);
    uint32_t tick = 0;
    for (std::string_view word : split(text)) {
        size_t pos = 0;
        int shift = 0;
        while (pos < word.size() && (word[pos] == 'b' || word[pos] == '#')) shift += word[pos++] == 'b' ? -1 : 1;
        const size_t numeral_start = pos;
        while (pos < word.size() && std::string_view("IViv").find(word[pos]) != std::string_view::npos) ++pos;
        std::string numeral(word.substr(numeral_start, pos - numeral_start));
        const bool minor = !numeral.empty() && (numeral[0] == 'i' || numeral[0] == 'v');
        for (char& c : numeral) c = static_cast<char>(c == 'i' ? 'I' : c == 'v' ? 'V' : c);
        static constexpr std::array<std::string_view, 7> NUMERALS = {"I", "II", "III", "IV", "V", "VI", "VII"};
        const auto found = std::find(NUMERALS.begin(), NUMERALS.end(), numeral);
        if (found == NUMERALS.end()) {
            error = "chord \"" + std::string(word) + "\" has no Roman numeral";
            return false;
        }
        Chord chord;
        chord.root = MAJOR[static_cast<size_t>(found - NUMERALS.begin())] + shift;
        chord.tones = minor ? std::vector<int>{0, 3, 7} : std::vector<int>{0, 4, 7};
        if (pos < word.size() && word[pos] == 'o') {
            chord.tones = {0, 3, 6};
            ++pos;
        }
        int sixteenths = bar_sixteenths;
        if (!read_length(word, pos, sixteenths)) {
            error = "chord \"" + std::string(word) + "\" has a bad length";
            return false;
        }
        chord.start = tick;
        chord.length = static_cast<uint32_t>(sixteenths) * six;
        tick += chord.length;
        chords.push_back(chord);
    }
    if (tick != score.end_tick) {
        error = "the chords last " + std::to_string(tick / six) + " sixteenths instead of " +
                std::to_string(score.end_tick / six);
        return false;
    }
    return true;
}

// The key of pitch class `pc` nearest to `center` (the lower one on a tie).
int nearest(int pc, int center) {
    int key = center - ((center - pc) % 12 + 12) % 12;  // at or below the centre
    if (center - key > 6) key += 12;
    return key;
}

// Root of the chord placed in [low, low + 12).
int root_key(const Chord& chord, int tonic, int low) {
    const int pc = tonic + chord.root;
    return low + ((pc - low) % 12 + 12) % 12;
}

// Sustained chords in close position around `center`, so the voices move by small steps.
void put_pad(Score& score, int track, const std::vector<Chord>& chords, int tonic, int center,
             int velocity) {
    for (const Chord& chord : chords)
        for (int tone : chord.tones)
            score_note(score, track, chord.start, chord.length, nearest(tonic + chord.root + tone, center),
                       velocity);
}

// Broken chords: each step of `step_sixteenths` plays the chord tone named by the next
// index of `pattern` (0 the root, 1 the next chord tone up, and so on across octaves);
// the pattern restarts on every chord.
void put_arpeggio(Score& score, int track, const std::vector<Chord>& chords, int tonic, int low,
                  const std::vector<int>& pattern, int step_sixteenths, int velocity) {
    const uint32_t step = static_cast<uint32_t>(step_sixteenths) * score_sixteenth(score);
    for (const Chord& chord : chords) {
        const int root = root_key(chord, tonic, low);
        size_t n = 0;
        for (uint32_t t = 0; t < chord.length; t += step, ++n) {
            const int index = pattern[n % pattern.size()];
            const int key = root + chord.tones[static_cast<size_t>(index) % chord.tones.size()] +
                            12 * (index / static_cast<int>(chord.tones.size()));
            score_note(score, track, chord.start + t, std::min(step, chord.length - t), key,
                       accent(score, chord.start + t, velocity));
        }
    }
}

// A bass line: `pattern` is "semitones-above-root/sixteenths" words (r for a rest),
// repeated through every chord and cut at the chord's end.
bool put_bass(Score& score, int track, const std::vector<Chord>& chords, int tonic, int low,
              std::string_view pattern, int velocity, float legato, std::string& error) {
    const uint32_t six = score_sixteenth(score);
    struct Step { int offset; bool rest; uint32_t length; };
    std::vector<Step> steps;
    int sixteenths = 4;
    for (std::string_view word : split(pattern)) {
        const size_t slash = word.find('/');
        const std::string_view head = word.substr(0, slash);
        Step s{0, head == "r", 0};
        if (!s.rest) {
            bool ok = !head.empty();
            for (char c : head) ok = ok && c >= '0' && c <= '9';
            if (!ok) {
                error = "bass step \"" + std::string(word) + "\" is not a number of semitones";
                return false;
            }
            s.offset = std::stoi(std::string(head));
        }
        if (!read_length(word, slash == std::string_view::npos ? word.size() : slash, sixteenths)) {
            error = "bass step \"" + std::string(word) + "\" has a bad length";
            return false;
        }
        s.length = static_cast<uint32_t>(sixteenths) * six;
        steps.push_back(s);
    }
    if (steps.empty()) {
        error = "empty bass pattern";
        return false;
    }
    for (const Chord& chord : chords) {
        const int root = root_key(chord, tonic, low);
        uint32_t t = 0;
        for (size_t n = 0; t < chord.length; ++n) {
            const Step& s = steps[n % steps.size()];
            const uint32_t length = std::min(s.length, chord.length - t);
            if (!s.rest)
                score_note(score, track, chord.start + t,
                           static_cast<uint32_t>(std::max(1.0f, std::floor(length * legato))),
                           root + s.offset, accent(score, chord.start + t, velocity));
            t += length;
        }
    }
    return true;
}

// Strikes of one key, one character per sixteenth from `start`: '.' nothing, 'o' soft,
// 'x' normal, 'X' accented; the pattern repeats for `bars` bars.
void put_hits(Score& score, int track, uint32_t start, int bars, int key, std::string_view steps,
              int velocity, uint32_t length) {
    const uint32_t six = score_sixteenth(score);
    const uint32_t bar = score_bar_ticks(score);
    for (int b = 0; b < bars; ++b) {
        for (size_t i = 0; i < steps.size(); ++i) {
            const char c = steps[i];
            if (c == '.') continue;
            const int v = c == 'X' ? velocity : c == 'x' ? velocity * 4 / 5 : velocity * 11 / 20;
            score_note(score, track, start + static_cast<uint32_t>(b) * bar + static_cast<uint32_t>(i) * six,
                       length, key, v);
        }
    }
}

std::vector<Chord> slice(const std::vector<Chord>& chords, size_t from, size_t to) {
    return {chords.begin() + static_cast<ptrdiff_t>(from), chords.begin() + static_cast<ptrdiff_t>(to)};
}

void begin(Score& score, int bpm, int beats_per_bar, int bars) {
    score.ppq = 480;
    score.bpm = bpm;
    score.beats_per_bar = beats_per_bar;
    score.end_tick = score_bar_ticks(score) * static_cast<uint32_t>(bars);
    score.tracks.clear();
}

// Outdoors: a bright march in D major, horn tune over strings, pizzicato and drums;
// the flute joins for the second half, whose last bar leads back to the first.
bool compose_arrival(Score& score, std::string& error) {
    begin(score, 120, 4, 16);
    const uint32_t bar = score_bar_ticks(score);
    constexpr int D = 62;
    std::vector<Chord> chords;
    if (!parse_chords(score, "I V vi IV I V vi V IV V vi iii ii I IV V", chords, error)) return false;

    const char* first =
        "5,/3 5,/1 1/4 3/4 5/4  4/6 3/2 2/8  3/3 3/1 4/4 5/4 6/4  1'/6 6/2 4/8 "
        "5,/3 5,/1 1/4 3/4 5/4  7/6 1'/2 2'/8  3'/6 2'/2 1'/4 6/4  1'/4 7/4 6/4 5/4";
    const char* second =
        "1'/12 6/2 1'/2  2'/12 1'/2 7/2  3'/6 2'/2 1'/4 6/4  7/8 5/8 "
        "6/6 5/2 4/8  5/6 4/2 3/8  4/4 6/4 1'/4 2'/4  2'/8 1'/4 7/4";
    const int horn = score_add_track(score, "Horn", 0, FRENCH_HORN, 80, 64, 50, 0);
    if (!put_melody(score, horn, 0, D, MAJOR, first, 96, 0.92f, 8 * bar, error) ||
        !put_melody(score, horn, 8 * bar, D, MAJOR, second, 100, 0.92f, 8 * bar, error))
        return false;
    const int flute = score_add_track(score, "Flute", 1, FLUTE, 78, 84, 60, 0);
    if (!put_melody(score, flute, 8 * bar, D + 12, MAJOR, second, 82, 0.9f, 8 * bar, error)) return false;

    const int strings = score_add_track(score, "Strings", 2, STRINGS, 82, 44, 70, 20);
    put_pad(score, strings, chords, D, 55, 64);
    const int pizz = score_add_track(score, "Pizzicato", 3, PIZZICATO, 92, 88, 40, 0);
    put_arpeggio(score, pizz, chords, D, 45, {0, 2, 3, 4, 5, 4, 3, 2}, 2, 74);
    const int bass = score_add_track(score, "Bass", 4, ACOUSTIC_BASS, 90, 64, 20, 0);
    if (!put_bass(score, bass, chords, D, 38, "0/6 0/2 7/6 12/2", 92, 0.85f, error)) return false;

    const int timpani = score_add_track(score, "Timpani", 5, TIMPANI, 92, 64, 50, 0);
    for (size_t b = 0; b < chords.size(); ++b) {
        const bool fill = b == 7 || b == 15;
        put_hits(score, timpani, chords[b].start, 1, root_key(chords[b], D, 38),
                 fill ? "X.......x.x.xxxx" : "X.......x.......", 100, score_sixteenth(score));
    }
    const int drums = score_add_track(score, "Drums", DRUM_CHANNEL, 0, 100, 64, 40, 0);
    put_hits(score, drums, 0, 16, BASS_DRUM, "X.......X.......", 100, 60);
    for (int b = 0; b < 16; ++b) {
        const bool fill = b == 7 || b == 15;
        put_hits(score, drums, static_cast<uint32_t>(b) * bar, 1, SNARE,
                 fill ? "x.x.x.x.xxxxXXXX" : "....X.......X.oo", 92, 60);
    }
    put_hits(score, drums, 0, 1, CRASH, "X...............", 100, 60);
    put_hits(score, drums, 8 * bar, 1, CRASH, "X...............", 100, 60);
    put_hits(score, drums, 8 * bar, 8, RIDE, "x.o.x.o.x.o.x.o.", 70, 60);
    return true;
}

// The lairs: slow and dark in D phrygian; a low ostinato and tremolo strings under a
// wordless voice, a heartbeat drum and a bell. The last bar's major dominant pulls back
// to the first.
bool compose_evil(Score& score, std::string& error) {
    begin(score, 60, 4, 8);
    const uint32_t bar = score_bar_ticks(score);
    constexpr int D = 62;
    std::vector<Chord> chords;
    if (!parse_chords(score, "i bII i bVI iv bII bVI V", chords, error)) return false;

    const int voice = score_add_track(score, "Voice", 0, VOICE_OOHS, 100, 64, 90, 30);
    const char* tune = "1/8 2/4 1/4  6/8 5/4 4/4  3/8 2/4 1/4  1/8 3/8 "
                       "4/8 6/4 5/4  4/8 2/8  3/8 1/4 7,/4  2/4 #7,/4 5,/8";
    if (!put_melody(score, voice, 0, D, PHRYGIAN, tune, 84, 1.0f, 8 * bar, error)) return false;

    const int strings = score_add_track(score, "Strings", 1, SLOW_STRINGS, 95, 40, 80, 20);
    put_pad(score, strings, chords, D, 57, 58);
    const int tremolo = score_add_track(score, "Tremolo", 2, TREMOLO_STRINGS, 70, 88, 70, 0);
    put_pad(score, tremolo, chords, D, 48, 52);
    const int basses = score_add_track(score, "Basses", 3, CONTRABASS, 78, 64, 40, 0);
    if (!put_bass(score, basses, chords, D, 34, "0/2 0/2 0/2 0/2 0/2 0/2 1/2 0/2", 90, 0.8f, error))
        return false;

    const int bell = score_add_track(score, "Bell", 4, TUBULAR_BELLS, 110, 70, 100, 0);
    score_note(score, bell, 0, bar, D, 100);
    score_note(score, bell, 4 * bar, bar, D, 90);
    const int timpani = score_add_track(score, "Timpani", 5, TIMPANI, 95, 64, 60, 0);
    for (size_t b = 0; b < chords.size(); ++b)
        put_hits(score, timpani, chords[b].start, 1, root_key(chords[b], D, 38),
                 b == 7 ? "X.......xxxxXXXX" : "X...............", 96, score_sixteenth(score));
    const int drums = score_add_track(score, "Drums", DRUM_CHANNEL, 0, 96, 64, 50, 0);
    put_hits(score, drums, 0, 8, BASS_DRUM_2, "Xx......Xx......", 104, 60);
    put_hits(score, drums, 3 * bar, 1, LOW_TOM, "............x.x.", 80, 60);
    put_hits(score, drums, 7 * bar, 1, LOW_TOM, "............x.xx", 86, 60);
    return true;
}

// Game over: a slow lament in A minor and 3/4 for piano over soft strings and cello; an
// oboe joins the second half.
bool compose_intro(Score& score, std::string& error) {
    begin(score, 75, 3, 16);
    const uint32_t bar = score_bar_ticks(score);
    constexpr int A = 69;
    std::vector<Chord> chords;
    if (!parse_chords(score, "i iv bVII bIII bVI iv V i bVI bVII bIII bVI iv i iio V", chords, error))
        return false;

    const char* first = "5/6 4/2 3/4  4/8 3/2 2/2  2/6 1/2 7,/4  5,/4 1/4 3/4 "
                        "3/6 2/2 1/4  1/6 7,/2 6,/4  #7,/6 6,/2 5,/4  1/12";
    const char* second = "1'/6 7/2 6/4  7/6 6/2 4/4  5/6 4/2 3/4  6/4 3/4 1/4 "
                         "4/8 6/4  5/6 4/2 3/4  2/6 1/2 2/4  2/4 #7,/8";
    const int piano = score_add_track(score, "Piano", 0, PIANO, 110, 60, 60, 0);
    if (!put_melody(score, piano, 0, A, MINOR, first, 80, 0.98f, 8 * bar, error) ||
        !put_melody(score, piano, 8 * bar, A, MINOR, second, 84, 0.98f, 8 * bar, error))
        return false;
    const int oboe = score_add_track(score, "Oboe", 1, OBOE, 72, 76, 70, 0);
    if (!put_melody(score, oboe, 8 * bar, A, MINOR, second, 64, 1.0f, 8 * bar, error)) return false;

    const int left_hand = score_add_track(score, "Piano left hand", 2, PIANO, 105, 56, 60, 0);
    put_arpeggio(score, left_hand, chords, A, 45, {0, 2, 3, 4, 3, 2}, 2, 54);
    const int strings = score_add_track(score, "Strings", 3, SLOW_STRINGS, 72, 80, 80, 20);
    put_pad(score, strings, chords, A, 62, 46);
    const int cello = score_add_track(score, "Cello", 4, CELLO, 60, 48, 60, 0);
    return put_bass(score, cello, chords, A, 36, "0/12", 58, 1.0f, error);
}

// The ending: a C major brass fanfare with a rolling string figure, timpani and drums,
// rising through bVI and bVII to the final held chord.
bool compose_end(Score& score, std::string& error) {
    begin(score, 100, 4, 12);
    const uint32_t bar = score_bar_ticks(score);
    constexpr int C = 72;
    std::vector<Chord> chords;
    if (!parse_chords(score, "I IV I V vi IV ii V I IV bVI/8 bVII/8 I", chords, error)) return false;

    const char* tune =
        "5,/2 1/2 3/2 5/2 1'/6 5/2  6/4 5/2 4/2 6/8  5/6 3/2 1/8  2/4 3/2 4/2 5/4 7,/4 "
        "1/6 3/2 6/8  6/4 5/4 4/4 6/4  2/6 4/2 6/8  5/4 4/4 2/4 7,/4 "
        "5,/2 1/2 3/2 5/2 1'/6 5/2  6/4 5/2 4/2 6/8  b3/6 1/2 2/6 4/2  1'/16";
    const int trumpet = score_add_track(score, "Trumpet", 0, TRUMPET, 108, 64, 50, 0);
    if (!put_melody(score, trumpet, 0, C, MAJOR, tune, 100, 0.9f, 12 * bar, error)) return false;

    const int brass = score_add_track(score, "Brass", 1, BRASS, 105, 48, 60, 0);
    put_pad(score, brass, chords, C, 62, 80);
    const int strings = score_add_track(score, "Strings", 2, STRINGS, 98, 84, 70, 20);
    const size_t last = chords.size() - 1;
    put_arpeggio(score, strings, slice(chords, 0, last), C, 48, {0, 1, 2, 3, 4, 5, 4, 3}, 1, 62);
    put_pad(score, strings, slice(chords, last, last + 1), C, 67, 70);
    const int tuba = score_add_track(score, "Tuba", 3, TUBA, 88, 64, 30, 0);
    if (!put_bass(score, tuba, slice(chords, 0, last), C, 36, "0/4 7/4 0/4 7/4", 96, 0.8f, error) ||
        !put_bass(score, tuba, slice(chords, last, last + 1), C, 36, "0/16", 100, 1.0f, error))
        return false;

    const int timpani = score_add_track(score, "Timpani", 4, TIMPANI, 96, 64, 50, 0);
    for (size_t b = 0; b < last; ++b)
        put_hits(score, timpani, chords[b].start, 1, root_key(chords[b], C, 36), "X.......x.......",
                 100, score_sixteenth(score));
    put_hits(score, timpani, chords[last].start, 1, root_key(chords[last], C, 36), "Xxxxxxxxxxxxxxxx",
             100, score_sixteenth(score));

    const int drums = score_add_track(score, "Drums", DRUM_CHANNEL, 0, 100, 64, 45, 0);
    put_hits(score, drums, 0, 11, BASS_DRUM, "X.......X.......", 104, 60);
    for (int b = 0; b < 11; ++b) {
        const bool roll = b == 7 || b == 10;
        put_hits(score, drums, static_cast<uint32_t>(b) * bar, 1, SNARE,
                 roll ? "xxxxxxxxXXXXXXXX" : "....X.....o.X.x.", 90, 60);
    }
    for (uint32_t b : {0u, 8u, 11u}) put_hits(score, drums, b * bar, 1, CRASH, "X...............", 110, 60);
    put_hits(score, drums, 11 * bar, 1, BASS_DRUM, "X...............", 110, 60);
    return true;
}

constexpr std::array<SongDef, 4> SONGS = {{
    {"MIDI/ARRIVAL.MID", "SOUNDS/ARRIVAL.WAV", "Arrival", true, 22050, 0.9f, compose_arrival},
    // Played at full volume, where the other songs play 7.5 dB down: kept quieter to match.
    {"MIDI/EVIL.MID", "SOUNDS/EVIL.WAV", "Evil", true, 11025, 0.5f, compose_evil},
    {"MIDI/INTRO.MID", "SOUNDS/INTRO.WAV", "Intro", true, 22050, 0.9f, compose_intro},
    {"MIDI/END.MID", "SOUNDS/END.WAV", "End", false, 22050, 0.9f, compose_end},
}};

}  // namespace

std::span<const SongDef> song_list() { return SONGS; }
