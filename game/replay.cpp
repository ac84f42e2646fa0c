// Headless driver of the real game: virtual clock, scripted keys, loopback
// audio, the state as JSON, and the script reader and runner.
#include "game/replay.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/input/input.h"
#include "engine/platform/audio.h"
#include "engine/platform/keys.h"
#include "engine/platform/sys.h"
#include "engine/sound/snd.h"
#include "game/game.h"
#include "shell/shell.h"

namespace {

// Length in virtual milliseconds of one pass of the loop.
constexpr uint32_t PASS_MS = 30;

// Virtual time. Pass n of the loop starts at n * 30 ms. The first read of a
// pass (the frame's clock_start) lets time run to the end of the pass, so the
// frame's 30 ms wait ends at its next read and every frame lasts exactly
// 30 ms. Any other wait (the quit fade's 12 ms steps) sees time move 1 ms
// whenever one value has been read three times in a row.
struct VirtualClock {
    // now is the time the next read returns, and pass_end the end of the current pass. first_read
    // marks the pass's first read; last and same count how many reads in a row returned one value.
    uint32_t now = 0;
    uint32_t pass_end = PASS_MS;
    bool first_read = true;
    uint32_t last = 0;
    int same = 0;
};

// The one clock installed as the tick source by replay_begin.
VirtualClock clock_state;

// Returns the value from before any advance. For example, in pass 2 (now 60, pass_end 90) the
// first read returns 60 and moves now to 90, so a 30 ms wait begun at 60 ends at the next read.
// After that, now rises by 1 ms when one value is read a third time in a row.
uint32_t virtual_ticks(void* ctx)
{
    auto* c = static_cast<VirtualClock*>(ctx);
    const uint32_t value = c->now;
    c->same = value == c->last ? c->same + 1 : 1;
    c->last = value;
    if (c->first_read) {
        c->first_read = false;
        // The signed difference handles wrap-around of the 32-bit count and never moves now
        // backwards.
        if (static_cast<int32_t>(c->pass_end - c->now) > 0)
            c->now = c->pass_end;
    } else if (c->same >= 3) {
        c->now += 1;
    }
    return value;
}

void start_pass(int pass)
{
    // Time jumps forward to n * 30 unless earlier waits already ran past it. The counters are
    // reset so that the pass's first read applies.
    const uint32_t start = static_cast<uint32_t>(pass) * PASS_MS;
    if (static_cast<int32_t>(start - clock_state.now) > 0)
        clock_state.now = start;
    clock_state.pass_end = start + PASS_MS;
    clock_state.first_read = true;
    clock_state.same = 0;
}

// frames_run counts the game frames the shell actually ran (through counted_frame), and passes
// counts shell steps. started lets replay_end know whether replay_begin ran, and ended_loop is set
// once the shell stops or fails to start.
int frames_run = 0;
int passes = 0;
bool started = false;
bool ended_loop = false;
bool capture = false;
std::vector<int16_t> captured;
// One pass of rendered audio, with two int16 values per audio frame.
std::array<int16_t, 2 * REPLAY_AUDIO_FRAMES_PER_PASS> pass_audio{};

// Handed to the shell in place of game_frame so that every frame the game runs is counted.
int counted_frame()
{
    ++frames_run;
    return game_frame();
}

// A pointer to member lets one table read each sound id out of game.
struct SoundName {
    int GameState::*field;
    const char* name;
};
constexpr SoundName SOUND_NAMES[] = {
    {&GameState::sound_arrival, "arrival"},
    {&GameState::sound_attack, "attack"},
    {&GameState::sound_boss_attack, "boss_attack"},
    {&GameState::sound_boss_damage, "boss_damage"},
    {&GameState::sound_damage, "damage"},
    {&GameState::sound_end, "end"},
    {&GameState::sound_evil, "evil"},
    {&GameState::sound_firbolg_damage, "firbolg_damage"},
    {&GameState::sound_fomorian_damage, "fomorian_damage"},
    {&GameState::sound_intro, "intro"},
    {&GameState::sound_fomorian_attack, "fomorian_attack"},
    {&GameState::sound_firbolg_attack, "firbolg_attack"},
};

struct KeyName {
    const char* name;
    int scan;
};
// Only these six keys can be scripted, and their names must match exactly.
constexpr KeyName KEY_NAMES[] = {
    {"UP", DIK_UP},       {"DOWN", DIK_DOWN},   {"LEFT", DIK_LEFT},
    {"RIGHT", DIK_RIGHT}, {"SPACE", DIK_SPACE}, {"ESCAPE", DIK_ESCAPE},
};

// Whole numbers below 1e15 print as integers (3.0 gives "3"); other values use %.9g (2.5 gives
// "2.5").
void append_number(std::string& s, double v)
{
    char buf[40];
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
    else
        snprintf(buf, sizeof buf, "%.9g", v);
    s += buf;
}

// Appends "key":value plus a comma unless comma is false; the caller closes each object.
void append_field(std::string& s, const char* key, double v, bool comma = true)
{
    s += '"';
    s += key;
    s += "\":";
    append_number(s, v);
    if (comma)
        s += ',';
}

void append_bob(std::string& s, const Bob& b)
{
    append_field(s, "x", b.x);
    append_field(s, "y", b.y);
    append_field(s, "sequence", b.sequence);
    append_field(s, "frame", b.frame, false);
}

// The return after the switch covers values outside the enum.
const char* phase_name(GamePhase phase)
{
    switch (phase) {
    case GAME_PHASE_VICTORY: return "victory";
    case GAME_PHASE_INTRO: return "intro";
    case GAME_PHASE_PLAY: return "play";
    case GAME_PHASE_GAME_OVER: return "gameover";
    }
    return "play";
}

// Splits on spaces, tabs and carriage returns, so scripts with CRLF line ends read the same; runs
// of separators give no empty words.
std::vector<std::string_view> split_words(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
            ++j;
        if (j > i)
            words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

}  // namespace

int replay_begin()
{
    // Counters and clock are reset before the tick source is installed, so the first game frame
    // starts at 0 ms.
    clock_state = VirtualClock{};
    frames_run = 0;
    passes = 0;
    ended_loop = false;
    start_pass(0);
    // The clock, the scripted keys and the loopback audio are in place before shell_begin, so
    // game_init already uses them.
    sys_set_tick_source(virtual_ticks, &clock_state);
    keys_script_begin();
    audio_open_loopback(REPLAY_AUDIO_RATE);
    started = true;
    // When the shell cannot start, ended_loop keeps replay_frames from running anything. started
    // stays true, so replay_end still undoes the setup.
    if (!shell_begin(game_init, counted_frame, game_shutdown)) {
        ended_loop = true;
        return 0;
    }
    return 1;
}

int replay_frames(int n)
{
    int ran = 0;
    // Returns how many passes the shell completed; the loop stops early once the shell ends.
    for (int i = 0; i < n && !ended_loop; ++i) {
        // The pass clock is set before shell_step, so the pass's first clock read happens at
        // passes * 30 ms.
        start_pass(passes);
        ++passes;
        if (!shell_step()) {
            ended_loop = true;
            break;
        }
        ++ran;
        // Audio is rendered only for passes the shell completed, and it is kept only while capture
        // is on.
        audio_render(pass_audio.data(), REPLAY_AUDIO_FRAMES_PER_PASS);
        if (capture)
            captured.insert(captured.end(), pass_audio.begin(), pass_audio.end());
    }
    return ran;
}

void replay_key(int scan, int held)
{
    keys_script_set(scan, held);
}

void replay_release_all()
{
    // Clears every one of the 256 scan codes, not only the six named keys.
    for (int scan = 0; scan < 256; ++scan)
        keys_script_set(scan, 0);
}

int replay_frame_count()
{
    return frames_run;
}

bool replay_quit()
{
    return ended_loop;
}

// A sound is listed only when its status is positive and has both the PLAYING and LOOPING bits.
// The names are sorted, so their order does not depend on the table.
std::vector<std::string> replay_looping_sounds()
{
    std::vector<std::string> names;
    for (const SoundName& s : SOUND_NAMES) {
        const int status = snd_status(game.*s.field);
        if (status > 0 && (status & DSBSTATUS_PLAYING) && (status & DSBSTATUS_LOOPING))
            names.emplace_back(s.name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Builds a single-line JSON object in a fixed key order. All 15 minions of each kind are listed
// whatever the screen, and each boss's hit_points comes from its kind record, which holds its live
// value.
std::string replay_state_json()
{
    std::string s = "{";
    append_field(s, "frame", frames_run);
    s += "\"phase\":\"";
    s += phase_name(game_phase());
    s += "\",";
    append_field(s, "intro_active", game.intro_active);
    append_field(s, "game_won", game.game_won);
    append_field(s, "hit_points", game.hit_points);
    append_field(s, "minions_killed", game.minions_killed);
    append_field(s, "bosses_killed", game.bosses_killed);
    append_field(s, "screen_col", game.screen_col);
    append_field(s, "screen_row", game.screen_row);
    append_field(s, "screen_index", game.screen_index);
    s += "\"hero\":{";
    append_bob(s, game.hero_bob);
    s += ',';
    append_field(s, "moving", game.hero_moving);
    append_field(s, "attacking", game.hero_attacking, false);
    s += "},";
    const char* kinds[2] = {"firbolgs", "fomorians"};
    for (int k = 0; k < 2; ++k) {
        const Bob* bobs = k == 0 ? game.firbolg_bobs : game.fomorian_bobs;
        const int* alive = k == 0 ? game.firbolg_alive : game.fomorian_alive;
        const int* hp = k == 0 ? game.firbolg_hp : game.fomorian_hp;
        s += '"';
        s += kinds[k];
        s += "\":[";
        for (int i = 0; i < MINION_COUNT; ++i) {
            s += '{';
            append_bob(s, bobs[i]);
            s += ',';
            append_field(s, "alive", alive[i]);
            append_field(s, "hp", hp[i], false);
            // Only the last element closes without a comma.
            s += i + 1 < MINION_COUNT ? "}," : "}";
        }
        s += "],";
    }
    s += "\"bosses\":{";
    const struct {
        const char* name;
        const Bob* bob;
        const EnemyKind* kind;
    } bosses[3] = {{"domnann", &game.domnann_bob, &game.domnann_kind},
                   {"balor", &game.balor_bob, &game.balor_kind},
                   {"eiric", &game.eiric_bob, &game.eiric_kind}};
    for (int i = 0; i < 3; ++i) {
        s += '"';
        s += bosses[i].name;
        s += "\":{";
        append_bob(s, *bosses[i].bob);
        s += ',';
        append_field(s, "hit_points", bosses[i].kind->hit_points, false);
        s += i < 2 ? "}," : "}";
    }
    s += "},\"looping\":[";
    const std::vector<std::string> looping = replay_looping_sounds();
    for (size_t i = 0; i < looping.size(); ++i) {
        if (i)
            s += ',';
        s += '"';
        s += looping[i];
        s += '"';
    }
    s += "],\"quit\":";
    s += ended_loop ? "true" : "false";
    s += '}';
    return s;
}

void replay_capture_audio(bool on)
{
    capture = on;
}

const std::vector<int16_t>& replay_audio()
{
    return captured;
}

int replay_end()
{
    // Returns 0 and touches nothing if replay_begin never ran.
    if (!started)
        return 0;
    // The shell ends first, so game_shutdown runs while the clock, keys and audio are still
    // installed; they are removed afterwards.
    const int code = shell_end();
    keys_script_end();
    sys_set_tick_source(nullptr, nullptr);
    audio_close();
    started = false;
    return code;
}

// Parses one command per line; text after '#' is ignored and blank lines are skipped. Returns 1
// when every line is valid. Otherwise it returns 0 with bad_line and reason set for the first bad
// line, and the commands before it stay in out.
int replay_parse(std::string_view text, std::vector<ReplayCommand>* out, int* bad_line,
                 std::string* reason)
{
    int line_no = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++line_no;
        const size_t hash = line.find('#');
        if (hash != std::string_view::npos)
            line = line.substr(0, hash);
        const std::vector<std::string_view> words = split_words(line);
        if (words.empty()) {
            if (end == text.size())
                break;
            continue;
        }

        auto fail = [&](const std::string& why) {
            *bad_line = line_no;
            *reason = why;
            return 0;
        };
        ReplayCommand c{};
        c.line = line_no;
        const std::string_view op = words[0];
        if (op == "press" || op == "release") {
            c.op = op == "press" ? REPLAY_PRESS : REPLAY_RELEASE;
            if (words.size() < 2)
                return fail(std::string(op) + " needs at least one key");
            // Only "release ALL" on its own becomes RELEASE_ALL; "press ALL" fails as an unknown
            // key.
            if (c.op == REPLAY_RELEASE && words.size() == 2 && words[1] == "ALL") {
                c.op = REPLAY_RELEASE_ALL;
            } else {
                // One line may name several keys, all applied by that one command.
                for (size_t i = 1; i < words.size(); ++i) {
                    int scan = -1;
                    for (const KeyName& k : KEY_NAMES)
                        if (words[i] == k.name)
                            scan = k.scan;
                    if (scan < 0)
                        return fail("unknown key '" + std::string(words[i]) +
                                    "' (keys: UP DOWN LEFT RIGHT SPACE ESCAPE)");
                    c.keys.push_back(scan);
                }
            }
        } else if (op == "frames") {
            c.op = REPLAY_FRAMES;
            if (words.size() != 2)
                return fail("frames needs one count");
            const std::string n(words[1]);
            char* endp = nullptr;
            errno = 0;
            // Rejects empty text, trailing characters (for example "12x"), overflow and values
            // outside 0-100000000. strtol also accepts a leading '+', so "+5" reads as 5.
            const long v = strtol(n.c_str(), &endp, 10);
            if (n.empty() || *endp != '\0' || errno != 0 || v < 0 || v > 100000000)
                return fail("frames needs a whole number from 0 to 100000000, not '" + n + "'");
            c.count = v;
        } else if (op == "state") {
            c.op = REPLAY_STATE;
            if (words.size() != 1)
                return fail("state takes no argument");
        } else if (op == "shot") {
            c.op = REPLAY_SHOT;
            if (words.size() != 2)
                return fail("shot needs one path (without spaces)");
            c.path = std::string(words[1]);
        } else {
            return fail("unknown command '" + std::string(op) + "'");
        }
        // Each command keeps its line number in c.line.
        out->push_back(std::move(c));
        if (end == text.size())
            break;
    }
    return 1;
}

int replay_run(const std::vector<ReplayCommand>& commands, FILE* out, bool trace,
               int (*write_shot)(const std::string& path))
{
    // Commands run in order. Only a failed write_shot returns 0, and a null write_shot skips every
    // shot.
    for (const ReplayCommand& c : commands) {
        switch (c.op) {
        case REPLAY_PRESS:
            for (int scan : c.keys)
                replay_key(scan, 1);
            break;
        case REPLAY_RELEASE:
            for (int scan : c.keys)
                replay_key(scan, 0);
            break;
        case REPLAY_RELEASE_ALL:
            replay_release_all();
            break;
        case REPLAY_FRAMES:
            // Frames run one at a time so that with trace on a state line is printed after each
            // completed frame; the loop stops as soon as the shell has quit.
            for (long i = 0; i < c.count && !replay_quit(); ++i) {
                if (replay_frames(1) == 1 && trace)
                    fprintf(out, "%s\n", replay_state_json().c_str());
            }
            break;
        case REPLAY_STATE:
            fprintf(out, "%s\n", replay_state_json().c_str());
            break;
        case REPLAY_SHOT:
            if (write_shot && !write_shot(c.path))
                return 0;
            break;
        }
    }
    // Output is flushed once after all commands.
    fflush(out);
    return 1;
}
