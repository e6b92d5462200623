#include "content/kit/DoorKit.h"

#include "content/kit/ClassroomKit.h"
#include "content/kit/LevelKit.h"
#include "content/kit/StageKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/level/Level.h"
#include "game/skins/Teacher.h"

#include <utility>

using engine::Color;
using engine::GameObject;

namespace content::kit {

namespace {
// Above the levels' own shots (at most 20), under the teacher picker's (100).
constexpr int kDoorCameraPriority = 30;
constexpr engine::Vector3 kDoorTeacherAt{-0.75f, 0, 1.3f};
constexpr float kDoorTeacherYaw = 160;
// The end-of-class shot: from behind the door camera's spot, narrowed on
// the teacher in the aisle between the front desks, the board behind.
constexpr engine::Vector3 kTeacherShotFrom{0.5f, 1.9f, -3.0f};
constexpr engine::Vector3 kTeacherShotAt{kDoorTeacherAt.x, 1.15f, kDoorTeacherAt.z};
constexpr float kTeacherShotFov = 34;
} // namespace

void DoorCamera(Level* level, engine::Transform* parent) {
    // A live virtual camera too, above the other levels' views: a camera
    // still live elsewhere would otherwise take the view back from the cut.
    auto* camPos = VirtualCam("CamPos", parent, {0.5f, 1.55f, -4.6f}, {4, 0, 0}, kDoorCameraPriority, 60);
    camPos->SetActive(true);
    level->camPos = camPos->transform();
    level->roomPos = Point("RoomPos", parent, {0, 0, 0}, 0)->transform();
}

void DoorTeachers(Level* level, engine::Transform* parent) {
    // The chosen teacher in the worn outfit, beside the checking spot and
    // turned towards the door camera; the class ends on a shot of it.
    level->maleTeach =
        DressedTeacher(CharacterType::Male, parent, kDoorTeacherAt, kDoorTeacherYaw)->gameObject();
    level->femaleTeach =
        DressedTeacher(CharacterType::Female, parent, kDoorTeacherAt, kDoorTeacherYaw)->gameObject();
    const engine::Vector3 euler =
        engine::math::ToEuler(engine::math::LookRotation(kTeacherShotAt - kTeacherShotFrom));
    level->teacherCam =
        VirtualCam("TeacherCam", parent, kTeacherShotFrom, euler, kDoorCameraPriority + 5, kTeacherShotFov);
}

GameObject* DecisionButtons(engine::Transform* canvas, const std::string& allowTerm,
                            const std::string& refuseTerm, std::function<void()> onAllow,
                            std::function<void()> onRefuse) {
    auto* buttons = Node("AllowDontAllowButtons", canvas, kBottom, {0, 150}, {480, 100});
    MakeButton(names::Allow, buttons->transform(), kCentre, {-115, 0}, {210, 80}, allowTerm, kGreen,
               std::move(onAllow));
    MakeButton(names::DontAllow, buttons->transform(), kCentre, {115, 0}, {210, 80}, refuseTerm, kRed,
               std::move(onRefuse));
    buttons->SetActive(false);
    return buttons;
}

engine::Button* TapToStartPrompt(engine::Transform* canvas, const std::string& term,
                                 std::function<void()> onTap) {
    auto* tap = MakeButton(names::TapToStart, canvas, kBottom, {0, 260}, {440, 90}, term, kButton, {});
    tap->onClick.Add([prompt = engine::Ref<GameObject>(tap->gameObject()), onTap = std::move(onTap)] {
        if (prompt) prompt->SetActive(false);
        if (onTap) onTap();
    });
    return tap;
}

GameObject* DoorBreakPanel(engine::Transform* canvas, std::function<void()> onContinue,
                           std::function<void()> onEndClass) {
    auto* panel = UiBox("ContinuePanel", canvas, kCentre, {0, 0}, {460, 360}, kPanel);
    Term("Title", panel->transform(), kTop, {0, -60}, {420, 60}, "BreakTitle", 32);
    MakeButton(names::Continue, panel->transform(), kBottom, {-105, 80}, {190, 80}, "Continue", kGreen,
               std::move(onContinue));
    MakeButton(names::EndClass, panel->transform(), kBottom, {105, 80}, {190, 80}, "EndClass", kRed,
               std::move(onEndClass));
    panel->SetActive(false);
    return panel;
}

} // namespace content::kit
