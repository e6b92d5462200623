/*
 * Filters log messages by level and sends each one to stderr and to the registered sinks. The
 * settings, sinks and once-only keys sit in one state behind a mutex, which is released before any
 * output is done. The sinks here append to a file or keep records in memory for later queries,
 * each under its own lock.
 */
#include "engine/core/Log.h"

#include "engine/core/Object.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    std::set<std::string, std::less<>> onceKeys;
    LogLevel minLevel = LogLevel::Debug;
    LogLevel consoleLevel = LogLevel::Info;
    bool consoleEnabled = true;
};
LogState& State() {
    // Built on first use, so logging works even from the initializers of other static objects.
    static LogState state;
    return state;
}
} // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    // Reached only by a value outside the four cases.
    return "?";
}

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    LogState& s = State();
    std::vector<std::shared_ptr<LogSink>> sinks;
    bool console = false;
    {
        std::lock_guard lock(s.mutex);
        if (level < s.minLevel) return;
        // Copied so the sinks run without the lock: a sink may itself log or change the sink list
        // without deadlocking. The shared pointers also keep a sink alive if it is removed
        // meanwhile, though it still gets this record.
        sinks = s.sinks;
        // The console threshold applies after the minimum level, so with a minimum of Warning a
        // console level of Debug still prints no debug or info lines.
        console = s.consoleEnabled && level >= s.consoleLevel;
    }
    LogRecord record{level, std::string(message), context ? context->name() : std::string()};
    if (console) {
        if (record.context.empty())
            std::fprintf(stderr, "[%s] %s\n", LevelName(level), record.message.c_str());
        else
            std::fprintf(stderr, "[%s] %s (%s)\n", LevelName(level), record.message.c_str(),
                         record.context.c_str());
    }
    for (auto& sink : sinks)
        sink->Write(record);
}

void Log::WarningOnce(std::string_view key, std::string_view message, const Object* context) {
    {
        LogState& s = State();
        std::lock_guard lock(s.mutex);
        // Only the key decides, so a different message under a used key is dropped. The key is
        // spent even if the minimum level then discards the warning. The lock ends with this block
        // because Write takes the same mutex.
        if (!s.onceKeys.emplace(key).second) return;
    }
    Write(LogLevel::Warning, message, context);
}

void Log::ResetOnce() {
    std::lock_guard lock(State().mutex);
    State().onceKeys.clear();
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(State().mutex);
    // Duplicates are not checked: a sink added twice gets each record twice.
    State().sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(State().mutex);
    // Erases every entry for this sink, so one call undoes repeated adds.
    std::erase(State().sinks, sink);
}

void Log::SetMinLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().minLevel = level;
}

LogLevel Log::minLevel() {
    std::lock_guard lock(State().mutex);
    return State().minLevel;
}

void Log::SetConsoleLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().consoleLevel = level;
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().consoleEnabled = enabled;
}

FileLogSink::FileLogSink(std::string path) : path_(std::move(path)) {
}

void FileLogSink::Write(const LogRecord& record) {
    std::lock_guard lock(mutex_);
    // Opened and closed for each record, so the line has left the stream's buffer when Write
    // returns. If the file cannot be opened, the output below does nothing and no error is raised.
    std::ofstream out(path_, std::ios::app);
    out << '[' << Log::LevelName(record.level) << "] " << record.message;
    if (!record.context.empty()) out << " (" << record.context << ')';
    out << '\n';
}

void CaptureLogSink::Write(const LogRecord& record) {
    std::lock_guard lock(mutex_);
    records_.push_back(record);
}

std::vector<LogRecord> CaptureLogSink::records() const {
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, so the caller can walk it while other threads log.
    return records_;
}

bool CaptureLogSink::Contains(std::string_view text) const {
    // CountContaining does the locking. An empty text is found in every message, so it matches as
    // soon as one record exists.
    return CountContaining(text) > 0;
}

bool CaptureLogSink::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(records_.begin(), records_.end(), [&](const LogRecord& r) {
        // Case matters, and only the message is searched, not the context.
        return r.level == level && r.message.find(text) != std::string::npos;
    });
}

std::size_t CaptureLogSink::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(records_.begin(), records_.end(),
                                                  [&](const LogRecord& r) { return r.level == level; }));
}

std::size_t CaptureLogSink::CountContaining(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(records_.begin(), records_.end(), [&](const LogRecord& r) {
        return r.message.find(text) != std::string::npos;
    }));
}

void CaptureLogSink::Clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

LogCapture::LogCapture() : sink_(std::make_shared<CaptureLogSink>()) {
    // Capturing starts here and gets only what passes the minimum level, whatever the console
    // settings.
    Log::AddSink(sink_);
}
LogCapture::~LogCapture() {
    // The log shares ownership of the sink, so without this it would go on collecting records
    // after the capture ends.
    Log::RemoveSink(sink_);
}

} // namespace engine
