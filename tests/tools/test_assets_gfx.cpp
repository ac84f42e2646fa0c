// Checks the generated pictures against what the game's loaders rely on: 8-bit BMPs with
// one shared 256-colour palette and packed rows, sheets in a bordered four-wide grid with
// colour 0 around (never inside) the figures, a dark status panel under the white text,
// the palette text file, and byte-identical output from run to run.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Root of the built asset folder, taken from a build definition; every asset path in these tests
// is joined onto it.
const std::string kAssets = TARVOTH_ASSET_DIR;

// Reads the whole file as raw bytes; a missing file gives an empty vector, which the callers' size
// checks then catch.
std::vector<uint8_t> read_bytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Little-endian 32-bit read at byte offset o; the caller must ensure o + 3 is in range. For
// example, bytes 36 04 00 00 read back as 0x436, which is 1078.
uint32_t u32(const std::vector<uint8_t>& b, size_t o) {
    return b[o] | (b[o + 1] << 8) | (b[o + 2] << 16) | (static_cast<uint32_t>(b[o + 3]) << 24);
}
// Little-endian 16-bit read, so the "BM" signature (0x42, 0x4D) reads back as 0x4D42.
uint16_t u16(const std::vector<uint8_t>& b, size_t o) { return static_cast<uint16_t>(b[o] | (b[o + 1] << 8)); }

// Decoded 8-bit picture: the colour table as RGB triples and one palette index per pixel.
struct Bmp {
    int w = 0, h = 0;
    std::array<std::array<uint8_t, 3>, 256> pal{};
    std::vector<uint8_t> px;  // top row first
    // Row-major index with y counted from the top; px holds w * h bytes only after a load that
    // passed every size check.
    uint8_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

// Parses a BMP the way the game's loader reads it, failing the test on anything it cannot take.
Bmp load(const std::string& rel) {
    Bmp bmp;
    const std::string path = kAssets + "/" + rel;
    std::vector<uint8_t> b = read_bytes(path);
    // 1078 is the 14-byte file header plus the 40-byte info header plus 256 four-byte palette
    // entries; a shorter file cannot hold the palette, so parsing stops here.
    EXPECT_GE(b.size(), 1078u) << path;
    if (b.size() < 1078) return bmp;
    EXPECT_EQ(u16(b, 0), 0x4D42) << path;
    // Only the 40-byte info header is accepted, so width, height, depth, compression and image
    // size sit at the fixed offsets read here.
    EXPECT_EQ(u32(b, 14), 40u) << path;
    bmp.w = static_cast<int>(u32(b, 18));
    bmp.h = static_cast<int>(u32(b, 22));
    // A negative height would mean top-down rows, and the row flip below assumes bottom-up
    // storage.
    EXPECT_GT(bmp.h, 0) << path << ": rows must be stored bottom-up";
    EXPECT_EQ(u16(b, 28), 8) << path;
    EXPECT_EQ(u32(b, 30), 0u) << path << ": must be uncompressed";
    // BMP rows are padded to four bytes, so a width that is a multiple of 4 stores rows exactly w
    // bytes long; the size checks and the flat row copy depend on this.
    EXPECT_EQ(bmp.w % 4, 0) << path << ": rows must need no padding";
    const uint32_t size = u32(b, 34);
    // For example, a 640x480 background must declare 307200 bytes here.
    EXPECT_EQ(size, static_cast<uint32_t>(bmp.w * bmp.h)) << path << ": biSizeImage";
    // The pixel data must start straight after the palette.
    EXPECT_EQ(u32(b, 10), 1078u) << path;
    EXPECT_EQ(b.size(), 1078u + size) << path;
    // Returns before any copying when the byte count or dimensions disagree; px then stays empty,
    // which callers test for instead of reading past the buffer.
    if (b.size() != 1078u + size || bmp.w <= 0 || bmp.h <= 0) return bmp;
    // Palette entries are stored as blue, green, red, reserved, so they are reordered into RGB.
    for (int i = 0; i < 256; ++i) bmp.pal[i] = {b[54 + i * 4 + 2], b[54 + i * 4 + 1], b[54 + i * 4]};
    bmp.px.resize(size);
    // Stored rows run bottom-up, so file row h-1-y becomes row y; for h = 480, the first stored
    // row lands in row 479.
    for (int y = 0; y < bmp.h; ++y)
        std::copy_n(b.begin() + 1078 + static_cast<ptrdiff_t>(bmp.h - 1 - y) * bmp.w, bmp.w,
                    bmp.px.begin() + static_cast<ptrdiff_t>(y) * bmp.w);
    // SDL's own reader must agree on the picture.
    SDL_Surface* s = SDL_LoadBMP(path.c_str());
    EXPECT_NE(s, nullptr) << path << ": " << SDL_GetError();
    if (s) {
        EXPECT_EQ(s->w, bmp.w);
        EXPECT_EQ(s->h, bmp.h);
        // SDL must also see an 8-bit paletted surface, not a converted one.
        EXPECT_EQ(s->format->BitsPerPixel, 8);
        SDL_FreeSurface(s);
    }
    return bmp;
}

// Reads 256 groups of red, green, blue and flags as whitespace-separated integers, so the file's
// leading newline is skipped. Each value is range-checked, and the flags value is dropped after
// its check.
std::array<std::array<uint8_t, 3>, 256> pal_file() {
    std::array<std::array<uint8_t, 3>, 256> pal{};
    std::ifstream f(kAssets + "/PALDATA2.PAL");
    for (auto& e : pal) {
        int r = -1, g = -1, b = -1, flags = -1;
        f >> r >> g >> b >> flags;
        EXPECT_TRUE(r >= 0 && r < 256 && g >= 0 && g < 256 && b >= 0 && b < 256 && flags >= 0 && flags < 256);
        e = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
    }
    return pal;
}

// Expected layout of one sprite sheet: the frame size fw by fh and the frame count, plus how the
// figure may sit in its cell.
struct SheetCase {
    const char* file;
    int fw, fh, frames;
    bool opaque;  // a ground tile: covers its whole cell
    bool edge_free;  // the figure keeps off its cell's border
};

const SheetCase kSheets[] = {
    {"ZAVOROD.BMP", 44, 60, 23, false, true},       {"FIRBOLG.BMP", 56, 52, 10, false, true},
    {"FOMORIAN.BMP", 62, 76, 12, false, true},      {"DOMNANNBOB.BMP", 72, 80, 12, false, true},
    {"BALORBOB.BMP", 72, 80, 10, false, true},      {"EIRICBOB.BMP", 72, 80, 10, false, true},
    {"TREEBOB1.BMP", 82, 88, 1, false, true},       {"TREEBOB2.BMP", 32, 84, 1, false, true},
    {"SWAMPBOB1.BMP", 80, 80, 1, true, false},      {"SWAMPBOB2.BMP", 80, 80, 1, true, false},
    {"WATERBOB1.BMP", 80, 80, 1, true, false},      {"WATERBOB2.BMP", 80, 80, 1, true, false},
    {"ROCKBOB1.BMP", 40, 44, 1, false, true},       {"ROCKBOB2.BMP", 40, 44, 1, false, true},
    {"STONEBOB1.BMP", 56, 106, 1, false, true},     {"STONEBOB2.BMP", 30, 104, 1, false, true},
    {"MOUNTAINBOB1.BMP", 80, 80, 1, false, false},  {"BRIDGEBOB1.BMP", 80, 150, 1, false, true},
    {"ANCIENTTREEBOB.BMP", 96, 126, 1, false, true}, {"DOORBOB.BMP", 40, 40, 1, false, true},
    {"CASTLEBOB.BMP", 256, 192, 1, false, true},
};

// The two fixed screens plus ARRIVALBACK0 through ARRIVALBACK33, 36 files in all.
std::vector<std::string> background_files() {
    std::vector<std::string> v = {"BACKGROUNDS/INTRO.BMP", "BACKGROUNDS/GAMEWIN.BMP"};
    for (int i = 0; i < 34; ++i) v.push_back("BACKGROUNDS/ARRIVALBACK" + std::to_string(i) + ".BMP");
    return v;
}

}  // namespace

TEST(AssetsGfx, PaletteFileIsTheSharedPaletteInTextForm) {
    const std::vector<uint8_t> text = read_bytes(kAssets + "/PALDATA2.PAL");
    ASSERT_FALSE(text.empty());
    // The exact form is a newline before every entry and none after the last, which the string
    // rebuilt below reproduces.
    EXPECT_EQ(text.front(), '\n');
    EXPECT_NE(text.back(), '\n');
    std::string expected;
    const auto pal = pal_file();
    // The text is rebuilt from the parsed values with a flags value of 0. Any extra whitespace,
    // leading zero, nonzero flag or trailing data therefore makes the comparison fail.
    for (const auto& e : pal) expected += "\n" + std::to_string(e[0]) + " " + std::to_string(e[1]) + " " + std::to_string(e[2]) + " 0";
    EXPECT_EQ(std::string(text.begin(), text.end()), expected);
    // Entry 0 must be black.
    EXPECT_EQ(pal[0], (std::array<uint8_t, 3>{0, 0, 0}));
    bool white = false;
    for (const auto& e : pal) white = white || e == std::array<uint8_t, 3>{255, 255, 255};
    EXPECT_TRUE(white) << "the status text is drawn in white";
    // Every picture carries the same colour table as the palette file.
    const Bmp any = load("BOBS/ZAVOROD.BMP");
    // Every BMP's palette must equal the text palette entry for entry.
    EXPECT_EQ(any.pal, pal);
}

TEST(AssetsGfx, BackgroundsAreFullScreenWithTheSharedPaletteAndADarkPanel) {
    const auto pal = pal_file();
    for (const std::string& f : background_files()) {
        SCOPED_TRACE(f);
        const Bmp b = load(f);
        ASSERT_EQ(b.w, 640);
        ASSERT_EQ(b.h, 480);
        EXPECT_EQ(b.pal, pal);
        // Only the ARRIVALBACK screens other than number 30 carry the status panel. The intro, the
        // win screen and ARRIVALBACK30 are checked only for size and palette.
        const bool play = f.find("ARRIVALBACK") != std::string::npos && f != "BACKGROUNDS/ARRIVALBACK30.BMP";
        if (!play) continue;
        // White status text at y 30 and 60 over the three readouts must stay readable.
        const int boxes[3][2] = {{40, 250}, {300, 455}, {500, 625}};
        // Each box spans columns [start, end) over rows 28 to 81, which covers both text lines.
        for (const auto& bx : boxes) {
            double sum = 0;
            int n = 0, bright = 0;
            for (int y = 28; y < 82; ++y)
                for (int x = bx[0]; x < bx[1]; ++x) {
                    const auto& c = pal[b.at(x, y)];
                    // Luma weights 0.299, 0.587 and 0.114: white scores 255 and black scores 0.
                    double lum = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
                    sum += lum;
                    ++n;
                    if (lum > 150) ++bright;
                }
            EXPECT_LT(sum / n, 70.0) << "panel too light at x " << bx[0];
            // Fewer than one pixel in fifty may be brighter than 150. The first box has 210 * 54 =
            // 11340 pixels, so bright must stay below 226.
            EXPECT_LT(bright, n / 50) << "panel has light pixels under the text at x " << bx[0];
        }
    }
}

TEST(AssetsGfx, SheetsHoldTheirFramesInABorderedGrid) {
    const auto pal = pal_file();
    for (const SheetCase& c : kSheets) {
        SCOPED_TRACE(c.file);
        const Bmp b = load(std::string("BOBS/") + c.file);
        ASSERT_FALSE(b.px.empty());
        EXPECT_EQ(b.pal, pal);
        // Single-frame sheets are one cell wide, and animated ones are four columns. ZAVOROD's 23
        // frames therefore take 6 rows, leaving one spare cell.
        const int cols = c.frames == 1 ? 1 : 4;
        const int rows = (c.frames + cols - 1) / cols;
        // Each cell is fw pixels plus one grid line, with a closing line on the right. For ZAVOROD
        // this is 4 * 45 + 1 = 181, and the stored width rounds up to 184.
        const int used_w = cols * (c.fw + 1) + 1;
        ASSERT_EQ(b.w, (used_w + 3) / 4 * 4);
        // Height gets no padding: for ZAVOROD this is 6 * 61 + 1 = 367.
        ASSERT_EQ(b.h, rows * (c.fh + 1) + 1);
        // Grid lines: one colour, not 0, on every line pixel; padding columns are 0.
        const uint8_t grid = b.at(0, 0);
        EXPECT_NE(grid, 0);
        for (int y = 0; y < b.h; ++y)
            for (int x = 0; x < b.w; ++x) {
                // Lines fall on every (fw+1)-th column and every (fh+1)-th row, only within the
                // used width. The last row, rows * (fh+1), is itself a multiple and so a line.
                const bool on_line = x < used_w && (x % (c.fw + 1) == 0 || y % (c.fh + 1) == 0);
                if (on_line) {
                    // ASSERT leaves the test at the first bad pixel, so one misdrawn line does not
                    // flood the log with thousands of failures.
                    ASSERT_EQ(b.at(x, y), grid) << "grid line at " << x << "," << y;
                } else if (x >= used_w) {
                    ASSERT_EQ(b.at(x, y), 0) << "padding at " << x << "," << y;
                }
            }
        // Every cell is visited, including the spare ones past the last frame.
        for (int i = 0; i < cols * rows; ++i) {
            // Top-left interior pixel of cell i. With 4 columns, cell 5 of ZAVOROD starts at (46,
            // 62).
            const int ox = (i % cols) * (c.fw + 1) + 1, oy = (i / cols) * (c.fh + 1) + 1;
            int drawn = 0, holes = 0, border = 0;
            for (int y = 0; y < c.fh; ++y)
                for (int x = 0; x < c.fw; ++x) {
                    const uint8_t v = b.at(ox + x, oy + y);
                    // ADD_FAILURE records the failure and keeps scanning, so every stray pixel is
                    // reported.
                    if (v == grid) ADD_FAILURE() << "grid colour inside frame " << i << " at " << x << "," << y;
                    if (v != 0) {
                        ++drawn;
                        // The border count covers drawn pixels in the cell's outermost ring of
                        // pixels.
                        if (x == 0 || y == 0 || x == c.fw - 1 || y == c.fh - 1) ++border;
                        continue;
                    }
                    // A lone transparent pixel amid a figure is a hole (a dithered shadow's
                    // checkerboard leaves its diagonals empty, so it is not one).
                    if (x > 0 && y > 0 && x < c.fw - 1 && y < c.fh - 1) {
                        bool enclosed = true;
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx)
                                if ((dx || dy) && b.at(ox + x + dx, oy + y + dy) == 0) enclosed = false;
                        if (enclosed) ++holes;
                    }
                }
            // Cells past the frame count must stay entirely colour 0.
            if (i >= c.frames) {
                EXPECT_EQ(drawn, 0) << "unused cell " << i << " must be empty";
                continue;
            }
            EXPECT_EQ(holes, 0) << "frame " << i;
            if (c.opaque) {
                // A tile counts every pixel as drawn, which also leaves no room for holes.
                EXPECT_EQ(drawn, c.fw * c.fh) << "tile " << i << " must cover its cell";
            } else {
                // More than one eighth must be drawn; for a 44x60 frame, that is above 330 pixels.
                EXPECT_GT(drawn, c.fw * c.fh / 8) << "frame " << i << " is (nearly) empty";
                EXPECT_LT(drawn, c.fw * c.fh) << "frame " << i << " has no transparent surround";
            }
            if (c.edge_free) {
                // Checked only for sheets marked edge_free; ground tiles and the mountain may
                // touch their cell's edge.
                EXPECT_EQ(border, 0) << "frame " << i << " touches its cell border";
            }
        }
    }
}

// Ground tiles laid side by side and the water painted around them must meet without a
// visible seam: each tile wraps onto itself, and the lake of the start screen continues
// the water tiles' surface pixel for pixel at both ends of their row.
TEST(AssetsGfx, WaterAndSwampTilesJoinWithoutSeams) {
    const auto pal = pal_file();
    // Same luma weights as the panel check, looked up through the shared palette.
    auto lum = [&](uint8_t i) { return 0.299 * pal[i][0] + 0.587 * pal[i][1] + 0.114 * pal[i][2]; };
    for (const char* f : {"WATERBOB1.BMP", "WATERBOB2.BMP", "SWAMPBOB1.BMP", "SWAMPBOB2.BMP"}) {
        SCOPED_TRACE(f);
        const Bmp t = load(std::string("BOBS/") + f);
        // An 80-pixel tile plus two grid lines is 82 pixels, padded to 84.
        ASSERT_EQ(t.w, 84);
        // Inner sums, over 80 rows, each row's mean step between neighbouring pixels. The wrap
        // values sum the single step across the seam, one per row or column, so the two are on the
        // same scale.
        double inner = 0, wrap_x = 0, wrap_y = 0;
        for (int k = 0; k < 80; ++k) {
            for (int x = 0; x < 79; ++x) inner += std::abs(lum(t.at(1 + x, 1 + k)) - lum(t.at(2 + x, 1 + k))) / 79.0;
            wrap_x += std::abs(lum(t.at(80, 1 + k)) - lum(t.at(1, 1 + k)));
            wrap_y += std::abs(lum(t.at(1 + k, 80)) - lum(t.at(1 + k, 1)));
        }
        // A seam may be at most twice the typical step, plus an allowance of 1 per row (80 in
        // all).
        EXPECT_LT(wrap_x, 2.0 * inner + 80) << "seam between tiles side by side";
        EXPECT_LT(wrap_y, 2.0 * inner + 80) << "seam between tiles one above the other";
    }
    // The row of water tiles on the start screen spans x 40..599 from y 400 down.
    const Bmp tile = load("BOBS/WATERBOB1.BMP");
    // ARRIVALBACK19 is the start screen with the lake around the tile row.
    const Bmp lake = load("BACKGROUNDS/ARRIVALBACK19.BMP");
    ASSERT_EQ(lake.w, 640);
    // Compares rows 410 to 479. Tile row 1 + y - 400 runs from 11 to 80, the last interior row.
    for (int y = 410; y < 480; ++y) {
        // Column 600, just east of the row of tiles, must repeat the tile's first column (x 1).
        // Column 39, just west of it, must repeat the tile's last column (x 80).
        EXPECT_EQ(lake.at(600, y), tile.at(1 + 0, 1 + y - 400)) << "east end, row " << y;
        EXPECT_EQ(lake.at(39, y), tile.at(1 + 79, 1 + y - 400)) << "west end, row " << y;
    }
}

TEST(AssetsGfx, WorldMapIsAPng) {
    const std::vector<uint8_t> b = read_bytes(kAssets + "/worldmap.png");
    ASSERT_GE(b.size(), 24u);
    // The standard PNG signature.
    const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(sig, sig + 8, b.begin()));
    // The IHDR width and height are big-endian at offsets 16 and 20, after the signature and the
    // chunk's length and type fields.
    const uint32_t w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
    const uint32_t h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
    EXPECT_GE(w, 640u);
    EXPECT_GE(h, 300u);
}

// The generator run again into a fresh folder writes exactly the files the build wrote.
TEST(AssetsGfx, GeneratorOutputIsByteIdenticalAcrossRuns) {
    const fs::path tool = fs::path(TARVOTH_BINARY_DIR) / "tools/assetgen/tarvoth-assetgen";
    ASSERT_TRUE(fs::exists(tool));
    // The process id in the folder name keeps concurrent test runs apart.
    const fs::path out = fs::temp_directory_path() / ("tarvoth-assetgen-" + std::to_string(getpid()));
    // Clears anything left from an earlier run with the same id.
    fs::remove_all(out);
    const std::string cmd = "\"" + tool.string() + "\" \"" + out.string() + "\" > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::map<std::string, fs::path> built, again;
    // Dot-files in the built folder are skipped, so they need no counterpart.
    for (const auto& e : fs::recursive_directory_iterator(kAssets))
        if (e.is_regular_file() && e.path().filename().string()[0] != '.')
            built[fs::relative(e.path(), kAssets).string()] = e.path();
    for (const auto& e : fs::recursive_directory_iterator(out))
        if (e.is_regular_file()) again[fs::relative(e.path(), out).string()] = e.path();
    // More than 50 files guards against a run that writes almost nothing and so trivially matches.
    EXPECT_GT(again.size(), 50u);
    for (const auto& [name, path] : again) {
        auto it = built.find(name);
        if (it == built.end()) {
            ADD_FAILURE() << name << " not in the built asset folder";
            continue;
        }
        EXPECT_TRUE(read_bytes(path) == read_bytes(it->second)) << name << " differs between runs";
    }
    // The reverse check: every built file must be rewritten, so the two file sets are equal.
    for (const auto& [name, path] : built) EXPECT_TRUE(again.count(name)) << name << " not written again";
    fs::remove_all(out);
}

// A folder that cannot be made is reported, with a failing exit status, not passed over.
TEST(AssetsGfx, GeneratorFailsWhenItCannotWrite) {
    const fs::path tool = fs::path(TARVOTH_BINARY_DIR) / "tools/assetgen/tarvoth-assetgen";
    const fs::path log = fs::temp_directory_path() / ("tarvoth-assetgen-err-" + std::to_string(getpid()));
    // /dev/null is a device, not a directory, so no folder can be made under it. Standard error is
    // kept in the log file.
    const std::string cmd = "\"" + tool.string() + "\" /dev/null/assets > /dev/null 2> \"" + log.string() + "\"";
    const int rc = std::system(cmd.c_str());
    // The tool must exit normally with a nonzero status; death by a signal does not count.
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) != 0);
    const std::vector<uint8_t> err = read_bytes(log);
    // The error text must name the path it failed on.
    EXPECT_NE(std::string(err.begin(), err.end()).find("/dev/null/assets"), std::string::npos);
    fs::remove(log);
}
