#pragma once

#include "engine/core/Prefab.h"
#include "engine/serialization/JsonFile.h"
#include "game/progress/Day.h"
#include "game/progress/ProgressEnums.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class JsonReader;
}

// Reads one slot's tuning ("values" of a catalogue slot) into the level's own
// LevelValues subclass. Problems go through the reader (file and field named).
using LevelValuesFactory = std::function<std::shared_ptr<const LevelValues>(
    const engine::Json& values, engine::JsonReader& reader, const std::string& context)>;

// A built mini-game: its template and how its tuning is read.
struct LevelTemplate {
    LevelType type = LevelType::AskTheClass;
    engine::Prefab prefab;
    LevelValuesFactory makeValues; // none: the slot gets no tuning
};

// The mini-games that exist in this build, registered by content/ as each
// one lands. The catalogue loader keeps only slots whose type is here. The
// stand-in is a plain class played on a day none of whose mini-games is
// built yet, so the day cycle always has something to play.
class LevelTemplates {
public:
    static void Register(LevelTemplate entry);
    static void RegisterStandIn(LevelTemplate entry);
    static const LevelTemplate* Find(LevelType type);
    static const LevelTemplate* StandIn();
    static std::vector<LevelType> Types();
    static void Clear();
};
