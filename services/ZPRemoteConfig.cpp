/*
 * Keeps the remotely adjustable settings as static fields and fills them from a remote source
 * through one table. Each table entry ties a field name to its variable and its built-in default,
 * and a JSON file supplies the remote keys, number ranges and build texts. That file is parsed
 * once, on first use, and shared by the reset, lookup and fetch methods. A fetch writes the build
 * texts first, then walks the table in order and reads each field that has a key. The device list
 * comes first because it sets the log level for the rest.
 */
#include "services/ZPRemoteConfig.h"

#include "services/RemoteValueReader.h"
#include "services/ServiceBackends.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/serialization/DataFileLoaders.h"

#include <nlohmann/json.hpp>

#include <array>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <unistd.h>
#include <variant>

// Built-in defaults. The table below restores them; both must agree.
bool ZPRemoteConfig::Use_AppOpen_Ad = true;
int ZPRemoteConfig::Rate_us_popup = 60;
int ZPRemoteConfig::adDelayTime_sdk = 10;
// While this list is empty no device matches, so SetLogStatus chooses the Warning level.
std::vector<std::string> ZPRemoteConfig::deviceIds;
int ZPRemoteConfig::Inter_timer_ad = 120;
bool ZPRemoteConfig::ApOpn_first_time = true;
bool ZPRemoteConfig::use_admob_appOpen = false;
bool ZPRemoteConfig::use_admob_banner = false;
int ZPRemoteConfig::schl_timerad = 45;
bool ZPRemoteConfig::Take_job = true;
bool ZPRemoteConfig::dayStartInterAd = false;
bool ZPRemoteConfig::bannerAdEnabled = true;
bool ZPRemoteConfig::openAdEnabled = true;
bool ZPRemoteConfig::InterShopClose = true;
bool ZPRemoteConfig::schl_admis_tabl_leav = true;
bool ZPRemoteConfig::levelCompleteInterEnabled = true;
bool ZPRemoteConfig::levelCompleteFirstInterEnabled = true;
bool ZPRemoteConfig::bestOfferRewardAdEnabled = true;
bool ZPRemoteConfig::Inter_befreclas_activity = true;
bool ZPRemoteConfig::sprayRewardAdEnabled = true;
bool ZPRemoteConfig::stunRewardAdEnabled = true;
bool ZPRemoteConfig::IM_BusinessWall = true;
bool ZPRemoteConfig::IM_FoodWall = true;
bool ZPRemoteConfig::IM_GeographyWall = true;
bool ZPRemoteConfig::IM_GeneralKnowledgeWall = true;
bool ZPRemoteConfig::IM_SportsWall = true;
bool ZPRemoteConfig::IM_FilmWall = true;
bool ZPRemoteConfig::app_open_fs_admob = false;
bool ZPRemoteConfig::characterSelectInter = true;
// Empty until EnsureConfigured or ResetToDefaults copies in the build text, if the configuration
// file has one.
std::string ZPRemoteConfig::clps_bnr_id;

namespace {

using FieldRef = std::variant<bool*, int*, std::string*, std::vector<std::string>*>;
using FieldDefault = std::variant<bool, int, const char*>;

// Ties a name used in the configuration file to the variable behind it, so a new setting needs a
// static field and a table row but no parsing code.
struct Field {
    const char* name;
    // The pointer type held here doubles as the field's type: ParseConfig checks against it, and
    // the reset and fetch visitors branch on it.
    FieldRef ref;
    // For bool and int fields this must hold the same type as ref, or std::get in ResetToDefaults
    // throws.
    FieldDefault builtIn; // strings and lists: "" / empty; build settings come from the config file
};

// Every remote field, in the order FetchRemoteVariables reads them (deviceIds first).
const std::array<Field, 30>& Fields() {
    using C = ZPRemoteConfig;
    // The size must match the rows. Removing a row without lowering 30 leaves an entry with a null
    // name, which FindField would then compare.
    static const std::array<Field, 30> fields{{
        {"deviceIds", &C::deviceIds, ""},
        {"Use_AppOpen_Ad", &C::Use_AppOpen_Ad, true},
        {"Rate_us_popup", &C::Rate_us_popup, 60},
        {"adDelayTime_sdk", &C::adDelayTime_sdk, 10},
        {"use_admob_appOpen", &C::use_admob_appOpen, false},
        {"use_admob_banner", &C::use_admob_banner, false},
        {"Inter_timer_ad", &C::Inter_timer_ad, 120},
        {"ApOpn_first_time", &C::ApOpn_first_time, true},
        {"dayStartInterAd", &C::dayStartInterAd, false},
        {"bannerAdEnabled", &C::bannerAdEnabled, true},
        {"levelCompleteInterEnabled", &C::levelCompleteInterEnabled, true},
        {"levelCompleteFirstInterEnabled", &C::levelCompleteFirstInterEnabled, true},
        {"openAdEnabled", &C::openAdEnabled, true},
        {"bestOfferRewardAdEnabled", &C::bestOfferRewardAdEnabled, true},
        {"sprayRewardAdEnabled", &C::sprayRewardAdEnabled, true},
        {"stunRewardAdEnabled", &C::stunRewardAdEnabled, true},
        {"Take_job", &C::Take_job, true},
        {"InterShopClose", &C::InterShopClose, true},
        {"IM_BusinessWall", &C::IM_BusinessWall, true},
        {"IM_FoodWall", &C::IM_FoodWall, true},
        {"IM_GeographyWall", &C::IM_GeographyWall, true},
        {"IM_GeneralKnowledgeWall", &C::IM_GeneralKnowledgeWall, true},
        {"IM_SportsWall", &C::IM_SportsWall, true},
        {"IM_FilmWall", &C::IM_FilmWall, true},
        {"schl_admis_tabl_leav", &C::schl_admis_tabl_leav, true},
        {"schl_timerad", &C::schl_timerad, 45},
        {"Inter_befreclas_activity", &C::Inter_befreclas_activity, true},
        {"clps_bnr_id", &C::clps_bnr_id, ""},
        {"app_open_fs_admob", &C::app_open_fs_admob, false},
        {"characterSelectInter", &C::characterSelectInter, true},
    }};
    return fields;
}

constexpr const char* kConfigPath = "services/remote_config.json";

// What the configuration file says: remote key per field, sane ranges of
// the numbers, build settings (defaults of the string fields).
struct Config {
    // The transparent std::less<> lets KeyOf search with a string_view without building a string.
    std::map<std::string, std::string, std::less<>> keys;
    // Minimum first, then maximum, in the order ParseConfig has checked.
    std::map<std::string, std::pair<double, double>, std::less<>> ranges;
    std::map<std::string, std::string, std::less<>> build;
};

// Returns null for an unknown name. The pointer stays valid for the whole run, since the table is
// static.
const Field* FindField(std::string_view name) {
    for (const Field& f : Fields())
        if (name == f.name) return &f;
    return nullptr;
}

// One thing wrong with the file; a fatal one leaves remote values unread.
struct Problem {
    bool fatal;
    std::string text;
};

// Reads the file's text; what is wrong goes to `problems`, each naming the file and the field.
Config ParseConfig(const std::string& text, const std::string& file, std::vector<Problem>& problems) {
    // Filled as far as the text allows: a bad entry is reported and left out, and the good ones
    // around it still count.
    Config c;
    auto fatal = [&](const std::string& what) { problems.push_back({true, file + ": " + what}); };
    auto warn = [&](const std::string& what) { problems.push_back({false, file + ": " + what}); };
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // test catches.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        fatal("not a JSON object; remote values cannot be read.");
        return c;
    }
    const auto keys = j.find("keys");
    // Remembered for the check at the end, which looks for fields without a key only if there is a
    // table to look in.
    const bool keysGiven = keys != j.end() && keys->is_object();
    if (keysGiven) {
        for (auto& [field, key] : keys->items()) {
            if (!FindField(field))
                warn("keys." + field + ": no such field; ignored.");
            else if (!key.is_string() || key.get<std::string>().empty())
                warn("keys." + field + ": not a key text; ignored.");
            else
                c.keys.emplace(field, key.get<std::string>());
        }
    } else {
        // Parsing goes on after this, so ranges and build texts are still read even though no
        // remote value can be.
        fatal("keys: missing or not an object.");
    }
    if (auto it = j.find("ranges"); it != j.end() && it->is_object()) {
        for (auto& [field, range] : it->items()) {
            const Field* f = FindField(field);
            // The order of the tests matters: the array and its size are checked before its
            // elements are touched. For the int field schl_timerad, [10, 300] passes and [300, 10]
            // is refused; any range on a bool field is refused as well.
            const bool ok = f && std::holds_alternative<int*>(f->ref) && range.is_array() &&
                            range.size() == 2 && range[0].is_number() && range[1].is_number() &&
                            range[0].get<double>() <= range[1].get<double>();
            if (!ok)
                warn("ranges." + field + ": expected [min, max] of a number field; ignored.");
            else
                c.ranges.emplace(field, std::make_pair(range[0].get<double>(), range[1].get<double>()));
        }
    }
    if (auto it = j.find("build"); it != j.end() && it->is_object()) {
        for (auto& [field, value] : it->items()) {
            const Field* f = FindField(field);
            // EnsureConfigured and ResetToDefaults call std::get<std::string*> on these fields
            // without asking again, so nothing but string fields may get through. deviceIds is a
            // list and is refused.
            if (!f || !std::holds_alternative<std::string*>(f->ref) || !value.is_string())
                warn("build." + field + ": expected the text of a string field; ignored.");
            else
                c.build.emplace(field, value.get<std::string>());
        }
    }
    // One message for a missing table, not one more for each field.
    if (keysGiven)
        for (const Field& f : Fields())
            if (!keys->contains(f.name))
                warn(std::string("keys.") + f.name + ": missing; the field keeps its default.");
    return c;
}

// Logs fatal problems as errors and the others as warnings, then returns whatever could be read.
Config LoadConfig() {
    const auto text = engine::Resources::LoadText(kConfigPath);
    if (!text) {
        engine::Log::Error(std::string(kConfigPath) +
                           ": missing; remote values cannot be read, defaults stay.");
        // An empty Config has no keys, so a later fetch skips every field.
        return {};
    }
    std::vector<Problem> problems;
    Config c = ParseConfig(*text, kConfigPath, problems);
    for (const Problem& p : problems) {
        if (p.fatal)
            engine::Log::Error(p.text);
        else
            engine::Log::Warning(p.text);
    }
    return c;
}

// Checked with the game's other data files (and fed to the fuzz targets).
const engine::DataFileLoaders::Registrar
    kConfigFile({kConfigPath, "", [](const std::string& text, const std::string& fileName) {
                     std::vector<Problem> problems;
                     // The parsed result is dropped; this check wants just the messages, with
                     // fatal ones and warnings treated alike.
                     ParseConfig(text, fileName, problems);
                     std::vector<std::string> texts;
                     for (Problem& p : problems)
                         texts.push_back(std::move(p.text));
                     return texts;
                 }});

const Config& TheConfig() {
    // Loaded on the first call, and the language makes that first call thread-safe. Later changes
    // to the file are not seen, and references into the Config stay valid.
    static const Config config = LoadConfig();
    return config;
}

// Empty until the identifier is first asked for or set by hand.
std::optional<std::string> g_deviceId;

// Tries the two machine-id files in order, then the host name, then a fixed text, so the result is
// not empty.
std::string ReadMachineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(path);
        std::string id;
        if (in && std::getline(in, id) && !id.empty()) return id;
    }
    // Zero-filled and passed one byte short, so the name ends in a zero even if the system cuts it
    // off.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0 && host[0]) return host;
    // Machines that reach this line share the same identifier, so listing it in deviceIds would
    // match them all.
    return "unknown-device";
}

} // namespace

// Copies the build texts into their string fields once per run. A repeat before a later fetch
// would overwrite a value that an earlier fetch had brought.
void ZPRemoteConfig::EnsureConfigured() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (auto& [field, value] : TheConfig().build)
            if (const Field* f = FindField(field)) *std::get<std::string*>(f->ref) = value;
    });
}

// Puts the table's defaults back, then the build texts. The log level chosen by SetLogStatus is
// left as it is.
void ZPRemoteConfig::ResetToDefaults() {
    for (const Field& f : Fields()) {
        std::visit(
            [&](auto* p) {
                using T = std::remove_pointer_t<decltype(p)>;
                // if constexpr keeps just the branch that fits the pointer's type; the assignments
                // would not compile for the other types.
                if constexpr (std::is_same_v<T, bool>)
                    *p = std::get<bool>(f.builtIn);
                else if constexpr (std::is_same_v<T, int>)
                    *p = std::get<int>(f.builtIn);
                else
                    p->clear();
            },
            f.ref);
    }
    // Has to follow the loop, which has just cleared the string fields. It does not go through
    // EnsureConfigured, whose once-flag may already be spent.
    for (auto& [field, value] : TheConfig().build)
        if (const Field* f = FindField(field)) *std::get<std::string*>(f->ref) = value;
}

// Returns an empty string for a field without a usable key. ParseConfig refuses empty keys, so an
// empty result cannot be a real one.
std::string ZPRemoteConfig::KeyOf(std::string_view fieldName) {
    const auto& keys = TheConfig().keys;
    auto it = keys.find(fieldName);
    return it == keys.end() ? std::string() : it->second;
}

bool ZPRemoteConfig::FindBoolField(std::string_view fieldName, bool& value) {
    const Field* f = FindField(fieldName);
    // An unknown name and a field of another type both give false, and value is left untouched.
    if (!f || !std::holds_alternative<bool*>(f->ref)) return false;
    value = *std::get<bool*>(f->ref);
    return true;
}

// Reads from the source registered with ServiceBackends, so registration has to come first.
void ZPRemoteConfig::FetchRemoteVariables() {
    IRemoteValueSource* source = ServiceBackends::RemoteValues().get();
    if (!source) {
        engine::Log::Warning("No remote configuration to read; every remote value keeps its default.");
        return;
    }
    FetchRemoteVariables(*source);
}

void ZPRemoteConfig::FetchRemoteVariables(IRemoteValueSource& source) {
    EnsureConfigured();
    const Config& config = TheConfig();
    for (const Field& f : Fields()) {
        auto keyIt = config.keys.find(f.name);
        // Without a key the field keeps its present value. If deviceIds has none, SetLogStatus is
        // not called either and the log level does not change.
        if (keyIt == config.keys.end()) continue;
        const std::string& key = keyIt->second;
        // Passes the field's current value along with the key. After an earlier fetch that is the
        // value it left, not the built-in default; call ResetToDefaults first to begin from the
        // defaults.
        std::visit(
            [&](auto* p) {
                using T = std::remove_pointer_t<decltype(p)>;
                if constexpr (std::is_same_v<T, int>) {
                    auto r = config.ranges.find(f.name);
                    // Without a configured range the limits are those of int itself, which a
                    // double holds exactly.
                    const double lo =
                        r != config.ranges.end() ? r->second.first : std::numeric_limits<int>::min();
                    const double hi =
                        r != config.ranges.end() ? r->second.second : std::numeric_limits<int>::max();
                    *p = RemoteValueReader::FetchValue(source, key, *p, lo, hi);
                } else {
                    *p = RemoteValueReader::FetchValue(source, key, *p);
                }
            },
            f.ref);
        // Done inside the loop, right after the first row, so the remaining reads already log at
        // the level chosen for this device.
        if (std::string_view(f.name) == "deviceIds") SetLogStatus();
    }
}

// Looks for this device's identifier in deviceIds by exact, case-sensitive comparison and sets the
// lowest level that gets logged.
void ZPRemoteConfig::SetLogStatus() {
    const std::string id = DeviceUniqueIdentifier();
    bool found = false;
    for (const std::string& d : deviceIds)
        found = found || d == id;
    if (found) {
        // The level changes before the message here, and after it in the other branch. An Info
        // line written once the level is Warning would be dropped.
        engine::Log::SetMinLevel(engine::LogLevel::Debug);
        engine::Log::Info("Id Found Enabling All logs.");
    } else {
        engine::Log::Info("Id not Found Disable All logs.");
        engine::Log::SetMinLevel(engine::LogLevel::Warning);
    }
}

std::string ZPRemoteConfig::DeviceUniqueIdentifier() {
    // Read from the system once and then kept, so repeated calls do not open the files again.
    if (!g_deviceId) g_deviceId = ReadMachineId();
    return *g_deviceId;
}

void ZPRemoteConfig::SetDeviceUniqueIdentifier(std::string id) {
    // Replaces the kept identifier, whether or not one was read. It affects the log level at the
    // next SetLogStatus, not at once.
    g_deviceId = std::move(id);
}
