// Contact combat with minions and bosses, kills and progress, game over and
// victory with their pictures and music.
#include "game_harness.h"

namespace {

// Runs frames until done() holds, at most limit of them; returns whether it did.
template <typename F>
bool run_until(F done, int limit = 3000)
{
    for (int i = 0; i < limit; ++i) {
        if (done())
            return true;
        if (replay_frames(1) != 1)
            return false;
    }
    return done();
}

}  // namespace

TEST_F(GameRun, AMinionHurtsTheHeroAndPushesHimBackOnlyWhenHeWalks)
{
    start_play();
    clear_minions();
    game.firbolg_alive[12] = 1;  // screen 21: firbolg 12 at (320, 300), nothing else

    // Walking down into it: 5 hit points and 66 pixels back up at once.
    place_hero(4, 1, 320, 200, FACE_DOWN);
    hold({DIK_DOWN});
    float before = hero_y();
    ASSERT_TRUE(run_until([&] {
        if (game.hit_points < 50)
            return true;
        before = hero_y();
        return false;
    }));
    EXPECT_EQ(game.hit_points, 45);
    EXPECT_EQ(hero_y(), before - 66.0f + 3.0f);  // knocked back, then this frame's step
    EXPECT_TRUE(playing(game.sound_damage));
    EXPECT_TRUE(playing(game.sound_firbolg_attack));
    EXPECT_EQ(game.firbolg_hp[12], 10);

    // A standing hero is hurt in every frame of contact and never pushed.
    hold({});
    frames(1);
    place_hero(4, 1, 320, 270, 8);
    const int hp = game.hit_points;
    frames(3);
    EXPECT_EQ(game.hit_points, hp - 15);
    EXPECT_EQ(hero_x(), 320.0f);
    EXPECT_EQ(hero_y(), 270.0f);
}

TEST_F(GameRun, AnAttackingHeroKnocksMinionsBackAndKillsThem)
{
    struct KillCase {
        const char* name;
        bool firbolg;
        int index;
        int col, row;
        int hero_x, hero_y;
        float first_move;  // the minion's step plus its knock-back in the frame of the first hit
        int hits;
    };
    const KillCase cases[] = {
        // Firbolg facing up (the hero is above): one up, then 52 + 2 down.
        {"firbolg dies on the second hit", true, 12, 4, 1, 300, 200, -1.0f + 54.0f, 2},
        // Fomorian facing down (the hero is below): one down, then 76 + 2 up.
        {"fomorian dies on the third hit", false, 12, 3, 2, 300, 360, 1.0f - 78.0f, 3},
    };
    start_play();
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.name);
        clear_minions();
        int* alive = c.firbolg ? game.firbolg_alive : game.fomorian_alive;
        int* hp = c.firbolg ? game.firbolg_hp : game.fomorian_hp;
        Bob* m = c.firbolg ? &game.firbolg_bobs[c.index] : &game.fomorian_bobs[c.index];
        const int full = hp[c.index];
        alive[c.index] = 1;
        const int killed = game.minions_killed;

        place_hero(c.col, c.row, c.hero_x, c.hero_y, FACE_DOWN);
        hold({DIK_SPACE});
        float y_before = m->y;
        ASSERT_TRUE(run_until([&] {
            if (hp[c.index] < full)
                return true;
            y_before = m->y;
            return false;
        }));
        EXPECT_EQ(hp[c.index], full - 5);
        EXPECT_EQ(m->y, y_before + c.first_move);
        EXPECT_EQ(game.hit_points, 50);  // an attacking hero is never hurt

        ASSERT_TRUE(run_until([&] { return alive[c.index] == 0; }));
        EXPECT_EQ(game.minions_killed, killed + 1);
        EXPECT_EQ(m->x, -100.0f);
        EXPECT_EQ(m->y, -100.0f);
        EXPECT_EQ(hp[c.index], full);
        frames(20);
        EXPECT_EQ(game.minions_killed, killed + 1);  // counted once, never again
        EXPECT_EQ(m->x, -100.0f);
    }
    EXPECT_EQ(game.hit_points, 50);
}

TEST_F(GameRun, BossesComeInOrderAndTheirDeathsAdvanceTheProgress)
{
    start_play();
    clear_minions();

    // Balor's lair is empty while Domnann lives.
    place_hero(6, 2, 280, 400, FACE_DOWN);
    hold({});
    frames(5);
    EXPECT_EQ(game.balor_bob.x, -100.0f);
    EXPECT_EQ(game.hit_points, 50);

    // Domnann shows up at the top centre and takes his first step at once.
    place_hero(6, 1, 280, 400, FACE_DOWN);
    hold({DIK_SPACE});
    frames(1);
    EXPECT_EQ(game.domnann_bob.x, 300.0f);
    EXPECT_EQ(game.domnann_bob.y, 127.0f);
    EXPECT_EQ(game.domnann_bob.sequence, FACE_DOWN);

    float y_before = game.domnann_bob.y;
    ASSERT_TRUE(run_until([&] {
        if (game.domnann_kind.hit_points < 50)
            return true;
        y_before = game.domnann_bob.y;
        return false;
    }));
    EXPECT_EQ(game.domnann_kind.hit_points, 45);
    EXPECT_EQ(game.domnann_bob.y, y_before + 2.0f - 84.0f);  // step, then 80 + 2 x 2 back
    EXPECT_TRUE(playing(game.sound_boss_damage));

    ASSERT_TRUE(run_until([] { return game.bosses_killed == 1; }));
    EXPECT_EQ(game.domnann_kind.hit_points, 0);
    EXPECT_EQ(game.domnann_bob.x, -100.0f);
    EXPECT_EQ(game.hit_points, 50);
    frames(5);
    EXPECT_EQ(game.domnann_bob.x, -100.0f);  // the lair stays empty

    // Now Balor is home; a standing hero he touches loses 5 a frame, unpushed.
    place_hero(6, 2, 300, 400, 8);
    hold({});
    frames(1);
    EXPECT_EQ(game.balor_bob.x, 300.0f);
    bob_set_pos(&game.balor_bob, 300, 380);
    bob_set_pos(&game.hero_bob, 300, 400);
    frames(2);
    EXPECT_EQ(game.hit_points, 40);
    EXPECT_EQ(hero_y(), 400.0f);
    EXPECT_TRUE(playing(game.sound_boss_attack));

    // Balor's death is seen in his own lair; then Eiric is home, and his death
    // sets the last progress and the win in the same frame.
    game.balor_kind.hit_points = 0;
    game.eiric_kind.hit_points = 5;
    place_hero(6, 2, 300, 400, 8);
    frames(1);
    EXPECT_EQ(game.bosses_killed, 2);
    EXPECT_EQ(game.balor_bob.x, -100.0f);
    place_hero(6, 3, 280, 400, FACE_DOWN);
    hold({DIK_SPACE});
    ASSERT_TRUE(run_until([] { return game.eiric_kind.hit_points <= 0; }));
    EXPECT_EQ(game.bosses_killed, 3);
    EXPECT_EQ(game.game_won, 1);
    EXPECT_EQ(game.eiric_bob.x, -100.0f);
    EXPECT_EQ(game_phase(), GAME_PHASE_VICTORY);
}

TEST_F(GameRun, VictoryShowsItsPictureAndLetsTheEndMusicPlayThrough)
{
    start_play();
    clear_minions();
    place_hero(6, 3, 300, 300);
    game.domnann_kind.hit_points = 0;
    game.balor_kind.hit_points = 0;
    game.eiric_kind.hit_points = 0;
    game.bosses_killed = 2;
    snd_play(game.sound_evil, DSBPLAY_LOOPING);
    hold({});
    frames(1);  // Eiric's lair: the chain sees him dead
    ASSERT_EQ(game.game_won, 1);
    EXPECT_TRUE(looping("evil"));

    frames(1);
    EXPECT_EQ(screen(), picture(game.gamewin_image));
    EXPECT_FALSE(playing(game.sound_evil));
    EXPECT_TRUE(playing(game.sound_end));
    const int at = sound_offset(game.sound_end);
    frames(3);
    EXPECT_GT(sound_offset(game.sound_end), at);  // not restarted every frame

    // Once over, it starts again.
    hold({DIK_SPACE, DIK_RIGHT});
    ASSERT_TRUE(run_until([&] { return !playing(game.sound_end); }, 6000));
    frames(1);
    EXPECT_TRUE(playing(game.sound_end));
    EXPECT_EQ(game_phase(), GAME_PHASE_VICTORY);  // final, whatever the keys
}

TEST_F(GameRun, TheLastHitEndsTheGameWithItsPictureAndMusic)
{
    start_play();
    clear_minions();
    game.firbolg_alive[12] = 1;
    game.hit_points = 5;
    place_hero(4, 1, 320, 270, 8);  // standing on firbolg 12's screen, touching it
    hold({});
    frames(1);
    EXPECT_EQ(game.hit_points, 0);
    EXPECT_EQ(game_phase(), GAME_PHASE_GAME_OVER);

    frames(1);
    EXPECT_EQ(screen(), picture(game.arrival_images[SCREEN_GAME_OVER]));
    EXPECT_FALSE(playing(game.sound_arrival));
    EXPECT_TRUE(looping("intro"));
    const int at = sound_offset(game.sound_intro);
    frames(3);
    EXPECT_GT(sound_offset(game.sound_intro), at);  // looping on, not restarted
    EXPECT_TRUE(looping("intro"));

    hold({DIK_SPACE, DIK_UP});
    frames(5);
    EXPECT_EQ(game_phase(), GAME_PHASE_GAME_OVER);
    EXPECT_EQ(game.hit_points, 0);
}
