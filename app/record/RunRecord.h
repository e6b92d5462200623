#pragma once

#include "engine/core/AsyncJournal.h"
#include "engine/input/Input.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// Everything needed to play a run again exactly: the options that shape it,
// every frame's time step and every input event with the frame that consumes
// it. Written by --record, read by --replay; a bug report becomes a file.
//
//   {"format": "schoolday-run", "version": 2, "seed": 7, "days": 2, "speed": 1,
//    "autoplay": true, "lang": "", "level": "", "scene": "", "noAds": false,
//    "offline": null,                         (or the seconds of --offline, 0: the whole run)
//    "deviceTier": null,                      (or {"file": name, "json": the file's text})
//    "clock": 1798200000000,                  (the wall clock at the start, ms since 1970)
//    "frames": 5400,
//    "steps": [[0.0166667, 5400]],            (time step, frames in a row)
//    "screens": [[0, 540, 960]],              (frame, width, height)
//    "events": [[120, "down", 270.5, 480, 0]], (frame, kind, x, y, button or key)
//    "async": [["remote fetch", 31]]}         (frame each off-thread answer was taken up)
// Version 1 records (without the last six fields) still replay, with the
// built-in defaults for those options and service answers taken up live.
struct RunRecord {
    static constexpr int kVersion = 2;

    int version = kVersion; // of the file read
    std::uint64_t seed = 1;
    int days = 1;
    double speed = 1;
    bool autoplay = false;
    std::string lang;
    std::string level;
    std::string scene;
    bool noAds = false;
    std::optional<double> offlineSeconds;       // --offline, 0 for the whole run
    std::string deviceTierFile, deviceTierJson; // --device-tier: its name and its text
    std::optional<std::int64_t> clockMs;        // the wall clock at the start
    long frames = 0;
    std::vector<std::pair<double, long>> steps;
    struct Screen {
        long frame = 0;
        int width = 0, height = 0;
    };
    std::vector<Screen> screens;
    struct Event {
        long frame = 0;
        engine::FedInput input;
    };
    std::vector<Event> events;
    std::vector<engine::AsyncJournal::Entry> async;

    std::string ToJson() const;
    // The record in `text`, or nothing with `error` naming the field at fault.
    static std::optional<RunRecord> FromJson(const std::string& text, std::string& error);
};

// Writes down a run while it plays: attach before the first frame, call
// BeforeFrame before every frame and AfterFrame(dt) after it, Write at the end.
// While it lives, the frames on which service answers are taken up are noted.
class RunRecorder {
public:
    explicit RunRecorder(RunRecord header);
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    void BeforeFrame();
    void AfterFrame(double dt);
    const RunRecord& record() const { return record_; }
    // The whole record, replacing the file atomically.
    bool Write(const std::string& path, std::string& error) const;

private:
    RunRecord record_;
    long consumer_ = 0; // the frame that will consume an event fed now
    engine::Subscription fed_;
};

// Plays a record back: BeforeFrame feeds the frame's events (and screen
// size) and StepOf says the frame's time step, 0 after the last one. From
// the first frame on, service answers are taken up on their recorded frames.
class RunReplayer {
public:
    explicit RunReplayer(RunRecord record);
    void BeforeFrame();
    double StepOf(long frame);
    const RunRecord& record() const { return record_; }

private:
    RunRecord record_;
    long frame_ = 0;         // frames begun
    std::size_t event_ = 0;  // next event to feed
    std::size_t screen_ = 0; // next screen change
    std::size_t step_ = 0;   // current run of steps
    long stepLeft_ = 0;      // frames left in it
};

} // namespace app
