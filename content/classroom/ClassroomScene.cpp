#include "content/classroom/ClassroomScene.h"

#include "content/attendance/AttendanceContent.h"
#include "content/checks/ChecksContent.h"
#include "content/lessons/askclass/AskTheClassContent.h"
#include "content/lessons/markbox/MarkTheBoxContent.h"
#include "content/medals/MedalsContent.h"
#include "content/selection/SelectionContent.h"
#include "content/shell/ShellContent.h"
#include "content/skins/SkinsContent.h"
#include "content/students/StudentModels.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/i18n/Localize.h"
#include "engine/render/Figure.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"
#include "engine/render/SpriteIds.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/level/BellBar.h"
#include "game/level/DayBar.h"
#include "game/level/LevelCompletePanel.h"
#include "game/level/StandInLevel.h"
#include "game/progress/DayCatalogue.h"
#include "game/progress/LevelTemplates.h"
#include "game/skins/Teacher.h"

#include <algorithm>
#include <functional>
#include <string_view>

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace content::classroom {
namespace {

namespace pal = engine::palette;

// The room and panels in the game's one palette.
const Color kWall = pal::Get(pal::kCream);
const Color kFloor = pal::Get(pal::kFloor);
const Color kBoard = pal::Get(pal::kBoard);
const Color kDesk = pal::Get(pal::kWood);
const Color kPanel = pal::Get(pal::kNavy);
const Color kButton = pal::Get(pal::kBlue);
const Color kGreen = pal::Get(pal::kGreen);
const Color kRed = pal::Get(pal::kCoral);
const Color kYellow = pal::Get(pal::kYellow);
const Color kSubjectColours[9] = {
    Color::FromHex(0x6C8EBF), Color::FromHex(0xE8A25C), Color::FromHex(0x7DBE7A),
    Color::FromHex(0xD46A6A), Color::FromHex(0x9B7BC8), Color::FromHex(0x4FB3BF),
    Color::FromHex(0xB08D57), Color::FromHex(0x5C7AEA), Color::FromHex(0xA0785A)};

GameObject* Prop(const char* name, engine::PrimitiveType type, Vector3 pos, Vector3 scale, Color colour,
                 engine::Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<engine::MeshRenderer>(type);
    r->SetMaterial(engine::Material::Create(colour, name));
    return go;
}

// A rect at (x, y) from its anchor, of size (w, h).
engine::RectTransform* Rect(GameObject* go, Vector2 anchor, Vector2 pos, Vector2 size) {
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

GameObject* UiBox(const char* name, engine::Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                  Color c) {
    auto* go = GameObject::Create(name, parent);
    Rect(go, anchor, pos, size);
    go->AddComponent<engine::Image>()->SetColor(c);
    return go;
}

// A rounded (9-sliced) box: panels and buttons.
GameObject* RoundBox(const char* name, engine::Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                     Color c) {
    auto* go = UiBox(name, parent, anchor, pos, size, c);
    auto* img = go->GetComponent<engine::Image>();
    img->SetSprite(std::string(engine::sprites::kRounded));
    img->SetType(engine::Image::Type::Sliced);
    return go;
}

// A picture from the sprite set that takes no taps.
engine::Image* Icon(const char* name, engine::Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                    std::string_view sprite, Color c = Color::White()) {
    auto* img = UiBox(name, parent, anchor, pos, size, c)->GetComponent<engine::Image>();
    img->SetSprite(std::string(sprite));
    img->SetPreserveAspect(true);
    img->SetRaycastTarget(false);
    return img;
}

engine::Text* Label(const char* name, engine::Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                    const std::string& text, int fontSize = 28) {
    auto* go = GameObject::Create(name, parent);
    Rect(go, anchor, pos, size);
    auto* t = go->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetRaycastTarget(false);
    // Longer translations shrink to fit rather than spill over the box.
    t->SetResizeTextForBestFit(true);
    t->SetResizeTextMaxSize(fontSize);
    t->SetResizeTextMinSize(std::max(10, fontSize / 2));
    return t;
}

// A localized label: the term shows until the language tables have it.
engine::Localize* Term(const char* name, engine::Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                       const std::string& term, int fontSize = 28) {
    auto* t = Label(name, parent, anchor, pos, size, term, fontSize);
    auto* loc = t->gameObject()->AddComponent<engine::Localize>();
    loc->SetTerm(term);
    return loc;
}

engine::Button* MakeButton(const char* name, engine::Transform* parent, Vector2 anchor, Vector2 pos,
                           Vector2 size, const std::string& term, Color c = kButton) {
    auto* go = RoundBox(name, parent, anchor, pos, size, c);
    auto* b = go->AddComponent<engine::Button>();
    b->SetTargetGraphic(go->GetComponent<engine::Image>());
    auto* label = Term("Label", go->transform(), {0.5f, 0.5f}, {0, 0}, {size.x - 24, size.y - 8}, term, 26);
    auto* text = label->gameObject()->GetComponent<engine::Text>();
    text->SetBold(true);
    // One line that shrinks to fit, never a word broken over two.
    text->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    return b;
}

engine::Canvas* MakeCanvas(const char* name, int order, engine::Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    go->AddComponent<engine::RectTransform>();
    auto* c = go->AddComponent<engine::Canvas>();
    c->SetReferenceResolution({540, 960});
    c->SetSortingOrder(order);
    return c;
}

// Lays a pupil's face on the completion panel in a row by arrival, with a
// head-coloured disc behind it (the face sprites are features only).
class FaceSlot : public engine::Component {
public:
    bool wantsUpdate() const override { return false; }
    void Start() override {
        engine::Transform* t = transform();
        engine::Transform* row = t->parent();
        const int count = row ? static_cast<int>(row->childCount()) : 1;
        const int index = t->GetSiblingIndex();
        constexpr float kStep = 84;
        if (auto* rt = gameObject()->GetComponent<engine::RectTransform>())
            rt->SetAnchoredPosition({(index - (count - 1) / 2.0f) * kStep, 0});
        auto* disc = Icon("Disc", t, {0.5f, 0.5f}, {0, 0}, {70, 70}, engine::sprites::kCircle,
                          pal::Get(pal::kSkinLight));
        disc->transform()->SetAsFirstSibling();
    }
};

// A face slot: the face picture first (the panel sets its sprite), then a
// tick or cross badge in the corner, so the mark never rests on colour alone.
engine::Prefab FaceTemplate(const char* name, bool tick) {
    return engine::Prefab(name, [name, tick] {
        auto* go = GameObject::Create(name);
        Rect(go, {0.5f, 0.5f}, {0, 0}, {70, 70});
        Icon("Face", go->transform(), {0.5f, 0.5f}, {0, 0}, {66, 66}, engine::sprites::kFaces[1]);
        auto* badge = Icon("Badge", go->transform(), {0.5f, 0.5f}, {26, -26}, {30, 30},
                           engine::sprites::kCircle, tick ? kGreen : kRed);
        Icon("Mark", badge->transform(), {0.5f, 0.5f}, {0, 0}, {20, 20},
             tick ? engine::sprites::kTick : engine::sprites::kCross);
        go->AddComponent<FaceSlot>();
        return go;
    });
}

// The day banner, bell bar and completion panel every graded level carries.
void BuildLevelUi(Level* level, GameObject* root) {
    auto* canvas = MakeCanvas("LevelCanvas", 10, root->transform());
    auto* ct = canvas->transform();

    // Day banner across the top, with up to five dots; narrow enough to leave
    // the top-right corner to the school button.
    auto* dayGo = RoundBox("DayBar", ct, {0.5f, 1}, {0, -44}, {280, 68}, kPanel);
    auto* dayBar = dayGo->AddComponent<DayBar>();
    auto* dayText = Term("DayText", dayGo->transform(), {0.5f, 0.5f}, {0, 12}, {260, 32}, "DayNumber", 26);
    dayText->gameObject()->GetComponent<engine::Text>()->SetBold(true);
    dayBar->dayText = dayText;
    for (int i = 0; i < 5; ++i) {
        const Vector2 p{-64.0f + 32.0f * i, -16};
        dayBar->dotsBg.push_back(GameObject::Create("DotBg", dayGo->transform()));
        Rect(dayBar->dotsBg.back().get(), {0.5f, 0.5f}, p, {18, 18});
        dayBar->dotsBg.back()->AddComponent<engine::Image>()->SetColor(Color(1, 1, 1, 0.3f));
        dayBar->dotsBg.back()->GetComponent<engine::Image>()->SetSprite(
            std::string(engine::sprites::kCircle));
        auto* dot = UiBox("Dot", dayGo->transform(), {0.5f, 0.5f}, p, {18, 18}, kYellow);
        dot->GetComponent<engine::Image>()->SetSprite(std::string(engine::sprites::kCircle));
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

    // Bell bar under the banner.
    auto* bellGo = RoundBox("BellBar", ct, {0.5f, 1}, {-16, -104}, {248, 22}, pal::Get(pal::kNavy, 0.75f));
    auto* bell = bellGo->AddComponent<BellBar>();
    auto* fill = UiBox("Fill", bellGo->transform(), {0.5f, 0.5f}, {0, 0}, {240, 14}, kGreen);
    bell->fillBar = fill->GetComponent<engine::Image>();
    bell->fillBar->SetType(engine::Image::Type::Filled);
    bell->fillBar->SetFillMethod(engine::Image::FillMethod::Horizontal);
    bell->fillBar->SetFillAmount(0);
    auto* units = GameObject::Create("Units", bellGo->transform());
    Rect(units, {0.5f, 0.5f}, {0, 0}, {240, 22});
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
        Icon("BellIcon", bellGo->transform(), {1, 0.5f}, {24, 0}, {34, 34}, engine::sprites::kBell, kYellow)
            ->gameObject();
    bell->bellSound = GameObject::Create("BellRing", bellIcon->transform());
    bell->bellSound->SetActive(false);
    level->bellBar = bell;
    level->schoolBellBar = bellGo->transform();

    level->FineText = Label("FineText", ct, {0.5f, 0.5f}, {0, 260}, {200, 40}, "-$10", 32)->gameObject();
    level->FineText->GetComponent<engine::Text>()->SetColor(kRed);
    level->FineText->SetActive(false);

    // Completion panel.
    auto* panelGo = RoundBox("LevelCompletePanel", ct, {0.5f, 0.5f}, {0, 0}, {480, 720}, kPanel);
    auto* panel = panelGo->AddComponent<LevelCompletePanel>();
    auto* pt = panelGo->transform();
    Term("Title", pt, {0.5f, 1}, {0, -50}, {400, 50}, "ClassComplete", 36)
        ->gameObject()
        ->GetComponent<engine::Text>()
        ->SetBold(true);
    panel->starsParent = GameObject::Create("Stars", pt);
    Rect(panel->starsParent.get(), {0.5f, 1}, {0, -122}, {300, 80});
    for (int i = 0; i < 3; ++i) {
        // The middle star stands a little higher and bigger, like a podium.
        const Vector2 at{-92.0f + 92.0f * i, i == 1 ? 8.0f : -4.0f};
        const Vector2 size = i == 1 ? Vector2{78, 78} : Vector2{64, 64};
        Icon("StarBg", panel->starsParent->transform(), {0.5f, 0.5f}, at, size, engine::sprites::kStar,
             Color(1, 1, 1, 0.18f));
        auto* star = Icon("Star", panel->starsParent->transform(), {0.5f, 0.5f}, at, size,
                          engine::sprites::kStar, kYellow)
                         ->gameObject();
        star->SetActive(false);
        panel->filledStars.push_back(star);
    }
    auto* faces = GameObject::Create("Faces", pt);
    Rect(faces, {0.5f, 1}, {0, -214}, {340, 80});
    panel->characterFacesParent = faces->transform();
    panel->faceImgTemplateTick = FaceTemplate("FaceTick", true);
    panel->faceImgTemplateCross = FaceTemplate("FaceCross", false);
    panel->correctChoicesText =
        Term("CorrectText", pt, {0.5f, 1}, {0, -282}, {420, 40}, "CorrectChoices", 26);
    // Money lines with a coin beside them, fines in coral.
    Icon("RewardCoin", pt, {0.5f, 1}, {-110, -330}, {30, 30}, engine::sprites::kCoin);
    panel->RewardText = Label("RewardText", pt, {0.5f, 1}, {10, -330}, {200, 36}, "+$0", 28);
    panel->FineText = Label("FineText", pt, {0.5f, 1}, {10, -370}, {200, 36}, "-$0", 28);
    panel->FineText->SetColor(kRed);
    auto* net = RoundBox("NetReward", pt, {0.5f, 1}, {0, -424}, {260, 56}, pal::Get(pal::kGreen, 0.25f));
    net->GetComponent<engine::Image>()->SetRaycastTarget(false);
    Icon("NetCoin", net->transform(), {0.5f, 0.5f}, {-92, 0}, {38, 38}, engine::sprites::kCoin);
    panel->NetRewardText =
        Label("NetRewardText", net->transform(), {0.5f, 0.5f}, {16, 0}, {180, 48}, "+$0", 36);
    panel->NetRewardText->SetBold(true);
    panel->NetRewardText->SetColor(kYellow);
    panel->Shower = GameObject::Create("Shower", pt);
    panel->Shower->SetActive(false);
    panel->gradeImg = Icon("Grade", pt, {1, 1}, {-46, -46}, {56, 56}, engine::sprites::kStar, kYellow);

    // Multiplier bar: 400 wide, zones x2 | x3 | x5 | x3 | x2.
    auto* barGo = UiBox("MultiplierBar", pt, {0.5f, 0}, {0, 230}, {404, 44}, pal::Get(pal::kInk));
    panel->bar = barGo->GetComponent<engine::RectTransform>();
    const float edges[] = {-200, -120, -40, 40, 120, 200};
    const int mult[] = {2, 3, 5, 3, 2};
    for (int i = 0; i < 5; ++i) {
        panel->zones.push_back({edges[i], edges[i + 1], mult[i]});
        const Color zc = mult[i] == 5 ? kGreen : mult[i] == 3 ? kButton : kRed;
        auto* z = UiBox("Zone", barGo->transform(), {0.5f, 0.5f}, {(edges[i] + edges[i + 1]) / 2, 0},
                        {edges[i + 1] - edges[i] - 2, 36}, zc);
        z->GetComponent<engine::Image>()->SetRaycastTarget(false);
        Label("x", z->transform(), {0.5f, 0.5f}, {0, 0}, {60, 30}, "x" + std::to_string(mult[i]), 22)
            ->SetBold(true);
    }
    auto* arrowGo = UiBox("Arrow", barGo->transform(), {0.5f, 0.5f}, {0, 30}, {12, 34}, kYellow);
    arrowGo->GetComponent<engine::Image>()->SetRaycastTarget(false);
    panel->arrow = arrowGo->GetComponent<engine::RectTransform>();
    panel->stopButton = MakeButton(names::StopButton, pt, {0.5f, 0}, {0, 160}, {300, 70}, "GetMore", kGreen);
    panel->buttonText =
        Label("Amount", panel->stopButton->transform(), {0.5f, 0.5f}, {0, -20}, {280, 30}, "+$0", 22);

    auto* claim = MakeButton(names::ClaimButton, pt, {0.5f, 0}, {0, 70}, {220, 60}, "Claim");
    claim->onClick.Add([ref = engine::Ref<Level>(level)] {
        if (ref) ref->ClaimButton();
    });
    panelGo->SetActive(false);
    level->levelCompletePanel = panel;
}

engine::Prefab StandInTemplate() {
    return engine::Prefab("StandInClass", [] {
        auto* root = GameObject::Create("StandInClass");
        auto* level = root->AddComponent<StandInLevel>();
        level->tasks = 3;

        auto* camPos = GameObject::Create("CamPos", root->transform());
        camPos->transform()->SetPosition({0, 2.6f, -4.2f});
        camPos->transform()->SetEulerAngles({12, 0, 0});
        level->camPos = camPos->transform();
        auto* roomPos = GameObject::Create("RoomPos", root->transform());
        level->roomPos = roomPos->transform();

        // The teacher behind the teacher's desk, facing the class.
        for (CharacterType type : {CharacterType::Male, CharacterType::Female}) {
            Teacher* teacher = content::skins::BuildTeacher(type, root->transform());
            teacher->transform()->SetLocalPosition({1.5f, 0, 3.35f});
            teacher->transform()->SetLocalEulerAngles({0, 180, 0});
            (type == CharacterType::Male ? level->maleTeach : level->femaleTeach) = teacher->gameObject();
        }

        // Three pupils behind the front desks, facing the teacher (and the camera).
        const auto& pupils = GameManager::Instance && !GameManager::Instance->studentModelTemplates.empty()
                                 ? GameManager::Instance->studentModelTemplates
                                 : content::students::StudentModelTemplates();
        for (int i = 0; i < 3 && i < static_cast<int>(pupils.size()); ++i) {
            GameObject* pupil = pupils[(i * 5 + 1) % pupils.size()].Instantiate(root->transform());
            if (!pupil) continue;
            pupil->transform()->SetLocalPosition({-1.35f + 1.35f * i, 0, 1.05f});
            pupil->transform()->SetLocalEulerAngles({0, 180, 0});
            if (auto* fig = pupil->GetComponent<engine::Figure>()) level->pupils.push_back(fig);
        }
        level->teacherCam = GameObject::Create("TeacherCam", root->transform());
        level->teacherCam->SetActive(false);

        BuildLevelUi(level, root);
        auto* canvas = root->transform()->Find("LevelCanvas");
        // The sum in chalk, written over the room's blackboard.
        level->questionText = Label("Sum", canvas, {0.5f, 0.5f}, {0, 140}, {320, 110}, "", 56);
        level->questionText->SetBold(true);
        level->questionText->SetColor(pal::Get(pal::kChalk));
        level->rightButton =
            MakeButton(names::RightButton, canvas, {0.5f, 0}, {-110, 140}, {190, 80}, "Right", kGreen);
        level->wrongButton =
            MakeButton(names::WrongButton, canvas, {0.5f, 0}, {110, 140}, {190, 80}, "Wrong", kRed);
        return root;
    });
}

// One room per subject (in SubjectType order): wall colour and posters.
engine::Prefab RoomTemplate(int subject) {
    return engine::Prefab("Room" + std::to_string(subject), [subject] {
        auto* room = GameObject::Create("Room" + std::to_string(subject));
        const Color c = kSubjectColours[subject];
        Prop("Poster", engine::PrimitiveType::Quad, {-2.6f, 2.2f, 3.95f}, {1.0f, 0.7f, 1}, c,
             room->transform());
        Prop("Poster", engine::PrimitiveType::Quad, {2.6f, 2.2f, 3.95f}, {1.0f, 0.7f, 1}, c,
             room->transform());
        Prop("Rug", engine::PrimitiveType::Plane, {0, 0.01f, 0.5f}, {0.4f, 1, 0.25f}, c, room->transform());
        return room;
    });
}

GameObject* PanelWithButton(const char* name, engine::Transform* parent, const char* title,
                            const char* buttonName, const char* buttonTerm, std::function<void()> onClick) {
    auto* go = RoundBox(name, parent, {0.5f, 0.5f}, {0, 0}, {480, 400}, kPanel);
    Term("Title", go->transform(), {0.5f, 1}, {0, -60}, {420, 60}, title, 34)
        ->gameObject()
        ->GetComponent<engine::Text>()
        ->SetBold(true);
    Icon("Bell", go->transform(), {0.5f, 0.5f}, {0, 30}, {96, 96}, engine::sprites::kBell, kYellow);
    auto* b = MakeButton(buttonName, go->transform(), {0.5f, 0}, {0, 80}, {260, 70}, buttonTerm);
    b->onClick.Add(std::move(onClick));
    go->SetActive(false);
    return go;
}

} // namespace

void RegisterLevelTemplates() {
    if (!LevelTemplates::StandIn())
        LevelTemplates::RegisterStandIn({LevelType::AskTheClass, StandInTemplate(), {}});
    content::lessons::askclass::RegisterAskTheClass();
    content::lessons::markbox::RegisterMarkTheBox();
    checks::RegisterCheckLevels();
    attendance::RegisterCheckAttendance();
}

void BuildClassroomScene(engine::Scene&) {
    shell::BuildPersistentObjects();
    RegisterLevelTemplates();

    // The room: floor, walls, board, teacher's desk and two rows of pupils' desks.
    auto* room = GameObject::Create("Classroom");
    auto* rt = room->transform();
    Prop("Floor", engine::PrimitiveType::Plane, {0, 0, 0}, {0.8f, 1, 0.9f}, kFloor, rt);
    // Walls reach above the camera's view so no bare background shows over them.
    Prop("BackWall", engine::PrimitiveType::Box, {0, 3, 4}, {8, 6, 0.1f}, kWall, rt);
    Prop("LeftWall", engine::PrimitiveType::Box, {-4, 3, 0}, {0.1f, 6, 9}, kWall, rt);
    Prop("RightWall", engine::PrimitiveType::Box, {4, 3, 0}, {0.1f, 6, 9}, kWall, rt);
    Prop("Skirting", engine::PrimitiveType::Box, {0, 0.1f, 3.94f}, {8, 0.2f, 0.04f}, pal::Get(pal::kWoodDark),
         rt);
    Prop("BoardFrame", engine::PrimitiveType::Box, {0, 2.2f, 3.92f}, {3.4f, 1.6f, 0.04f},
         pal::Get(pal::kWoodDark), rt);
    Prop("Blackboard", engine::PrimitiveType::Box, {0, 2.2f, 3.88f}, {3.2f, 1.4f, 0.05f}, kBoard, rt);
    Prop("TeacherDesk", engine::PrimitiveType::Box, {1.4f, 0.45f, 2.8f}, {1.6f, 0.9f, 0.8f}, kDesk, rt);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            Prop("PupilDesk", engine::PrimitiveType::Box, {-1.6f + 1.6f * col, 0.35f, 0.6f - 1.4f * row},
                 {1.0f, 0.7f, 0.6f}, kDesk, rt);

    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 2.6f, -4.2f});
    camGo->transform()->SetEulerAngles({12, 0, 0});
    camGo->AddComponent<engine::Camera>()->SetFieldOfView(60);
    auto* brain = camGo->AddComponent<engine::CameraBrain>();

    engine::Runtime::BuildScope scope(engine::Runtime::Current());
    auto* gmGo = GameObject::Create("GameManager");
    auto* gm = gmGo->AddComponent<GameManager>();
    gm->mainCam = camGo;
    gm->mainCamBlend = brain;
    for (int s = 0; s < kSubjectTypeCount; ++s)
        gm->roomTemplates.push_back(RoomTemplate(s));
    gm->studentModelTemplates = content::students::StudentModelTemplates();
    content::medals::BuildMedalsAndLeaderboard();
    DayCatalogueResult catalogue = DayCatalogue::Load();
    if (!catalogue.ok)
        for (const std::string& e : catalogue.errors)
            engine::Log::Error(e);
    gm->days = std::move(catalogue.days);

    // Flow panels.
    auto* canvas = MakeCanvas("FlowCanvas", 50);
    auto* ct = canvas->transform();
    engine::Ref<GameManager> ref(gm);
    auto* next = RoundBox("NextLevelPanel", ct, {0.5f, 0.5f}, {0, 0}, {480, 560}, kPanel);
    gm->nextLevelPanel = next;
    gm->classCompleteText =
        Term("ClassComplete", next->transform(), {0.5f, 1}, {0, -60}, {440, 60}, "ClassComplete", 34)
            ->gameObject();
    gm->dayCompleteText =
        Term("DayComplete", next->transform(), {0.5f, 1}, {0, -60}, {440, 60}, "DayComplete", 34)
            ->gameObject();
    // The next outfit's picture on a cream card, with rays behind it.
    Icon("Rays", next->transform(), {0.5f, 0.5f}, {0, 60}, {240, 240}, engine::sprites::kSunburst,
         pal::Get(pal::kYellow, 0.35f));
    auto* card =
        RoundBox("SkinCard", next->transform(), {0.5f, 0.5f}, {0, 60}, {170, 170}, pal::Get(pal::kCream));
    card->GetComponent<engine::Image>()->SetRaycastTarget(false);
    auto* skinImg =
        Icon("SkinImg", card->transform(), {0.5f, 0.5f}, {0, 0}, {150, 150}, engine::sprites::kSmiley);
    gm->nextLevelPanelSkinImg = skinImg;
    gm->nextLevelPanelSwapButton =
        RoundBox("SwapButton", next->transform(), {0.5f, 0.5f}, {0, -80}, {220, 56}, kGreen);
    gm->nextLevelPanelUnlockSkinButton =
        RoundBox("UnlockSkinButton", next->transform(), {0.5f, 0.5f}, {0, -80}, {220, 56}, kGreen);
    auto* mid = MakeButton(names::NextMidDay, next->transform(), {0.5f, 0}, {0, 70}, {260, 70}, "NextClass");
    mid->onClick.Add([ref] {
        if (ref) ref->NextLevelPanelNextButtonMidDay();
    });
    auto* end = MakeButton(names::NextEndDay, next->transform(), {0.5f, 0}, {0, 70}, {260, 70}, "Continue");
    end->onClick.Add([ref] {
        if (ref) ref->NextLevelPanelNextButtonEndDay();
    });
    gm->nextLevelButtonMidDay = mid->gameObject();
    gm->nextLevelButtonEndDay = end->gameObject();
    next->SetActive(false);

    gm->ShopMenuPanel =
        PanelWithButton("ShopMenuPanel", ct, "NextDay", names::TapToContinue, "TapToContinue", [ref] {
            if (ref) ref->TapToContinueShopMenuPanel();
        });
    gm->startMenu =
        PanelWithButton("StartMenu", ct, "StartDay", names::StartMenuContinue, "TapToContinue", [ref] {
            if (ref) ref->TapToContinueShopMenuPanel();
        });

    // Top-left corner, beside the day banner: the right side holds the bell.
    auto* school = MakeButton("SchoolButton", ct, {0, 1}, {46, -44}, {84, 64}, "School", kGreen);
    school->onClick.Add([ref] {
        if (ref) ref->OnClickSchoolIdleGame();
    });
    gm->AdsSchoolAds =
        Icon("AdBadge", school->transform(), {1, 1}, {-4, -4}, {24, 24}, engine::sprites::kCircle, kRed)
            ->gameObject();
    Icon("Mark", gm->AdsSchoolAds->transform(), {0.5f, 0.5f}, {0, 0}, {16, 16}, engine::sprites::kExclaim);

    auto* adCanvas = MakeCanvas("AdLoadingCanvas", 800);
    UiBox("Shade", adCanvas->transform(), {0.5f, 0.5f}, {0, 0}, {540, 960}, Color(0, 0, 0, 0.6f));
    gm->adLoadingCounter = Label("Counter", adCanvas->transform(), {0.5f, 0.5f}, {0, 0}, {200, 120}, "3", 96);
    adCanvas->SetEnabled(false);
    gm->adLoadingCanvas = adCanvas;

    // Teacher and class choice, the new-game panel, outfits and the shop.
    content::selection::InstallInto(gm);
}

} // namespace content::classroom
