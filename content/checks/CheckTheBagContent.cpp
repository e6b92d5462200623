/*
 * Builds the bag check level as a prefab and registers it along with the other door checks. The
 * tuning is loaded once and copied into the build function, which creates the level component
 * first, passes it to the door kit helpers and stores the particles, scanner widgets and panels in
 * its fields. Reading a level's JSON yields only a pupil count, with the tuning's count as the
 * fallback, so template and values start from the same numbers.
 */
#include "content/checks/ChecksContent.h"
#include "content/checks/DoorCheckTemplate.h"
#include "content/kit/DoorKit.h"
#include "content/kit/LevelKit.h"

#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localize.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteIds.h"
#include "engine/serialization/JsonReader.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/BellBar.h"
#include "game/level/DayBar.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/checks/CheckTheBag.h"
#include "game/levels/checks/CheckTheBagLevelValues.h"
#include "game/levels/checks/CheckTheBagStudent.h"
#include "game/levels/checks/CheckTheBagTuning.h"
#include "game/progress/LevelTemplates.h"

#include <functional>
#include <memory>

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace content::checks {
using namespace content::kit;

namespace {

const Color kBag = Color::FromHex(0x6B4F3A);

// The static is filled on the first call and kept for the rest of the run, so the default template
// and the JSON reader see the same tuning.
const CheckTheBagTuning& Tuning() {
    static const CheckTheBagTuning tuning = CheckTheBagTuningLoader::Load().tuning;
    return tuning;
}

std::shared_ptr<const LevelValues> ReadBagValues(const engine::Json& values, engine::JsonReader& reader,
                                                 const std::string& context) {
    auto out = std::make_shared<CheckTheBagLevelValues>();
    out->numOfStudents = reader.Count(values, "numOfStudents", Tuning().numOfStudents, context);
    return out;
}

} // namespace

engine::Prefab CheckTheBagTemplate() {
    return CheckTheBagTemplate(Tuning());
}

engine::Prefab CheckTheBagTemplate(CheckTheBagTuning tuning) {
    // The build function holds its own copy of the tuning, so it can run after this call has
    // returned and is untouched by later changes to the caller's object.
    return engine::Prefab("CheckTheBag", [tuning] {
        auto* root = GameObject::Create("CheckTheBag");
        auto* level = root->AddComponent<CheckTheBag>();
        auto* rt = root->transform();
        level->bagItems = tuning.items;
        level->studentSpeed = tuning.studentSpeed;
        level->numberOfStudents = tuning.numOfStudents;
        DoorLevelBasics(level, rt);

        // The door in the right wall; the queue runs back along the wall from it.
        Prop("Door", engine::PrimitiveType::Box, {3.9f, 1.1f, -1.8f}, {0.1f, 2.2f, 1.1f}, kDoor, rt);
        // The x and z here, 0.6 and -1.4, are repeated in the second point given to DoorQueueStage
        // and in the scan particles' position; move all three together.
        Prop("Mat", engine::PrimitiveType::Plane, {0.6f, 0.01f, -1.4f}, {0.12f, 1, 0.12f}, kGreen, rt);
        DoorQueueStage(level, rt, {{2.6f, 0, -0.6f}, 180, {0.6f, 0, -1.4f}, 180, {-2.8f, 0, 1.8f}},
                       "BagSlot");
        // Set after DoorLevelBasics and DoorQueueStage, so this gap stands whatever those calls
        // wrote.
        level->studentPosGap = 1.0f;

        auto* particles = GameObject::Create("ScanParticles", rt);
        particles->transform()->SetLocalPosition({0.6f, 1.0f, -1.4f});
        auto* ps = particles->AddComponent<engine::ParticleSystem>();
        ps->startColor = Color::FromHex(0x6EC6E8);
        ps->rateOverTime = 30;
        level->scanParticles = ps;

        DoorTeachers(level, rt);

        auto* ct = MakeCanvas("LevelCanvas", 10, rt)->transform();

        // The scanner: bag picture over the item, drain bar under them.
        auto* scanner = Node("Scanner", ct, kCentre, {0, 150}, {260, 260});
        // Made before the bag image and on the same centre, so the 200-unit bag is drawn over the
        // 90-unit item.
        level->itemImage =
            Icon("ItemImage", scanner->transform(), kCentre, {0, 10}, {90, 90}, engine::sprites::kSquare);
        // The item's name on a dark pill, so it reads over the room behind.
        auto* nameCard = UiBox("ItemNameCard", level->itemImage->transform(), {0.5f, 0}, {0, -22}, {180, 30},
                               engine::palette::Get(engine::palette::kNavy, 0.85f), engine::sprites::kRounded,
                               Taps::Ignore);
        // Within the 180 by 30 card this leaves 8 units free at each side and 2 above and below.
        auto* caption = Term("ItemName", nameCard->transform(), kCentre, {0, 0}, {164, 26}, "BagItem_Pencil",
                             TextStyle(18).Bold().OneLine());
        level->itemNameText = caption;
        // The name card is a child of the item image, so this one call hides the name as well.
        level->itemImage->gameObject()->SetActive(false);
        level->bagImage = Icon("BagImage", scanner->transform(), kCentre, {0, 10}, {200, 200},
                               std::string(engine::sprites::kItemPrefix) + "bag", kBag);
        level->bagImage->gameObject()->SetActive(false);
        level->scanFiller = Icon("ScanFiller", scanner->transform(), kBottom, {0, -10}, {220, 18},
                                 engine::sprites::kSquare, kGreen);
        // With the filled type the bar is cut off along its 220 units by the fill amount, so it
        // drains without being resized.
        level->scanFiller->SetType(engine::Image::Type::Filled);
        level->scanFiller->SetFillMethod(engine::Image::FillMethod::Horizontal);
        level->scanFiller->gameObject()->SetActive(false);

        level->AllowDontAllowButtons = DoorDecisionButtons(level, ct, "Allow", "DontAllow");

        // Later siblings are drawn on top: the prompt, the fine panel and the break panel are made
        // after the level UI and so lie above it.
        BuildLevelUi(level, ct);

        // Full-width prompt: the queue waits for the first tap.
        DoorTapToStart(level, ct, "TapToStart");

        DoorFinePanel(level, ct, {{0.5f, 0.5f}, {0, -40}, {460, 360}, "FineTitle", -50, 80});
        level->continuePanel = DoorBreak(level, ct);
        return root;
    });
}

// A bag template that is already registered is kept. The guard covers that level alone; the other
// two calls run every time, and RegisterPracticleLevel makes its own check.
void RegisterCheckLevels() {
    if (!LevelTemplates::Find(LevelType::CheckTheBag))
        LevelTemplates::Register({LevelType::CheckTheBag, CheckTheBagTemplate(), ReadBagValues});
    RegisterUniformLevel();
    RegisterPracticleLevel();
}

} // namespace content::checks
