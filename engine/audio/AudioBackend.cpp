/*
 * Keeps the process-wide audio back end and implements one that makes no sound but logs what it is
 * told. Each control call appends an Entry under the mutex, so the log keeps the order in which
 * calls took the lock. Playing and stopping also maintain a list of active voices, and the queries
 * read both under the same mutex.
 */
#include "engine/audio/AudioBackend.h"

#include <algorithm>

namespace engine {
namespace {
// The function-local static is built on first call, so it exists however early a caller asks for
// it.
std::shared_ptr<AudioBackend>& Current() {
    static std::shared_ptr<AudioBackend> backend;
    return backend;
}
} // namespace

void AudioBackend::SetCurrent(std::shared_ptr<AudioBackend> backend) {
    Current() = std::move(backend);
}

// The pointer is borrowed: SetCurrent can release the last owner, so fetch it again for each use.
AudioBackend* AudioBackend::current() {
    return Current().get();
}

VoiceId RecordingAudioBackend::PlayVoice(const AudioClipPtr& clip, const VoiceParams& params) {
    std::lock_guard lock(mutex_);
    // Incrementing first makes the first id 1, which leaves 0 to mean no voice.
    const VoiceId id = ++lastVoice_;
    entries_.push_back(
        {Kind::Play, id, clip ? clip->name() : std::string(), params.volume, params.pitch, params.loop});
    active_.push_back(id);
    return id;
}

void RecordingAudioBackend::StopVoice(VoiceId voice) {
    std::lock_guard lock(mutex_);
    // A stop is logged even for an unknown or already stopped id; the erase then removes nothing.
    entries_.push_back({Kind::Stop, voice, {}});
    std::erase(active_, voice);
}

void RecordingAudioBackend::SetVoiceVolume(VoiceId voice, float volume) {
    std::lock_guard lock(mutex_);
    entries_.push_back({Kind::Volume, voice, {}, volume});
}

void RecordingAudioBackend::SetVoicePitch(VoiceId voice, float pitch) {
    std::lock_guard lock(mutex_);
    entries_.push_back({Kind::Pitch, voice, {}, 1.0f, pitch});
}

void RecordingAudioBackend::PauseVoice(VoiceId voice, bool paused) {
    std::lock_guard lock(mutex_);
    entries_.push_back({paused ? Kind::Pause : Kind::Resume, voice, {}});
}

void RecordingAudioBackend::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    entries_.push_back({Kind::MasterVolume, 0, {}, volume});
}

void RecordingAudioBackend::SetPaused(bool paused) {
    std::lock_guard lock(mutex_);
    entries_.push_back({paused ? Kind::PauseAll : Kind::ResumeAll, 0, {}});
}

std::vector<RecordingAudioBackend::Entry> RecordingAudioBackend::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::string> RecordingAudioBackend::played() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const Entry& e : entries_)
        if (e.kind == Kind::Play) out.push_back(e.clip);
    return out;
}

std::size_t RecordingAudioBackend::activeVoiceCount() const {
    std::lock_guard lock(mutex_);
    return active_.size();
}

void RecordingAudioBackend::Clear() {
    std::lock_guard lock(mutex_);
    // lastVoice_ is kept, so ids stay unique across a clear: after three plays the next id is
    // still 4.
    entries_.clear();
    active_.clear();
}

} // namespace engine
