#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

using VoiceId = std::uint64_t; // 0 is no voice

struct VoiceParams {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
};

// Where sources send their sounds: the software mixer on the desktop, a
// recording one in tests. Called from the main thread.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual VoiceId PlayVoice(const AudioClipPtr& clip, const VoiceParams& params) = 0;
    virtual void StopVoice(VoiceId voice) = 0;
    virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
    virtual void SetVoicePitch(VoiceId voice, float pitch) = 0;
    virtual void PauseVoice(VoiceId voice, bool paused) = 0;
    // Listener volume and pause, applied to every voice.
    virtual void SetMasterVolume(float volume) = 0;
    virtual void SetPaused(bool paused) = 0;

    // The process's back end; null plays nothing (sources still keep time).
    static void SetCurrent(std::shared_ptr<AudioBackend> backend);
    static AudioBackend* current();
};

// Records what was played, for tests and the headless harness.
class RecordingAudioBackend : public AudioBackend {
public:
    enum class Kind { Play, Stop, Volume, Pitch, Pause, Resume, MasterVolume, PauseAll, ResumeAll };
    struct Entry {
        Kind kind;
        VoiceId voice = 0;
        std::string clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
    };

    VoiceId PlayVoice(const AudioClipPtr& clip, const VoiceParams& params) override;
    void StopVoice(VoiceId voice) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void SetVoicePitch(VoiceId voice, float pitch) override;
    void PauseVoice(VoiceId voice, bool paused) override;
    void SetMasterVolume(float volume) override;
    void SetPaused(bool paused) override;

    std::vector<Entry> entries() const;
    // Names of the clips played, in order.
    std::vector<std::string> played() const;
    // Voices played and not stopped (looping ones stay until stopped).
    std::size_t activeVoiceCount() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    std::vector<VoiceId> active_;
    VoiceId lastVoice_ = 0;
};

} // namespace engine
