// The data folder's remote_config.json as the desktop's remote-config service
// reads it (any bytes), then every remote field read from what it held, as
// the analysis manager does once the fetch is activated. A bad file is
// refused with a reason; values out of kind or range keep their defaults.
#include "services/AnalyticsServices.h"
#include "services/ZPRemoteConfig.h"
#include "services/doubles/ScriptedServices.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sdfuzz::Quiet();
    std::string error;
    const auto values = FileRemoteConfig::ParseValues(sdfuzz::Text(data, size), error);
    if (!values) {
        sdfuzz::Require(!error.empty()); // a refusal always says why
        return 0;
    }
    ZPRemoteConfig::ResetToDefaults();
    MapRemoteValues source;
    source.values = *values;
    ZPRemoteConfig::FetchRemoteVariables(source);
    return 0;
}
