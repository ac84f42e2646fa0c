// tarvoth-replay-planner: plays the whole game from the intro to the victory
// picture by itself and writes the key presses as a replay script. The game
// runs for real (the replay driver); a path search over the world's screens
// on the game's own movement rules (steps, obstacles, doors, castle, edges)
// steers the hero to each door in turn, he stands and attacks whenever a
// minion comes close, and in each lair he attacks until the boss is dead.
// Usage: tarvoth-replay-planner [--assets DIR] OUT.replay
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "engine/gfx/bob.h"
#include "engine/input/input.h"
#include "game/game.h"
#include "game/minion.h"
#include "game/replay.h"
#include "game/scenery.h"

#ifndef TARVOTH_ASSET_DIR
#define TARVOTH_ASSET_DIR "assets"
#endif

namespace {

// ---- The hero's movement on the game's rules --------------------------------

constexpr int X_MIN = -40, X_MAX = 660, Y_MIN = 60, Y_MAX = 500;
// W = 701 and H = 441 are the integer x and y positions the search tracks per screen. Positions
// outside these bounds are never searched.
constexpr int W = X_MAX - X_MIN + 1, H = Y_MAX - Y_MIN + 1;
constexpr int OUTDOOR = 30;

// Snapshot of one outdoor screen: the bobs that push the hero back, up to three door bobs with
// flags for which are present, and the castle.
struct ScreenScenery {
    std::vector<Bob> obstacles;
    std::array<Bob, 3> doors{};
    std::array<bool, 3> has_door{};
    Bob castle{};
    bool has_castle = false;
};
// Filled once by learn_world. step reads only this copy, so planning never moves the live scenery.
std::array<ScreenScenery, OUTDOOR> world;

// A bob left at (-100, -100) is taken as parked, that is, not on the screen being surveyed.
bool placed(const Bob& b)
{
    return !(b.x == -100.0f && b.y == -100.0f);
}

// Where scenery_draw_screen leaves every scenery bob of each screen.
void learn_world()
{
    const int obstacle_pools[] = {POOL_TREE1, POOL_TREE2, POOL_SWAMP1, POOL_SWAMP2,
                                  POOL_WATER1, POOL_WATER2, POOL_ROCK1, POOL_ROCK2,
                                  POOL_STONE1, POOL_STONE2, POOL_MOUNTAIN, POOL_ANCIENT_TREE};
    // For each screen, all scenery is parked and then that screen is drawn, so only its own bobs
    // are placed. Copies of those are kept, while doors and castle are taken from the game's own
    // bobs.
    for (int s = 0; s < OUTDOOR; ++s) {
        scenery_park_all();
        scenery_draw_screen(s);
        ScreenScenery& w = world[static_cast<size_t>(s)];
        for (int pool : obstacle_pools)
            for (int i = 0; i < scenery_pool_info(pool).count; ++i)
                if (placed(*scenery_bob(pool, i)))
                    w.obstacles.push_back(*scenery_bob(pool, i));
        for (int i = 0; i < 3; ++i) {
            w.doors[static_cast<size_t>(i)] = game.door_bobs[i];
            w.has_door[static_cast<size_t>(i)] = placed(game.door_bobs[i]);
        }
        w.castle = game.castle_bob;
        w.has_castle = placed(game.castle_bob);
    }
    // Leaves all scenery parked after the survey.
    scenery_park_all();
}

struct Pos {
    int s, x, y;
};

enum StepResult { STEP_MOVED, STEP_BLOCKED, STEP_DOOR };

// One frame with one arrow key held, as the play frame treats it (lost-hero
// positions are avoided, not modelled).
StepResult step(Pos p, int dir, Pos* out, int* door)
{
    // Directions 0-3 are right, up, left and down, matching ARROWS, at 3 pixels per frame.
    const int dx[4] = {3, 0, -3, 0};
    const int dy[4] = {0, -3, 0, 3};
    const int sx = dx[dir], sy = dy[dir];
    const ScreenScenery& w = world[static_cast<size_t>(p.s)];
    Bob hero = game.hero_bob;
    hero.x = static_cast<float>(p.x + sx);
    hero.y = static_cast<float>(p.y + sy);
    // Obstacles are checked first and any overlap blocks. Then doors are checked, and the first
    // door touched wins. The castle blocks only if no door was touched.
    int back = 0;
    for (const Bob& o : w.obstacles)
        back += bob_collide(&hero, &o);
    if (back)
        return STEP_BLOCKED;
    for (int i = 0; i < 3; ++i)
        if (w.has_door[static_cast<size_t>(i)] && bob_collide(&hero, &w.doors[static_cast<size_t>(i)])) {
            *door = i;
            return STEP_DOOR;
        }
    if (w.has_castle && bob_collide(&hero, &w.castle))
        return STEP_BLOCKED;

    // Screen index is col * 5 + row, giving columns 0-5 and rows 0-4. For example, x = 617 moving
    // right on column 2 reaches 620 > 618 and enters column 3 at x = -22. On column 5 it stays at
    // 617. Only one edge is handled per step.
    int x = p.x + sx, y = p.y + sy, s = p.s;
    int col = s / 5, row = s % 5;
    if (x > 618) {
        x -= sx;
        if (col < 5) {
            ++col;
            x = -22;
        }
    } else if (x < -22) {
        x = -22;
        if (col > 0) {
            --col;
            x = 618;
        }
    } else if (y > 450) {
        y -= sy;
        if (row < 4) {
            ++row;
            y = 95;
        }
    } else if (y < 95) {
        y = 95;
        if (row > 0) {
            --row;
            y = 450;
        }
    }
    *out = {col * 5 + row, x, y};
    // A step that leaves the position unchanged counts as blocked, so the search never queues it.
    // For example, x = -22 on column 0 moving left is clamped back to -22.
    if (out->s == p.s && out->x == p.x && out->y == p.y)
        return STEP_BLOCKED;
    return STEP_MOVED;
}

// Flattens (screen, y, x) into one index. The caller must keep the screen in 0-29 and in_range
// true.
size_t index_of(Pos p)
{
    return (static_cast<size_t>(p.s) * H + static_cast<size_t>(p.y - Y_MIN)) * W +
           static_cast<size_t>(p.x - X_MIN);
}

bool in_range(Pos p)
{
    return p.x >= X_MIN && p.x <= X_MAX && p.y >= Y_MIN && p.y <= Y_MAX;
}

// Shortest list of arrow keys from `from` to touching door `goal_door`.
std::vector<int> plan(Pos from, int goal_door)
{
    // The buffers are static and reused because each holds 30 x 701 x 441 = 9,274,230 entries.
    // parent is -1 for unvisited positions, and via is the key that reached a position.
    static std::vector<int32_t> parent;
    static std::vector<int8_t> via;
    parent.assign(static_cast<size_t>(OUTDOOR) * W * H, -1);
    via.assign(parent.size(), -1);
    std::deque<Pos> queue;
    if (!in_range(from))
        return {};
    // The start is its own parent, which is what stops the backtrack.
    parent[index_of(from)] = static_cast<int32_t>(index_of(from));
    queue.push_back(from);
    while (!queue.empty()) {
        const Pos p = queue.front();
        queue.pop_front();
        for (int dir = 0; dir < 4; ++dir) {
            Pos q{};
            int door = -1;
            const StepResult r = step(p, dir, &q, &door);
            // The search is breadth-first with one frame per move, so the first goal touch found
            // uses the fewest frames. Touching any other door is not a move, so those doors are
            // routed around.
            if (r == STEP_DOOR && door == goal_door) {
                std::vector<int> keys{dir};
                size_t at = index_of(p);
                // The keys are collected from the door back to the start and then reversed; the
                // last key is the step into the door.
                while (parent[at] != static_cast<int32_t>(at)) {
                    keys.push_back(via[at]);
                    at = static_cast<size_t>(parent[at]);
                }
                return {keys.rbegin(), keys.rend()};
            }
            if (r != STEP_MOVED || !in_range(q))
                continue;
            const size_t qi = index_of(q);
            if (parent[qi] >= 0)
                continue;
            parent[qi] = static_cast<int32_t>(index_of(p));
            via[qi] = static_cast<int8_t>(dir);
            queue.push_back(q);
        }
    }
    // Empty when the start is out of range or no reachable position touches the goal door.
    return {};
}

// ---- Playing and recording ----------------------------------------------------

const int ARROWS[4] = {DIK_RIGHT, DIK_UP, DIK_LEFT, DIK_DOWN};
const char* key_name(int scan)
{
    switch (scan) {
    case DIK_RIGHT: return "RIGHT";
    case DIK_UP: return "UP";
    case DIK_LEFT: return "LEFT";
    case DIK_DOWN: return "DOWN";
    case DIK_SPACE: return "SPACE";
    default: return "?";
    }
}

// script is the text built so far. held_key is the key held in both the game and the script.
// run_length counts frames since the last key change, all written as one "frames N" line.
std::string script;
int held_key = 0;  // 0 = none
int run_length = 0;

void flush_run()
{
    if (run_length > 0)
        script += "frames " + std::to_string(run_length) + "\n";
    run_length = 0;
}

// Runs one frame with `key` held (0: nothing), recording it.
bool frame_with(int key)
{
    // Release and press lines are emitted only when the key changes, so a long hold becomes a
    // single frames line.
    if (key != held_key) {
        flush_run();
        script += "release ALL\n";
        if (key)
            script += std::string("press ") + key_name(key) + "\n";
        held_key = key;
        replay_release_all();
        if (key)
            replay_key(key, 1);
    }
    ++run_length;
    // Returns whether replay_frames reports the single frame as run.
    return replay_frames(1) == 1;
}

void note(const std::string& text)
{
    // The pending run is flushed first, so the comment lands between the frame lines in playing
    // order.
    flush_run();
    script += "# " + text + "\n";
}

Pos hero_pos()
{
    // Rounds the float position onto the integer grid that plan and step use.
    return {game.screen_col * 5 + game.screen_row, static_cast<int>(std::lround(game.hero_bob.x)),
            static_cast<int>(std::lround(game.hero_bob.y))};
}

// A living minion of the current screen close enough to fight.
bool minion_close(int margin)
{
    const int s = game.screen_col * 5 + game.screen_row;
    const RosterRow row = minion_roster(s);
    const Bob& h = game.hero_bob;
    // Only living minions listed in the roster of the current screen are checked. Each sprite is
    // treated as a box whose half-size is (size >> 1) - (size >> 3), so a width of 44 gives 17. A
    // minion is close when the gap on both axes is under the summed half-sizes plus margin.
    for (int k = 0; k < row.count; ++k) {
        const RosterEntry& e = row.entries[k];
        const bool fir = e.kind == MINION_FIRBOLG;
        if (!(fir ? game.firbolg_alive : game.fomorian_alive)[e.index])
            continue;
        const Bob& m = (fir ? game.firbolg_bobs : game.fomorian_bobs)[e.index];
        const float hx = static_cast<float>((h.width >> 1) - (h.width >> 3) + (m.width >> 1) - (m.width >> 3));
        const float hy = static_cast<float>((h.height >> 1) - (h.height >> 3) + (m.height >> 1) - (m.height >> 3));
        const float cx = (m.x + static_cast<float>((m.width >> 1) - (m.width >> 3))) -
                         (h.x + static_cast<float>((h.width >> 1) - (h.width >> 3)));
        const float cy = (m.y + static_cast<float>((m.height >> 1) - (m.height >> 3))) -
                         (h.y + static_cast<float>((h.height >> 1) - (h.height >> 3)));
        if (std::fabs(cx) < hx + static_cast<float>(margin) &&
            std::fabs(cy) < hy + static_cast<float>(margin))
            return true;
    }
    return false;
}

// Walks to door `door`, fighting the minions met on the way. Returns false
// if the game ended or no way was found.
bool walk_to_door(int door, int lair)
{
    std::vector<int> path;
    size_t next = 0;
    Pos expected{-1, 0, 0};
    int fight_frames = 0;
    int frames = 0;
    // Ends once the hero is on the lair screen, which happens after the final step into the door.
    // Gives up on any phase other than play, or after 40000 frames.
    while (game.screen_col * 5 + game.screen_row != lair) {
        if (game_phase() != GAME_PHASE_PLAY || ++frames > 40000)
            return false;
        // Fight: start when a minion comes within reach, keep on while it
        // stays near, give up on one that never comes (held by scenery).
        const bool near = minion_close(fight_frames > 0 ? 60 : 30);
        if (near && fight_frames < 400) {
            ++fight_frames;
            if (!frame_with(DIK_SPACE))
                return false;
            continue;
        }
        if (!near)
            fight_frames = 0;
        const Pos now = hero_pos();
        // Replans whenever the path is used up or the hero is not where the last step predicted,
        // for instance after a fight or a push.
        if (next >= path.size() || now.s != expected.s || now.x != expected.x || now.y != expected.y) {
            path = plan(now, door);
            next = 0;
            if (path.empty()) {
                fprintf(stderr, "planner: no way to door %d from screen %d (%d, %d)\n", door,
                        now.s, now.x, now.y);
                return false;
            }
        }
        const int dir = path[next++];
        int d = -1;
        // The door step is not a plain move. Its expected value uses the lair screen, which never
        // matches an outdoor position, so if the hero is still outside, the next frame replans.
        if (step(now, dir, &expected, &d) != STEP_MOVED)
            expected = {lair, 0, 0};
        if (!frame_with(ARROWS[dir]))
            return false;
    }
    return true;
}

// Attacks in the lair until the boss count reaches `killed`, stepping aside
// now and then so that a boss standing exactly in line comes on again.
bool fight_boss(int killed)
{
    int frames = 0;
    int last_hp = -1;
    int quiet = 0;
    int nudge = 0;
    while (game.bosses_killed < killed) {
        if (game_phase() != GAME_PHASE_PLAY || ++frames > 20000)
            return false;
        // Progress is read from the sum of the three bosses' hit points. After more than 120
        // frames without change, it steps twice, alternating up and down, and then attacks again.
        // killed is the running total of bosses killed, not a per-lair count.
        const int hp = game.domnann_kind.hit_points + game.balor_kind.hit_points +
                       game.eiric_kind.hit_points;
        quiet = hp == last_hp ? quiet + 1 : 0;
        last_hp = hp;
        if (quiet > 120) {
            // Two steps up or down, then attack again.
            const int key = (nudge++ % 2) ? DIK_DOWN : DIK_UP;
            for (int i = 0; i < 2; ++i)
                if (!frame_with(key))
                    return false;
            quiet = 0;
            continue;
        }
        if (!frame_with(DIK_SPACE))
            return false;
    }
    return true;
}

bool leave_lair(int key, int lair)
{
    // Holds the key for up to 200 frames and returns whether the screen changed.
    for (int i = 0; i < 200 && game.screen_col * 5 + game.screen_row == lair; ++i)
        if (!frame_with(key))
            return false;
    return game.screen_col * 5 + game.screen_row != lair;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string assets = TARVOTH_ASSET_DIR;
    std::string out_path;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc)
            assets = argv[++i];
        else
            out_path = a;
    }
    if (out_path.empty()) {
        fprintf(stderr, "usage: tarvoth-replay-planner [--assets DIR] OUT.replay\n");
        return 2;
    }
    char start[4096];
    if (!getcwd(start, sizeof start))
        return 1;
    // Made absolute before chdir; otherwise a relative path would land in the asset folder.
    if (out_path[0] != '/')
        out_path = std::string(start) + "/" + out_path;
    if (chdir(assets.c_str()) != 0) {
        fprintf(stderr, "planner: cannot enter %s\n", assets.c_str());
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!replay_begin())
        return 1;
    // Runs after replay_begin, because the survey uses the game's own scenery and bobs.
    learn_world();

    script = "# The whole game, from the intro to the victory picture.\n"
             "# Written by tarvoth-replay-planner; replays exactly, as the game is deterministic.\n";
    note("the intro");
    bool ok = frame_with(0) && frame_with(0) && frame_with(DIK_SPACE) && frame_with(0);
    note("to the door on screen 29, into Domnann's lair");
    // Doors 0, 1 and 2 lead to lairs 31, 32 and 33, and the boss totals rise to 1, 2 and 3.
    ok = ok && walk_to_door(0, 31);
    note("fight Domnann");
    ok = ok && fight_boss(1);
    note("out through the lair's west side, to the door on screen 0, into Balor's lair");
    ok = ok && leave_lair(DIK_LEFT, 31) && walk_to_door(1, 32);
    note("fight Balor");
    ok = ok && fight_boss(2);
    note("out through the lair's south side, to the door on screen 15, into Eiric's lair");
    ok = ok && leave_lair(DIK_DOWN, 32) && walk_to_door(2, 33);
    note("fight Eiric");
    ok = ok && fight_boss(3);
    if (ok) {
        // Ten idle frames follow the last kill. Then a state line is added so the replay prints
        // the game's state at its end.
        for (int i = 0; i < 10; ++i)
            frame_with(0);
        flush_run();
        script += "state\n";
    }
    flush_run();
    const std::string final_state = replay_state_json();
    const bool won = game_phase() == GAME_PHASE_VICTORY;
    replay_end();
    // The script is written even when the victory was not reached, but the exit code is then 1.
    if (!ok || !won) {
        fprintf(stderr, "planner: did not reach the victory: %s\n", final_state.c_str());
    }
    FILE* f = fopen(out_path.c_str(), "w");
    if (!f)
        return 1;
    fputs(script.c_str(), f);
    fclose(f);
    fprintf(stderr, "planner: %s\n", final_state.c_str());
    return ok && won ? 0 : 1;
}
