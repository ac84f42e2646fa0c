// The application shell: the one window, the program's own message queue,
// the window procedure and the frame loop (start-up once, then one message
// at most and exactly one frame per pass, shutdown once).
// Needs the video platform layer for the window and desktop events.
#pragma once

#include <cstdint>

// Opaque handles of the one window and of the program instance: non-zero
// while the shell is running (set before the game's start-up), 0 otherwise.
extern int main_window;
extern int app_instance;

// Message numbers.
inline constexpr uint32_t WM_CREATE = 0x01;
inline constexpr uint32_t WM_DESTROY = 0x02;
inline constexpr uint32_t WM_PAINT = 0x0F;
inline constexpr uint32_t WM_CLOSE = 0x10;
inline constexpr uint32_t WM_QUIT = 0x12;

// One queued message.
struct ShellMessage {
    int window;
    uint32_t message;
    intptr_t wparam;
    intptr_t lparam;
};

// Appends a message to the queue (handled by a later loop pass). Returns 1.
int msg_post(int window, uint32_t message, intptr_t wparam = 0, intptr_t lparam = 0);

// Asks the loop to end with exit code code. The WM_QUIT is handed out only
// when no other posted message is queued; a second request before that
// replaces the code.
void msg_post_quit(int code);

// Takes the next message without waiting: the oldest posted one, else a
// pending quit as WM_QUIT (wparam = the code). Returns 1 if one was taken.
int msg_take(ShellMessage* out);

// Drops every queued message and any pending quit.
void msg_clear();

// The window procedure: WM_CREATE and WM_PAINT do nothing, WM_DESTROY asks to
// quit with code 0, everything else gets the default handling (WM_CLOSE takes
// the destroy path, which ends in WM_DESTROY). Returns 0 for handled messages.
intptr_t window_proc(int window, uint32_t message, intptr_t wparam, intptr_t lparam);

// The frame loop in steps, for the program and for tools that drive it.
// shell_begin opens the window ("Tarvoth", borderless, 320x240 at 0,0) and
// runs init once. Returns 1 when running; 0 when the window could not be made
// (reason on stderr, init not called) or init returned 0.
int shell_begin(int (*init)(), int (*frame)(), int (*shutdown)());

// One pass: turns pending desktop events into messages, takes at most one
// message (dispatching it to window_proc), then runs exactly one frame.
// Returns 0, running no frame, once WM_QUIT was taken or when not running.
int shell_step();

// Runs shutdown once (if init was called) and closes the window. Returns the
// exit code: the quit code after a normal end, 1 when the start failed.
int shell_end();

// shell_begin, shell_step until it returns 0, shell_end. Returns the exit code.
int shell_run(int (*init)(), int (*frame)(), int (*shutdown)());
