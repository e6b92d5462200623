/*
 * Turns the game's haptic calls into requests on one process-wide back end held by a shared
 * pointer. The named patterns go through Send, which drops them while the enabled flag is off or
 * no back end is set. Vibrate makes the same two checks itself, while Cancel skips the flag. Of
 * the two back ends here, one records requests under a mutex for later reading and the other
 * writes them to the debug log.
 */
#include "engine/haptics/Haptics.h"

#include "engine/core/Log.h"

#include <atomic>

namespace engine {
namespace {

// Built on first use, so it is ready even for calls made during static initialization. It stays
// empty until SetBackend fills it.
std::shared_ptr<HapticsBackend>& Backend() {
    static std::shared_ptr<HapticsBackend> backend;
    return backend;
}
std::atomic<bool> g_enabled{true};

void Send(HapticPattern p) {
    if (!g_enabled.load()) return;
    if (HapticsBackend* b = Backend().get()) b->PlayPattern(p);
}

} // namespace

const char* HapticPatternName(HapticPattern p) {
    switch (p) {
    case HapticPattern::Pop:
        return "pop";
    case HapticPattern::Peek:
        return "peek";
    case HapticPattern::Nope:
        return "nope";
    }
    // Reached only when the value is none of the enumerators, such as one cast from an integer.
    return "?";
}

int HapticPatternMilliseconds(HapticPattern p) {
    // A firm tap, a light tap, and three short buzzes.
    switch (p) {
    case HapticPattern::Pop:
        return 30;
    case HapticPattern::Peek:
        return 15;
    case HapticPattern::Nope:
        return 250;
    }
    return 0;
}

void RecordingHapticsBackend::PlayPattern(HapticPattern pattern) {
    std::lock_guard lock(mutex_);
    entries_.push_back({HapticPatternName(pattern), HapticPatternMilliseconds(pattern)});
}

void RecordingHapticsBackend::Vibrate(int milliseconds) {
    std::lock_guard lock(mutex_);
    entries_.push_back({"vibrate", milliseconds});
}

void RecordingHapticsBackend::Cancel() {
    std::lock_guard lock(mutex_);
    entries_.push_back({"cancel", 0});
}

std::vector<RecordingHapticsBackend::Entry> RecordingHapticsBackend::entries() const {
    // Copies under the lock, so the caller can walk the result while other threads keep recording.
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::string> RecordingHapticsBackend::names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const Entry& e : entries_)
        out.push_back(e.name);
    return out;
}

void RecordingHapticsBackend::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

void DesktopHapticsBackend::PlayPattern(HapticPattern pattern) {
    Log::Debug(std::string("Haptics: ") + HapticPatternName(pattern));
}

void DesktopHapticsBackend::Vibrate(int milliseconds) {
    Log::Debug("Haptics: vibrate " + std::to_string(milliseconds) + " ms");
}

void DesktopHapticsBackend::Cancel() {
    Log::Debug("Haptics: cancel");
}

void Haptics::Pop() {
    Send(HapticPattern::Pop);
}

void Haptics::Peek() {
    Send(HapticPattern::Peek);
}

void Haptics::Nope() {
    Send(HapticPattern::Nope);
}

void Haptics::Vibrate(int milliseconds) {
    // Checked before the flag, so a bad length is reported even while haptics are off.
    if (milliseconds <= 0) {
        Log::WarningOnce("Haptics.vibrate",
                         "Haptics: ignoring a vibration of " + std::to_string(milliseconds) + " ms");
        return;
    }
    if (!g_enabled.load()) return;
    if (HapticsBackend* b = Backend().get()) b->Vibrate(milliseconds);
}

void Haptics::Cancel() {
    // Cancelling is always allowed, so switching haptics off can stop a long vibration.
    if (HapticsBackend* b = Backend().get()) b->Cancel();
}

bool Haptics::enabled() {
    return g_enabled.load();
}

void Haptics::SetEnabled(bool enabled) {
    // Affects later requests only; ending a vibration already running takes a separate Cancel
    // call.
    g_enabled = enabled;
}

void Haptics::SetBackend(std::shared_ptr<HapticsBackend> backend) {
    Backend() = std::move(backend);
}

HapticsBackend* Haptics::backend() {
    // Non-owning: the object can go away once SetBackend replaces it.
    return Backend().get();
}

} // namespace engine
