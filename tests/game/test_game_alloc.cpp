// Play frames allocate nothing: every allocation of the process (malloc,
// calloc, realloc, operator new) is counted over a thousand busy play frames.
#include <atomic>
#include <cstdlib>
#include <new>

#include "game_harness.h"

#if defined(__SANITIZE_ADDRESS__)
#define ALLOC_COUNT_WITH_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ALLOC_COUNT_WITH_HOOKS 1
#endif
#endif

namespace {
std::atomic<long> allocations{0};
std::atomic<bool> counting{false};

void note_allocation()
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

#ifdef ALLOC_COUNT_WITH_HOOKS
// Under AddressSanitizer its allocator reports every allocation to this hook.
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*malloc_hook)(const volatile void*, size_t), void (*free_hook)(const volatile void*));
namespace {
void on_malloc(const volatile void*, size_t)
{
    note_allocation();
}
void on_free(const volatile void*) {}
[[maybe_unused]] const int hooks_installed = __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free);
}  // namespace
#else
// Otherwise the C allocator itself is wrapped; every library of the process
// (SDL, OpenAL, the C++ runtime) comes through here.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);

void* malloc(size_t n)
{
    note_allocation();
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size)
{
    note_allocation();
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n)
{
    note_allocation();
    return __libc_realloc(p, n);
}
void* aligned_alloc(size_t alignment, size_t n)
{
    note_allocation();
    return __libc_memalign(alignment, n);
}
void* memalign(size_t alignment, size_t n)
{
    note_allocation();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n)
{
    note_allocation();
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return 22;  // EINVAL
    void* p = __libc_memalign(alignment, n);
    if (!p)
        return 12;  // ENOMEM
    *out = p;
    return 0;
}
}
#endif

namespace {

// Walk, fight and change screens: east from the start, up past the minions
// of screens 23 and 22, attacks, then back west and south. A thousand play
// frames; returns the number of screens seen.
int play_thousand_frames()
{
    struct Leg {
        std::initializer_list<int> keys;
        int frames;
    };
    const Leg legs[] = {
        {{DIK_RIGHT}, 160}, {{DIK_UP}, 120},   {{DIK_SPACE}, 120}, {{DIK_UP, DIK_LEFT}, 150},
        {{DIK_SPACE}, 100}, {{DIK_LEFT}, 150}, {{DIK_DOWN}, 100},  {{}, 100},
    };
    GameRun::place_hero(3, 4, 200, 256);
    int played = 0;
    int screens_seen = 0;
    int last_screen = -1;
    for (const Leg& leg : legs) {
        GameRun::hold(leg.keys);
        for (int i = 0; i < leg.frames; ++i) {
            game.hit_points = 50;  // stay in play whatever the minions do
            if (game_phase() != GAME_PHASE_PLAY || replay_frames(1) != 1)
                return -1;
            ++played;
            if (game.screen_index != last_screen) {
                last_screen = game.screen_index;
                ++screens_seen;
            }
        }
    }
    return played == 1000 ? screens_seen : -1;
}

}  // namespace

TEST_F(GameRun, AThousandPlayFramesAllocateNothing)
{
    start_play();
    // The same thousand frames once before counting: the audio library grows
    // its own pools of source updates the first times many sounds start
    // together, and keeps them. Anything the game itself allocated per frame
    // would show again in the counted round.
    ASSERT_GE(play_thousand_frames(), 3);
    allocations = 0;
    counting = true;
    const int screens_seen = play_thousand_frames();
    counting = false;
    EXPECT_GE(screens_seen, 3);
    EXPECT_EQ(allocations.load(), 0) << "allocations during a thousand play frames";
}
