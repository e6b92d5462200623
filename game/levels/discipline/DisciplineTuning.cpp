/*
 * Turns the JSON tuning files of the discipline levels into tuning structs. Each Load function
 * goes through LoadWith, which reads the file and hands its root to the matching FromJson
 * function. Those start from a struct with its default values, overwrite what the file gives and
 * report bad fields to the JsonReader passed along. They carry on after a fault, so one load can
 * report several and still return a struct.
 */
#include "game/levels/discipline/DisciplineTuning.h"

#include "engine/core/Log.h"
#include "engine/serialization/JsonAsset.h"
#include "engine/serialization/JsonReader.h"

namespace {

// The caller names T, and F is deduced from the lambda. A file that cannot be loaded is logged and
// gives a T with its default values.
template <class T, class F> T LoadWith(const std::string& path, F fromJson) {
    std::string error;
    engine::JsonReader reader(path);
    if (const std::optional<engine::Json> root = engine::JsonAsset::Load(path, error))
        return fromJson(*root, reader);
    engine::Log::Error(error);
    return T{};
}

// A positive float field: a wrong one is reported and the fallback stays.
void ReadPositive(const engine::Json& root, const char* field, float& value, engine::JsonReader& reader) {
    // The current value is also the fallback, so an absent field is tested with the default and
    // writes it back unchanged. Zero counts as wrong.
    const float v = reader.Optional<float>(root, field, value);
    if (v > 0)
        value = v;
    else
        reader.Fail(field, "must be above 0");
}

} // namespace

// Takes both bounds or neither: a file with min 4 and max 2 is reported and leaves both as they
// were, while equal bounds pass. When the file gives just one bound, it is checked against the
// other's default. With seconds false the lower bound may be negative.
void DisciplineTuning::ReadRange(const engine::Json& root, const char* minField, const char* maxField,
                                 float& min, float& max, engine::JsonReader& reader, bool seconds) {
    const float lo = reader.Optional<float>(root, minField, min);
    const float hi = reader.Optional<float>(root, maxField, max);
    if ((seconds && lo < 0) || hi < lo) {
        reader.Fail(minField, std::string("and ") + maxField +
                                  (seconds ? " must be 0 <= min <= max" : " must be min <= max"));
        return;
    }
    min = lo;
    max = hi;
}

std::vector<TaskData> DisciplineTuning::TaskListsFromJson(const engine::Json& lists,
                                                          engine::JsonReader& reader,
                                                          const std::string& context) {
    std::vector<TaskData> out;
    // HallFromJson passes on what RequireArray returned without testing it, so anything but an
    // array ends here as an empty result.
    if (!lists.is_array()) return out;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const std::string ctx =
            engine::JsonReader::FieldPath(context, "tasksData[" + std::to_string(i) + "]");
        TaskData data;
        const engine::Json& tasks = reader.RequireArray(lists[i], "tasks", ctx);
        if (tasks.is_array())
            for (std::size_t k = 0; k < tasks.size(); ++k) {
                const std::string tctx = ctx + ".tasks[" + std::to_string(k) + "]";
                HallStudentTask task;
                task.taskText = reader.Require<std::string>(tasks[k], "taskText", tctx);
                task.isCorrect = reader.Require<bool>(tasks[k], "isCorrect", tctx);
                // An entry without text is reported and dropped, so positions in data.tasks can
                // differ from the k shown in the messages.
                if (task.taskText.empty()) {
                    reader.Fail("taskText", "must name a term", tctx);
                    continue;
                }
                data.tasks.push_back(std::move(task));
            }
        // Added even when no task was read, so list i of the file stays at index i.
        out.push_back(std::move(data));
    }
    return out;
}

HallTuning DisciplineTuning::HallFromJson(const engine::Json& root, engine::JsonReader& reader) {
    HallTuning t;
    t.tasksData = TaskListsFromJson(reader.RequireArray(root, "tasksData"), reader, {});
    ReadPositive(root, "speed", t.speed, reader);
    return t;
}

HallTuning DisciplineTuning::LoadHall(const std::string& path) {
    return LoadWith<HallTuning>(path, [](const engine::Json& root, engine::JsonReader& reader) {
        return HallFromJson(root, reader);
    });
}

CheaterTuning DisciplineTuning::CheaterFromJson(const engine::Json& root, engine::JsonReader& reader) {
    CheaterTuning t;
    t.numOfCheaters = reader.Count(root, "numOfCheaters", t.numOfCheaters);
    const engine::Json& desks = reader.RequireArray(root, "desks");
    if (desks.is_array())
        for (std::size_t i = 0; i < desks.size(); ++i) {
            const std::string ctx = "desks[" + std::to_string(i) + "]";
            CheaterDesk d;
            d.x = reader.Require<float>(desks[i], "x", ctx);
            d.z = reader.Require<float>(desks[i], "z", ctx);
            d.left = reader.Optional<bool>(desks[i], "left", false, ctx);
            d.right = reader.Optional<bool>(desks[i], "right", false, ctx);
            t.desks.push_back(d);
        }
    // Needs the desks read first. The size is cast to int so that the comparison is signed. With 5
    // cheaters and 4 desks the fault is reported, but numOfCheaters keeps its 5.
    if (t.numOfCheaters > static_cast<int>(t.desks.size()))
        reader.Fail("numOfCheaters", "is more than the " + std::to_string(t.desks.size()) + " desks");
    ReadRange(root, "minCheatingDelay", "maxCheatingDelay", t.minCheatingDelay, t.maxCheatingDelay, reader);
    ReadRange(root, "minCheatingDuration", "maxCheatingDuration", t.minCheatingDuration,
              t.maxCheatingDuration, reader);
    ReadPositive(root, "catchFillerSpeed", t.catchFillerSpeed, reader);
    return t;
}

CheaterTuning DisciplineTuning::LoadCheater(const std::string& path) {
    return LoadWith<CheaterTuning>(path, [](const engine::Json& root, engine::JsonReader& reader) {
        return CheaterFromJson(root, reader);
    });
}

SpotTuning DisciplineTuning::SpotFromJson(const engine::Json& root, engine::JsonReader& reader) {
    SpotTuning t;
    t.numOfFights = reader.Count(root, "numOfFights", t.numOfFights);
    const engine::Json& pairs = reader.RequireArray(root, "pairs");
    if (pairs.is_array())
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const std::string ctx = "pairs[" + std::to_string(i) + "]";
            SpotPair p;
            p.x = reader.Require<float>(pairs[i], "x", ctx);
            p.z = reader.Require<float>(pairs[i], "z", ctx);
            p.yaw = reader.Optional<float>(pairs[i], "yaw", 0.0f, ctx);
            t.pairs.push_back(p);
        }
    // Stands outside the loop so that it catches an empty array as well as a pairs value that is
    // not an array.
    if (t.pairs.empty()) reader.Fail("pairs", "must list at least one pair");
    // These limits are positions and not times, so false lets them go below 0, for example from -3
    // to 3.
    ReadRange(root, "negativeXlimit", "positiveXlimit", t.negativeXlimit, t.positiveXlimit, reader, false);
    ReadRange(root, "negativeZlimit", "positiveZlimit", t.negativeZlimit, t.positiveZlimit, reader, false);
    ReadPositive(root, "spotLightSenstivity", t.spotLightSenstivity, reader);
    ReadPositive(root, "lerpVal", t.lerpVal, reader);
    ReadRange(root, "minFightingDelay", "maxFightingDelay", t.minFightingDelay, t.maxFightingDelay, reader);
    ReadRange(root, "minFightingDuration", "maxFightingDuration", t.minFightingDuration,
              t.maxFightingDuration, reader);
    return t;
}

SpotTuning DisciplineTuning::LoadSpot(const std::string& path) {
    return LoadWith<SpotTuning>(path, [](const engine::Json& root, engine::JsonReader& reader) {
        return SpotFromJson(root, reader);
    });
}

BreakTuning DisciplineTuning::BreakFromJson(const engine::Json& root, engine::JsonReader& reader) {
    BreakTuning t;
    const engine::Json& fighters = reader.RequireArray(root, "fighters");
    if (fighters.is_array())
        for (std::size_t i = 0; i < fighters.size(); ++i) {
            const std::string ctx = "fighters[" + std::to_string(i) + "]";
            BreakFighter f;
            f.x = reader.Require<float>(fighters[i], "x", ctx);
            f.z = reader.Require<float>(fighters[i], "z", ctx);
            // exitX and exitZ must be given for each fighter, unlike the rates below, which keep
            // their defaults when absent.
            f.exitX = reader.Require<float>(fighters[i], "exitX", ctx);
            f.exitZ = reader.Require<float>(fighters[i], "exitZ", ctx);
            t.fighters.push_back(f);
        }
    if (t.fighters.empty()) reader.Fail("fighters", "must list at least one fighter");
    // Each rate is checked alone: a bad incSpeed keeps its default and the other three are still
    // read.
    ReadPositive(root, "incSpeed", t.incSpeed, reader);
    ReadPositive(root, "decSpeed", t.decSpeed, reader);
    ReadPositive(root, "fillRate", t.fillRate, reader);
    ReadPositive(root, "emptyRate", t.emptyRate, reader);
    return t;
}

BreakTuning DisciplineTuning::LoadBreak(const std::string& path) {
    return LoadWith<BreakTuning>(path, [](const engine::Json& root, engine::JsonReader& reader) {
        return BreakFromJson(root, reader);
    });
}
