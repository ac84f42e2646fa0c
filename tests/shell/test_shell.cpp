// The frame loop: one message at most and exactly one frame per pass, the
// quit that waits for an empty queue, start-up failures and the desktop's
// close request (under SDL's dummy video driver).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "shell/shell.h"

namespace {

// What the fake game saw; reset per test (each test runs in its own process,
// but a test may run the loop more than once).
struct Calls {
    int init = 0;
    int frames = 0;
    int shutdown = 0;
    int init_result = 1;
    int destroy_frames = 0;  // frames that post WM_DESTROY, as while ESCAPE is held
} calls;

int fake_init()
{
    ++calls.init;
    return calls.init_result;
}

int fake_frame()
{
    ++calls.frames;
    if (calls.frames <= calls.destroy_frames)
        msg_post(main_window, WM_DESTROY);
    return 1;
}

int fake_shutdown()
{
    ++calls.shutdown;
    return 1;
}

// Passes run until shell_step reports the end (bounded so a fault fails
// instead of hanging).
int run_passes(int limit)
{
    int passes = 0;
    while (passes < limit && shell_step())
        ++passes;
    return passes;
}

}  // namespace

TEST(ShellLoop, EveryPassRunsOneFrameWithOrWithoutMessages)
{
    calls = {};
    ASSERT_EQ(shell_begin(fake_init, fake_frame, fake_shutdown), 1);
    EXPECT_NE(main_window, 0);
    EXPECT_NE(app_instance, 0);
    EXPECT_EQ(calls.init, 1);
    EXPECT_EQ(calls.frames, 0);
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(shell_step(), 1);
        EXPECT_EQ(calls.frames, i);
    }

    // Five messages (a user message the window procedure ignores, then a
    // close request at the end) are handled one per pass: the close request
    // is the sixth pass, the quit it causes the seventh.
    for (int i = 0; i < 5; ++i)
        msg_post(main_window, 0x400 + i);
    msg_post(main_window, WM_CLOSE);
    EXPECT_EQ(run_passes(20), 6);
    EXPECT_EQ(calls.frames, 3 + 6);
    EXPECT_EQ(shell_step(), 0);  // no frame after the quit
    EXPECT_EQ(calls.frames, 9);

    EXPECT_EQ(shell_end(), 0);
    EXPECT_EQ(calls.shutdown, 1);
    EXPECT_EQ(main_window, 0);
}

TEST(ShellLoop, QuitWaitsUntilNoDestroyIsQueued)
{
    // As with ESCAPE held for four frames: each of them posts WM_DESTROY.
    // Pass 1 runs frame 1 (posts); passes 2-5 take one WM_DESTROY each and run
    // frames 2-5; pass 6 finds only the quit.
    calls = {};
    calls.destroy_frames = 4;
    EXPECT_EQ(shell_run(fake_init, fake_frame, fake_shutdown), 0);
    EXPECT_EQ(calls.init, 1);
    EXPECT_EQ(calls.frames, 5);
    EXPECT_EQ(calls.shutdown, 1);
}

TEST(ShellLoop, FailedStartUpShutsDownAndReportsFailure)
{
    calls = {};
    calls.init_result = 0;
    EXPECT_NE(shell_run(fake_init, fake_frame, fake_shutdown), 0);
    EXPECT_EQ(calls.init, 1);
    EXPECT_EQ(calls.frames, 0);
    EXPECT_EQ(calls.shutdown, 1);
}

TEST(ShellLoop, NoWindowMeansNoGameAtAll)
{
    calls = {};
    const char* before = getenv("SDL_VIDEODRIVER");
    const std::string saved = before ? before : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(shell_begin(fake_init, fake_frame, fake_shutdown), 0);
    EXPECT_EQ(shell_step(), 0);
    EXPECT_NE(shell_end(), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("window"), std::string::npos) << err;
    EXPECT_EQ(calls.init, 0);
    EXPECT_EQ(calls.frames, 0);
    EXPECT_EQ(calls.shutdown, 0);
    if (before)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}

TEST(ShellLoop, DesktopCloseRequestEndsTheProgramWithCodeZero)
{
    calls = {};
    ASSERT_EQ(shell_begin(fake_init, fake_frame, fake_shutdown), 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_LE(run_passes(10), 4);
    EXPECT_EQ(shell_end(), 0);
    EXPECT_EQ(calls.shutdown, 1);
}

TEST(ShellMessages, QuitIsHandedOutOnlyOnAnEmptyQueue)
{
    msg_clear();
    ShellMessage m{};
    EXPECT_EQ(msg_take(&m), 0);
    msg_post_quit(7);
    msg_post(1, WM_PAINT);
    ASSERT_EQ(msg_take(&m), 1);
    EXPECT_EQ(m.message, WM_PAINT);
    ASSERT_EQ(msg_take(&m), 1);
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wparam, 7);
    EXPECT_EQ(msg_take(&m), 0);

    // The window procedure's answers.
    EXPECT_EQ(window_proc(1, WM_CREATE, 0, 0), 0);
    EXPECT_EQ(window_proc(1, WM_PAINT, 0, 0), 0);
    EXPECT_EQ(msg_take(&m), 0);
    window_proc(1, WM_CLOSE, 0, 0);
    ASSERT_EQ(msg_take(&m), 1);
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wparam, 0);
}
