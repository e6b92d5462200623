#pragma once

#include "services/ServiceBackends.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

// The analytics and remote-config services as the analysis manager sees
// them, and their desktop stand-ins: events as JSON lines in the data
// folder, remote values from a JSON file there, fetched on a worker thread.

using AnalyticsParameter = std::pair<std::string, std::variant<std::string, double, long long>>;

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    virtual void SetConsent(bool granted) = 0;
    // Answers (true: dependencies available) from any thread, or never.
    virtual void CheckAndFixDependencies(std::function<void(bool available)> done) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

enum class FetchStatus { Success, Failure, Throttled, Pending };
const char* ToString(FetchStatus s);
std::optional<FetchStatus> FetchStatusFromName(std::string_view name);

struct FetchResult {
    enum class Task { Completed, Faulted, Canceled } task = Task::Completed;
    FetchStatus status = FetchStatus::Success;
    std::string fetchTime;      // when the values were fetched
    std::string throttledUntil; // for Throttled
};

class IRemoteConfigService : public IRemoteValueSource {
public:
    // Starts a fetch; `done` may be called from any thread. May throw.
    virtual void FetchAsync(std::function<void(FetchResult)> done) = 0;
    // Makes the fetched values the active ones; `done` from any thread.
    virtual void ActivateAsync(std::function<void()> done) = 0;
};

// Appends every event as one JSON object per line to analytics.jsonl in the
// data folder: name, parameters in order, game time and wall time.
class JsonLinesAnalytics : public IAnalyticsService {
public:
    explicit JsonLinesAnalytics(std::string path, bool dependenciesAvailable = true);
    void SetConsent(bool granted) override { consent_ = granted; }
    void CheckAndFixDependencies(std::function<void(bool)> done) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool available_;
    bool consent_ = false;
    std::mutex mutex_;
    std::ofstream out_;
};

// Remote values from remote_config.json in the data folder (when present),
// read on a worker thread; the fetch ends with the configured status. A
// file that does not read leaves every default in place, with one warning.
class FileRemoteConfig : public IRemoteConfigService {
public:
    FileRemoteConfig(std::string path, FetchStatus status);
    ~FileRemoteConfig() override;
    void FetchAsync(std::function<void(FetchResult)> done) override;
    void ActivateAsync(std::function<void()> done) override;
    std::optional<std::string> GetValue(std::string_view key) override;

    // The text form of each member of a remote-config JSON object; nothing
    // (and `error` says why) when the text is not one.
    static std::optional<std::map<std::string, std::string, std::less<>>> ParseValues(std::string_view json,
                                                                                      std::string& error);

private:
    std::string path_;
    FetchStatus status_;
    std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> fetched_, active_;
    std::thread worker_;
};

// How the desktop's stand-in services behave, from assets/services/stand_in_services.json.
struct StandInServicesSettings {
    FetchStatus fetchStatus = FetchStatus::Success;
    bool dependenciesAvailable = true;
    bool sessionMarks[14] = {true, true, true, true, true, true, true,
                             true, true, true, true, true, true, true};

    static constexpr const char* kPath = "services/stand_in_services.json";
    static StandInServicesSettings Load();
    static StandInServicesSettings Parse(std::string_view json, std::string_view source,
                                         std::vector<std::string>& errors);
};
