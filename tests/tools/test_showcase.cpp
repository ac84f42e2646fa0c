// The showcase program run headless under the dummy video driver: each scene
// for a few frames, its last frame checked pixel by pixel and its summary
// line read.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/gfx/pal.h"

namespace {

namespace fs = std::filesystem;

// The showcase binary in the build tree; the fixture skips every test when it is absent.
const fs::path PROGRAM = fs::path(TARVOTH_BINARY_DIR) / "tarvoth-showcase";

// One captured frame, converted to 24-bit RGB.
struct Shot {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

struct Outcome {
    // -1 when the program did not exit normally.
    int code = -1;
    std::string output;                        // standard output and error
    std::map<std::string, std::string> lines;  // scene name -> summary
    Shot shot;
};

class Showcase : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(PROGRAM)) {
            GTEST_SKIP() << PROGRAM << " is not built";
        }
        // The process id keeps runs of concurrent test binaries in separate folders.
        dir_ = fs::temp_directory_path() / ("tarvoth_showcase_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // dir_ stays empty when SetUp skipped, so nothing is removed then.
        if (!dir_.empty()) {
            fs::remove_all(dir_);
        }
    }

    // Runs the program with args plus a picture of the last frame.
    Outcome run(const std::string& args) {
        Outcome result;
        // Shot and output files share one counter value, and count_ increments once per run, so
        // several runs in one test never overwrite each other.
        const fs::path shot = dir_ / ("shot" + std::to_string(count_) + ".bmp");
        const fs::path out = dir_ / ("out" + std::to_string(count_++) + ".txt");
        // The dummy video driver and null audio driver let the program run headless. Standard
        // output and error go to the same file.
        const std::string command = "SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null '" + PROGRAM.string() + "' " + args +
                                    " --shot '" + shot.string() + "' > '" + out.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        result.output = text.str();
        std::istringstream lines(result.output);
        std::string line;
        while (std::getline(lines, line)) {
            const size_t colon = line.find(": ");
            // rfind with position 0 is a prefix test. "scene lines: box=..." maps "lines" to the
            // text after ": ".
            if (line.rfind("scene ", 0) == 0 && colon != std::string::npos) {
                result.lines[line.substr(6, colon - 6)] = line.substr(colon + 2);
            }
        }
        // If no picture was written, the shot stays 0x0 with no pixels, which scene() catches
        // through its width check.
        if (SDL_Surface* loaded = SDL_LoadBMP(shot.c_str())) {
            // Converts to RGB888 whatever mode the program drew in, so every comparison below uses
            // 0xRRGGBB values.
            SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
            SDL_FreeSurface(loaded);
            if (rgb != nullptr) {
                result.shot.width = rgb->w;
                result.shot.height = rgb->h;
                for (int y = 0; y < rgb->h; ++y) {
                    // Rows are addressed through the pitch, which may exceed width * 4.
                    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgb->pixels) +
                                                                        size_t(y) * size_t(rgb->pitch));
                    for (int x = 0; x < rgb->w; ++x) {
                        // Masks off the unused top byte so pixels compare as plain RGB.
                        result.shot.pixels.push_back(row[x] & 0xFFFFFF);
                    }
                }
                SDL_FreeSurface(rgb);
            }
        }
        return result;
    }

    // Runs one scene for `frames` frames and insists it ran and drew.
    Outcome scene(const std::string& name, int frames, const std::string& extra = "") {
        // extra goes last; when it is empty, the command just ends in a space.
        Outcome r = run("--scene " + name + " --frames " + std::to_string(frames) + " " + extra);
        EXPECT_EQ(r.code, 0) << r.output;
        // The requested scene must report exactly one summary line.
        EXPECT_EQ(r.lines.count(name), 1u) << r.output;
        EXPECT_EQ(r.shot.width, 640) << r.output;
        EXPECT_EQ(r.shot.height, 480);
        return r;
    }

    fs::path dir_;
    // Numbers each run's files within one test.
    int count_ = 0;
};

// "key=value key=value" -> map.
std::map<std::string, std::string> fields(const std::string& summary) {
    std::map<std::string, std::string> out;
    std::istringstream words(summary);
    std::string word;
    // Words without '=' are ignored, and a repeated key keeps its last value.
    while (words >> word) {
        const size_t eq = word.find('=');
        if (eq != std::string::npos) {
            out[word.substr(0, eq)] = word.substr(eq + 1);
        }
    }
    return out;
}

// Splits on commas: "10,20,300,400" gives {10, 20, 300, 400}. std::stoi throws on an empty or
// non-numeric item, which fails the test.
std::vector<int> numbers(const std::string& list) {
    std::vector<int> out;
    std::istringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) {
        out.push_back(std::stoi(item));
    }
    return out;
}

// Mean of the three channels over rows [top, bottom) at full width, on a 0 to 255 scale; an empty
// range gives 0.
double mean_brightness(const Shot& shot, int top, int bottom) {
    double sum = 0;
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const uint32_t p = shot.at(x, y);
            sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
            ++count;
        }
    }
    return count ? sum / (3.0 * count) : 0.0;
}

TEST_F(Showcase, EverySceneStartsAndAFullTourEndsCleanly) {
    // Runs every scene for two frames in one process.
    const Outcome r = run("--all --frames 2");
    EXPECT_EQ(r.code, 0) << r.output;
    for (const char* name : {"lines", "triangles", "polygons", "transitions", "palette", "bobs", "scroll", "text",
                             "hicolor", "windowed", "midi", "input", "log"}) {
        ASSERT_EQ(r.lines.count(name), 1u) << name << "\n" << r.output;
        // No summary may begin with "not ready".
        EXPECT_EQ(r.lines.at(name).rfind("not ready", 0), std::string::npos) << name << ": " << r.lines.at(name);
    }
}

TEST_F(Showcase, RefusesUnknownScenes) {
    const Outcome r = run("--scene nosuch --frames 1");
    // An unknown scene must end with status 2, and the message must name it.
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("nosuch"), std::string::npos) << r.output;
}

TEST_F(Showcase, ClippedLinesStayInsideTheirBox) {
    const Outcome r = scene("lines", 3);
    const auto f = fields(r.lines.at("lines"));
    // The box is left, top, right, bottom, with both ends counted as inside below.
    const std::vector<int> box = numbers(f.at("box"));
    ASSERT_EQ(box.size(), 4u);
    // The summary gives the line colour in hex, matching the 0xRRGGBB form of the shot.
    const uint32_t color = uint32_t(std::stoul(f.at("colour"), nullptr, 16));
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < r.shot.height; ++y) {
        for (int x = 0; x < r.shot.width; ++x) {
            if (r.shot.at(x, y) == color) {
                const bool in = x >= box[0] && x <= box[2] && y >= box[1] && y <= box[3];
                (in ? inside : outside)++;
            }
        }
    }
    // More than 1000 pixels must be drawn inside the box, so an empty frame cannot pass.
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(outside, 0);
}

TEST_F(Showcase, FixedPointTrianglesMatchFloatOnes) {
    // The left half fills with float edges, the right half the same triangles
    // with 16.16 fixed-point edges: they may differ only on the edges, by a
    // pixel.
    const Outcome r = scene("triangles", 7);
    // True when any neighbour within the same half differs from the pixel. Offset 0 selects the
    // left half and 320 the right; x is clipped to the half, and rows 100 to 394 keep y ± 1 on
    // screen.
    auto on_edge = [&](int x, int y, int offset) {
        const uint32_t c = r.shot.at(x + offset, y);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx;
                if (nx >= 0 && nx < 320 && r.shot.at(nx + offset, y + dy) != c) {
                    return true;
                }
            }
        }
        return false;
    };
    int drawn = 0;
    int differ = 0;
    int inside = 0;
    for (int y = 100; y < 395; ++y) {
        for (int x = 0; x < 320; ++x) {
            const uint32_t left = r.shot.at(x, y);
            drawn += left != 0;
            if (left != r.shot.at(x + 320, y)) {
                ++differ;
                // Counts differing pixels that are interior in both halves; any such pixel is a
                // real mismatch.
                inside += !on_edge(x, y, 0) && !on_edge(x, y, 320);
            }
        }
    }
    EXPECT_GT(drawn, 20000);
    EXPECT_EQ(inside, 0) << differ << " pixels differ of " << drawn << " drawn";
    // Fewer than 5% of drawn pixels may differ.
    EXPECT_LT(differ, drawn / 20);
}

TEST_F(Showcase, FilledPolygonCoversItsArea) {
    const Outcome r = scene("polygons", 5);
    const auto f = fields(r.lines.at("polygons"));
    // The polygon's fill colour in hex, plus its centre and radius.
    const uint32_t color = uint32_t(std::stoul(f.at("table_fill"), nullptr, 16));
    const std::vector<int> centre = numbers(f.at("centre"));
    const double radius = std::stod(f.at("radius"));
    int area = 0;
    // A 201x201 square around the centre, so the polygon must lie within 100 pixels of it.
    for (int y = centre[1] - 100; y <= centre[1] + 100; ++y) {
        for (int x = centre[0] - 100; x <= centre[0] + 100; ++x) {
            area += r.shot.at(x, y) == color;
        }
    }
    // A regular decagon of that radius.
    const double expected = 0.5 * 10 * radius * radius * std::sin(2 * M_PI / 10);
    // A regular n-gon has area n/2 · r² · sin(2π/n). For r = 100, that is about 29389, with 5%
    // allowed either way.
    EXPECT_NEAR(area, expected, expected * 0.05);
}

TEST_F(Showcase, TransitionsFadeThePicture) {
    // One frame of picture, then an effect every second frame: fade to black,
    // then fade to white.
    const Outcome picture = scene("transitions", 1);
    // Two frames complete effect 0 and four complete both.
    const Outcome black = scene("transitions", 2);
    const Outcome white = scene("transitions", 4);
    EXPECT_EQ(fields(black.lines.at("transitions")).at("ran"), "0");
    EXPECT_EQ(fields(white.lines.at("transitions")).at("ran"), "0,1");
    // The picture must be neither near black nor near white, so both fades are measurable.
    const double before = mean_brightness(picture.shot, 40, 400);
    EXPECT_GT(before, 20.0);
    EXPECT_LT(before, 230.0);
    EXPECT_LT(mean_brightness(black.shot, 40, 400), 3.0);
    EXPECT_GT(mean_brightness(white.shot, 40, 400), 240.0);
}

TEST_F(Showcase, PaletteRotatesOneEntryUpAndFileRoundTrips) {
    // The band shows entries 224..255 in 10-pixel stripes from x = 300; they
    // rotate on even frames, so five frames rotate once more than three.
    const Outcome a = scene("palette", 3);
    // Five frames rotate the band once more than three.
    const Outcome b = scene("palette", 5);
    const auto f = fields(a.lines.at("palette"));
    // All 256 entries must match after the palette file is written and read back.
    EXPECT_EQ(f.at("file_equal"), "256");
    EXPECT_EQ(f.at("blinkers"), "0,1,2");
    int moved = 0;
    for (int k = 0; k < 32; ++k) {
        // Samples stripe k's centre (x + 5) on row 160. After one more rotation its colour must
        // appear one stripe to the right, with stripe 31 wrapping to stripe 0.
        const uint32_t before = a.shot.at(300 + k * 10 + 5, 160);
        const uint32_t after = b.shot.at(300 + ((k + 1) % 32) * 10 + 5, 160);
        EXPECT_EQ(after, before) << "stripe " << k;
        moved += b.shot.at(300 + k * 10 + 5, 160) != before;
    }
    // More than half the stripes must change colour, so a band of equal colours cannot pass.
    EXPECT_GT(moved, 16);
}

TEST_F(Showcase, BlinkingColoursAlternate) {
    // The first blinker (entry 220, square at x 320..379) starts off (grey)
    // and turns red after its off time, then back.
    const uint32_t off = 0x141414;
    // Each sample is at the centre of the first blinker's square; 2, 10 and 20 frames fall in its
    // off, on and off phases.
    const uint32_t on = 0xFF0000;
    const Outcome first = scene("palette", 2);
    const Outcome second = scene("palette", 10);
    const Outcome third = scene("palette", 20);
    EXPECT_EQ(first.shot.at(350, 320), off);
    EXPECT_EQ(second.shot.at(350, 320), on);
    EXPECT_EQ(third.shot.at(350, 320), off);
}

TEST_F(Showcase, BobsBounceWrapAndClone) {
    const Outcome r = scene("bobs", 30);
    const auto f = fields(r.lines.at("bobs"));
    // Both values are given as "x,y" of the bob's top-left corner.
    const std::vector<int> bounce = numbers(f.at("bounce"));
    const std::vector<int> wrap = numbers(f.at("wrap"));
    EXPECT_EQ(f.at("clone_flag"), "1");
    // Started at x = 500 moving right 6 a frame: it has come round.
    EXPECT_LT(wrap[0], 500);
    // The 56x52 bouncing bob stays fully on screen, with its top at or below y 40.
    EXPECT_GE(bounce[0], 0);
    EXPECT_LE(bounce[0] + 56, 640);
    EXPECT_GE(bounce[1], 40);
    EXPECT_LE(bounce[1] + 52, 480);
    int lit = 0;
    for (int y = bounce[1]; y < bounce[1] + 52; ++y) {
        for (int x = bounce[0]; x < bounce[0] + 56; ++x) {
            lit += r.shot.at(x, y) != 0;
        }
    }
    // More than 300 of the 2912 pixels in the bob's rectangle must be drawn.
    EXPECT_GT(lit, 300) << "the bouncing bob is drawn where it says it is";
}

TEST_F(Showcase, ImageScrollsFourPixelsAFrame) {
    const Outcome a = scene("scroll", 1);
    const Outcome b = scene("scroll", 2);
    int differ = 0;
    // In rows 45 to 289, the frame-1 pixel at x appears at x + 4 in frame 2, wrapping at 640.
    for (int y = 45; y < 290; ++y) {
        for (int x = 0; x < 640; ++x) {
            differ += b.shot.at((x + 4) % 640, y) != a.shot.at(x, y);
        }
    }
    EXPECT_EQ(differ, 0);
    int band_same = 0;
    int band_total = 0;
    // Rows 335 to 424 shift 8 pixels left instead; at least 90% must match.
    for (int y = 335; y < 425; ++y) {
        for (int x = 0; x < 640; ++x) {
            band_same += b.shot.at((x + 640 - 8) % 640, y) == a.shot.at(x, y);
            ++band_total;
        }
    }
    EXPECT_GT(band_same, band_total * 9 / 10);
}

TEST_F(Showcase, IndexedTextTakesThePaletteColours) {
    PaletteEntry palette[256] = {};
    // pal_load_file is expected to report 1 after reading the text palette.
    ASSERT_EQ(pal_load_file((fs::path(TARVOTH_ASSET_DIR) / "PALDATA2.PAL").c_str(), palette), 1);
    const Outcome r = scene("text", 2);
    // The background is sampled near the bottom-left. An entry equal to it is skipped, since its
    // text could not be told apart.
    const uint32_t background = r.shot.at(2, 470);
    int checked = 0;
    // Each even index 0 to 254 has one cell: 8 columns 78 apart and 16 rows 21 apart. For example,
    // i = 9 (index 18) starts at (92, 71).
    for (int i = 0; i < 128; ++i) {
        const PaletteEntry& e = palette[2 * i];
        const uint32_t color = (uint32_t(e.red) << 16) | (uint32_t(e.green) << 8) | e.blue;
        if (color == background) {
            continue;
        }
        const int x0 = 14 + (i % 8) * 78;
        const int y0 = 50 + (i / 8) * 21;
        int hits = 0;
        for (int y = y0; y < y0 + 20; ++y) {
            for (int x = x0; x < x0 + 40; ++x) {
                hits += r.shot.at(x, y) == color;
            }
        }
        // At least 10 pixels of that exact colour must appear in the cell's 40x20 box.
        EXPECT_GE(hits, 10) << "index " << 2 * i;
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

TEST_F(Showcase, SixteenBitModeShowsMoreColoursThanAPalette) {
    const Outcome r = scene("hicolor", 3);
    EXPECT_EQ(fields(r.lines.at("hicolor")).at("bpp"), "16");
    // More than 1000 distinct colours is beyond the 256 an 8-bit palette can show.
    std::set<uint32_t> colours(r.shot.pixels.begin(), r.shot.pixels.end());
    EXPECT_GT(colours.size(), 1000u);
}

TEST_F(Showcase, WindowedModeIsAWindowOfTheScreenSize) {
    const Outcome r = scene("windowed", 3);
    const auto f = fields(r.lines.at("windowed"));
    EXPECT_EQ(f.at("windowed"), "1");
    EXPECT_EQ(f.at("bpp"), "8");
    EXPECT_EQ(f.at("window"), "640x480");
}

TEST_F(Showcase, ControllerAxesAndButtonsShow) {
    // The simulated controller holds X full right, Y full up, button 3 and
    // the hat right; one more button walks along (button 11 by frame 19).
    const Outcome r = scene("input", 20, "--virtual-controller");
    const auto f = fields(r.lines.at("input"));
    EXPECT_EQ(f.at("controller"), "1");
    EXPECT_EQ(f.at("x"), "100");
    EXPECT_EQ(f.at("y"), "-100");
    // Button 3 is held throughout, and the walking button has reached 11.
    EXPECT_EQ(f.at("held"), "3,11");
    EXPECT_EQ(f.at("hat"), "9000");
    // Bars are 200 pixels from x = 20: X is filled to its end, Y not at all.
    EXPECT_EQ(r.shot.at(215, 156), r.shot.at(25, 156));
    // The Y bar, on row 176, is unfilled: its start differs from the filled X bar and matches its
    // own end.
    EXPECT_NE(r.shot.at(25, 156), r.shot.at(25, 176));
    EXPECT_EQ(r.shot.at(25, 176), r.shot.at(215, 176));
    // Button boxes are 24 pixels apart from x = 20, y = 280.
    EXPECT_NE(r.shot.at(20 + 3 * 24 + 10, 290), r.shot.at(20 + 10, 290));
    // Held buttons draw alike: button 3 differs from unheld button 0, and button 11 matches button
    // 3.
    EXPECT_EQ(r.shot.at(20 + 11 * 24 + 10, 290), r.shot.at(20 + 3 * 24 + 10, 290));
}

TEST_F(Showcase, ModeRoundTripLeavesTheDisplayAsItWas) {
    // Through the 16-bit and windowed modes and a palette that rotates, then
    // back: the lines scene looks exactly as when it runs alone.
    const Outcome alone = scene("lines", 3);
    // Every scene in the tour runs 3 frames, like the lone lines run.
    const Outcome tour = run("--scene palette,hicolor,windowed,lines --frames 3");
    EXPECT_EQ(tour.code, 0) << tour.output;
    ASSERT_EQ(tour.shot.pixels.size(), alone.shot.pixels.size());
    // The two frames must match pixel for pixel.
    EXPECT_TRUE(tour.shot.pixels == alone.shot.pixels);
}

TEST_F(Showcase, MidiSongPlaysAudibly) {
    // Skipped when the songs were not generated or the SoundFont is missing.
    if (!fs::exists(fs::path(TARVOTH_ASSET_DIR) / "MIDI") || !fs::exists("/usr/share/sounds/sf2/TimGM6mb.sf2")) {
        GTEST_SKIP() << "no generated songs or no SoundFont";
    }
    const Outcome r = scene("midi", 10);
    const auto f = fields(r.lines.at("midi"));
    EXPECT_GE(std::stoi(f.at("songs")), 1);
    EXPECT_EQ(f.at("current"), "0");
    EXPECT_EQ(f.at("status"), "2");
    EXPECT_GT(std::stoi(f.at("peak")), 1000);
}

TEST_F(Showcase, LogSceneWritesTheFile) {
    const fs::path log = dir_ / "showcase.log";
    // The log path is quoted on the command line.
    const Outcome r = scene("log", 12, "--log '" + log.string() + "'");
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    const std::string contents = text.str();
    // The log must name its own path, include frames 0 and 10 of the 12 run, and record the
    // closing.
    EXPECT_NE(contents.find(log.string()), std::string::npos) << contents;
    EXPECT_NE(contents.find("frame 0:"), std::string::npos) << contents;
    EXPECT_NE(contents.find("frame 10:"), std::string::npos) << contents;
    EXPECT_NE(contents.find("Closing"), std::string::npos) << contents;
}

}  // namespace
