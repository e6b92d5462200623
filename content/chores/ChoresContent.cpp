/*
 * Loads the chores' tuning on first use and registers the three chore templates. The tuning
 * accessors hand out references to static objects, so callers share one copy. Only the board chore
 * has a values reader, which looks up a slot's chosen writing in that shared board data.
 */
#include "content/chores/ChoresContent.h"

#include "engine/serialization/JsonReader.h"
#include "game/levels/chores/EraseTheBoardLevelValues.h"
#include "game/progress/LevelTemplates.h"

namespace content::chores {

const SharpenTuning& SharpenData() {
    static const SharpenTuning tuning = ChoreTuning::LoadSharpen().tuning;
    return tuning;
}

const RefillTuning& RefillData() {
    static const RefillTuning tuning = ChoreTuning::LoadRefill().tuning;
    return tuning;
}

const BoardTuning& BoardData() {
    static const BoardTuning tuning = ChoreTuning::LoadBoard().tuning;
    return tuning;
}

namespace {

// A slot may name the writing it shows ("values": {"board": "map"}); without
// one the board shows the day's writing.
std::shared_ptr<const LevelValues> ReadBoardValues(const engine::Json& values, engine::JsonReader& reader,
                                                   const std::string& context) {
    auto out = std::make_shared<EraseTheBoardLevelValues>();
    const std::string id = reader.Optional<std::string>(values, "board", "", context);
    // An empty id is a valid choice and leaves boardMaterial unset; only a non-empty id that Find
    // can't match is reported.
    if (!id.empty()) {
        out->boardMaterial = BoardData().Find(id);
        if (!out->boardMaterial)
            reader.Fail("board",
                        "names no writing of " + std::string(ChoreTuning::kBoardPath) + ": '" + id + "'",
                        context);
    }
    return out;
}

} // namespace

void RegisterChoreLevels() {
    // Each type is tested on its own, so one that is already registered doesn't keep the others
    // from being added. The empty braces stand where a values reader would go.
    if (!LevelTemplates::Find(LevelType::SharpenThePencil))
        LevelTemplates::Register({LevelType::SharpenThePencil, SharpenThePencilTemplate(), {}});
    if (!LevelTemplates::Find(LevelType::RefillInk))
        LevelTemplates::Register({LevelType::RefillInk, RefillInkTemplate(), {}});
    if (!LevelTemplates::Find(LevelType::CleanTheBoard))
        LevelTemplates::Register({LevelType::CleanTheBoard, EraseTheBoardTemplate(), ReadBoardValues});
}

} // namespace content::chores
