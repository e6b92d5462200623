#include "game/levels/discipline/DisciplineTuning.h"

#include "engine/core/Log.h"
#include "engine/serialization/JsonAsset.h"
#include "engine/serialization/JsonReader.h"

namespace {

template <class T, class F> T LoadWith(const std::string& path, F fromJson) {
    std::string error;
    engine::JsonReader reader(path);
    if (const std::optional<engine::Json> root = engine::JsonAsset::Load(path, error))
        return fromJson(*root, reader);
    engine::Log::Error(error);
    return T{};
}

} // namespace

void DisciplineTuning::ReadRange(const engine::Json& root, const char* minField, const char* maxField,
                                 float& min, float& max, engine::JsonReader& reader) {
    const float lo = reader.Optional<float>(root, minField, min);
    const float hi = reader.Optional<float>(root, maxField, max);
    if (lo < 0 || hi < lo) {
        reader.Fail(minField, std::string("and ") + maxField + " must be 0 <= min <= max");
        return;
    }
    min = lo;
    max = hi;
}

std::vector<TaskData> DisciplineTuning::TaskListsFromJson(const engine::Json& lists,
                                                          engine::JsonReader& reader,
                                                          const std::string& context) {
    std::vector<TaskData> out;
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
                if (task.taskText.empty()) {
                    reader.Fail("taskText", "must name a term", tctx);
                    continue;
                }
                data.tasks.push_back(std::move(task));
            }
        out.push_back(std::move(data));
    }
    return out;
}

HallTuning DisciplineTuning::HallFromJson(const engine::Json& root, engine::JsonReader& reader) {
    HallTuning t;
    t.tasksData = TaskListsFromJson(reader.RequireArray(root, "tasksData"), reader, {});
    const float speed = reader.Optional<float>(root, "speed", t.speed);
    if (speed > 0)
        t.speed = speed;
    else
        reader.Fail("speed", "must be above 0");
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
    if (t.numOfCheaters > static_cast<int>(t.desks.size()))
        reader.Fail("numOfCheaters", "is more than the " + std::to_string(t.desks.size()) + " desks");
    ReadRange(root, "minCheatingDelay", "maxCheatingDelay", t.minCheatingDelay, t.maxCheatingDelay, reader);
    ReadRange(root, "minCheatingDuration", "maxCheatingDuration", t.minCheatingDuration,
              t.maxCheatingDuration, reader);
    const float speed = reader.Optional<float>(root, "catchFillerSpeed", t.catchFillerSpeed);
    if (speed > 0)
        t.catchFillerSpeed = speed;
    else
        reader.Fail("catchFillerSpeed", "must be above 0");
    return t;
}

CheaterTuning DisciplineTuning::LoadCheater(const std::string& path) {
    return LoadWith<CheaterTuning>(path, [](const engine::Json& root, engine::JsonReader& reader) {
        return CheaterFromJson(root, reader);
    });
}
