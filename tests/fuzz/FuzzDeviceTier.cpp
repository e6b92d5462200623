// The device-tier JSON and the low-end device list: any bytes. A bad file is
// refused with a message; nothing throws or crashes.
#include "services/DeviceSettings.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sdfuzz::Quiet();
    const std::string text = sdfuzz::Text(data, size);
    std::string error;
    if (!DeviceSettingsJson::Parse(text, error)) sdfuzz::Require(!error.empty());
    error.clear();
    if (!DeviceSettingsJson::ParseLowEndDevices(text, error)) sdfuzz::Require(!error.empty());
    return 0;
}
