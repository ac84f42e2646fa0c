// tarvoth-replay: runs the real game without a window, driven by a script of
// key presses and frame counts, printing its state and writing screenshots
// and the mixed audio. Usage:
//   tarvoth-replay [--assets DIR] [--trace] [--wav FILE] SCRIPT|-
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/vid.h"
#include "game/replay.h"

#ifndef TARVOTH_ASSET_DIR
// Default asset folder, used only when --assets is absent and the start folder has no BACKGROUNDS
// subfolder; a build can define it to another path.
#define TARVOTH_ASSET_DIR "assets"
#endif

namespace fs = std::filesystem;

namespace {

// Working directory at launch, recorded before main switches to the asset folder. If current_path
// fails it stays empty, and relative paths then resolve against whatever folder is current when
// they are used.
fs::path start_dir;

void usage()
{
    fprintf(stderr, "usage: tarvoth-replay [--assets DIR] [--trace] [--wav FILE] SCRIPT\n"
                    "       (SCRIPT '-' reads the script from standard input)\n");
}

// Paths in the script and on the command line are relative to where the tool
// was started, not to the asset folder the game runs in.
fs::path from_start(const std::string& p)
{
    const fs::path path(p);
    return path.is_absolute() ? path : start_dir / path;
}

// Screenshot callback handed to replay_run. It copies the last presented 640 x 480 frame into a
// static buffer reused across shots, or uses black when there is none. It then wraps the buffer as
// a 32-bit surface with 2560-byte rows and saves it as PNG. Returns 1 on success and 0 on failure;
// failures are reported on stderr.
int write_shot(const std::string& path)
{
    static std::vector<uint32_t> pixels(640 * 480);
    if (!vid_last_frame(pixels.data(), 640, 480))
        std::fill(pixels.begin(), pixels.end(), 0u);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), 640, 480, 32, 640 * 4,
                                                        SDL_PIXELFORMAT_RGB888);
    if (!s) {
        fprintf(stderr, "tarvoth-replay: shot %s: %s\n", path.c_str(), SDL_GetError());
        return 0;
    }
    const fs::path out = from_start(path);
    const int ok = IMG_SavePNG(s, out.c_str()) == 0;
    if (!ok)
        fprintf(stderr, "tarvoth-replay: cannot write %s: %s\n", out.c_str(), SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

// Writes the low `bytes` bytes of v, least significant first, as RIFF expects; v = 0x1234 with
// bytes = 2 writes 0x34, then 0x12.
void put_le(std::ofstream& f, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Writes the interleaved samples as 16-bit stereo PCM behind a 44-byte header. Returns 1 only if
// every write left the stream good, and 0 if the file cannot be opened.
int write_wav(const fs::path& path, const std::vector<int16_t>& samples)
{
    std::ofstream f(path, std::ios::binary);
    if (!f)
        return 0;
    const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size counts everything after this field: 4 for "WAVE", 24 for the fmt chunk, 8 for
    // the data header, and then the samples, hence 36 + data_bytes.
    put_le(f, 36 + data_bytes, 4);
    f.write("WAVEfmt ", 8);
    put_le(f, 16, 4);
    put_le(f, 1, 2);  // PCM
    put_le(f, 2, 2);  // stereo
    put_le(f, REPLAY_AUDIO_RATE, 4);
    // The byte rate is rate x 2 channels x 2 bytes. It is followed by a block align of 4, one
    // stereo frame, and 16 bits per sample.
    put_le(f, REPLAY_AUDIO_RATE * 4, 4);
    put_le(f, 4, 2);
    put_le(f, 16, 2);
    f.write("data", 4);
    put_le(f, data_bytes, 4);
    // Casting to unsigned keeps the two's-complement bits, so -1 is written as 0xFF 0xFF.
    for (int16_t s : samples)
        put_le(f, static_cast<uint16_t>(s), 2);
    return f.good() ? 1 : 0;
}

// A folder counts as the asset folder when it holds a BACKGROUNDS subfolder. Errors are caught in
// ec and read as false.
bool has_assets(const fs::path& dir)
{
    std::error_code ec;
    return fs::is_directory(dir / "BACKGROUNDS", ec);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string assets;
    std::string wav;
    std::string script_arg;
    bool trace = false;
    // --assets and --wav consume the next argument; a trailing one with no value falls through to
    // the usage error. The first argument that is "-" or does not start with '-' becomes the
    // script, and a second such argument is an error (exit 2).
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--trace") {
            trace = true;
        } else if ((a == "--assets" || a == "--wav") && i + 1 < argc) {
            (a == "--assets" ? assets : wav) = argv[++i];
        } else if (a == "-h" || a == "--help") {
            usage();
            return 0;
        } else if (script_arg.empty() && (a == "-" || a[0] != '-')) {
            script_arg = a;
        } else {
            usage();
            return 2;
        }
    }
    if (script_arg.empty()) {
        usage();
        return 2;
    }

    std::error_code ec;
    start_dir = fs::current_path(ec);

    std::string text;
    if (script_arg == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::ifstream in(from_start(script_arg), std::ios::binary);
        if (!in) {
            fprintf(stderr, "tarvoth-replay: cannot read %s: %s\n", script_arg.c_str(),
                    strerror(errno));
            return 2;
        }
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<ReplayCommand> commands;
    int bad_line = 0;
    std::string reason;
    // A parse failure names the script, or <stdin>, together with the line replay_parse reported.
    if (!replay_parse(text, &commands, &bad_line, &reason)) {
        fprintf(stderr, "tarvoth-replay: %s:%d: %s\n",
                script_arg == "-" ? "<stdin>" : script_arg.c_str(), bad_line, reason.c_str());
        return 2;
    }

    // The game reads its files relative to the working directory.
    fs::path dir = assets.empty() ? (has_assets(start_dir) ? start_dir : fs::path(TARVOTH_ASSET_DIR))
                                  : from_start(assets);
    // The folder is chosen in this order: an explicit --assets, resolved from the start folder;
    // the start folder itself if it has BACKGROUNDS; the compiled default.
    fs::current_path(dir, ec);
    if (ec) {
        fprintf(stderr, "tarvoth-replay: cannot enter the asset folder %s: %s\n", dir.c_str(),
                ec.message().c_str());
        return 1;
    }

    // No window on the desktop, and no real sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 1);

    if (!wav.empty())
        replay_capture_audio(true);
    // When start-up fails, replay_end still runs and its nonzero code is returned. A zero code is
    // mapped to 1, so a failed start never exits 0.
    if (!replay_begin()) {
        const int code = replay_end();
        return code != 0 ? code : 1;
    }
    // replay_end runs before the result is checked, so shutdown happens either way. The WAV is
    // written only after a successful run.
    const int ok = replay_run(commands, stdout, trace, write_shot);
    replay_end();
    if (!ok)
        return 1;
    if (!wav.empty() && !write_wav(from_start(wav), replay_audio())) {
        fprintf(stderr, "tarvoth-replay: cannot write %s\n", from_start(wav).c_str());
        return 1;
    }
    return 0;
}
