// The application shell: message queue, window procedure and frame loop.
#include "shell/shell.h"

#include <cstdio>
#include <deque>

#include "engine/platform/vid.h"

// Both become 1 once the window opens in shell_begin and 0 again in shell_end, which closes the
// video window only while main_window is non-zero, so a window that failed to open is never
// closed.
int main_window = 0;
int app_instance = 0;

namespace {
// Posted messages in arrival order; the quit request is kept apart in quit_pending and quit_code,
// so WM_QUIT comes out only after this queue is empty.
std::deque<ShellMessage> queue;
bool quit_pending = false;
int quit_code = 0;

int (*game_frame_fn)() = nullptr;
int (*game_shutdown_fn)() = nullptr;
bool running = false;
// Set just before init runs, so shell_end calls shutdown after a failed init too, but not when the
// window could not be opened.
bool init_called = false;
// Makes shell_end return 1 instead of exit_code.
bool start_failed = false;
int exit_code = 0;

// Desktop events become messages like any other, so they too are handled
// one per pass.
void pump_desktop()
{
    VidEvent event{};
    // Only close and paint events become messages; any other kind is read and dropped.
    while (vid_poll_event(&event)) {
        if (event.kind == VID_EVENT_CLOSE)
            msg_post(main_window, WM_CLOSE);
        else if (event.kind == VID_EVENT_PAINT)
            msg_post(main_window, WM_PAINT);
    }
}
}

int msg_post(int window, uint32_t message, intptr_t wparam, intptr_t lparam)
{
    queue.push_back(ShellMessage{window, message, wparam, lparam});
    return 1;
}

void msg_post_quit(int code)
{
    quit_pending = true;
    quit_code = code;
}

int msg_take(ShellMessage* out)
{
    ShellMessage m{};
    if (!queue.empty()) {
        m = queue.front();
        queue.pop_front();
    } else if (quit_pending) {
        quit_pending = false;
        m = ShellMessage{0, WM_QUIT, quit_code, 0};
    } else {
        return 0;
    }
    // A null out still removes the message, so a caller can discard one.
    if (out)
        *out = m;
    return 1;
}

void msg_clear()
{
    queue.clear();
    quit_pending = false;
    quit_code = 0;
}

intptr_t window_proc(int window, uint32_t message, intptr_t wparam, intptr_t lparam)
{
    (void)wparam;
    (void)lparam;
    switch (message) {
    case WM_CREATE:
        return 0;
    case WM_PAINT:
        // Nothing to repaint: the next frame presents the whole picture.
        return 0;
    case WM_DESTROY:
        msg_post_quit(0);
        return 0;
    case WM_CLOSE:
        // Default handling: destroying the window sends WM_DESTROY.
        return window_proc(window, WM_DESTROY, 0, 0);
    default:
        return 0;
    }
}

int shell_begin(int (*init)(), int (*frame)(), int (*shutdown)())
{
    // Cleared first, so messages or a quit left over from an earlier run cannot end this one at
    // once.
    msg_clear();
    game_frame_fn = frame;
    game_shutdown_fn = shutdown;
    running = false;
    init_called = false;
    start_failed = false;
    exit_code = 0;

    if (!vid_open_window("Tarvoth", 0, 0, 320, 240)) {
        fprintf(stderr, "tarvoth: cannot open the window: %s\n", vid_error());
        start_failed = true;
        return 0;
    }
    main_window = 1;
    app_instance = 1;
    window_proc(main_window, WM_CREATE, 0, 0);

    init_called = true;
    if (init && !init()) {
        fprintf(stderr, "tarvoth: the game could not start\n");
        start_failed = true;
        return 0;
    }
    running = true;
    return 1;
}

int shell_step()
{
    if (!running)
        return 0;
    pump_desktop();
    ShellMessage m{};
    // At most one message per pass; the frame below runs whether or not one was taken.
    if (msg_take(&m)) {
        if (m.message == WM_QUIT) {
            running = false;
            exit_code = static_cast<int>(m.wparam);
            return 0;
        }
        window_proc(m.window, m.message, m.wparam, m.lparam);
    }
    if (game_frame_fn)
        game_frame_fn();
    return 1;
}

int shell_end()
{
    running = false;
    if (init_called && game_shutdown_fn)
        game_shutdown_fn();
    init_called = false;
    if (main_window)
        vid_close_window();
    main_window = 0;
    app_instance = 0;
    msg_clear();
    return start_failed ? 1 : exit_code;
}

int shell_run(int (*init)(), int (*frame)(), int (*shutdown)())
{
    if (shell_begin(init, frame, shutdown)) {
        while (shell_step()) {
        }
    }
    // shell_end runs even when shell_begin failed, so whatever was opened is closed.
    return shell_end();
}
