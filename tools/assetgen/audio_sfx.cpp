// Sound effect synthesis: each effect layers a few simple sources (filtered noise, pitch
// sweeps, a formant "voice", metallic partials) under envelopes, then is cleaned up
// (DC removed, levelled, faded at both ends).
#include "tools/assetgen/audio_sfx.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>

namespace {

constexpr float TWO_PI = 6.28318530718f;

// White noise in -1..1 from a fixed seed.
struct Noise {
    uint32_t state;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

// Second-order filter (bilinear designs), transposed direct form II.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;

    void design(int kind, float freq, float q, int rate) {
        const float w = TWO_PI * std::clamp(freq, 10.0f, 0.45f * rate) / rate;
        const float alpha = std::sin(w) / (2.0f * q);
        const float c = std::cos(w);
        const float a0 = 1.0f + alpha;
        float n0, n1, n2;
        if (kind == 0) {  // low-pass
            n0 = (1.0f - c) / 2.0f; n1 = 1.0f - c; n2 = n0;
        } else if (kind == 1) {  // high-pass
            n0 = (1.0f + c) / 2.0f; n1 = -(1.0f + c); n2 = n0;
        } else {  // band-pass, 0 dB at the centre
            n0 = alpha; n1 = 0.0f; n2 = -alpha;
        }
        b0 = n0 / a0; b1 = n1 / a0; b2 = n2 / a0;
        a1 = -2.0f * c / a0; a2 = (1.0f - alpha) / a0;
    }
    void lowpass(float f, float q, int rate) { design(0, f, q, rate); }
    void highpass(float f, float q, int rate) { design(1, f, q, rate); }
    void bandpass(float f, float q, int rate) { design(2, f, q, rate); }

    float run(float x) {
        const float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// Exponential glide from f0 to f1 over `time` seconds, then held.
float glide(float t, float time, float f0, float f1) {
    return f0 * std::pow(f1 / f0, std::min(t / time, 1.0f));
}

// Smooth rise over `attack` seconds, then exponential decay with time constant `tau`;
// silent before `start`.
float envelope(float t, float start, float attack, float tau) {
    t -= start;
    if (t < 0.0f) return 0.0f;
    if (t < attack) {
        const float s = std::sin(0.5f * 3.14159265f * t / attack);
        return s * s;
    }
    return std::exp(-(t - attack) / tau);
}

// Band-limited sawtooth (polyBLEP), so falling pitches do not alias.
struct Saw {
    float phase = 0.0f;
    float next(float freq, int rate) {
        const float dt = freq / rate;
        phase += dt;
        if (phase >= 1.0f) phase -= 1.0f;
        float v = 2.0f * phase - 1.0f;
        if (phase < dt) {
            const float x = phase / dt;
            v -= x + x - x * x - 1.0f;
        } else if (phase > 1.0f - dt) {
            const float x = (phase - 1.0f) / dt;
            v -= x * x + x + x + 1.0f;
        }
        return v;
    }
};

struct Sine {
    float phase = 0.0f;
    float next(float freq, int rate) {
        phase += freq / rate;
        phase -= std::floor(phase);
        return std::sin(TWO_PI * phase);
    }
};

// A throat: three formant band-passes in parallel over a buzzing source.
struct Formants {
    std::array<Biquad, 3> bands;
    std::array<float, 3> gains{};
    Formants(std::array<float, 3> freqs, std::array<float, 3> level, int rate) : gains(level) {
        const std::array<float, 3> q = {5.0f, 8.0f, 10.0f};
        for (size_t i = 0; i < 3; ++i) bands[i].bandpass(freqs[i], q[i], rate);
    }
    float run(float x) {
        float y = 0.0f;
        for (size_t i = 0; i < 3; ++i) y += gains[i] * bands[i].run(x);
        return y;
    }
};

// Removes DC, levels the effect to `peak` and fades both ends so it starts and stops
// without a click.
std::vector<float> finish(std::vector<float> s, int rate, float peak) {
    float prev_in = 0.0f, prev_out = 0.0f;
    const float r = 1.0f - TWO_PI * 25.0f / rate;
    for (float& v : s) {
        const float y = v - prev_in + r * prev_out;
        prev_in = v;
        prev_out = y;
        v = y;
    }
    float loudest = 0.0f;
    for (float v : s) loudest = std::max(loudest, std::fabs(v));
    const float gain = loudest > 0.0f ? peak / loudest : 0.0f;
    const size_t fade_in = static_cast<size_t>(rate * 0.003f);
    const size_t fade_out = static_cast<size_t>(rate * 0.015f);
    for (size_t i = 0; i < s.size(); ++i) {
        float g = gain;
        if (i < fade_in) g *= static_cast<float>(i) / fade_in;
        const size_t from_end = s.size() - 1 - i;
        if (from_end < fade_out) g *= static_cast<float>(from_end) / fade_out;
        s[i] *= g;
    }
    return s;
}

// An even number of samples, so the WAV's data chunk needs no pad byte (some readers
// mishandle it).
size_t frames(int rate, float seconds) { return static_cast<size_t>(rate * seconds) & ~size_t{1}; }

// The hero's sword swing: a band of air rushing up in pitch and back down. It starts at
// full strength within a few milliseconds because the game restarts it on every attack frame.
std::vector<float> make_attack(int rate) {
    std::vector<float> s(frames(rate, 0.28f));
    Noise noise{0x1234567u};
    Biquad band, air;
    air.highpass(3500.0f, 0.7f, rate);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        if (i % 16 == 0) {
            const float f = t < 0.06f ? glide(t, 0.06f, 700.0f, 2800.0f)
                                      : glide(t - 0.06f, 0.2f, 2800.0f, 900.0f);
            band.bandpass(f, 1.6f, rate);
        }
        const float n = noise.next();
        const float e = envelope(t, 0.0f, 0.02f, 0.07f);
        s[i] = e * (band.run(n) + 0.12f * air.run(n));
    }
    return finish(std::move(s), rate, 0.7f);
}

// A heavy blow on a body: a falling thump with a short crack of noise.
void add_impact(std::vector<float>& s, int rate, uint32_t seed, float f0, float f1, float tau,
                float crack_hz, float level) {
    Noise noise{seed};
    Biquad crack;
    crack.lowpass(crack_hz, 0.8f, rate);
    Sine body;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float thump = body.next(glide(t, 0.12f, f0, f1), rate) * envelope(t, 0.0f, 0.003f, tau);
        const float hiss = crack.run(noise.next()) * envelope(t, 0.0f, 0.001f, 0.025f);
        s[i] += level * (std::tanh(1.5f * thump) + 0.8f * hiss);
    }
}

// A voiced cry: a buzzing source gliding from f0 to f1, shaped by a vowel's formants, with
// a little noise in the pitch for a rough throat.
void add_voice(std::vector<float>& s, int rate, uint32_t seed, float start, float f0, float f1,
               std::array<float, 3> vowel, float attack, float tau, float roughness, float level) {
    Noise noise{seed};
    Biquad wobble;
    wobble.lowpass(40.0f, 0.7f, rate);
    Saw source;
    Formants throat(vowel, {1.0f, 0.55f, 0.25f}, rate);
    const float length = static_cast<float>(s.size()) / rate - start;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float f = glide(std::max(t - start, 0.0f), length, f0, f1) *
                        (1.0f + roughness * wobble.run(noise.next()));
        s[i] += level * envelope(t, start, attack, tau) * throat.run(source.next(f, rate));
    }
}

constexpr std::array<float, 3> VOWEL_UH = {620.0f, 1150.0f, 2400.0f};
constexpr std::array<float, 3> VOWEL_AH = {730.0f, 1200.0f, 2550.0f};
constexpr std::array<float, 3> VOWEL_EH = {500.0f, 1750.0f, 2600.0f};
constexpr std::array<float, 3> VOWEL_OH = {430.0f, 800.0f, 2500.0f};

// The hero strikes a firbolg: a solid thud and a low grunt.
std::vector<float> make_firbolg_damage(int rate) {
    std::vector<float> s(frames(rate, 0.32f), 0.0f);
    add_impact(s, rate, 0x9E3779B9u, 160.0f, 55.0f, 0.07f, 2500.0f, 1.0f);
    add_voice(s, rate, 0x7F4A7C15u, 0.02f, 125.0f, 88.0f, VOWEL_UH, 0.03f, 0.08f, 0.3f, 2.2f);
    return finish(std::move(s), rate, 0.85f);
}

// The hero strikes a fomorian: a wet splat and a higher, wavering squeal.
std::vector<float> make_fomorian_damage(int rate) {
    std::vector<float> s(frames(rate, 0.36f), 0.0f);
    Noise noise{0x51ED270Bu};
    Biquad splat;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        if (i % 16 == 0) splat.lowpass(glide(t, 0.15f, 3500.0f, 400.0f), 2.0f, rate);
        s[i] = 0.7f * splat.run(noise.next()) * envelope(t, 0.0f, 0.002f, 0.05f);
    }
    add_impact(s, rate, 0x2545F491u, 220.0f, 80.0f, 0.05f, 1800.0f, 0.6f);
    std::vector<float> cry(s.size(), 0.0f);
    add_voice(cry, rate, 0x6C8E9CF5u, 0.015f, 480.0f, 260.0f, VOWEL_EH, 0.02f, 0.1f, 0.15f, 2.0f);
    // A fast tremble on the squeal.
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        s[i] += cry[i] * (0.75f + 0.25f * std::sin(TWO_PI * 22.0f * t));
    }
    return finish(std::move(s), rate, 0.8f);
}

// A firbolg's club lands on the hero: a deep boom with a woody knock.
std::vector<float> make_firbolg_attack(int rate) {
    std::vector<float> s(frames(rate, 0.3f), 0.0f);
    add_impact(s, rate, 0x3C6EF372u, 110.0f, 42.0f, 0.11f, 900.0f, 1.0f);
    Sine knock;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        s[i] += 0.45f * knock.next(glide(t, 0.05f, 700.0f, 600.0f), rate) * envelope(t, 0.0f, 0.001f, 0.025f);
    }
    return finish(std::move(s), rate, 0.85f);
}

// A fomorian's claws rake the hero: two quick scrapes and a hiss.
std::vector<float> make_fomorian_attack(int rate) {
    std::vector<float> s(frames(rate, 0.32f), 0.0f);
    Noise noise{0xA54FF53Au};
    Biquad first, second, hiss;
    hiss.highpass(2500.0f, 0.7f, rate);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        if (i % 16 == 0) {
            first.bandpass(glide(t, 0.09f, 2600.0f, 1200.0f), 2.5f, rate);
            second.bandpass(glide(std::max(t - 0.11f, 0.0f), 0.09f, 2300.0f, 1000.0f), 2.5f, rate);
        }
        const float n = noise.next();
        s[i] = first.run(n) * envelope(t, 0.0f, 0.008f, 0.035f) +
               0.8f * second.run(n) * envelope(t, 0.11f, 0.008f, 0.035f) +
               0.08f * hiss.run(n) * envelope(t, 0.02f, 0.04f, 0.08f);
    }
    add_voice(s, rate, 0x510E527Fu, 0.03f, 170.0f, 140.0f, VOWEL_AH, 0.04f, 0.1f, 0.6f, 0.6f);
    return finish(std::move(s), rate, 0.8f);
}

// A boss strikes the hero: a heavy, distorted boom under a roar.
std::vector<float> make_boss_attack(int rate) {
    std::vector<float> s(frames(rate, 0.55f), 0.0f);
    add_impact(s, rate, 0x9B05688Cu, 90.0f, 32.0f, 0.2f, 500.0f, 1.2f);
    add_voice(s, rate, 0x1F83D9ABu, 0.0f, 78.0f, 58.0f, VOWEL_AH, 0.06f, 0.2f, 0.5f, 2.5f);
    return finish(std::move(s), rate, 0.88f);
}

// The hero strikes a boss: a clang on armour and a low groan.
std::vector<float> make_boss_damage(int rate) {
    std::vector<float> s(frames(rate, 0.5f), 0.0f);
    constexpr std::array<float, 5> partial = {523.0f, 1347.0f, 2210.0f, 3172.0f, 4410.0f};
    constexpr std::array<float, 5> level = {1.0f, 0.7f, 0.5f, 0.35f, 0.2f};
    constexpr std::array<float, 5> tau = {0.28f, 0.18f, 0.12f, 0.09f, 0.06f};
    std::array<Sine, 5> ring{};
    Noise noise{0x5BE0CD19u};
    Biquad hit;
    hit.bandpass(1800.0f, 1.0f, rate);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        float v = 0.0f;
        for (size_t k = 0; k < partial.size(); ++k)
            v += level[k] * ring[k].next(partial[k], rate) * envelope(t, 0.0f, 0.001f, tau[k]);
        s[i] = 0.3f * v + 0.6f * hit.run(noise.next()) * envelope(t, 0.0f, 0.001f, 0.02f);
    }
    add_voice(s, rate, 0xCBBB9D5Du, 0.03f, 95.0f, 68.0f, VOWEL_OH, 0.05f, 0.16f, 0.3f, 2.0f);
    return finish(std::move(s), rate, 0.85f);
}

// The hero is hurt: a punch and a short cry.
std::vector<float> make_damage(int rate) {
    std::vector<float> s(frames(rate, 0.3f), 0.0f);
    add_impact(s, rate, 0x629A292Au, 140.0f, 60.0f, 0.05f, 1500.0f, 0.7f);
    add_voice(s, rate, 0x9159015Au, 0.01f, 210.0f, 150.0f, VOWEL_AH, 0.015f, 0.09f, 0.2f, 2.0f);
    return finish(std::move(s), rate, 0.85f);
}

constexpr std::array<SfxDef, 8> SFX = {{
    {"SOUNDS/ATTACK.WAV", make_attack},
    {"SOUNDS/BOSSATTACK.WAV", make_boss_attack},
    {"SOUNDS/BOSSDAMAGE.WAV", make_boss_damage},
    {"SOUNDS/DAMAGE.WAV", make_damage},
    {"SOUNDS/FIRBOLGDAMAGE.WAV", make_firbolg_damage},
    {"SOUNDS/FOMORIANDAMAGE.WAV", make_fomorian_damage},
    {"SOUNDS/FOMORIANATTACK.WAV", make_fomorian_attack},
    {"SOUNDS/FIRBOLGATTACK.WAV", make_firbolg_attack},
}};

}  // namespace

std::span<const SfxDef> sfx_list() { return SFX; }
