// Writers of the picture generator: BMP, palette text, PNG and sprite-sheet assembly.
#include "tools/assetgen/out.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace out {

namespace {

// Little-endian: the low byte comes first, as in BMP header fields.
void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    // The low 16 bits go first, then the high 16 bits, giving four little-endian bytes.
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "tarvoth-assetgen: cannot create %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose runs before ok is tested, so the file is always closed. A failed close also counts as
    // a failure, since buffered bytes may be flushed only at that point.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) std::fprintf(stderr, "tarvoth-assetgen: cannot write %s\n", path.c_str());
    return ok;
}

}  // namespace

bool make_dir(const std::string& path) {
    // An existing path counts as success, so runs into an existing output folder go on. Only one
    // level is created, so the parent must already exist.
    if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return true;
    std::fprintf(stderr, "tarvoth-assetgen: cannot create folder %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
}

bool write_bmp(const std::string& path, const Indexed& img) {
    // Rows are written without padding, and BMP rows must be a multiple of 4 bytes long, hence the
    // width rule. The size check keeps the row copies below inside px.
    if (img.w <= 0 || img.h <= 0 || img.w % 4 != 0 || img.px.size() != static_cast<size_t>(img.w) * img.h) {
        std::fprintf(stderr, "tarvoth-assetgen: bad picture for %s (%dx%d)\n", path.c_str(), img.w, img.h);
        return false;
    }
    const uint32_t image_size = static_cast<uint32_t>(img.w) * static_cast<uint32_t>(img.h);
    // A 14-byte file header, a 40-byte info header and 256 colour entries of 4 bytes each, so
    // pixel data starts at byte 1078.
    const uint32_t offset = 14 + 40 + 1024;
    std::vector<uint8_t> b;
    b.reserve(offset + image_size);
    b.push_back('B');
    b.push_back('M');
    // The total file size: for a 184 x 367 sheet, 1078 + 67528 = 68606 bytes.
    put32(b, offset + image_size);
    put16(b, 0);
    put16(b, 0);
    put32(b, offset);
    put32(b, 40);
    put32(b, static_cast<uint32_t>(img.w));
    put32(b, static_cast<uint32_t>(img.h));  // positive: bottom row first
    // One plane, 8 bits per pixel.
    put16(b, 1);
    put16(b, 8);
    put32(b, 0);  // uncompressed
    put32(b, image_size);
    // Horizontal and vertical resolution in pixels per metre. Then come 256 colours used and 0
    // important colours, a zero meaning all of them matter.
    put32(b, 2835);
    put32(b, 2835);
    put32(b, 256);
    put32(b, 0);
    for (const art::PaletteEntry& e : art::palette()) {
        // BMP colour-table entries are stored as blue, green, red, then a zero byte.
        b.push_back(e.b);
        b.push_back(e.g);
        b.push_back(e.r);
        b.push_back(0);
    }
    // Bottom row first, as the positive height in the header requires.
    for (int y = img.h - 1; y >= 0; --y) {
        const uint8_t* row = img.px.data() + static_cast<size_t>(y) * img.w;
        b.insert(b.end(), row, row + img.w);
    }
    return write_file(path, b);
}

bool write_pal(const std::string& path) {
    std::string text;
    char line[32];
    for (const art::PaletteEntry& e : art::palette()) {
        // The newline comes before each entry, so the file starts with a line break and ends
        // without one; the fourth number is always 0.
        std::snprintf(line, sizeof line, "\n%d %d %d %d", e.r, e.g, e.b, 0);
        text += line;
    }
    return write_file(path, std::vector<uint8_t>(text.begin(), text.end()));
}

bool write_png(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) {
        std::fprintf(stderr, "tarvoth-assetgen: %s: %s\n", path.c_str(), SDL_GetError());
        return false;
    }
    // Rows are copied one at a time because the surface pitch can exceed w * 3 bytes. rgb must
    // hold at least w * h * 3 bytes.
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                    rgb.data() + static_cast<size_t>(y) * w * 3, static_cast<size_t>(w) * 3);
    int rc = IMG_SavePNG(s, path.c_str());
    // The surface is freed before rc is checked, so it is released on both paths.
    SDL_FreeSurface(s);
    if (rc != 0) {
        std::fprintf(stderr, "tarvoth-assetgen: cannot write %s: %s\n", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

Indexed sheet(const std::vector<art::Canvas>& frames, int fw, int fh, int cols, float dither) {
    int n = static_cast<int>(frames.size());
    // The row count rounds up: 23 frames at 4 per row need 6 rows.
    int rows = (n + cols - 1) / cols;
    Indexed s;
    // Example: 4 columns of 44-pixel frames give used_w = 4 * 45 + 1 = 181, padded to width 184.
    // Six rows of 60 give a height of 6 * 61 + 1 = 367.
    int used_w = cols * (fw + 1) + 1;
    s.w = (used_w + 3) / 4 * 4;
    s.h = rows * (fh + 1) + 1;
    // Everything starts at index 0. The padding columns, empty cells in the last row and any cell
    // area a smaller frame leaves uncovered all stay 0.
    s.px.assign(static_cast<size_t>(s.w) * s.h, 0);
    const uint8_t grid = art::grid_index();
    // Grid lines fall on every multiple of the cell size plus one, and only inside used_w.
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < used_w; ++x)
            if (x % (fw + 1) == 0 || y % (fh + 1) == 0) s.px[static_cast<size_t>(y) * s.w + x] = grid;
    for (int i = 0; i < n; ++i) {
        std::vector<uint8_t> q = art::quantise(frames[i], dither, true);
        // With 4 columns of 44 x 60 cells, frame 5 starts at ox = 45 + 1 = 46, oy = 61 + 1 = 62.
        int ox = (i % cols) * (fw + 1) + 1, oy = (i / cols) * (fh + 1) + 1;
        // A frame larger than its cell is cropped to fw x fh. q is still indexed with the frame's
        // own width.
        for (int y = 0; y < fh && y < frames[i].h; ++y)
            for (int x = 0; x < fw && x < frames[i].w; ++x)
                s.px[static_cast<size_t>(oy + y) * s.w + ox + x] = q[static_cast<size_t>(y) * frames[i].w + x];
    }
    return s;
}

Indexed picture(const art::Canvas& cv, float dither) {
    Indexed p;
    p.w = cv.w;
    p.h = cv.h;
    // Full pictures pass false as the third argument, where sprite sheets and as_shown pass true.
    p.px = art::quantise(cv, dither, false);
    return p;
}

std::vector<uint8_t> to_rgb(const Indexed& img) {
    std::vector<uint8_t> rgb(img.px.size() * 3);
    const auto& pal = art::palette();
    for (size_t i = 0; i < img.px.size(); ++i) {
        // Each index becomes three bytes, red first, the layout write_png reads.
        rgb[i * 3] = pal[img.px[i]].r;
        rgb[i * 3 + 1] = pal[img.px[i]].g;
        rgb[i * 3 + 2] = pal[img.px[i]].b;
    }
    return rgb;
}

}  // namespace out
