/*
 * Turns a run into JSON text and back, and drives its recording and its replay one frame at a
 * time. While recording, the frame hooks and an input subscription fill a RunRecord; writing adds
 * the answers noted by the async journal. Reading checks the fields it uses before handing out a
 * record, and the replayer walks the lists with forward-only cursors, which relies on frame order.
 * Input feed, screen size and journal are reached through static calls, so recorder and replayer
 * act on the same process-wide state.
 */
#include "app/record/RunRecord.h"

#include "engine/serialization/AtomicFile.h"
#include "engine/serialization/JsonFile.h"

#include <array>
#include <cmath>

namespace app {

namespace {

using engine::FedInput;
using engine::Json;

// Indexed by the numeric value of FedInput::Kind, for writing and for reading, so the order here
// must follow that enum.
constexpr std::array<const char*, 8> kKindNames = {"down",  "move",   "up",      "keydown",
                                                   "keyup", "scroll", "release", "break"};

std::optional<FedInput::Kind> KindFromName(const std::string& name) {
    for (std::size_t i = 0; i < kKindNames.size(); ++i)
        if (name == kKindNames[i]) return static_cast<FedInput::Kind>(i);
    return std::nullopt;
}

// The type test comes first because get<double>() throws on a value that is not a number.
bool Finite(const Json& v) {
    return v.is_number() && std::isfinite(v.get<double>());
}

} // namespace

// Writes kVersion rather than the member `version`, so a version 1 record that was read comes out
// in the version 2 layout.
std::string RunRecord::ToJson() const {
    Json steps_ = Json::array(), screens_ = Json::array(), events_ = Json::array();
    for (const auto& [dt, count] : steps)
        steps_.push_back({dt, count});
    for (const Screen& s : screens)
        screens_.push_back({s.frame, s.width, s.height});
    for (const Event& e : events)
        events_.push_back({e.frame, kKindNames[static_cast<std::size_t>(e.input.kind)], e.input.value.x,
                           e.input.value.y, e.input.code});
    Json async_ = Json::array();
    for (const engine::AsyncJournal::Entry& a : async)
        async_.push_back({a.step, a.frame});
    // The text decides whether there is a tier: with it empty, null is written and the file name
    // is dropped.
    const Json tier =
        deviceTierJson.empty() ? Json() : Json{{"file", deviceTierFile}, {"json", deviceTierJson}};
    const Json doc = {{"format", "schoolday-run"},
                      {"version", kVersion},
                      {"seed", seed},
                      {"days", days},
                      {"speed", speed},
                      {"autoplay", autoplay},
                      {"lang", lang},
                      {"level", level},
                      {"scene", scene},
                      {"noAds", noAds},
                      {"offline", offlineSeconds ? Json(*offlineSeconds) : Json()},
                      {"deviceTier", tier},
                      {"clock", clockMs ? Json(*clockMs) : Json()},
                      {"frames", frames},
                      {"steps", steps_},
                      {"screens", screens_},
                      {"events", events_},
                      {"async", async_}};
    return engine::JsonFile::Dump(doc) + "\n";
}

// Stops at the first fault, and fills a local record, so a half-read one never reaches the caller.
std::optional<RunRecord> RunRecord::FromJson(const std::string& text, std::string& error) {
    Json doc;
    if (!engine::JsonFile::Parse(text, "the record", doc, error)) return std::nullopt;
    // Returns nullopt itself, which converts to the empty optional at each `return fail(...)`.
    const auto fail = [&](const std::string& field, const std::string& problem) {
        error = "field '" + field + "' " + problem;
        return std::nullopt;
    };
    // value() throws on anything but an object, hence the order of the tests. Its Json() default
    // turns a missing field into null, which then fails the same check as a wrong type.
    if (!doc.is_object() || doc.value("format", Json()) != "schoolday-run")
        return fail("format", "must be \"schoolday-run\" (not a recorded run)");
    const Json version = doc.value("version", Json());
    if (!version.is_number_integer() || version.get<long long>() < 1 || version.get<long long>() > kVersion)
        return fail("version", "must be 1 to " + std::to_string(kVersion) +
                                   " (a record from a newer game cannot be replayed by this one)");
    RunRecord r;
    r.version = version.get<int>();
    // Writes `out` only when the value passes. The range is tested on the double before the
    // conversion, so the conversion cannot overflow the member's type.
    const auto number = [&](const char* name, auto& out, double lo, double hi) {
        auto it = doc.find(name);
        if (it == doc.end() || !Finite(*it) || it->get<double>() < lo || it->get<double>() > hi) return false;
        out = it->get<std::decay_t<decltype(out)>>();
        return true;
    };
    auto seed = doc.find("seed");
    // Kept apart from `number`, whose comparison goes through double: a seed may use all 64 bits,
    // and a double holds whole numbers exactly only up to 2^53.
    if (seed == doc.end() || !seed->is_number_unsigned())
        return fail("seed", "must be a whole number from 0 up");
    r.seed = seed->get<std::uint64_t>();
    if (!number("days", r.days, 1, 1000)) return fail("days", "must be from 1 to 1000");
    if (!number("speed", r.speed, 0.01, 100)) return fail("speed", "must be from 0.01 to 100");
    // Read before the lists, because the steps and events below are checked against it.
    if (!number("frames", r.frames, 0, 1e9)) return fail("frames", "must be a frame count");
    if (!doc.value("autoplay", Json()).is_boolean()) return fail("autoplay", "must be true or false");
    r.autoplay = doc["autoplay"].get<bool>();
    for (const char* name : {"lang", "level"})
        if (!doc.value(name, Json()).is_string()) return fail(name, "must be text");
    r.lang = doc["lang"].get<std::string>();
    r.level = doc["level"].get<std::string>();
    // In a version 1 record these fields are not even looked at, so the defaults of the struct
    // stand.
    if (r.version >= 2) {
        if (!doc.value("scene", Json()).is_string()) return fail("scene", "must be text");
        r.scene = doc["scene"].get<std::string>();
        if (!r.scene.empty() && r.scene != "classroom" && r.scene != "school")
            return fail("scene", "must be \"\", \"classroom\" or \"school\"");
        if (!doc.value("noAds", Json()).is_boolean()) return fail("noAds", "must be true or false");
        r.noAds = doc["noAds"].get<bool>();
        // Missing and null both leave the optional empty, while 0 is kept as a value of its own.
        const Json offline = doc.value("offline", Json());
        if (!offline.is_null()) {
            if (!Finite(offline) || offline.get<double>() < 0)
                return fail("offline", "must be null or seconds from 0 up");
            r.offlineSeconds = offline.get<double>();
        }
        const Json tier = doc.value("deviceTier", Json());
        if (!tier.is_null()) {
            if (!tier.is_object() || !tier.value("file", Json()).is_string() ||
                !tier.value("json", Json()).is_string() || tier["json"].get<std::string>().empty())
                return fail("deviceTier", "must be null or {\"file\": name, \"json\": text}");
            r.deviceTierFile = tier["file"].get<std::string>();
            r.deviceTierJson = tier["json"].get<std::string>();
        }
        const Json clock = doc.value("clock", Json());
        if (!clock.is_null()) {
            if (!clock.is_number_integer() || clock.get<long long>() < 0)
                return fail("clock", "must be null or milliseconds since 1970");
            r.clockMs = clock.get<std::int64_t>();
        }
    }

    // Running total of frames over all runs of steps. Checking it inside the loop also bounds it:
    // at most 1e9 so far plus 1e9 from one entry is 2e9, which still fits a 32-bit long.
    long stepped = 0;
    // value() returns a copy; binding it to a const reference keeps that copy alive to the end of
    // the function.
    const Json& steps = doc.value("steps", Json());
    if (!steps.is_array()) return fail("steps", "must be a list");
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Json& s = steps[i];
        // The shape is tested before the elements are read, and the count is compared as long long
        // before it is narrowed to long.
        if (!s.is_array() || s.size() != 2 || !Finite(s[0]) || s[0].get<double>() <= 0 ||
            s[0].get<double>() > 1 || !s[1].is_number_integer() || s[1].get<long long>() < 1 ||
            s[1].get<long long>() > 1000000000)
            return fail("steps[" + std::to_string(i) + "]", "must be [seconds (0 to 1], frames]");
        r.steps.emplace_back(s[0].get<double>(), s[1].get<long>());
        stepped += s[1].get<long>();
        if (stepped > r.frames) return fail("steps", "holds more frames than 'frames'");
    }
    if (stepped != r.frames) return fail("steps", "must hold exactly 'frames' frames");

    const Json& screens = doc.value("screens", Json());
    if (!screens.is_array()) return fail("screens", "must be a list");
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const Json& s = screens[i];
        // From the second entry on, back() is the entry before this one, since each pass either
        // adds one or returns. Equal frames are allowed.
        if (!s.is_array() || s.size() != 3 || !s[0].is_number_integer() || !s[1].is_number_integer() ||
            !s[2].is_number_integer() || s[1].get<long long>() < 1 || s[1].get<long long>() > 100000 ||
            s[2].get<long long>() < 1 || s[2].get<long long>() > 100000 ||
            (i > 0 && s[0].get<long long>() < r.screens.back().frame))
            return fail("screens[" + std::to_string(i) + "]",
                        "must be [frame, width, height] in frame order");
        r.screens.push_back({s[0].get<long>(), s[1].get<int>(), s[2].get<int>()});
    }

    const Json& events = doc.value("events", Json());
    if (!events.is_array()) return fail("events", "must be a list");
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Json& e = events[i];
        const std::string where = "events[" + std::to_string(i) + "]";
        if (!e.is_array() || e.size() != 5 || !e[0].is_number_integer() || !e[1].is_string() ||
            !Finite(e[2]) || !Finite(e[3]) || !e[4].is_number_integer())
            return fail(where, "must be [frame, kind, x, y, code]");
        const auto kind = KindFromName(e[1].get<std::string>());
        if (!kind) return fail(where, "has an unknown kind '" + e[1].get<std::string>() + "'");
        const long frame = e[0].get<long>();
        // A frame equal to r.frames is valid: the recorder stamps input fed during the last frame
        // with the number of the frame after it. In a run of 3 frames, numbered 0 to 2, that stamp
        // is 3.
        if (frame < 0 || frame > r.frames || (!r.events.empty() && frame < r.events.back().frame))
            return fail(where, "has a frame out of order or past the run");
        const long long code = e[4].get<long long>();
        if (code < 0 || code > 1024) return fail(where, "has a code out of range");
        r.events.push_back({frame, {*kind, {e[2].get<float>(), e[3].get<float>()}, static_cast<int>(code)}});
    }

    if (r.version >= 2) {
        const Json& async = doc.value("async", Json());
        if (!async.is_array()) return fail("async", "must be a list");
        for (std::size_t i = 0; i < async.size(); ++i) {
            const Json& a = async[i];
            // Unlike screens and events, these entries need not be in frame order.
            if (!a.is_array() || a.size() != 2 || !a[0].is_string() || a[0].get<std::string>().empty() ||
                !a[1].is_number_integer() || a[1].get<long long>() < 0)
                return fail("async[" + std::to_string(i) + "]", "must be [step, frame]");
            r.async.push_back({a[0].get<std::string>(), a[1].get<std::int64_t>()});
        }
    }
    return r;
}

// Keeps only the options of `header`. The frame count must restart at 0 because screen changes and
// events are stamped from it.
RunRecorder::RunRecorder(RunRecord header) : record_(std::move(header)) {
    record_.frames = 0;
    record_.steps.clear();
    record_.screens.clear();
    record_.events.clear();
    record_.async.clear();
    // The callback holds `this`, which stays valid because the recorder cannot be copied. Input
    // fed before the first BeforeFrame is stamped 0, so it is replayed ahead of the first frame.
    fed_ = engine::Subscription(engine::InputFeed::fed(), [this](const engine::FedInput& input) {
        record_.events.push_back({consumer_, input});
    });
    engine::AsyncJournal::Record();
}

RunRecorder::~RunRecorder() {
    // The journal's mode is not tied to this object, so it has to be put back here.
    engine::AsyncJournal::Live();
}

void RunRecorder::BeforeFrame() {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    // The first call finds the list empty and notes the starting size; later calls add an entry
    // only on a change.
    if (record_.screens.empty() || record_.screens.back().width != w || record_.screens.back().height != h)
        record_.screens.push_back({record_.frames, w, h});
    // From here on, what is fed is taken up by the frame after this one.
    consumer_ = record_.frames + 1;
}

// Packs equal time steps into runs: 1/60, 1/60, 1/30 becomes (1/60, 2), (1/30, 1). The comparison
// is exact on purpose, as merging nearly equal steps would alter the replayed time. The counts add
// up to `frames`, which FromJson demands.
void RunRecorder::AfterFrame(double dt) {
    ++record_.frames;
    if (!record_.steps.empty() && record_.steps.back().first == dt)
        ++record_.steps.back().second;
    else
        record_.steps.emplace_back(dt, 1);
}

bool RunRecorder::Write(const std::string& path, std::string& error) const {
    // Works on a copy because the answers are held by the journal: record_.async stays empty, also
    // as seen through record().
    RunRecord whole = record_;
    whole.async = engine::AsyncJournal::recorded();
    return engine::AtomicFile::Write(path, whole.ToJson(), &error);
}

RunReplayer::RunReplayer(RunRecord record) : record_(std::move(record)) {
    stepLeft_ = record_.steps.empty() ? 0 : record_.steps.front().second;
}

void RunReplayer::BeforeFrame() {
    if (frame_ == 0) {
        // An old record did not write down when the services answered: they are taken up live.
        if (record_.version >= 2)
            engine::AsyncJournal::Replay(record_.async);
        else
            engine::AsyncJournal::Live();
    }
    // Several entries can be due at once; all are applied and the last one wins. Sizes go before
    // events, so input is fed with the frame's resolution already set.
    while (screen_ < record_.screens.size() && record_.screens[screen_].frame <= frame_) {
        engine::Screen::SetResolution(record_.screens[screen_].width, record_.screens[screen_].height);
        ++screen_;
    }
    while (event_ < record_.events.size() && record_.events[event_].frame <= frame_)
        engine::InputFeed::Feed(record_.events[event_++].input);
    ++frame_;
}

// Ignores its argument and moves its own cursor, so it must be called once per frame, in order.
// With steps (0.02, 2), (0.03, 1) four calls give 0.02, 0.02, 0.03 and 0.
double RunReplayer::StepOf(long) {
    // Loops rather than tests once, so that a run with a count of 0 is skipped. The inner check
    // keeps the move past the last run from reading beyond the list.
    while (step_ < record_.steps.size() && stepLeft_ == 0)
        if (++step_ < record_.steps.size()) stepLeft_ = record_.steps[step_].second;
    if (step_ >= record_.steps.size()) return 0;
    --stepLeft_;
    return record_.steps[step_].first;
}

} // namespace app
