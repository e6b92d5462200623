#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogRecord {
    LogLevel level;
    std::string message;
    std::string context; // name of the context object, if any
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogRecord& record) = 0;
};

// Process-wide log, safe to call from any thread. Sinks receive every record
// at or above the minimum level.
class Log {
public:
    static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);
    static void Debug(std::string_view m, const Object* c = nullptr) { Write(LogLevel::Debug, m, c); }
    static void Info(std::string_view m, const Object* c = nullptr) { Write(LogLevel::Info, m, c); }
    static void Warning(std::string_view m, const Object* c = nullptr) { Write(LogLevel::Warning, m, c); }
    static void Error(std::string_view m, const Object* c = nullptr) { Write(LogLevel::Error, m, c); }
    // Writes the message the first time this key is seen in the process (or since ResetOnce).
    static void WarningOnce(std::string_view key, std::string_view message, const Object* c = nullptr);
    static void ResetOnce();

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void SetMinLevel(LogLevel level);
    static LogLevel minLevel();
    // The console sink writes to stderr; on by default at Info.
    static void SetConsoleLevel(LogLevel level);
    static void SetConsoleEnabled(bool enabled);

    static const char* LevelName(LogLevel level);
};

class FileLogSink : public LogSink {
public:
    explicit FileLogSink(std::string path);
    void Write(const LogRecord& record) override;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::mutex mutex_;
};

class CaptureLogSink : public LogSink {
public:
    void Write(const LogRecord& record) override;
    std::vector<LogRecord> records() const;
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    std::size_t Count(LogLevel level) const;
    std::size_t CountContaining(std::string_view text) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogRecord> records_;
};

// Captures the log for the lifetime of the object (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    CaptureLogSink& sink() { return *sink_; }
    CaptureLogSink* operator->() { return sink_.get(); }

private:
    std::shared_ptr<CaptureLogSink> sink_;
};

} // namespace engine
