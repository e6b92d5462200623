#include "content/classroom/DayStartMenu.h"

#include "content/kit/StageKit.h"
#include "content/kit/builders/Props.h"
#include "idle/ShopItem.h"

#include "engine/core/GameObject.h"
#include "game/skins/Teacher.h"

namespace content::classroom {

engine::GameObject* BuildDayStartMenu(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("StartMenu", parent);
    go->SetActive(false);
    auto* menu = go->AddComponent<StartDayMenuController>();
    // Facing the camera, a little to the left of the menu's continue.
    menu->maleTeach =
        kit::DressedTeacher(CharacterType::Male, go->transform(), kDayStartTeacherAt, 172)->gameObject();
    menu->femaleTeach =
        kit::DressedTeacher(CharacterType::Female, go->transform(), kDayStartTeacherAt, 172)->gameObject();
    // The room's dressing goes where a level puts it: the classroom's own origin.
    menu->roomPos = kit::Point("RoomPos", go->transform(), {0, 0, 0}, 0)->transform();
    return go;
}

} // namespace content::classroom
