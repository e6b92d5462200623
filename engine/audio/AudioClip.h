#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// A mono sound in float samples (-1..1). Shared and immutable once made, so
// the mixer thread can read it while the game holds it.
class AudioClip {
public:
    AudioClip(std::string name, int frequency, std::vector<float> samples);
    // A clip of sampleCount samples made by `make` on the first read of
    // data(): a run without an audio device (headless, tests) only needs the
    // length and never pays for the synthesis. `make`'s result is cut or
    // padded with silence to sampleCount.
    AudioClip(std::string name, int frequency, std::size_t sampleCount,
              std::function<std::vector<float>()> make);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; } // samples per second
    int samples() const { return static_cast<int>(sampleCount_); }
    int channels() const { return 1; }
    float length() const; // seconds
    // Safe from any thread; the first call makes the samples of a deferred clip.
    const std::vector<float>& data() const;

private:
    std::string name_;
    int frequency_;
    std::size_t sampleCount_;
    mutable std::once_flag made_;
    mutable std::function<std::vector<float>()> make_;
    mutable std::vector<float> data_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// The game's sounds, made procedurally and deterministically (the same
// samples on every run and machine).
class ClipSynth {
public:
    static constexpr int kSampleRate = 44100;

    // Made once on first use and shared (the same clip object every call).
    static AudioClipPtr Bell();
    static AudioClipPtr Click();
    static AudioClipPtr Whoosh();
    static AudioClipPtr Coin();
    static AudioClipPtr Cheer();
    static AudioClipPtr Buzzer();
    static AudioClipPtr MusicLoop(); // seamless when looped
    // One of the above by name ("bell", "click", ...); null for an unknown name.
    static AudioClipPtr Make(const std::string& name);
    static const std::vector<std::string>& names();
};

} // namespace engine
