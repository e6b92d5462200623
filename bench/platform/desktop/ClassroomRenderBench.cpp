// One rendered frame of the real classroom at 540x960, offscreen: the room
// kit (furniture meshes, walls, board, posters), Ask the class in play with
// its six seated pupils and the teacher, and the level's and the flow's UI.
// First argument: 0 draws as the reference (one draw per mesh, scene order),
// 1 as the game draws (batched). Second: 1 the room as built, 0 the plain
// room it replaced (a floor plane, bare walls and board, box desks, no
// chairs, door, shelves or windows) standing in its place, for the cost of
// the dressing.
#include "bench/platform/desktop/FrameBench.h"
#include "content/Scenes.h"
#include "content/kit/builders/Props.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Palette.h"
#include "game/flow/GameManager.h"
#include "game/progress/DayCatalogue.h"
#include "game/progress/GameData.h"
#include "game/selection/ClassSelection.h"
#include "game/settings/Settings.h"
#include "platform/desktop/DesktopPlatform.h"

#include <benchmark/benchmark.h>

namespace {

// The room as it was before the room kit: twelve one-colour primitives.
void PlainRoom() {
    namespace pal = engine::palette;
    using content::kit::Prop;
    using engine::PrimitiveType;
    auto* room = engine::GameObject::Create("PlainClassroom");
    auto* rt = room->transform();
    Prop("Floor", PrimitiveType::Plane, {0, 0, 0}, {0.8f, 1, 0.9f}, pal::Get(pal::kFloor), rt);
    Prop("BackWall", PrimitiveType::Box, {0, 3, 4}, {8, 6, 0.1f}, pal::Get(pal::kCream), rt);
    Prop("LeftWall", PrimitiveType::Box, {-4, 3, 0}, {0.1f, 6, 9}, pal::Get(pal::kCream), rt);
    Prop("RightWall", PrimitiveType::Box, {4, 3, 0}, {0.1f, 6, 9}, pal::Get(pal::kCream), rt);
    Prop("Skirting", PrimitiveType::Box, {0, 0.1f, 3.94f}, {8, 0.2f, 0.04f}, pal::Get(pal::kWoodDark), rt);
    Prop("BoardFrame", PrimitiveType::Box, {0, 2.2f, 3.92f}, {3.4f, 1.6f, 0.04f}, pal::Get(pal::kWoodDark),
         rt);
    Prop("Blackboard", PrimitiveType::Box, {0, 2.2f, 3.88f}, {3.2f, 1.4f, 0.05f}, pal::Get(pal::kBoard), rt);
    Prop("TeacherDesk", PrimitiveType::Box, {1.4f, 0.45f, 2.8f}, {1.6f, 0.9f, 0.8f}, pal::Get(pal::kWood),
         rt);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            Prop("PupilDesk", PrimitiveType::Box, {-1.6f + 1.6f * col, 0.35f, 0.6f - 1.4f * row},
                 {1.0f, 0.7f, 0.6f}, pal::Get(pal::kWood), rt);
}

// Ask the class in play in the room as built (dressed) or the plain room
// standing in its place.
void LoadClassroom(engine::Runtime& rt, bool dressed) {
    Settings::SetLanguageSet(true);
    GameData::SetCharacterType(CharacterType::Female);
    DayCatalogue::FocusOn(LevelType::AskTheClass);
    content::RegisterScenes(rt);
    rt.LoadScene(content::kClassroomScene);
    rt.Advance(3.0, 1.0 / 60.0);
    DayCatalogue::FocusOn(std::nullopt);
    if (GameManager* gm = GameManager::Instance.get(); gm && !gm->currentLevel)
        if (auto* offers = dynamic_cast<ClassSelection*>(gm->classSelection.get())) {
            offers->ConfirmButton();
            rt.Advance(2.0, 1.0 / 60.0);
        }
    if (!dressed)
        if (engine::GameObject* room = rt.Find("Classroom")) {
            room->SetActive(false);
            PlainRoom();
        }
}

void BM_RenderClassroom(benchmark::State& state) {
    engine::Runtime rt;
    platform::DesktopPlatform desk;
    if (!bench::FrameBench::Open(state, desk)) return;
    bench::FrameBench::DrawAs(desk, state.range(0) != 0);
    LoadClassroom(rt, state.range(1) != 0);
    bench::FrameBench::RenderFrames(state, desk, rt);
}
BENCHMARK(BM_RenderClassroom)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The dressed room as the game draws it against the reference, alternating in
// one run: the ratio of the main thread's processor time (cpuRatio).
void BM_RenderClassroomRatio(benchmark::State& state) {
    engine::Runtime rt;
    platform::DesktopPlatform desk;
    if (!bench::FrameBench::Open(state, desk)) return;
    LoadClassroom(rt, true);
    bench::FrameBench::CompareFrames(state, desk, rt);
}
BENCHMARK(BM_RenderClassroomRatio)->Unit(benchmark::kMillisecond)->MinTime(4.0);

} // namespace
