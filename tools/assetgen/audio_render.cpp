// Renders standard MIDI files offline with FluidSynth (no audio driver: the player is
// timed by the rendered sample count), folds loop tails and resamples to the file rate.
#include "tools/assetgen/audio_render.h"

#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>

namespace {

// FluidSynth reports through process-wide log hooks, called on the thread that made the
// call: each rendering thread keeps its own last error for our message.
thread_local std::string g_fluid_error;
fluid_log_function_t g_old_log[LAST_LOG_LEVEL];

void fluid_log_quiet(int level, const char* message, void*) {
    if ((level == FLUID_PANIC || level == FLUID_ERR) && message != nullptr) g_fluid_error = message;
}

struct SettingsDeleter { void operator()(fluid_settings_t* p) const { delete_fluid_settings(p); } };
struct SynthDeleter { void operator()(fluid_synth_t* p) const { delete_fluid_synth(p); } };
struct PlayerDeleter { void operator()(fluid_player_t* p) const { delete_fluid_player(p); } };

std::string fluid_reason() {
    return g_fluid_error.empty() ? std::string() : " (" + g_fluid_error + ")";
}

// Zeroth-order modified Bessel function, for the Kaiser window.
double bessel_i0(double x) {
    double sum = 1.0, term = 1.0;
    for (int k = 1; k < 40; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
        if (term < 1e-12 * sum) break;
    }
    return sum;
}

// Windowed-sinc low-pass with its -6 dB point 700 Hz below the output Nyquist
// frequency; about 70 dB of stop band, unity gain at DC.
constexpr size_t TAPS = 161;

std::array<float, TAPS> lowpass_taps(int in_rate, int out_rate) {
    constexpr double BETA = 7.0;
    const double fc = (0.5 * out_rate - 700.0) / in_rate;
    std::array<double, TAPS> h{};
    double sum = 0.0;
    const double mid = (TAPS - 1) / 2.0;
    for (size_t i = 0; i < TAPS; ++i) {
        const double t = static_cast<double>(i) - mid;
        const double sinc = t == 0.0 ? 2.0 * fc : std::sin(2.0 * std::numbers::pi * fc * t) / (std::numbers::pi * t);
        const double r = t / mid;
        const double window = bessel_i0(BETA * std::sqrt(std::max(0.0, 1.0 - r * r))) / bessel_i0(BETA);
        h[i] = sinc * window;
        sum += h[i];
    }
    std::array<float, TAPS> taps{};
    for (size_t i = 0; i < TAPS; ++i) taps[i] = static_cast<float>(h[i] / sum);
    return taps;
}

}  // namespace

void render_begin() {
    for (int level = 0; level < LAST_LOG_LEVEL; ++level)
        g_old_log[level] = fluid_set_log_function(level, fluid_log_quiet, nullptr);
    // The first synthesiser fills FluidSynth's shared tables without a lock: make it here,
    // before any rendering threads start.
    if (fluid_settings_t* settings = new_fluid_settings()) {
        if (fluid_synth_t* synth = new_fluid_synth(settings)) delete_fluid_synth(synth);
        delete_fluid_settings(settings);
    }
}

void render_end() {
    for (int level = 0; level < LAST_LOG_LEVEL; ++level)
        fluid_set_log_function(level, g_old_log[level], nullptr);
}

std::vector<float> render_decimate(std::span<const float> in, int in_rate, int out_rate,
                                   bool circular) {
    const size_t factor = static_cast<size_t>(in_rate / out_rate);
    const std::array<float, TAPS> taps = lowpass_taps(in_rate, out_rate);
    constexpr size_t half = TAPS / 2;
    const size_t n = in.size();
    // The block with `half` samples of context on either side: the other end of the loop,
    // or silence.
    std::vector<float> padded(n + 2 * half, 0.0f);
    std::copy(in.begin(), in.end(), padded.begin() + static_cast<ptrdiff_t>(half));
    if (circular && n > 0) {
        for (size_t i = 0; i < half; ++i) {
            padded[i] = in[(n - (half - i) % n) % n];
            padded[half + n + i] = in[i % n];
        }
    }
    // The taps are symmetric: pair the samples that share a tap, and keep four running
    // sums so the additions do not wait on each other.
    const float* h = taps.data();
    constexpr size_t last = TAPS - 1;  // h[k] pairs with h[last - k] for k < half
    std::vector<float> out(n / factor);
    for (size_t j = 0; j < out.size(); ++j) {
        const float* x = padded.data() + j * factor;
        float acc[4] = {h[half] * x[half], 0.0f, 0.0f, 0.0f};
        static_assert(half % 4 == 0);
        for (size_t k = 0; k < half; k += 4)
            for (size_t m = 0; m < 4; ++m) acc[m] += h[k + m] * (x[k + m] + x[last - k - m]);
        out[j] = (acc[0] + acc[1]) + (acc[2] + acc[3]);
    }
    return out;
}

bool render_song(std::span<const uint8_t> smf, uint64_t frames, bool loops, int out_rate,
                 float peak, std::vector<float>& out, std::string& error) {
    if (out_rate <= 0 || RENDER_RATE % out_rate != 0) {
        error = "output rate " + std::to_string(out_rate) + " Hz does not divide " +
                std::to_string(RENDER_RATE) + " Hz";
        return false;
    }
    const uint64_t factor = static_cast<uint64_t>(RENDER_RATE / out_rate);
    // FluidSynth starts notes on 64-frame block boundaries: a loop that is not a whole
    // number of blocks would start its notes at a different offset than the ring-out
    // folded onto it.
    constexpr uint64_t SYNTH_BLOCK = 64;
    if (frames == 0 || (loops && (frames % factor != 0 || frames % SYNTH_BLOCK != 0))) {
        error = "song length of " + std::to_string(frames) + " frames does not make a loop of whole " +
                "synthesiser blocks and whole frames at " + std::to_string(out_rate) + " Hz";
        return false;
    }
    if (std::FILE* f = std::fopen(RENDER_SOUNDFONT, "rb")) {
        std::fclose(f);
    } else {
        error = std::string("SoundFont ") + RENDER_SOUNDFONT +
                " is missing (install the timgm6mb-soundfont package)";
        return false;
    }

    g_fluid_error.clear();
    std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(new_fluid_settings());
    if (!settings) {
        error = "FluidSynth could not create its settings" + fluid_reason();
        return false;
    }
    fluid_settings_setnum(settings.get(), "synth.sample-rate", RENDER_RATE);
    fluid_settings_setnum(settings.get(), "synth.gain", 0.4);
    fluid_settings_setint(settings.get(), "synth.polyphony", 256);
    fluid_settings_setint(settings.get(), "synth.cpu-cores", 1);
    fluid_settings_setint(settings.get(), "synth.reverb.active", 1);
    fluid_settings_setint(settings.get(), "synth.chorus.active", 1);
    fluid_settings_setstr(settings.get(), "player.timing-source", "sample");
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings.get()));
    if (!synth) {
        error = "FluidSynth could not create a synthesiser" + fluid_reason();
        return false;
    }
    if (fluid_synth_sfload(synth.get(), RENDER_SOUNDFONT, 1) == FLUID_FAILED) {
        error = std::string("SoundFont ") + RENDER_SOUNDFONT + " could not be loaded" + fluid_reason();
        return false;
    }
    std::unique_ptr<fluid_player_t, PlayerDeleter> player(new_fluid_player(synth.get()));
    if (!player || fluid_player_add_mem(player.get(), smf.data(), smf.size()) != FLUID_OK ||
        fluid_player_play(player.get()) != FLUID_OK) {
        error = "FluidSynth refused the MIDI data" + fluid_reason();
        return false;
    }

    // Long enough for every release and the reverb to die away.
    const uint64_t tail = 4 * static_cast<uint64_t>(RENDER_RATE);
    const uint64_t total = frames + tail;
    std::vector<float> left(total), right(total);
    constexpr int BLOCK = 512;
    for (uint64_t pos = 0; pos < total; pos += BLOCK) {
        const int len = static_cast<int>(std::min<uint64_t>(BLOCK, total - pos));
        if (fluid_synth_write_float(synth.get(), len, left.data() + pos, 0, 1, right.data() + pos, 0, 1) !=
            FLUID_OK) {
            error = "FluidSynth failed while rendering" + fluid_reason();
            return false;
        }
    }
    player.reset();
    synth.reset();

    std::vector<float> mono;
    if (loops) {
        mono.assign(frames, 0.0f);
        for (uint64_t i = 0; i < total; ++i) mono[i % frames] += 0.5f * (left[i] + right[i]);
    } else {
        // Keep the ring-out until it is 60 dB below the loudest sample.
        float loudest = 0.0f;
        for (uint64_t i = 0; i < total; ++i) loudest = std::max(loudest, std::fabs(left[i] + right[i]));
        const float floor = loudest * 1e-3f;
        uint64_t end = frames;
        for (uint64_t i = total; i-- > frames;) {
            if (std::fabs(left[i] + right[i]) > floor) {
                end = i + 1;
                break;
            }
        }
        end = std::min(total, end + RENDER_RATE / 50);
        end -= end % (2 * factor);  // whole output frames, an even number of them
        mono.resize(end);
        for (uint64_t i = 0; i < end; ++i) mono[i] = 0.5f * (left[i] + right[i]);
    }

    out = render_decimate(mono, RENDER_RATE, out_rate, loops);
    float loudest = 0.0f;
    for (float s : out) loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0.0f) {
        error = "the song rendered silent";
        return false;
    }
    const float gain = peak / loudest;
    for (float& s : out) s *= gain;
    if (!loops) {
        // A short fade at each end so the file starts and stops without a click.
        const size_t fade_in = static_cast<size_t>(out_rate / 500);
        const size_t fade_out = static_cast<size_t>(out_rate / 20);
        for (size_t i = 0; i < fade_in && i < out.size(); ++i) out[i] *= static_cast<float>(i) / fade_in;
        for (size_t i = 0; i < fade_out && i < out.size(); ++i)
            out[out.size() - 1 - i] *= static_cast<float>(i) / fade_out;
    }
    return true;
}
