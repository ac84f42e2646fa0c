// Bobs: frame surfaces and sequences hanging from a caller-owned record,
// animation counters, movement at the clip rectangle, keyed drawing and the
// top-left-anchored collision boxes.
#include "engine/gfx/bob.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// Sequences are plain pointers in the record so that a clone can share them
// by copying the record; the owning bob frees them in bob_destroy.
int32_t* new_sequence(size_t count)
{
    // Returns the array as a raw pointer so the record can hold it; make_unique zero-fills the
    // ints, and an out-of-memory throw becomes null, which every caller tests for.
    try {
        return std::make_unique<int32_t[]>(count).release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Adopting the pointer into a unique_ptr of array type deletes it with delete[] when the function
// returns, which matches how new_sequence allocated it; null is accepted and frees nothing.
void free_sequence(int32_t* sequence) { std::unique_ptr<int32_t[]> owned(sequence); }

// Sequences a bob replaced with bob_load_animation. A clone made earlier may
// still point at one, and clones live no longer than their source, so they
// are freed when the bob that owned them is destroyed, not when replaced.
struct ReplacedSequence {
    const Bob* owner;
    int32_t* sequence;
};
// One list shared by every bob in the program. Entries are matched only by the owner record's
// address, so they are freed only when bob_destroy runs on that same record.
std::vector<ReplacedSequence> replaced_sequences;

void retire_sequence(const Bob* owner, int32_t* sequence)
{
    // Empty slots are not recorded, so filling a slot for the first time adds no entry.
    if (sequence != nullptr)
        replaced_sequences.push_back({owner, sequence});
}

void free_replaced_sequences(const Bob* owner)
{
    // In one pass this frees and drops every entry of this owner and keeps the entries of other
    // owners in their order.
    std::erase_if(replaced_sequences, [owner](const ReplacedSequence& r) {
        if (r.owner != owner)
            return false;
        free_sequence(r.sequence);
        return true;
    });
}

// Float to int by truncation toward zero; far-off positions saturate instead
// of overflowing the conversion.
int32_t trunc_int(float v)
{
    // The range checks come before the cast because converting a float outside the int32 range is
    // undefined. Examples: 2.9f gives 2, -2.9f gives -2, and 3.0e9f gives 1000000000.
    if (v >= 1.0e9f)
        return 1000000000;
    if (v <= -1.0e9f)
        return -1000000000;
    return static_cast<int32_t>(v);
}

// bytes is 1 or 2, from the two public wrappers. The bitmap's depth must match it, so a 24-bit
// file, which bmp turns into 16-bit pixels, goes through bob_load_frame16.
int load_frame(Bob* bob, const BitmapFile* bitmap, int index, int cx, int cy, int mode, int bytes)
{
    if (bob == nullptr || bitmap == nullptr || !bitmap->buffer)
        return 0;
    if (index < 0 || index >= BOB_MAX_FRAMES || bob->frames[index] == nullptr)
        return 0;
    if (bitmap->info_header.biBitCount != bytes * 8)
        return 0;
    Surface* surface = bob->frames[index];
    if (vid_surface_bpp(surface) != bytes * 8 || vid_surface_width(surface) < bob->width ||
        vid_surface_height(surface) < bob->height || bob->width < 0 || bob->height < 0)
        return 0;
    // In CUT_CELL mode the sheet is a grid of cells with a one-pixel border before each one. For
    // width 32 and cx 2 this gives sx = 2 * 33 + 1 = 67. The sums use long long so that large cell
    // indices cannot overflow int.
    long long sx = cx, sy = cy;
    if (mode == CUT_CELL) {
        sx = static_cast<long long>(cx) * (bob->width + 1) + 1;
        sy = static_cast<long long>(cy) * (bob->height + 1) + 1;
    }
    const long long bw = bitmap->info_header.biWidth;
    const long long bh = bitmap->info_header.biHeight;
    // The whole width x height area must lie inside the bitmap. The check runs before the surface
    // is locked, so a rejected area leaves the surface and the flags untouched.
    if (sx < 0 || sy < 0 || sx + bob->width > bw || sy + bob->height > bh)
        return 0;
    int32_t pitch = 0;
    uint8_t* dst = vid_surface_lock(surface, &pitch);
    if (dst == nullptr)
        return 0;
    const size_t row = static_cast<size_t>(bob->width) * bytes;
    // The loaded buffer is packed top-down with rows of biWidth * bytes, so pixel (sx, sy) starts
    // at (sy * bw + sx) * bytes, and the next source row is bw * bytes further on.
    const uint8_t* src = bitmap->buffer.get() + (sy * bw + sx) * bytes;
    // 16-bit rows advance by whole pixels of the pitch, as a 16-bit view would.
    const size_t dst_stride = bytes == 2 ? static_cast<size_t>(pitch / 2) * 2 : static_cast<size_t>(pitch);
    for (int r = 0; r < bob->height; r++) {
        std::memcpy(dst, src, row);
        src += bw * bytes;
        dst += dst_stride;
    }
    vid_surface_unlock(surface);
    // The flag is set only after a full copy and unlock. It records that some frame was loaded,
    // not which one.
    bob->flags |= BOB_FLAG_LOADED;
    return 1;
}

// width and height give the destination size, while the source is always the whole frame, so any
// other size is stretched. An invisible bob returns 1 before the frame is checked.
int draw(Bob* bob, int width, int height, Surface* dest)
{
    if (bob == nullptr || dest == nullptr)
        return 0;
    if (!(bob->flags & BOB_FLAG_VISIBLE))
        return 1;
    if (bob->frame < 0 || bob->frame >= BOB_MAX_FRAMES || bob->frames[bob->frame] == nullptr)
        return 0;
    // Each edge is summed in floating point, then truncated toward zero.
    const VidRect dst_rect{trunc_int(bob->x), trunc_int(bob->y),
                           trunc_int(static_cast<float>(width) + bob->x),
                           trunc_int(static_cast<float>(height) + bob->y)};
    const VidRect src_rect{0, 0, bob->width, bob->height};
    // A vid_blit result above zero counts as drawn; any other value returns 0.
    return vid_blit(dest, &dst_rect, bob->frames[bob->frame], &src_rect, VID_BLIT_KEYSRC) > 0 ? 1 : 0;
}

} // namespace

// frame_count may be 0 to 64. The flags are stored exactly as given. width_fill is read from the
// record as it stands, so it must be set, or the record zeroed, before this call.
int bob_create(Bob* bob, int x, int y, int width, int height, int frame_count, int flags,
               int mem_flags, int color_key, int bpp)
{
    if (bob == nullptr || frame_count < 0 || frame_count > BOB_MAX_FRAMES)
        return 0;
    // All animation state restarts here: frame 0, sequence 0, position 0, tick 0, and a step
    // length of 0.
    bob->state = 1;
    bob->flags = static_cast<uint32_t>(flags);
    bob->anim_done = 0;
    std::memset(bob->user_ints, 0, sizeof bob->user_ints);
    bob->frame = 0;
    bob->frame_count = frame_count;
    bob->bpp = bpp;
    bob->sequence = bob->anim_tick = bob->seq_pos = bob->ticks_per_step = 0;
    bob->x = static_cast<float>(x);
    bob->y = static_cast<float>(y);
    bob->vx = bob->vy = 0.0f;
    bob->width = width;
    bob->height = height;
    // Whatever the record held before is forgotten, not released: it may be
    // stale memory of a record that was never created.
    for (auto& frame : bob->frames)
        frame = nullptr;
    for (auto& sequence : bob->sequences)
        sequence = nullptr;
    for (int i = 0; i < frame_count; i++) {
        // Each surface is width + width_fill pixels wide and height pixels high. On failure the
        // surfaces made so far stay in frames[], so bob_destroy can release them.
        bob->frames[i] = gfx_create_surface(width + bob->width_fill, height, mem_flags, color_key);
        if (bob->frames[i] == nullptr)
            return 0;
        vid_surface_set_colorkey(bob->frames[i], static_cast<uint32_t>(color_key) & 0xFFFF);
    }
    return 1;
}

int bob_destroy(Bob* bob)
{
    if (bob == nullptr)
        return 0;
    // A clone only nulls its pointers, so the source's surfaces and sequences stay valid for the
    // source.
    const bool clone = (bob->flags & BOB_FLAG_CLONE) != 0;
    for (auto& frame : bob->frames) {
        if (frame != nullptr && !clone)
            vid_surface_destroy(frame);
        frame = nullptr;
    }
    for (auto& sequence : bob->sequences) {
        if (sequence != nullptr && !clone)
            free_sequence(sequence);
        sequence = nullptr;
    }
    if (!clone)
        free_replaced_sequences(bob);
    return 1;
}

int bob_clone(const Bob* source, Bob* dest)
{
    if (source == nullptr || dest == nullptr || source == dest)
        return 0;
    *dest = *source;
    // The copy also takes over user_data and every pointer. Whatever dest held before is
    // overwritten without being released.
    dest->flags |= BOB_FLAG_CLONE;
    return 1;
}

int bob_load_frame(Bob* bob, const BitmapFile* bitmap, int frame, int cx, int cy, int mode)
{
    return load_frame(bob, bitmap, frame, cx, cy, mode, 1);
}

int bob_load_frame16(Bob* bob, const BitmapFile* bitmap, int frame, int cx, int cy, int mode)
{
    return load_frame(bob, bitmap, frame, cx, cy, mode, 2);
}

int bob_load_animation(Bob* bob, int n, int count, const int* indices)
{
    if (bob == nullptr || n < 0 || n >= BOB_MAX_SEQUENCES || count < 0 ||
        (count > 0 && indices == nullptr))
        return 0;
    // count + 1 slots leave room for the end mark. For count 0 the array holds only BOB_SEQ_END,
    // which bob_animate treats as empty.
    int32_t* sequence = new_sequence(static_cast<size_t>(count) + 1);
    // On allocation failure the old sequence is dropped as well, so slot n is empty afterwards
    // instead of keeping its previous contents.
    if (sequence == nullptr) {
        if (!(bob->flags & BOB_FLAG_CLONE))
            retire_sequence(bob, bob->sequences[n]);
        bob->sequences[n] = nullptr;
        return 0;
    }
    for (int i = 0; i < count; i++)
        sequence[i] = indices[i];
    sequence[count] = BOB_SEQ_END;
    // A replaced sequence of our own is freed with the bob (a clone may still
    // use it); a clone's belongs to its source.
    if (!(bob->flags & BOB_FLAG_CLONE))
        retire_sequence(bob, bob->sequences[n]);
    bob->sequences[n] = sequence;
    return 1;
}

int bob_set_animation(Bob* bob, int n)
{
    if (bob == nullptr || n < 0 || n >= BOB_MAX_SEQUENCES)
        return 0;
    bob->sequence = n;
    bob->seq_pos = 0;
    return 1;
}

int bob_set_anim_speed(Bob* bob, int ticks_per_step)
{
    if (bob == nullptr)
        return 0;
    bob->ticks_per_step = ticks_per_step;
    return 1;
}

// The flags are tested in order, so ONE_FRAME wins over FRAME_CYCLE, which wins over SEQUENCES.
// With ticks_per_step at 0 or below, every call steps, because the tick is at least 1 after the
// increment.
int bob_animate(Bob* bob)
{
    if (bob == nullptr)
        return 0;
    if (bob->flags & BOB_FLAG_ONE_FRAME) {
        bob->frame = 0;
    } else if (bob->flags & BOB_FLAG_FRAME_CYCLE) {
        if (++bob->anim_tick >= bob->ticks_per_step) {
            bob->anim_tick = 0;
            // With frame_count 0 the frame stays at 0.
            if (++bob->frame >= bob->frame_count)
                bob->frame = 0;
        }
    } else if (bob->flags & BOB_FLAG_SEQUENCES) {
        if (bob->sequence < 0 || bob->sequence >= BOB_MAX_SEQUENCES)
            return 0;
        const int32_t* seq = bob->sequences[bob->sequence];
        if (seq == nullptr)
            return 0;
        if (++bob->anim_tick >= bob->ticks_per_step) {
            bob->anim_tick = 0;
            // An empty sequence (only the end mark) has nothing to show.
            if (seq[0] == BOB_SEQ_END) {
                bob->seq_pos = 0;
                return 1;
            }
            // Trace with sequence {3, 5, END} from position 0. The first step goes to position 1
            // and shows 5. The next step hits END: a looping bob goes back to position 0 and shows
            // 3. A play-once bob steps back to position 1, keeps showing 5 and sets anim_done, and
            // it does the same on every later step.
            bob->seq_pos++;
            bob->frame = seq[bob->seq_pos];
            if (bob->frame == BOB_SEQ_END) {
                if (bob->flags & BOB_FLAG_SEQ_ONCE) {
                    bob->anim_done = 1;
                    bob->seq_pos--;
                } else {
                    bob->seq_pos = 0;
                }
                bob->frame = seq[bob->seq_pos];
            }
        }
    }
    return 1;
}

int bob_set_pos(Bob* bob, int x, int y)
{
    if (bob == nullptr)
        return 0;
    bob->x = static_cast<float>(x);
    bob->y = static_cast<float>(y);
    return 1;
}

int bob_set_vel(Bob* bob, int vx, int vy)
{
    if (bob == nullptr)
        return 0;
    bob->vx = static_cast<float>(vx);
    bob->vy = static_cast<float>(vy);
    return 1;
}

// WRAP is tested first, so it wins over BOUNCE. A wrapping bob that leaves on one side reappears
// just outside the other side. With clip x 0..639 and width 32, x 640 becomes -32, and x -33
// becomes 639.
int bob_move(Bob* bob)
{
    if (bob == nullptr)
        return 0;
    bob->x += bob->vx;
    bob->y += bob->vy;
    if (bob->flags & BOB_FLAG_WRAP) {
        if (bob->x > static_cast<float>(max_clip_x))
            bob->x = static_cast<float>(min_clip_x - bob->width);
        else if (bob->x < static_cast<float>(min_clip_x - bob->width))
            bob->x = static_cast<float>(max_clip_x);
        if (bob->y > static_cast<float>(max_clip_y))
            bob->y = static_cast<float>(min_clip_y - bob->height);
        else if (bob->y < static_cast<float>(min_clip_y - bob->height))
            bob->y = static_cast<float>(max_clip_y);
    } else if (bob->flags & BOB_FLAG_BOUNCE) {
        // A bounce only reverses the velocity. The position is not pulled back, so the bob stays
        // past the edge until later moves bring it inside.
        if (bob->x > static_cast<float>(max_clip_x - bob->width) || bob->x < static_cast<float>(min_clip_x))
            bob->vx = -bob->vx;
        if (bob->y > static_cast<float>(max_clip_y - bob->height) || bob->y < static_cast<float>(min_clip_y))
            bob->vy = -bob->vy;
    }
    return 1;
}

int bob_hide(Bob* bob)
{
    if (bob == nullptr)
        return 0;
    bob->flags &= ~BOB_FLAG_VISIBLE;
    return 1;
}

int bob_show(Bob* bob)
{
    if (bob == nullptr)
        return 0;
    bob->flags |= BOB_FLAG_VISIBLE;
    return 1;
}

// Passing the frame's own size makes the blit unscaled. A null bob passes zeros, and draw returns
// 0 for it.
int bob_draw(Bob* bob, Surface* dest) { return draw(bob, bob ? bob->width : 0, bob ? bob->height : 0, dest); }

// The 16-bit names run the same code; the surfaces' own depth decides the pixel format.
int bob_draw16(Bob* bob, Surface* dest) { return bob_draw(bob, dest); }

int bob_draw_scaled(Bob* bob, int width, int height, Surface* dest) { return draw(bob, width, height, dest); }

int bob_draw_scaled16(Bob* bob, int width, int height, Surface* dest)
{
    return bob_draw_scaled(bob, width, height, dest);
}

int bob_collide(const Bob* a, const Bob* b)
{
    if (a == nullptr || b == nullptr)
        return 0;
    // Half the size minus an eighth is three eighths. For width 32 that is 16 - 4 = 12, so the box
    // is 24 pixels wide and centred at x + 12, not at the middle of the bob.
    const int hxa = (a->width >> 1) - (a->width >> 3);
    const int hya = (a->height >> 1) - (a->height >> 3);
    const int hxb = (b->width >> 1) - (b->width >> 3);
    const int hyb = (b->height >> 1) - (b->height >> 3);
    const int cxa = trunc_int(static_cast<float>(hxa) + a->x);
    const int cya = trunc_int(static_cast<float>(hya) + a->y);
    const int cxb = trunc_int(static_cast<float>(hxb) + b->x);
    const int cyb = trunc_int(static_cast<float>(hyb) + b->y);
    // The boxes overlap when the distance between centres is less than the sum of the half-sizes
    // on both axes. The test is strict, so boxes that only touch do not collide.
    return std::abs(cxb - cxa) < hxa + hxb && std::abs(cyb - cya) < hya + hyb ? 1 : 0;
}
