/*
 * Decides which ad formats and what ad delay a device gets by matching its facts against the tier
 * JSON, and separately picks a target frame rate. ApplyDeviceSettings settles on one JSON source,
 * parses it and runs EvaluateRules on the matching entries; rules that fire go through
 * SetAdsControl, which copies a tier into AdConstants. ApplyAllDevices and CopyOutcome then finish
 * the pass. The low-end and limit-ads flags in AdConstants are shared state that this code raises
 * but does not lower, so outcomes add up across rules and calls. The registrations at the end
 * check the two data files with the same parsers.
 */
#include "services/DeviceSettingsManager.h"
#include "engine/serialization/DataFileLoaders.h"

#include "services/AdConstants.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// Shared by all DeviceSettingsManager instances and reached through its static functions.
// UseTierFile has to run before ApplyDeviceSettings to have an effect on it.
std::string g_tierFileJson;
std::string g_tierFileName;
std::string g_lastTier;

std::string Lower(std::string s) {
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Copies a tier's switches and delay into AdConstants; the ad-network
// app-open switch comes from `admobAppOpen` (the tiers differ there).
void CopyTier(const AdsControl& c, bool admobAppOpen) {
    // Both true and false are assigned, so a later tier replaces an earlier one completely instead
    // of combining with it. Whichever CopyTier call comes last decides.
    AdConstants::showBannerAd = c.banner;
    AdConstants::showAdaptiveBannerAd = c.adaptiveBanner;
    AdConstants::showNativeBannerAd = c.native;
    AdConstants::showStaticAd = c.staticAd;
    AdConstants::showInterstitialAd = c.interstitialAd;
    AdConstants::showRewardedAd = c.RewardedAd;
    AdConstants::showRewardedInterstitialAd = c.RewardedInterstitialAd;
    AdConstants::showApplovinAppOpen = c.ApplovinAppOpenAd;
    AdConstants::showAdmobAppOpen = admobAppOpen;
    AdConstants::adDelay = c.AdDelay;
}

const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

} // namespace

// The tier file is required and the model list is not. Without readable tiers nothing is returned,
// while a missing model list passes silently and an unreadable one is logged; in both of those
// cases the built-in models of LowEndDevices stay.
std::optional<AdsSettings> AdsSettings::Load() {
    AdsSettings s;
    std::string error;
    const auto tiers = engine::Resources::LoadText(kTiersPath);
    if (!tiers) {
        engine::Log::Error(std::string(kTiersPath) + ": missing; no device tier applies.");
        return std::nullopt;
    }
    auto parsed = DeviceSettingsJson::Parse(*tiers, error);
    if (!parsed) {
        engine::Log::Error(std::string(kTiersPath) + ": " + error + "; no device tier applies.");
        return std::nullopt;
    }
    s.deviceSettings = std::move(*parsed);
    if (const auto low = engine::Resources::LoadText(kLowEndPath)) {
        if (auto list = DeviceSettingsJson::ParseLowEndDevices(*low, error))
            s.lowEndDevices = std::move(*list);
        else
            engine::Log::Error(std::string(kLowEndPath) + ": " + error +
                               "; the built-in model list is used.");
    }
    return s;
}

// Writes no file: the text goes to the log and back to the caller.
std::string AdsSettings::SaveJson(const DeviceSettings& settings) {
    const std::string json = DeviceSettingsJson::Write(settings);
    engine::Log::Info("Json String: " + json + "\n ============= Json Ends here ==============");
    return json;
}

// `fileName` serves only as the source name in messages. Passing an empty `json` withdraws the
// file, and ApplyDeviceSettings goes back to its other sources.
void DeviceSettingsManager::UseTierFile(std::string json, std::string fileName) {
    g_tierFileJson = std::move(json);
    g_tierFileName = std::move(fileName);
}

// The reference is to shared state that the next ApplyDeviceSettings or ResetLastTier changes;
// copy the text to keep it.
const std::string& DeviceSettingsManager::lastTier() {
    return g_lastTier;
}

void DeviceSettingsManager::ResetLastTier() {
    g_lastTier.clear();
}

void DeviceSettingsManager::Start() {
    if (applyAtStart) ApplyDeviceSettings();
}

// Sources in order of precedence: the text given to UseTierFile, then deviceSettingsJson, then the
// loaded AdsSettings. The text is parsed completely before a switch is touched, so a failure
// returns false with AdConstants as it was.
bool DeviceSettingsManager::ApplyDeviceSettings() {
    // Loaded even when the JSON comes from elsewhere, because the low-end model list comes with
    // it. After a failed load the optional stays empty, so the next call tries again.
    if (!_adsSettings) _adsSettings = AdsSettings::Load();
    std::string json = deviceSettingsJson;
    std::string source = "deviceSettingsJson";
    if (!g_tierFileJson.empty()) {
        json = g_tierFileJson;
        source = g_tierFileName;
    }
    if (json.empty()) {
        // Load has already logged why there is nothing to apply.
        if (!_adsSettings) return false;
        // The records are turned into text and parsed again so that all sources take the same path
        // below. This depends on Write and Parse agreeing on each member.
        json = DeviceSettingsJson::Write(_adsSettings->deviceSettings);
        source = AdsSettings::kTiersPath;
    }
    std::string error;
    auto settings = DeviceSettingsJson::Parse(json, error);
    if (!settings) {
        // All or nothing: the defaults stay and the ad start-up goes on.
        engine::Log::Error(source + ": " + error + "; the device tier is not applied.");
        // Recorded on failure too, so that lastTier can tell a refused tier from one that was not
        // yet applied.
        g_lastTier = "none (" + source + " did not read)";
        return false;
    }
    // Reached when Load failed but the JSON came from another source. The optional must be filled
    // before the rules run: SetAdsControl copies nothing without it, and ApplyAllDevices
    // dereferences it unchecked.
    if (!_adsSettings) _adsSettings = AdsSettings{};
    _adsSettings->deviceSettings = std::move(*settings);

    // Checking the device: only Android entries are evaluated, whatever the JSON says.
    DeviceSettings& s = _adsSettings->deviceSettings;
    // This also makes a later ApplyDeviceModelSettings compare against the device model rather
    // than the operating-system text.
    s.platform = DeviceType::Android;
    // Read once, so that every entry is judged by the same memory and battery figures.
    const DeviceFacts facts = DeviceInfo::Current().Read();
    fired_.clear();
    bool anyFired = false;
    // More than one entry can match. Each is evaluated in list order, currentAndroidDevice keeps
    // the last match, and a later entry's tier copy overwrites an earlier one's.
    for (const AndroidDevice& entry : s.androidSettings) {
        const std::string name = DisplayName(entry.os);
        // The empty test is needed because find() locates an empty string in any text, which would
        // make the Any entry match every device here. A description such as "Linux 6.1 x86_64"
        // matches no entry in this loop and is left to the Any entries.
        if (name.empty() || facts.operatingSystem.find(name) == std::string::npos) continue;
        engine::Log::Info("========== " + name + " Detected =============");
        currentAndroidDevice = entry;
        // EvaluateRules stands to the left of || so that it runs for each matching entry. The
        // other way round, the first rule that fired would short-circuit the remaining entries.
        anyFired = EvaluateRules(entry.deviceHardware, facts, name) || anyFired;
    }
    // The Any entries are a fallback for when no rule fired, not merely for when no version
    // matched: a detected version whose thresholds all pass still leads here.
    if (!anyFired)
        for (const AndroidDevice& entry : s.androidSettings)
            if (entry.os == AndroidOS::Any) EvaluateRules(entry.deviceHardware, facts, "Any");
    if (!(AdConstants::isLowEndDevice && AdConstants::limitAds)) ApplyAllDevices();
    CopyOutcome();

    // The words come from the flags and the bracket from fired_. With only the low-end flag up and
    // the memory rule of an Any entry fired, the result is "low-end (Any: memory)".
    std::string tier = AdConstants::isLowEndDevice && AdConstants::limitAds ? "low-end, limited ads"
                       : AdConstants::isLowEndDevice                        ? "low-end"
                       : AdConstants::limitAds                              ? "limited ads"
                                                                            : "all devices";
    if (!fired_.empty()) tier += " (" + fired_ + ")";
    g_lastTier = tier;
    const std::string line = "Device tier from " + source + ": " + tier;
    // A tier file given by hand is there to be looked at.
    if (!g_tierFileJson.empty())
        engine::Log::Warning(line);
    else
        engine::Log::Info(line);
    return true;
}

// Tests the three rules independently, so one entry can fire up to three outcomes, in the order
// memory, graphics, battery. Returns whether a rule fired, which decides if the Any entries get
// their turn.
bool DeviceSettingsManager::EvaluateRules(const DeviceHardwareSettings& hw, const DeviceFacts& facts,
                                          const std::string& name) {
    bool fired = false;
    auto fire = [&](const char* what, const char* rule,
                    const std::optional<DeviceLowMemorySettings>& outcome) {
        engine::Log::Info("========== " + name + what);
        fired_ += (fired_.empty() ? "" : ", ") + name + ": " + rule;
        fired = true;
        // A rule without an outcome changes no switch but is still listed and still counts as
        // fired, and so keeps the Any entries from being evaluated.
        if (outcome) SetAdsControl(*outcome);
    };
    // The limits are inclusive: 2048 MB against a threshold of 2048 fires. The battery level runs
    // from 0 to 1 and its threshold is in percent, hence the division by 100.0f below: 20 becomes
    // 0.2, so 0.15 fires and 0.5 does not. An integer division would give 0.
    if (facts.systemMemoryMB <= hw.threshold_SystemMemory)
        fire(" Has low Ram than threshold =============", "memory", hw.onLowMemorySettings);
    if (facts.graphicsMemoryMB <= hw.threshold_GraphicsMemory)
        fire(" Has low Graphics than threshold =============", "graphics", hw.onlowGraphicsMemorySettings);
    // A device without a battery level (negative) always counts as low.
    if (facts.batteryLevel < 0 || facts.batteryLevel <= hw.threshold_BatteryLevel / 100.0f)
        fire(" Has low Battery than threshold =============", "battery", hw.onLowBatterySettings);
    return fired;
}

// Works from the accumulated flags and not just from this outcome. If limitAds was raised earlier,
// an outcome of {true, false} copies the low-end record and then the limited-ads one.
void DeviceSettingsManager::SetAdsControl(const DeviceLowMemorySettings& outcome) {
    if (outcome.lowEndDevice) AdConstants::isLowEndDevice = true;
    if (outcome.limitAds) AdConstants::limitAds = true;
    // Without settings the flags stay raised, but there is no record to copy switches from.
    if (!_adsSettings) return;
    const DeviceSettings& s = _adsSettings->deviceSettings;
    if (AdConstants::isLowEndDevice) {
        engine::Log::Info("========== Applying Low End Settings =============");
        // The ad-network app-open switch is the limited-ads record's, as the tier data expects.
        CopyTier(s.lowEndDeviceSettings, s.limitadsettings.AdmobAppOpenAd);
    }
    // Tested after the low-end case and not as its alternative: with both flags up the limited-ads
    // record is copied last and wins.
    if (AdConstants::limitAds) {
        engine::Log::Info("========== Applying limit Ads Settings =============");
        CopyTier(s.limitadsettings, s.limitadsettings.AdmobAppOpenAd);
    }
}

// Needs _adsSettings to be filled. CopyTier writes all switches, so the two to be kept need help:
// the adaptive banner is saved and put back, and the app-open switch is passed its own current
// value.
void DeviceSettingsManager::ApplyAllDevices() {
    engine::Log::Info("applying all settings");
    // The adaptive-banner and ad-network app-open switches keep their values.
    const bool adaptive = AdConstants::showAdaptiveBannerAd;
    CopyTier(_adsSettings->deviceSettings.allDevicesSettings, AdConstants::showAdmobAppOpen);
    AdConstants::showAdaptiveBannerAd = adaptive;
    engine::Log::Info("applied all settings");
}

// Takes a snapshot of AdConstants for display. Switches changed afterwards, by SetAdsControl or
// ApplyLowMemorySettings, show up in these copies only after the next ApplyDeviceSettings.
// showAppOpenAd reflects the showApplovinAppOpen switch alone.
void DeviceSettingsManager::CopyOutcome() {
    showProperity = true;
    lowEndDeviceSettings = AdConstants::isLowEndDevice;
    LimitAdsDeviceSettings = AdConstants::limitAds;
    ShowBanner = AdConstants::showBannerAd;
    ShowNativeBanner = AdConstants::showNativeBannerAd;
    ShowStatic = AdConstants::showStaticAd;
    ShowInterstitial = AdConstants::showInterstitialAd;
    ShowRewarded = AdConstants::showRewardedAd;
    ShowRewardedInterstitial = AdConstants::showRewardedInterstitialAd;
    showAppOpenAd = AdConstants::showApplovinAppOpen;
    std::string block = "<================ Current Ads Settings ================>\n";
    block += std::string("Is Low End: ") + TrueFalse(lowEndDeviceSettings) + "\n";
    block += std::string("Is Limit Ads: ") + TrueFalse(LimitAdsDeviceSettings) + "\n";
    block += std::string("Is Low Memory Ads: ") + TrueFalse(LowMemoryAdsSettings) + "\n";
    block += std::string("Show Banner Ads: ") + TrueFalse(ShowBanner) + "\n";
    block += std::string("show Native Banner Ad: ") + TrueFalse(ShowNativeBanner) + "\n";
    block += std::string("Show Static Ad: ") + TrueFalse(ShowStatic) + "\n";
    block += std::string("Show Interstitial Ad: ") + TrueFalse(ShowInterstitial) + "\n";
    block += std::string("Show Rewarded Ad: ") + TrueFalse(ShowRewarded) + "\n";
    block += std::string("Show Rewarded Interstitial Ad: ") + TrueFalse(ShowRewardedInterstitial) + "\n";
    block += std::string("Show App Open Ad: ") + TrueFalse(showAppOpenAd) + "\n";
    block += "<================ End ================>";
    engine::Log::Info(block);
}

// Does nothing until settings with a lowMemorySettings record are in place, so ApplyDeviceSettings
// normally comes first. It replaces the switches and the delay but leaves the low-end and
// limit-ads flags alone.
void DeviceSettingsManager::ApplyLowMemorySettings() {
    if (!_adsSettings || !_adsSettings->deviceSettings.lowMemorySettings) return;
    engine::Log::Info("========== Applying Low Memory Ads Settings =============");
    LowMemoryAdsSettings = true;
    CopyTier(*_adsSettings->deviceSettings.lowMemorySettings,
             _adsSettings->deviceSettings.limitadsettings.AdmobAppOpenAd);
}

// Looks for each listed model as a case-insensitive part of the device text, so "Vivo 2007" is
// found in "VIVO 2007 X". A match raises the low-end flag, but the low-end switches are copied
// only if _adsSettings is already filled. An unreadable list leaves lowendDevices as it was.
void DeviceSettingsManager::ApplyDeviceModelSettings(const std::string& json) {
    std::string error;
    auto list = DeviceSettingsJson::ParseLowEndDevices(json, error);
    if (!list) {
        engine::Log::Error("LowEndDevices: " + error + "; not applied.");
        return;
    }
    lowendDevices = *list;
    const DeviceFacts facts = DeviceInfo::Current().Read();
    const bool ios = _adsSettings && _adsSettings->deviceSettings.platform == DeviceType::Ios;
    const std::string current = Lower(ios ? facts.operatingSystem : facts.deviceModel);
    engine::Log::Info("========== Current Device: " + current + json + " =============");
    for (const std::string& model : lowendDevices.Devices) {
        // An empty model name would be found in every device text and make each device low-end.
        if (model.empty() || current.find(Lower(model)) == std::string::npos) continue;
        engine::Log::Info("========== " + model + " Falls in low End Devices =============");
        SetAdsControl({true, false});
        // One match is enough; another would only repeat the same outcome.
        return;
    }
}

void AutoFrameRateManager::Awake() {
    engine::DontDestroyOnLoad(gameObject());
}

// The weaker of the two figures decides, and the order of the tests matters. 8192 MB with 4
// processors is LowEnd, with 6 MidRange and with 8 Ultra; 4096 MB with 8 is HighEnd. Exactly 6144
// MB is still HighEnd. A device that reports 0 MB lands in LowEnd.
AutoFrameRateManager::DeviceTier AutoFrameRateManager::GetDeviceTier(const DeviceFacts& f) {
    if (f.systemMemoryMB <= 2048 || f.processorCount < 5) return DeviceTier::LowEnd;
    if (f.systemMemoryMB <= 3072 || f.processorCount < 7) return DeviceTier::MidRange;
    if (f.systemMemoryMB > 6144) return DeviceTier::Ultra;
    return DeviceTier::HighEnd;
}

int AutoFrameRateManager::GetFrameRateForTier(DeviceTier tier) {
    switch (tier) {
    case DeviceTier::LowEnd:
        return 30;
    case DeviceTier::MidRange:
        return 45;
    case DeviceTier::HighEnd:
        return 60;
    case DeviceTier::Ultra:
        return 90;
    }
    // Reached only by a value cast from outside the enumeration, which is treated like the lowest
    // tier.
    return 30;
}

// Rounds instead of cutting off, so a 59.94 Hz display allows 60 and not 59. A request of 90
// becomes 60 on a 60 Hz display, and 30 stays 30. The lower bound of 1 keeps the rounded rate from
// being 0.
int AutoFrameRateManager::ClampToRefreshRate(int fps, double refreshRate) {
    // A display that reports no rate would otherwise give a target of 0 frames a second.
    const double hz = std::isfinite(refreshRate) && refreshRate >= 1 ? refreshRate : 60.0;
    return std::min(fps, static_cast<int>(std::lround(hz)));
}

void AutoFrameRateManager::ApplyFrameRate(int fps) {
    engine::Application::SetVSyncCount(0);
    engine::Application::SetTargetFrameRate(fps);
}

const char* AutoFrameRateManager::ToString(DeviceTier tier) {
    switch (tier) {
    case DeviceTier::LowEnd:
        return "LowEnd";
    case DeviceTier::MidRange:
        return "MidRange";
    case DeviceTier::HighEnd:
        return "HighEnd";
    case DeviceTier::Ultra:
        return "Ultra";
    }
    return "LowEnd";
}

// A positive manual value skips the tier choice but not the clamp. The log line then shows the
// requested number: 120 on a 60 Hz display is logged as 120 and applied as 60.
void AutoFrameRateManager::Start() {
    const DeviceFacts facts = DeviceInfo::Current().Read();
    if (manualTargetFrameRate > 0) {
        ApplyFrameRate(ClampToRefreshRate(manualTargetFrameRate, facts.refreshRate));
        engine::Log::Info("[AutoFrameRate] Manual override: " + std::to_string(manualTargetFrameRate) +
                          " FPS (clamped to display refresh)");
        return;
    }
    const DeviceTier tier = GetDeviceTier(facts);
    const int recommended = GetFrameRateForTier(tier);
    const int fps = ClampToRefreshRate(recommended, facts.refreshRate);
    ApplyFrameRate(fps);
    char hz[32];
    // %g drops trailing zeros, giving 60 or 59.94 where std::to_string would print six decimals.
    // The reported rate is printed as it came, so an unknown one shows as 0 although the clamp
    // counted it as 60.
    std::snprintf(hz, sizeof hz, "%g", facts.refreshRate);
    engine::Log::Info(std::string("[AutoFrameRate] Device Tier: ") + ToString(tier) +
                      ", Recommended: " + std::to_string(recommended) + ", Final: " + std::to_string(fps) +
                      ", Screen Refresh: " + hz + "Hz");
}

namespace {
// The callback parses only to check the text and drops the result. Its list is empty for a
// readable file and otherwise holds one line, the file name followed by the parser's message.
// Using the parser that Load uses keeps the two verdicts the same.
const engine::DataFileLoaders::Registrar kTiersFile(
    {AdsSettings::kTiersPath, "", [](const std::string& text, const std::string& fileName) {
         std::string error;
         if (DeviceSettingsJson::Parse(text, error)) return std::vector<std::string>{};
         return std::vector<std::string>{fileName + ": " + error};
     }});
// Same check for the model list. An empty "Devices" list passes, while a missing one is reported.
const engine::DataFileLoaders::Registrar kLowEndFile(
    {AdsSettings::kLowEndPath, "", [](const std::string& text, const std::string& fileName) {
         std::string error;
         if (DeviceSettingsJson::ParseLowEndDevices(text, error)) return std::vector<std::string>{};
         return std::vector<std::string>{fileName + ": " + error};
     }});
} // namespace
