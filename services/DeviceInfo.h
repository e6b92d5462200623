#pragma once

#include <memory>
#include <string>

// What the running device says about itself.
struct DeviceFacts {
    std::string operatingSystem; // the platform's description ("Android OS 9.0 / API-28", "Linux 6.1 x86_64")
    std::string deviceModel;
    int systemMemoryMB = 0;
    int graphicsMemoryMB = 0;
    int processorCount = 1;
    float batteryLevel = -1; // 0..1; negative when the device reports none
    double refreshRate = 0;  // Hz; 0 when unknown
};

// The device facts behind an interface, so tiers can be tried with any
// device; the desktop one reads the real machine.
class IDeviceInfo {
public:
    virtual ~IDeviceInfo() = default;
    virtual DeviceFacts Read() = 0;
};

// The machine this runs on: /proc/meminfo, the processor count, the kernel's
// name and version, the model from the firmware tables, a battery under
// /sys/class/power_supply when there is one, and the refresh rate the
// display reported to the platform layer.
class DesktopDeviceInfo : public IDeviceInfo {
public:
    DeviceFacts Read() override;
};

namespace DeviceInfo {
// The device facts in use (the desktop machine unless replaced).
IDeviceInfo& Current();
void Use(std::shared_ptr<IDeviceInfo> info); // nullptr: back to the desktop machine
} // namespace DeviceInfo
