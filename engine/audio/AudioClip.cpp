#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

namespace engine {

AudioClip::AudioClip(std::string name, int frequency, std::vector<float> samples)
    : name_(std::move(name)), frequency_(std::max(frequency, 1)), data_(std::move(samples)) {
}

float AudioClip::length() const {
    return static_cast<float>(data_.size()) / static_cast<float>(frequency_);
}

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = ClipSynth::kSampleRate;

// Our own noise, so every build makes the same samples.
struct Noise {
    std::uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

std::vector<float> Silence(double seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.0f);
}

// Short fades at both ends so no clip starts or stops with a click.
void Fade(std::vector<float>& s, double seconds = 0.004) {
    const std::size_t n = std::min(s.size() / 2, static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

void AddTone(std::vector<float>& s, double start, double duration, double freq, float amp, double decay) {
    const std::size_t first = static_cast<std::size_t>(start * kRate);
    const std::size_t count = static_cast<std::size_t>(duration * kRate);
    for (std::size_t i = 0; i < count && first + i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // 5 ms attack and release keep each note free of clicks.
        const double edge = std::min({1.0, t / 0.005, (duration - t) / 0.005});
        s[first + i] += amp * static_cast<float>(edge * std::sin(2 * kPi * freq * t) * std::exp(-decay * t));
    }
}

AudioClipPtr Finish(const char* name, std::vector<float> s, bool fade = true) {
    if (fade) Fade(s);
    for (float& v : s)
        v = std::clamp(v, -1.0f, 1.0f);
    return std::make_shared<const AudioClip>(name, kRate, std::move(s));
}

AudioClipPtr SynthBell() {
    auto s = Silence(1.2);
    // Inharmonic partials of a struck bell, the high ones dying first.
    const double f = 880;
    AddTone(s, 0, 1.2, f, 0.45f, 3.0);
    AddTone(s, 0, 1.2, f * 2.76, 0.2f, 5.0);
    AddTone(s, 0, 1.2, f * 5.40, 0.1f, 8.0);
    return Finish("bell", std::move(s));
}

AudioClipPtr SynthClick() {
    auto s = Silence(0.03);
    Noise n{0x1234567u};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        s[i] = 0.6f * n.Next() * static_cast<float>(std::exp(-t * 250)) +
               0.3f * static_cast<float>(std::sin(2 * kPi * 2000 * t) * std::exp(-t * 150));
    }
    return Finish("click", std::move(s));
}

AudioClipPtr SynthWhoosh() {
    auto s = Silence(0.45);
    Noise n{0xC0FFEEu};
    float low = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double p = static_cast<double>(i) / static_cast<double>(s.size());
        // Noise through a one-pole filter that opens and closes: air rushing past.
        const float cutoff = static_cast<float>(0.02 + 0.25 * std::sin(kPi * p));
        low += cutoff * (n.Next() - low);
        s[i] = 0.8f * low * static_cast<float>(std::sin(kPi * p));
    }
    return Finish("whoosh", std::move(s));
}

AudioClipPtr SynthCoin() {
    auto s = Silence(0.35);
    AddTone(s, 0.0, 0.08, 987.77, 0.4f, 10);  // B5
    AddTone(s, 0.07, 0.28, 1318.51, 0.4f, 9); // E6
    return Finish("coin", std::move(s));
}

AudioClipPtr SynthCheer() {
    auto s = Silence(1.6);
    Noise n{0xBEEFu};
    float low = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = std::min(1.0, t / 0.15) * std::exp(-std::max(0.0, t - 0.6) * 2.5);
        low += 0.3f * (n.Next() - low);
        // A crowd: filtered noise with a wobble of voices.
        const double wobble = 0.7 + 0.3 * std::sin(2 * kPi * 5.5 * t) * std::sin(2 * kPi * 1.3 * t);
        s[i] = static_cast<float>(0.7 * env * wobble) * low;
    }
    AddTone(s, 0.05, 0.7, 523.25, 0.12f, 2); // a few voices singing out
    AddTone(s, 0.10, 0.7, 659.25, 0.10f, 2);
    AddTone(s, 0.15, 0.7, 783.99, 0.08f, 2);
    return Finish("cheer", std::move(s));
}

AudioClipPtr SynthBuzzer() {
    auto s = Silence(0.5);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Two detuned square waves: the classic "wrong" sound.
        const double a = std::sin(2 * kPi * 110 * t) >= 0 ? 1 : -1;
        const double b = std::sin(2 * kPi * 116 * t) >= 0 ? 1 : -1;
        s[i] = static_cast<float>(0.18 * (a + b));
    }
    return Finish("buzzer", std::move(s));
}

AudioClipPtr SynthMusicLoop() {
    // Four bars at 120 bpm, a simple I-vi-IV-V with a bass line; every note
    // ends before the loop point, so it loops without a seam.
    const double beat = 0.5;
    auto s = Silence(16 * beat);
    const double roots[4] = {261.63, 220.00, 174.61, 196.00};
    const int melody[16] = {0, 4, 7, 4, 0, 3, 7, 3, 0, 4, 9, 4, 2, 5, 7, 11};
    for (int bar = 0; bar < 4; ++bar) {
        AddTone(s, bar * 4 * beat, 4 * beat * 0.95, roots[bar] / 2, 0.22f, 0.8);
        for (int n = 0; n < 4; ++n) {
            const int step = bar * 4 + n;
            const double f = roots[bar] * std::pow(2.0, melody[step] / 12.0);
            AddTone(s, step * beat, beat * 0.9, f, 0.16f, 4.0);
        }
    }
    return Finish("music", std::move(s), false);
}

// Each clip is made once, on first use, and shared: the samples never change,
// and making them again for every level that opens was most of its start-up.
template <AudioClipPtr (*Synth)()> AudioClipPtr Once() {
    static const AudioClipPtr clip = Synth();
    return clip;
}

} // namespace

AudioClipPtr ClipSynth::Bell() {
    return Once<SynthBell>();
}
AudioClipPtr ClipSynth::Click() {
    return Once<SynthClick>();
}
AudioClipPtr ClipSynth::Whoosh() {
    return Once<SynthWhoosh>();
}
AudioClipPtr ClipSynth::Coin() {
    return Once<SynthCoin>();
}
AudioClipPtr ClipSynth::Cheer() {
    return Once<SynthCheer>();
}
AudioClipPtr ClipSynth::Buzzer() {
    return Once<SynthBuzzer>();
}
AudioClipPtr ClipSynth::MusicLoop() {
    return Once<SynthMusicLoop>();
}

const std::vector<std::string>& ClipSynth::names() {
    static const std::vector<std::string> n = {"bell", "click", "whoosh", "coin", "cheer", "buzzer", "music"};
    return n;
}

AudioClipPtr ClipSynth::Make(const std::string& name) {
    static const std::map<std::string, AudioClipPtr (*)()> makers = {
        {"bell", Bell},   {"click", Click},   {"whoosh", Whoosh},   {"coin", Coin},
        {"cheer", Cheer}, {"buzzer", Buzzer}, {"music", MusicLoop},
    };
    auto it = makers.find(name);
    return it == makers.end() ? nullptr : it->second();
}

} // namespace engine
