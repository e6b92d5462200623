#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

namespace engine {

AudioClip::AudioClip(std::string name, int frequency, std::vector<float> samples)
    : name_(std::move(name)), frequency_(std::max(frequency, 1)), sampleCount_(samples.size()),
      data_(std::move(samples)) {
}

AudioClip::AudioClip(std::string name, int frequency, std::size_t sampleCount,
                     std::function<std::vector<float>()> make)
    : name_(std::move(name)), frequency_(std::max(frequency, 1)), sampleCount_(sampleCount),
      make_(std::move(make)) {
}

const std::vector<float>& AudioClip::data() const {
    std::call_once(made_, [this] {
        if (!make_) return;
        data_ = make_();
        data_.resize(sampleCount_, 0.0f);
        make_ = nullptr;
    });
    return data_;
}

float AudioClip::length() const {
    return static_cast<float>(sampleCount_) / static_cast<float>(frequency_);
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

std::size_t SampleCount(double seconds) {
    return static_cast<std::size_t>(seconds * kRate);
}

std::vector<float> Silence(double seconds) {
    return std::vector<float>(SampleCount(seconds), 0.0f);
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

std::vector<float> Finish(std::vector<float> s, bool fade) {
    if (fade) Fade(s);
    for (float& v : s)
        v = std::clamp(v, -1.0f, 1.0f);
    return s;
}

void FillBell(std::vector<float>& s) {
    // Inharmonic partials of a struck bell, the high ones dying first.
    const double f = 880;
    AddTone(s, 0, 1.2, f, 0.45f, 3.0);
    AddTone(s, 0, 1.2, f * 2.76, 0.2f, 5.0);
    AddTone(s, 0, 1.2, f * 5.40, 0.1f, 8.0);
}

void FillClick(std::vector<float>& s) {
    Noise n{0x1234567u};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        s[i] = 0.6f * n.Next() * static_cast<float>(std::exp(-t * 250)) +
               0.3f * static_cast<float>(std::sin(2 * kPi * 2000 * t) * std::exp(-t * 150));
    }
}

void FillWhoosh(std::vector<float>& s) {
    Noise n{0xC0FFEEu};
    float low = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double p = static_cast<double>(i) / static_cast<double>(s.size());
        // Noise through a one-pole filter that opens and closes: air rushing past.
        const float cutoff = static_cast<float>(0.02 + 0.25 * std::sin(kPi * p));
        low += cutoff * (n.Next() - low);
        s[i] = 0.8f * low * static_cast<float>(std::sin(kPi * p));
    }
}

void FillCoin(std::vector<float>& s) {
    AddTone(s, 0.0, 0.08, 987.77, 0.4f, 10);  // B5
    AddTone(s, 0.07, 0.28, 1318.51, 0.4f, 9); // E6
}

void FillCheer(std::vector<float>& s) {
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
}

void FillBuzzer(std::vector<float>& s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Two detuned square waves: the classic "wrong" sound.
        const double a = std::sin(2 * kPi * 110 * t) >= 0 ? 1 : -1;
        const double b = std::sin(2 * kPi * 116 * t) >= 0 ? 1 : -1;
        s[i] = static_cast<float>(0.18 * (a + b));
    }
}

constexpr double kBeat = 0.5; // 120 bpm

void FillMusicLoop(std::vector<float>& s) {
    // Four bars, a simple I-vi-IV-V with a bass line; every note ends before
    // the loop point, so it loops without a seam.
    const double beat = kBeat;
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
}

// How each clip is made: its length, what fills the silence, whether its ends are faded.
struct Recipe {
    const char* name;
    double seconds;
    void (*fill)(std::vector<float>&);
    bool fade;
};
constexpr Recipe kBell{"bell", 1.2, FillBell, true};
constexpr Recipe kClick{"click", 0.03, FillClick, true};
constexpr Recipe kWhoosh{"whoosh", 0.45, FillWhoosh, true};
constexpr Recipe kCoin{"coin", 0.35, FillCoin, true};
constexpr Recipe kCheer{"cheer", 1.6, FillCheer, true};
constexpr Recipe kBuzzer{"buzzer", 0.5, FillBuzzer, true};
constexpr Recipe kMusicLoop{"music", 16 * kBeat, FillMusicLoop, false};

// Each clip is made once and shared, and its samples only when first read
// (by the audio device's mixer): they never change, making them again for
// every level that opens was most of its start-up, and a run without sound
// needs only their length.
template <const Recipe& R> AudioClipPtr Once() {
    static const AudioClipPtr clip =
        std::make_shared<const AudioClip>(R.name, kRate, SampleCount(R.seconds), [] {
            auto s = Silence(R.seconds);
            R.fill(s);
            return Finish(std::move(s), R.fade);
        });
    return clip;
}

} // namespace

AudioClipPtr ClipSynth::Bell() {
    return Once<kBell>();
}
AudioClipPtr ClipSynth::Click() {
    return Once<kClick>();
}
AudioClipPtr ClipSynth::Whoosh() {
    return Once<kWhoosh>();
}
AudioClipPtr ClipSynth::Coin() {
    return Once<kCoin>();
}
AudioClipPtr ClipSynth::Cheer() {
    return Once<kCheer>();
}
AudioClipPtr ClipSynth::Buzzer() {
    return Once<kBuzzer>();
}
AudioClipPtr ClipSynth::MusicLoop() {
    return Once<kMusicLoop>();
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
