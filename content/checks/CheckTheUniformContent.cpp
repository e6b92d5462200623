/*
 * Puts together the uniform check level as a prefab and registers it with a reader for the values
 * a level slot may carry. One cached tuning object feeds both: the prefab's builder takes the
 * pupil count and speed from it, and the reader uses the same count as its default. The builder
 * sets up sounds and camera first, then the stage, and last a canvas whose buttons call back into
 * the level.
 */
#include "content/checks/ChecksContent.h"
#include "content/checks/DoorCheckTemplate.h"
#include "content/kit/DoorKit.h"
#include "content/kit/LevelKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/serialization/JsonReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/checks/CheckTheBagStudent.h"
#include "game/levels/checks/CheckTheUniform.h"
#include "game/levels/checks/CheckTheUniformLevelValues.h"
#include "game/levels/checks/CheckTheUniformTuning.h"
#include "game/progress/LevelTemplates.h"

using engine::Color;
using engine::GameObject;

namespace content::checks {
using namespace content::kit;

namespace {

// assets/checks/check_the_uniform.json, read once; the defaults stay on any error (logged).
const CheckTheUniformTuning& Tuning() {
    // The static is filled on the first call and keeps only the tuning part of the load result, so
    // the returned reference stays valid afterwards.
    static const CheckTheUniformTuning tuning = CheckTheUniformTuningLoader::Load().tuning;
    return tuning;
}

std::shared_ptr<const LevelValues> ReadUniformValues(const engine::Json& values, engine::JsonReader& reader,
                                                     const std::string& context) {
    auto out = std::make_shared<CheckTheUniformLevelValues>();
    out->numOfStudents = reader.Count(values, "numOfStudents", Tuning().numOfStudents, context);
    return out;
}

} // namespace

engine::Prefab CheckTheUniformTemplate() {
    return engine::Prefab("CheckTheUniform", [] {
        auto* root = GameObject::Create("CheckTheUniform");
        auto* level = root->AddComponent<CheckTheUniform>();
        auto* rt = root->transform();
        level->numberOfStudents = Tuning().numOfStudents;
        level->studentSpeed = Tuning().studentSpeed;
        DoorLevelBasics(level, rt);

        // Pupils wait in the doorway and step out one at a time.
        Prop("Door", engine::PrimitiveType::Box, {3.9f, 1.1f, -1.8f}, {0.1f, 2.2f, 1.1f}, kDoor, rt);
        Prop("Mat", engine::PrimitiveType::Plane, {0.6f, 0.01f, -1.6f}, {0.12f, 1, 0.12f}, kGreen, rt);
        // The points follow the member order of DoorQueuePoints: pupils start at x 3.4, just
        // inside the door at 3.9, and are checked over the mat at 0.6. The last three members keep
        // their defaults, which send a refused pupil to x 4.4, past the door.
        DoorQueueStage(level, rt, {{3.4f, 0, -1.8f}, -90, {0.6f, 0, -1.6f}, 180, {-2.8f, 0, 1.8f}},
                       "UniformSlot");

        DoorTeachers(level, rt);

        auto* ct = MakeCanvas("LevelCanvas", 10, rt)->transform();

        Term("Hint", ct, {0.5f, 1}, {0, -150}, {480, 40}, "UniformHint", 24);
        level->AllowDontAllowButtons = DoorDecisionButtons(level, ct, "Allow", "DontAllow");

        BuildLevelUi(level, ct);

        DoorTapToStart(level, ct, "TapToStartUniform");

        level->continuePanel = DoorBreak(level, ct);
        return root;
    });
}

void RegisterUniformLevel() {
    // The lookup comes first, so a repeated call builds no second template and keeps the one
    // already registered.
    if (!LevelTemplates::Find(LevelType::CheckTheUniform))
        LevelTemplates::Register({LevelType::CheckTheUniform, CheckTheUniformTemplate(), ReadUniformValues});
}

} // namespace content::checks
