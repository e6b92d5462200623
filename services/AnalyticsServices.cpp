/*
 * Writes analytics events to a line-based JSON file and serves remote values from another JSON
 * file. Remote values pass through two maps: a fetch fills the first on a worker thread,
 * activation copies it to the second, and lookups read only the second, so a fetch alone changes
 * nothing for readers. The settings parser at the end reads how these services should behave and
 * keeps the default of each field it cannot use.
 */
#include "services/AnalyticsServices.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include "services/SettingsFile.h"

#include <nlohmann/json.hpp>

#include <ctime>
#include <sstream>

const char* ToString(FetchStatus s) {
    switch (s) {
    case FetchStatus::Success:
        return "success";
    case FetchStatus::Failure:
        return "failure";
    case FetchStatus::Throttled:
        return "throttled";
    case FetchStatus::Pending:
        return "pending";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "failure";
}

// Compares with ToString, so both directions share one spelling. Case counts: "pending" is found,
// "Pending" gives nothing.
std::optional<FetchStatus> FetchStatusFromName(std::string_view name) {
    for (FetchStatus s :
         {FetchStatus::Success, FetchStatus::Failure, FetchStatus::Throttled, FetchStatus::Pending})
        if (name == ToString(s)) return s;
    return std::nullopt;
}

namespace {

std::string IsoTime(engine::Clock::TimePoint t) {
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    // gmtime_r fills the caller's own tm, so the fetch worker and a logging thread can format
    // times at once; gmtime would share one buffer. The result is UTC.
    gmtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

} // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::string path, bool dependenciesAvailable)
    : path_(std::move(path)), available_(dependenciesAvailable) {
}

void JsonLinesAnalytics::CheckAndFixDependencies(std::function<void(bool)> done) {
    // Answers on the calling thread before this function returns, so the caller's state must be
    // ready beforehand.
    if (done) done(available_);
}

void JsonLinesAnalytics::LogEvent(const std::string& name,
                                  const std::vector<AnalyticsParameter>& parameters) {
    // The ordered form keeps fields and parameters as inserted; plain json would sort them by key.
    nlohmann::ordered_json line;
    line["name"] = name;
    // Starting from an object makes an event without parameters write {} and not null.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // A named element, not a structured binding: clang 14 (the fuzz build) cannot capture those.
    for (const auto& parameter : parameters)
        std::visit([&](const auto& v) { params[parameter.first] = v; }, parameter.second);
    line["parameters"] = params;
    line["gameTime"] = engine::Runtime::HasCurrent() ? engine::Time::time() : 0.0;
    line["wallTime"] = IsoTime(engine::Clock::Now());
    // The line is built before the lock is taken; the lock guards the shared stream, so lines from
    // several threads do not mix.
    std::lock_guard lock(mutex_);
    if (!out_.is_open()) out_.open(path_, std::ios::app);
    if (!out_) {
        engine::Log::WarningOnce("analytics.jsonl",
                                 "Analytics: cannot write " + path_ + "; events are dropped.");
        return;
    }
    out_ << line.dump() << '\n';
    out_.flush();
}

FileRemoteConfig::FileRemoteConfig(std::string path, FetchStatus status)
    : path_(std::move(path)), status_(status) {
}

FileRemoteConfig::~FileRemoteConfig() {
    // The worker uses this object's members, so destruction waits for it. Destroying a thread that
    // is still joinable would also end the program.
    if (worker_.joinable()) worker_.join();
}

std::optional<std::map<std::string, std::string, std::less<>>>
FileRemoteConfig::ParseValues(std::string_view json, std::string& error) {
    // With false as the last argument, bad text gives a discarded value and no exception.
    const auto j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        error = "must be a JSON object of remote keys and values";
        return std::nullopt;
    }
    std::map<std::string, std::string, std::less<>> values;
    // Text is stored without quotes and the rest as its JSON form: "on" becomes on, true becomes
    // true, and [1, 2] becomes [1,2].
    for (auto& [key, v] : j.items()) {
        if (v.is_string())
            values[key] = v.get<std::string>();
        else if (v.is_boolean() || v.is_number() || v.is_array())
            values[key] = v.dump();
        else {
            // One null or nested object refuses the whole file, so a partly read set never reaches
            // fetched_.
            error = key + ": must be a text, a number, true/false or a list";
            return std::nullopt;
        }
    }
    return values;
}

void FileRemoteConfig::FetchAsync(std::function<void(FetchResult)> done) {
    // One worker runs at a time, so a second fetch blocks here until the first has finished, its
    // callback included. That callback runs on the worker and must not call FetchAsync itself, or
    // the thread would try to join itself.
    if (worker_.joinable()) worker_.join();
    worker_ = std::thread([this, done = std::move(done)] {
        FetchResult r;
        r.status = status_;
        r.fetchTime = IsoTime(engine::Clock::Now());
        if (status_ == FetchStatus::Throttled)
            r.throttledUntil = IsoTime(engine::Clock::Now() + std::chrono::hours(1));
        // The file is read only for Success. Throttled and Pending report a completed task with
        // that status and leave fetched_ as it was.
        if (status_ == FetchStatus::Success) {
            std::ifstream in(path_, std::ios::binary);
            // A file that cannot be opened is no failure: the result stays Success and fetched_
            // keeps what it had.
            if (in) {
                std::ostringstream text;
                text << in.rdbuf();
                std::string error;
                if (auto values = ParseValues(text.str(), error)) {
                    std::lock_guard lock(mutex_);
                    fetched_ = std::move(*values);
                } else {
                    // One clear warning; every remote value keeps its default.
                    engine::Log::Warning("remote_config.json: " + error +
                                         "; every remote value keeps its default.");
                    r.status = FetchStatus::Failure;
                    r.task = FetchResult::Task::Faulted;
                }
            }
        } else if (status_ == FetchStatus::Failure) {
            r.task = FetchResult::Task::Faulted;
        }
        if (done) done(r);
    });
}

void FileRemoteConfig::ActivateAsync(std::function<void()> done) {
    {
        std::lock_guard lock(mutex_);
        // Copied and not moved, so activating twice without a new fetch keeps the values.
        active_ = fetched_;
    }
    // Called after the lock is released, so the callback may call GetValue; the mutex is not
    // recursive.
    if (done) done();
}

std::optional<std::string> FileRemoteConfig::GetValue(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = active_.find(key);
    if (it == active_.end()) return std::nullopt;
    // The caller gets a copy made under the lock, so a later activation cannot change it.
    return it->second;
}

#include "engine/core/Resources.h"

StandInServicesSettings StandInServicesSettings::Parse(std::string_view json, std::string_view source,
                                                       std::vector<std::string>& errors) {
    StandInServicesSettings s;
    const std::string src(source);
    const auto j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        errors.push_back(src + ": not a JSON object; the built-in stand-in settings are used.");
        return s;
    }
    // An absent field keeps its default silently; one of the wrong kind also adds an error, and
    // the other fields are still read.
    if (auto it = j.find("fetchStatus"); it != j.end()) {
        auto status = it->is_string() ? FetchStatusFromName(it->get<std::string>()) : std::nullopt;
        if (status)
            s.fetchStatus = *status;
        else
            errors.push_back(src + ": fetchStatus: must be one of success, failure, throttled, pending.");
    }
    if (auto it = j.find("dependenciesAvailable"); it != j.end()) {
        if (it->is_boolean())
            s.dependenciesAvailable = it->get<bool>();
        else
            errors.push_back(src + ": dependenciesAvailable: must be true or false.");
    }
    if (auto it = j.find("sessionMarks"); it != j.end()) {
        // The length must match exactly: a list of 13 is refused whole and all switches stay true.
        // In a list of 14, a bad entry costs only its own switch.
        if (!it->is_array() || it->size() != 14) {
            errors.push_back(src + ": sessionMarks: must be a list of 14 true/false switches.");
        } else {
            for (int i = 0; i < 14; ++i) {
                if ((*it)[i].is_boolean())
                    s.sessionMarks[i] = (*it)[i].get<bool>();
                else
                    errors.push_back(src + ": sessionMarks[" + std::to_string(i) +
                                     "]: must be true or false.");
            }
        }
    }
    return s;
}

StandInServicesSettings StandInServicesSettings::Load() {
    return LoadSettingsFile<StandInServicesSettings>(kPath, &StandInServicesSettings::Parse);
}
