#include "content/kit/LevelKit.h"

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localize.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteIds.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/BellBar.h"
#include "game/level/DayBar.h"
#include "game/level/Level.h"
#include "game/level/LevelCompletePanel.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace content::kit {

// The pupils' state machine at the door: walking, and a cheer or a sulk.
namespace {
constexpr const char* kStudentController = R"({
  "parameters": [ {"name": "Walking", "type": "Bool", "default": false},
                  {"name": "Happy", "type": "Trigger"}, {"name": "Sad", "type": "Trigger"} ],
  "defaultState": "Idle",
  "states": [ {"name": "Idle", "length": 1.0, "loop": true}, {"name": "Walking", "length": 0.8, "loop": true},
              {"name": "Happy", "length": 1.0, "loop": false}, {"name": "Sad", "length": 1.0, "loop": false} ],
  "transitions": [
    {"from": "Any", "to": "Walking", "canTransitionToSelf": false,
     "conditions": [ {"parameter": "Walking", "mode": "If", "threshold": 0} ]},
    {"from": "Walking", "to": "Idle", "conditions": [ {"parameter": "Walking", "mode": "IfNot", "threshold": 0} ]},
    {"from": "Any", "to": "Happy", "conditions": [ {"parameter": "Happy", "mode": "If", "threshold": 0} ]},
    {"from": "Any", "to": "Sad", "conditions": [ {"parameter": "Sad", "mode": "If", "threshold": 0} ]},
    {"from": "Happy", "to": "Idle", "hasExitTime": true, "exitTime": 1.0},
    {"from": "Sad", "to": "Idle", "hasExitTime": true, "exitTime": 1.0} ]
})";
} // namespace

GameObject* Prop(const char* name, engine::PrimitiveType type, Vector3 pos, Vector3 scale, Color colour,
                 engine::Transform* parent) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<engine::MeshRenderer>(type)->SetMaterial(engine::Material::Create(colour, name));
    return go;
}

GameObject* Point(const char* name, engine::Transform* parent, Vector3 pos, float yaw) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalEulerAngles({0, yaw, 0});
    return go;
}

engine::RectTransform* Rect(GameObject* go, Vector2 anchor, Vector2 pos, Vector2 size) {
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

GameObject* UiBox(const char* name, engine::Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                  Color c, std::string_view sprite) {
    auto* go = GameObject::Create(name, parent);
    Rect(go, anchor, pos, size);
    auto* img = go->AddComponent<engine::Image>();
    img->SetColor(c);
    img->SetSprite(std::string(sprite));
    return go;
}

engine::Text* Label(const char* name, engine::Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                    const std::string& text, int fontSize) {
    auto* go = GameObject::Create(name, parent);
    Rect(go, anchor, pos, size);
    auto* t = go->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetRaycastTarget(false);
    return t;
}

engine::Localize* Term(const char* name, engine::Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                       const std::string& term, int fontSize) {
    auto* t = Label(name, parent, anchor, pos, size, term, fontSize);
    auto* loc = t->gameObject()->AddComponent<engine::Localize>();
    loc->SetTerm(term);
    return loc;
}

engine::Button* MakeButton(const char* name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
                           Vector2 size, const std::string& term, Color c, std::function<void()> onClick) {
    auto* go = UiBox(name, parent, anchor, pos, size, c);
    auto* b = go->AddComponent<engine::Button>();
    b->SetTargetGraphic(go->GetComponent<engine::Image>());
    Term("Label", go->transform(), {0.5f, 0.5f}, {0, 0}, size, term, 26);
    b->onClick.Add(std::move(onClick));
    return b;
}

engine::Prefab FaceTemplate(const char* name, Color frame) {
    return engine::Prefab(name, [name, frame] {
        auto* go = GameObject::Create(name);
        Rect(go, {0.5f, 0.5f}, {0, 0}, {70, 70});
        go->AddComponent<engine::Image>()->SetColor(frame);
        return go;
    });
}

// Day banner, bell bar, fine label and completion panel, as on every graded level.
void BuildLevelUi(Level* level, engine::Transform* ct) {
    auto* dayGo = UiBox("DayBar", ct, {0.5f, 1}, {0, -40}, {360, 64}, kPanel);
    auto* dayBar = dayGo->AddComponent<DayBar>();
    dayBar->dayText = Term("DayText", dayGo->transform(), {0.5f, 0.5f}, {0, 10}, {340, 32}, "DayNumber", 26);
    for (int i = 0; i < 5; ++i) {
        const Vector2 p{-80.0f + 40.0f * i, -16};
        dayBar->dotsBg.push_back(UiBox("DotBg", dayGo->transform(), {0.5f, 0.5f}, p, {20, 20},
                                       Color(1, 1, 1, 0.3f), engine::sprites::kCircle));
        auto* dot =
            UiBox("Dot", dayGo->transform(), {0.5f, 0.5f}, p, {20, 20}, kButton, engine::sprites::kCircle);
        dot->transform()->SetLocalScale(Vector3(0));
        auto* anim = dot->AddComponent<engine::TweenAnimation>();
        engine::TweenAnimationDesc appear;
        appear.id = "Appear";
        appear.type = engine::TweenAnimationType::Scale;
        appear.endValue = Vector3(1);
        appear.duration = 0.3f;
        appear.ease = engine::Ease::OutBack;
        appear.autoPlay = false;
        anim->animations.push_back(appear);
        dayBar->dots.push_back(anim);
    }
    dayGo->SetActive(false);
    level->dayBar = dayBar;

    auto* bellGo = UiBox("BellBar", ct, {0.5f, 1}, {0, -100}, {300, 24}, Color(0, 0, 0, 0.35f));
    auto* bell = bellGo->AddComponent<BellBar>();
    auto* fill = UiBox("Fill", bellGo->transform(), {0.5f, 0.5f}, {0, 0}, {300, 24}, kGreen);
    bell->fillBar = fill->GetComponent<engine::Image>();
    bell->fillBar->SetType(engine::Image::Type::Filled);
    bell->fillBar->SetFillMethod(engine::Image::FillMethod::Horizontal);
    bell->fillBar->SetFillAmount(0);
    auto* units = GameObject::Create("Units", bellGo->transform());
    Rect(units, {0.5f, 0.5f}, {0, 0}, {300, 24});
    bell->fillBarUnitParent = units->transform();
    bell->fillBarUnit = engine::Prefab("BellUnit", [] {
        auto* unit = GameObject::Create("BellUnit");
        Rect(unit, {0.5f, 0.5f}, {0, 0}, {8, 24});
        auto* seg = GameObject::Create("Segment", unit->transform());
        Rect(seg, {0.5f, 0.5f}, {0, 0}, {6, 20});
        seg->AddComponent<engine::Image>()->SetColor(Color(1, 1, 1, 0.5f));
        unit->SetActive(false);
        return unit;
    });
    auto* bellIcon =
        UiBox("BellIcon", bellGo->transform(), {1, 0.5f}, {24, 0}, {36, 36}, kButton, engine::sprites::kBell);
    bell->bellSound = GameObject::Create("BellRing", bellIcon->transform());
    bell->bellSound->SetActive(false);
    level->bellBar = bell;
    level->schoolBellBar = bellGo->transform();

    level->FineText = Label("FineText", ct, {0.5f, 0.5f}, {0, 300}, {200, 40}, "-$10", 32)->gameObject();
    level->FineText->GetComponent<engine::Text>()->SetColor(kRed);
    level->FineText->SetActive(false);

    auto* panelGo = UiBox("LevelCompletePanel", ct, {0.5f, 0.5f}, {0, 0}, {480, 720}, kPanel);
    auto* panel = panelGo->AddComponent<LevelCompletePanel>();
    auto* pt = panelGo->transform();
    Term("Title", pt, {0.5f, 1}, {0, -50}, {440, 50}, "ClassComplete", 36);
    panel->starsParent = GameObject::Create("Stars", pt);
    Rect(panel->starsParent.get(), {0.5f, 1}, {0, -120}, {300, 70});
    for (int i = 0; i < 3; ++i) {
        const Vector2 p{-90.0f + 90.0f * i, 0};
        UiBox("StarBg", panel->starsParent->transform(), {0.5f, 0.5f}, p, {64, 64}, Color(1, 1, 1, 0.2f),
              engine::sprites::kStar);
        auto* star = UiBox("Star", panel->starsParent->transform(), {0.5f, 0.5f}, p, {64, 64},
                           Color::FromHex(0xFFD23F), engine::sprites::kStar);
        star->SetActive(false);
        panel->filledStars.push_back(star);
    }
    auto* faces = GameObject::Create("Faces", pt);
    Rect(faces, {0.5f, 1}, {0, -210}, {340, 80});
    panel->characterFacesParent = faces->transform();
    panel->faceImgTemplateTick = FaceTemplate("FaceTick", kGreen);
    panel->faceImgTemplateCross = FaceTemplate("FaceCross", kRed);
    panel->correctChoicesText =
        Term("CorrectText", pt, {0.5f, 1}, {0, -280}, {440, 40}, "CorrectChoices", 26);
    panel->RewardText = Label("RewardText", pt, {0.5f, 1}, {0, -330}, {440, 36}, "+$0", 28);
    panel->FineText = Label("FineText", pt, {0.5f, 1}, {0, -370}, {440, 36}, "-$0", 28);
    panel->NetRewardText = Label("NetRewardText", pt, {0.5f, 1}, {0, -420}, {440, 44}, "+$0", 36);
    panel->Shower = GameObject::Create("Shower", pt);
    panel->Shower->SetActive(false);
    panel->gradeImg =
        UiBox("Grade", pt, {1, 1}, {-50, -50}, {60, 60}, kButton)->GetComponent<engine::Image>();

    auto* barGo = UiBox("MultiplierBar", pt, {0.5f, 0}, {0, 230}, {400, 40}, Color::FromHex(0x1B2545));
    panel->bar = barGo->GetComponent<engine::RectTransform>();
    const float edges[] = {-200, -120, -40, 40, 120, 200};
    const int mult[] = {2, 3, 5, 3, 2};
    for (int i = 0; i < 5; ++i) {
        panel->zones.push_back({edges[i], edges[i + 1], mult[i]});
        const Color zc = mult[i] == 5 ? kGreen : mult[i] == 3 ? kButton : kRed;
        auto* z = UiBox("Zone", barGo->transform(), {0.5f, 0.5f}, {(edges[i] + edges[i + 1]) / 2, 0},
                        {edges[i + 1] - edges[i] - 2, 36}, zc);
        z->GetComponent<engine::Image>()->SetRaycastTarget(false);
        Label("x", z->transform(), {0.5f, 0.5f}, {0, 0}, {60, 30}, "x" + std::to_string(mult[i]), 20);
    }
    auto* arrowGo = UiBox("Arrow", barGo->transform(), {0.5f, 0.5f}, {0, 30}, {14, 30}, Color::White(),
                          engine::sprites::kArrow);
    arrowGo->GetComponent<engine::Image>()->SetRaycastTarget(false);
    panel->arrow = arrowGo->GetComponent<engine::RectTransform>();
    engine::Ref<Level> ref(level);
    panel->stopButton = MakeButton(names::Stop, pt, {0.5f, 0}, {0, 160}, {300, 70}, "GetMore", kGreen, [ref] {
        if (ref) ref->TripleClaimButton();
    });
    panel->buttonText =
        Label("Amount", panel->stopButton->transform(), {0.5f, 0.5f}, {0, -20}, {280, 30}, "+$0", 22);
    MakeButton(names::Claim, pt, {0.5f, 0}, {0, 70}, {220, 60}, "Claim", kButton, [ref] {
        if (ref) ref->ClaimButton();
    });
    panelGo->SetActive(false);
    level->levelCompletePanel = panel;
}

GameObject* TeacherFigure(const char* name, engine::Transform* parent, Color clothes, Color skin) {
    auto* teacher = GameObject::Create(name, parent);
    Prop("Body", engine::PrimitiveType::Capsule, {-1.2f, 0.9f, 1.6f}, {0.5f, 0.8f, 0.5f}, clothes,
         teacher->transform());
    Prop("Head", engine::PrimitiveType::Sphere, {-1.2f, 1.95f, 1.6f}, Vector3(0.38f), skin,
         teacher->transform());
    teacher->SetActive(false);
    return teacher;
}

std::shared_ptr<const engine::AnimatorController> StudentController() {
    static const auto controller = [] {
        std::string error;
        auto c = engine::AnimatorController::FromJson(kStudentController, "CheckTheBagStudent", &error);
        if (!c) engine::Log::Error("CheckTheBag pupil controller: " + error);
        return c;
    }();
    return controller;
}

} // namespace content::kit
