/*
 * Gathers facts about a Linux desktop from system files and calls, with a fallback for values that
 * cannot be read. The current provider is shared by the whole program behind a mutex; it is
 * created on first request unless another was set before.
 */
#include "services/DeviceInfo.h"

#include "engine/core/Application.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>

namespace {

// A missing or unreadable file gives an empty string, which callers take as "not reported".
std::string FirstLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    return line;
}

int MemTotalMB() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    long long kb = 0;
    while (in >> key) {
        // The file counts in kB: 16384000 becomes 16000 MB. For other keys the rest of the line is
        // dropped, so the next read starts at a key.
        if (key == "MemTotal:" && in >> kb) return static_cast<int>(kb / 1024);
        std::string rest;
        std::getline(in, rest);
    }
    const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    // Widened before multiplying, so the byte count does not overflow where long has 32 bits.
    return pages > 0 && size > 0 ? static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024)) : 0;
}

// Dedicated video memory when the driver reports it; integrated graphics
// share the system memory.
int GraphicsMemoryMB(int systemMB) {
    std::error_code ec;
    // With the error code, a missing directory gives an empty loop and no exception.
    for (const auto& card : std::filesystem::directory_iterator("/sys/class/drm", ec)) {
        const std::string text = FirstLine(card.path() / "device" / "mem_info_vram_total");
        if (!text.empty()) {
            try {
                // Bytes to MB: 8589934592 gives 8192. Text that is not a number moves on to the
                // next entry.
                return static_cast<int>(std::stoll(text) / (1024 * 1024));
            } catch (...) {
            }
        }
    }
    return systemMB;
}

float BatteryLevel() {
    std::error_code ec;
    for (const auto& supply : std::filesystem::directory_iterator("/sys/class/power_supply", ec)) {
        if (FirstLine(supply.path() / "type") != "Battery") continue;
        const std::string text = FirstLine(supply.path() / "capacity");
        try {
            // Percent to a fraction: "87" gives 0.87. The -1 below means no battery could be read.
            if (!text.empty()) return std::stoi(text) / 100.0f;
        } catch (...) {
        }
    }
    return -1;
}

std::mutex g_mutex;
std::shared_ptr<IDeviceInfo> g_info;

} // namespace

DeviceFacts DesktopDeviceInfo::Read() {
    DeviceFacts f;
    utsname u{};
    if (uname(&u) == 0) f.operatingSystem = std::string(u.sysname) + " " + u.release + " " + u.machine;
    f.deviceModel = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    if (f.deviceModel.empty()) f.deviceModel = "Desktop";
    f.systemMemoryMB = MemTotalMB();
    f.graphicsMemoryMB = GraphicsMemoryMB(f.systemMemoryMB);
    // hardware_concurrency may return 0 when the count is unknown.
    f.processorCount = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    f.batteryLevel = BatteryLevel();
    f.refreshRate = engine::Application::displayRefreshRate();
    return f;
}

IDeviceInfo& DeviceInfo::Current() {
    std::lock_guard lock(g_mutex);
    if (!g_info) g_info = std::make_shared<DesktopDeviceInfo>();
    // The reference is valid only while g_info holds the object, so do not keep it across a call
    // to Use.
    return *g_info;
}

void DeviceInfo::Use(std::shared_ptr<IDeviceInfo> info) {
    std::lock_guard lock(g_mutex);
    // Passing null makes the next Current create the desktop provider again.
    g_info = std::move(info);
}
