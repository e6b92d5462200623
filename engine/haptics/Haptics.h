#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class HapticPattern { Pop, Peek, Nope };

const char* HapticPatternName(HapticPattern p); // "pop", "peek", "nope"
int HapticPatternMilliseconds(HapticPattern p);

// Where haptic requests go.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void PlayPattern(HapticPattern pattern) = 0;
    virtual void Vibrate(int milliseconds) = 0;
    virtual void Cancel() = 0;
};

// Records every request, for tests and the headless harness.
class RecordingHapticsBackend : public HapticsBackend {
public:
    struct Entry {
        std::string name; // "pop", "peek", "nope", "vibrate", "cancel"
        int milliseconds = 0;
    };
    void PlayPattern(HapticPattern pattern) override;
    void Vibrate(int milliseconds) override;
    void Cancel() override;
    std::vector<Entry> entries() const;
    std::vector<std::string> names() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

// The desktop has no motor: requests are only noted in the debug log.
class DesktopHapticsBackend : public HapticsBackend {
public:
    void PlayPattern(HapticPattern pattern) override;
    void Vibrate(int milliseconds) override;
    void Cancel() override;
};

// The game's haptics. With the flag off (the player's setting) nothing is
// sent; with no back end nothing happens at all.
class Haptics {
public:
    static void Pop();
    static void Peek();
    static void Nope();
    static void Vibrate(int milliseconds); // ignored unless > 0
    static void Cancel();

    static bool enabled();
    static void SetEnabled(bool enabled);

    static void SetBackend(std::shared_ptr<HapticsBackend> backend);
    static HapticsBackend* backend();
};

} // namespace engine
