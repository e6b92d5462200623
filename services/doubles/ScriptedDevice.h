#pragma once

#include "services/DeviceInfo.h"
#include "services/NativePopups.h"

#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

// A device with the facts a test gives it.
class FixedDeviceInfo : public IDeviceInfo {
public:
    DeviceFacts facts;
    explicit FixedDeviceInfo(DeviceFacts f = {}) : facts(std::move(f)) {}
    DeviceFacts Read() override { return facts; }
};

// The platform's dialogs as a test scripts them: every request is recorded;
// answers can be given from another thread, as the platform's UI thread
// gives them; a dialog can be made to fail to build.
class ScriptedDialogs : public INativeDialogs {
public:
    bool failToBuild = false;
    bool throwOnBuild = false;

    void ShowToast(const std::string& message, bool longDuration) override {
        std::lock_guard lock(mutex_);
        toasts.emplace_back(message, longDuration);
    }
    bool Open(const NativeDialogRequest& request) override {
        if (throwOnBuild) throw std::runtime_error("no activity");
        if (failToBuild) return false;
        std::lock_guard lock(mutex_);
        opened.push_back(request);
        return true;
    }
    // Presses the positive (or negative) button of the request on a thread of its own.
    void PressFromOtherThread(const NativeDialogRequest& r, bool ok) {
        std::thread([r, ok] { NativePopups::Answer(r, ok, "typed"); }).join();
    }
    std::vector<NativeDialogRequest> openedCopy() {
        std::lock_guard lock(mutex_);
        return opened;
    }

    std::vector<NativeDialogRequest> opened;
    std::vector<std::pair<std::string, bool>> toasts;

private:
    std::mutex mutex_;
};
