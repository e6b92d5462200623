#pragma once

#include <atomic>
#include <memory>

namespace engine {
class AudioMixer;
}

namespace platform {

// The SDL audio device, pulling float stereo from an engine AudioMixer on
// SDL's callback thread. Volume and mute are device-wide (the game's music
// and effects switches work through its sources); both are atomics, so the
// game thread sets them without taking the mixer's lock.
class AudioDevice {
public:
    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the default output for the mixer's rate and channels. False
    // (logged) when there is no device: the game then plays silently.
    bool Open(std::shared_ptr<engine::AudioMixer> mixer);
    void Close();
    bool isOpen() const { return device_ != 0; }

    void SetVolume(float volume);
    float volume() const { return volume_.load(); }
    void SetMuted(bool muted) { muted_.store(muted); }
    bool muted() const { return muted_.load(); }
    // Pauses the device itself (window minimised).
    void SetPaused(bool paused);

private:
    static void Callback(void* self, unsigned char* stream, int len);

    std::shared_ptr<engine::AudioMixer> mixer_;
    unsigned device_ = 0;
    int channels_ = 2;
    std::atomic<float> volume_{1.0f};
    std::atomic<bool> muted_{false};
};

} // namespace platform
