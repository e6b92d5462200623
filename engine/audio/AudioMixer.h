#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

// Software mixer: sums the active voices into an interleaved buffer at its
// output rate (linear resampling; pitch scales the playback rate). The
// device's callback thread pulls with Mix(); the game thread plays and stops
// voices. Both sides take one lock; Mix allocates nothing while voices fit in
// the reserved capacity.
class AudioMixer : public AudioBackend {
public:
    explicit AudioMixer(int sampleRate = 48000, int channels = 2, int maxVoices = 64);

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }

    VoiceId PlayVoice(const AudioClipPtr& clip, const VoiceParams& params) override;
    void StopVoice(VoiceId voice) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void SetVoicePitch(VoiceId voice, float pitch) override;
    void PauseVoice(VoiceId voice, bool paused) override;
    void SetMasterVolume(float volume) override;
    void SetPaused(bool paused) override;

    // Writes frames * channels samples, clamped to -1..1. Mono voices go to every channel.
    void Mix(float* out, int frames);
    void MixInt16(std::int16_t* out, int frames);

    std::size_t activeVoiceCount() const;
    bool IsVoicePlaying(VoiceId voice) const;

private:
    struct Voice {
        VoiceId id;
        AudioClipPtr clip;
        double position; // in clip samples
        float volume;
        float pitch;
        bool loop;
        bool paused;
    };
    Voice* Find(VoiceId id);

    int sampleRate_;
    int channels_;
    int maxVoices_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<float> scratch_;
    VoiceId lastVoice_ = 0;
    float master_ = 1.0f;
    bool paused_ = false;
};

} // namespace engine
