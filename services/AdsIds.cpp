/*
 * Turns the JSON settings text into an AdBuildSettings value and keeps one copy for the whole
 * program. Settings loads the file on first use, while Use and Reload replace the copy; each of
 * these also updates AdConstants::packageName, and all three work under one mutex. Parse checks
 * every id against the form its service expects and collects messages instead of failing, so one
 * bad entry leaves the others usable. LoadFile writes those messages to the log.
 */
#include "services/AdsIds.h"

#include "services/AdConstants.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <mutex>
#include <optional>

namespace {

std::mutex g_mutex;
std::optional<AdBuildSettings> g_settings;

// True for an empty text, so callers also check the length. The unsigned char matters: the cctype
// functions are undefined for negative values other than EOF, which a plain char above 127 can
// give.
bool All(std::string_view s, int (*pred)(int)) {
    for (unsigned char c : s)
        if (!pred(c)) return false;
    return true;
}

int IsLowerHex(int c) {
    return std::isdigit(c) || (c >= 'a' && c <= 'f');
}
int IsKeyChar(int c) {
    return std::isalnum(c) || c == '_' || c == '-';
}
int IsUpperOrDigit(int c) {
    return std::isdigit(c) || std::isupper(c);
}

// Settings and Reload call this with g_mutex held. The mutex is not recursive, so nothing reached
// from here may call Settings, Use or Reload. A missing file is logged and gives default settings.
AdBuildSettings LoadFile() {
    std::vector<std::string> errors;
    AdBuildSettings s;
    if (auto text = engine::Resources::LoadText(AdsIds::kSettingsPath))
        s = AdsIds::Parse(*text, AdsIds::kSettingsPath, errors);
    else
        errors.push_back(std::string(AdsIds::kSettingsPath) + ": missing; every ad format is off.");
    for (const std::string& e : errors)
        engine::Log::Error(e);
    return s;
}

} // namespace

bool AdsIds::IsMediationUnitId(std::string_view id) {
    return id.size() == 16 && All(id, IsLowerHex);
}

bool AdsIds::IsSdkKey(std::string_view key) {
    return key.size() == 86 && All(key, IsKeyChar);
}

bool AdsIds::IsAttributionKey(std::string_view key) {
    return key.size() == 32 && All(key, IsUpperOrDigit);
}

bool AdsIds::IsNetworkUnitId(std::string_view id) {
    // "<prefix>-pub-<16 digits>/<10 digits>": the network's fixed prefix ends in "pub-".
    const auto slash = id.rfind('/');
    const auto pub = id.find("pub-");
    // The last test keeps the unsigned length below from wrapping round when the slash comes
    // before the end of "pub-".
    if (slash == std::string_view::npos || pub == std::string_view::npos || pub + 4 > slash) return false;
    // For "x-pub-1234567890123456/1234567890", pub is 2 and slash is 22, so the publisher is the
    // 22 - 2 - 4 = 16 characters from index 6 and the unit is the 10 after the slash. Without the
    // leading "x-", pub would be 0 and the id refused.
    const std::string_view publisher = id.substr(pub + 4, slash - pub - 4);
    const std::string_view unit = id.substr(slash + 1);
    return pub > 0 && publisher.size() == 16 && All(publisher, [](int c) { return std::isdigit(c); }) &&
           unit.size() == 10 && All(unit, [](int c) { return std::isdigit(c); });
}

AdBuildSettings AdsIds::Parse(std::string_view jsonText, std::string_view source,
                              std::vector<std::string>& errors) {
    AdBuildSettings s;
    const std::string src(source);
    // The false turns exceptions off: malformed text comes back as a discarded value, which the
    // next check catches.
    const auto j = nlohmann::json::parse(jsonText, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        errors.push_back(src + ": not a JSON object; every ad format is off.");
        return s;
    }
    // An id that is absent, not text or of the wrong form stays empty: its format is off.
    auto id = [&](const char* group, const char* field, bool (*form)(std::string_view), const char* formText,
                  std::string& out) {
        const std::string path = std::string(group) + "." + field;
        auto g = j.find(group);
        if (g == j.end() || !g->is_object() || !g->contains(field)) {
            errors.push_back(src + ": " + path + ": missing; switched off.");
            return;
        }
        // j is const, so operator[] cannot add a key and needs it to exist; the contains check
        // above ensures that.
        const auto& v = (*g)[field];
        if (!v.is_string()) {
            errors.push_back(src + ": " + path + ": must be a text; switched off.");
            return;
        }
        const std::string text = v.get<std::string>();
        if (text.empty()) return; // deliberately off
        if (!form(text)) {
            errors.push_back(src + ": " + path + ": must be " + formText + "; switched off.");
            return;
        }
        // Reached only by a text of the right form. An id of 15 hexadecimal digits, for example,
        // adds an error and leaves out empty, while an empty text leaves it empty without a
        // message.
        out = text;
    };
    const char* hex = "16 lowercase hexadecimal digits";
    id("mediation", "SDKKey", IsSdkKey, "86 letters, digits, '_' or '-'", s.SDKKey);
    id("mediation", "InterstitialAdUnitId", IsMediationUnitId, hex, s.InterstitialAdUnitId);
    id("mediation", "RewardedAdUnitId", IsMediationUnitId, hex, s.RewardedAdUnitId);
    id("mediation", "BannerAdUnitId", IsMediationUnitId, hex, s.BannerAdUnitId);
    id("mediation", "MRECBannerAdUnitId", IsMediationUnitId, hex, s.MRECBannerAdUnitId);
    id("mediation", "AppOpenAdUnitId_MAX", IsMediationUnitId, hex, s.AppOpenAdUnitId_MAX);
    id("attribution", "TenjinKey", IsAttributionKey, "32 uppercase letters and digits", s.TenjinKey);
    const char* net = "an ad-network unit id (prefix, 16-digit publisher, '/', 10-digit unit)";
    id("network", "bannerId", IsNetworkUnitId, net, s.networkBannerId);
    id("network", "appOpenID", IsNetworkUnitId, net, s.networkAppOpenId);
    id("network", "testBannerId", IsNetworkUnitId, net, s.networkTestBannerId);

    // Unlike the ids, the package name has no form check, so any text is accepted, even an empty
    // one.
    if (auto cp = j.find("crossPromotion");
        cp != j.end() && cp->is_object() && cp->contains("packageName") && (*cp)["packageName"].is_string())
        s.packageName = (*cp)["packageName"].get<std::string>();
    else
        errors.push_back(src + ": crossPromotion.packageName: missing or not a text.");

    // A missing privacy group, or a missing field in it, is passed over without a message and the
    // default stays.
    if (auto p = j.find("privacy"); p != j.end()) {
        if (!p->is_object()) {
            errors.push_back(src + ": privacy: must be an object; both switches stay off.");
        } else {
            for (auto [field, out] : {std::pair{"logDeviceId", &s.logDeviceId},
                                      std::pair{"declareConsentGranted", &s.declareConsentGranted}}) {
                if (!p->contains(field)) continue;
                // Only a JSON true or false counts; 1 or "true" is reported and leaves the switch
                // as it was.
                if ((*p)[field].is_boolean())
                    *out = (*p)[field].get<bool>();
                else
                    errors.push_back(src + ": privacy." + field + ": must be true or false; stays off.");
            }
        }
    }
    return s;
}

// The reference outlives the lock, and Use and Reload assign into the same object, so a caller
// that keeps it sees the new values. Copy whatever must stay fixed.
const AdBuildSettings& AdsIds::Settings() {
    std::lock_guard lock(g_mutex);
    if (!g_settings) {
        g_settings = LoadFile();
        AdConstants::packageName = g_settings->packageName;
    }
    return *g_settings;
}

// Takes the values as given, without the form checks of Parse. Once it has run, Settings finds a
// value and does not read the file.
void AdsIds::Use(AdBuildSettings settings) {
    std::lock_guard lock(g_mutex);
    g_settings = std::move(settings);
    // Read from g_settings because the parameter has just been moved from.
    AdConstants::packageName = g_settings->packageName;
}

void AdsIds::Reload() {
    std::lock_guard lock(g_mutex);
    g_settings = LoadFile();
    AdConstants::packageName = g_settings->packageName;
}
