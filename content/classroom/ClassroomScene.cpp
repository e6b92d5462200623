#include "content/classroom/ClassroomScene.h"

#include "content/Scenes.h"
#include "content/classroom/DayStartMenu.h"

#include "content/attendance/AttendanceContent.h"
#include "content/checks/ChecksContent.h"
#include "content/chores/ChoresContent.h"
#include "content/discipline/DisciplineContent.h"
#include "content/kit/LevelKit.h"
#include "content/kit/builders/ClassroomRoom.h"
#include "content/kit/builders/DayMenuLayout.h"
#include "content/kit/builders/HideUnderPanel.h"
#include "content/lessons/askclass/AskTheClassContent.h"
#include "content/lessons/markbox/MarkTheBoxContent.h"
#include "content/medals/MedalsContent.h"
#include "content/selection/SelectionContent.h"
#include "content/services/RatingContent.h"
#include "content/shell/ShellContent.h"
#include "content/skins/SkinsContent.h"
#include "content/sorting/SortingContent.h"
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
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/level/CashCounter.h"
#include "game/level/Level.h"
#include "game/level/LevelCompletePanel.h"
#include "game/level/StandInLevel.h"
#include "game/progress/DayCatalogue.h"
#include "game/progress/LevelTemplates.h"
#include "game/skins/Teacher.h"

#include <functional>

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace content::classroom {
namespace {

using namespace content::kit;
namespace pal = engine::palette;

// The room and panels in the game's one palette (over the mini-games' kit
// colours of the same names).
const Color kPanel = pal::Get(pal::kNavy);
const Color kButton = pal::Get(pal::kBlue);
const Color kGreen = pal::Get(pal::kGreen);
const Color kRed = pal::Get(pal::kCoral);
const Color kYellow = pal::Get(pal::kYellow);
const Color kSubjectColours[9] = {
    Color::FromHex(0x6C8EBF), Color::FromHex(0xE8A25C), Color::FromHex(0x7DBE7A),
    Color::FromHex(0xD46A6A), Color::FromHex(0x9B7BC8), Color::FromHex(0x4FB3BF),
    Color::FromHex(0xB08D57), Color::FromHex(0x5C7AEA), Color::FromHex(0xA0785A)};

engine::Prefab StandInTemplate() {
    return engine::Prefab("StandInClass", [] {
        auto* root = GameObject::Create("StandInClass");
        auto* level = root->AddComponent<StandInLevel>();
        level->tasks = 3;

        auto* camPos = GameObject::Create("CamPos", root->transform());
        camPos->transform()->SetPosition(kClassCameraPosition);
        camPos->transform()->SetEulerAngles(kClassCameraEuler);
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

        auto* canvas = MakeCanvas("LevelCanvas", 10, root->transform())->transform();
        BuildLevelUi(level, canvas, LevelUiLook::Classroom);
        // The sum in chalk, written over the room's blackboard.
        level->questionText = Label("Sum", canvas, kCentre, {0, 140}, {320, 110}, "",
                                    TextStyle(56).Bold().Colour(pal::Get(pal::kChalk)));
        level->rightButton = MakeButton(names::RightButton, canvas, kBottom, {-110, 140}, {190, 80}, "Right",
                                        kGreen, {}, ClassroomButton());
        level->wrongButton = MakeButton(names::WrongButton, canvas, kBottom, {110, 140}, {190, 80}, "Wrong",
                                        kRed, {}, ClassroomButton());
        return root;
    });
}

// One room per subject (in SubjectType order): the class's posters hung off
// the board wall either side of the board, and a rug in its colour.
engine::Prefab RoomTemplate(int subject) {
    return engine::Prefab("Room" + std::to_string(subject), [subject] {
        auto* room = GameObject::Create("Room" + std::to_string(subject));
        const Color c = kSubjectColours[subject];
        const std::string picture = std::string(engine::sprites::kClassPrefix) +
                                    std::string(ToString(static_cast<SubjectType>(subject)));
        for (float x : {-2.3f, 2.3f}) {
            Prop("PosterFrame", engine::PrimitiveType::Box, {x, 2.3f, room::kHangZ + 0.02f},
                 {1.1f, 0.82f, 0.02f}, c, room->transform());
            auto* poster = Prop("Poster", engine::PrimitiveType::Quad, {x, 2.3f, room::kHangZ},
                                {1.0f, 0.733f, 1}, Color::White(), room->transform());
            engine::Material* m = poster->GetComponent<engine::MeshRenderer>()->material();
            m->SetTexture(picture);
            m->SetShaded(false);
        }
        // In front of the class, where the teacher walks.
        Prop("Rug", engine::PrimitiveType::Plane, {0, 0.01f, 1.6f}, {0.36f, 1, 0.1f}, c, room->transform());
        return room;
    });
}

// The end-of-day menu: a title with room for two lines in every language,
// the medals and ranking buttons, then one column of buttons (the new
// mini-game, the shop and the outfit swap are added by their own contents at
// the places `dayMenu` names), and the continue at the foot.
GameObject* DayMenu(engine::Transform* parent, const engine::Ref<GameManager>& ref) {
    auto* go = UiBox("ShopMenuPanel", parent, kCentre, {0, 0}, dayMenu::kSize, kPanel);
    auto* t = go->transform();
    Term("Title", t, kCentre, dayMenu::kTitle, {440, 80}, "NextDay",
         TextStyle(32).Bold().Align(engine::TextAnchor::MiddleCenter));
    auto medalButton = [&](const char* name, engine::Vector2 at, std::string_view sprite, const char* caption,
                           bool leaderboard) {
        auto* b = IconButton(name, t, kCentre, at, {88, 88}, sprite, pal::Get(pal::kPurple), [leaderboard] {
            MedalsBase* medals = MedalsBase::instance.get();
            if (!medals) return;
            if (leaderboard)
                medals->OpenLeaderboardPanel();
            else
                medals->OpenMedalsPanel();
        });
        // The ranking's arrow climbs.
        if (leaderboard && b->transform()->childCount() > 0)
            b->transform()->GetChild(0)->SetLocalEulerAngles({0, 0, 90});
        Term("Caption", t, kCentre, at + engine::Vector2(0, -62), {130, 28}, caption,
             TextStyle(18).Bold().OneLine());
    };
    medalButton(names::MenuMedals, dayMenu::kMedals, engine::sprites::kStar, "Menu_Medals", false);
    medalButton(names::MenuLeaderboard, dayMenu::kLeaderboard, engine::sprites::kArrow, "Menu_Leaderboard",
                true);
    MakeButton(
        names::TapToContinue, t, kCentre, dayMenu::kContinue, {300, 72}, "TapToContinue", kButton,
        [ref] {
            if (ref) ref->TapToContinueShopMenuPanel();
        },
        ClassroomButton());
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
    discipline::RegisterDisciplineLevels();
    content::chores::RegisterChoreLevels();
    sorting::RegisterSortingLevels();
}

void BuildClassroomScene(engine::Scene&) {
    shell::BuildPersistentObjects();
    RegisterLevelTemplates();

    auto* rt = BuildClassroomRoom()->transform();

    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition(kClassCameraPosition);
    camGo->transform()->SetEulerAngles(kClassCameraEuler);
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
    const ButtonStyle button = ClassroomButton();
    auto* ct = MakeCanvas("FlowCanvas", 50)->transform();
    engine::Ref<GameManager> ref(gm);
    // Under the MREC it shows, above the bottom banner.
    auto* next = UiBox("NextLevelPanel", ct, kCentre, {0, kUnderMrecY}, {480, 520}, kPanel);
    auto* nt = next->transform();
    gm->nextLevelPanel = next;
    gm->classCompleteText =
        Term("ClassComplete", nt, kTop, {0, -50}, {440, 60}, "ClassComplete", 34)->gameObject();
    gm->dayCompleteText = Term("DayComplete", nt, kTop, {0, -50}, {440, 60}, "DayComplete", 34)->gameObject();
    // The next outfit's picture on a cream card, with rays behind it.
    Icon("Rays", nt, kCentre, {0, 62}, {240, 240}, engine::sprites::kSunburst, pal::Get(pal::kYellow, 0.35f));
    auto* card = UiBox("SkinCard", nt, kCentre, {0, 62}, {170, 170}, pal::Get(pal::kCream),
                       engine::sprites::kRounded, Taps::Ignore);
    gm->nextLevelPanelSkinImg =
        Icon("SkinImg", card->transform(), kCentre, {0, 0}, {150, 150}, engine::sprites::kSmiley);
    gm->nextLevelPanelSwapButton = UiBox("SwapButton", nt, kCentre, {0, -72}, {220, 56}, kGreen);
    gm->nextLevelPanelUnlockSkinButton = UiBox("UnlockSkinButton", nt, kCentre, {0, -72}, {220, 56}, kGreen);
    auto* mid = MakeButton(
        names::NextMidDay, nt, kBottom, {0, 62}, {260, 70}, "NextClass", kButton,
        [ref] {
            if (ref) ref->NextLevelPanelNextButtonMidDay();
        },
        button);
    auto* end = MakeButton(
        names::NextEndDay, nt, kBottom, {0, 62}, {260, 70}, "Continue", kButton,
        [ref] {
            if (ref) ref->NextLevelPanelNextButtonEndDay();
        },
        button);
    gm->nextLevelButtonMidDay = mid->gameObject();
    gm->nextLevelButtonEndDay = end->gameObject();
    next->SetActive(false);

    gm->ShopMenuPanel = DayMenu(ct, ref);
    // After a school visit: the chosen teacher and class under the end-of-day menu.
    gm->startMenu = BuildDayStartMenu(rt);

    // Top-left corner, beside the day banner: the right side holds the bell.
    auto* school = MakeButton(
        "SchoolButton", ct, {0, 1}, {46, -44}, {84, 64}, "School", kGreen,
        [ref] {
            if (ref) ref->OnClickSchoolIdleGame();
        },
        button);
    gm->AdsSchoolAds =
        Icon("AdBadge", school->transform(), {1, 1}, {-4, -4}, {24, 24}, engine::sprites::kCircle, kRed)
            ->gameObject();
    // Under it, the workshop (its own scene), for a break between classes: it
    // stands only over the day menus, since in a class it would cover the
    // level's task line (and leaving would drop the class), so it is never
    // up with the completion panel either.
    auto* workshop = MakeButton(
        "WorkshopButton", ct, {0, 1}, {46, -116}, {84, 64}, "Workshop", pal::Get(pal::kOrange),
        [] { engine::SceneManager::LoadScene(content::kWorkshopScene); }, button);
    auto* betweenClasses = workshop->gameObject()->AddComponent<HideUnderPanel>();
    betweenClasses->pieces.push_back(workshop->gameObject()->AddComponent<engine::CanvasGroup>());
    betweenClasses->panelUp = [ref] {
        const auto up = [](const auto& menu) { return menu && menu->activeInHierarchy(); };
        return !ref || !(up(ref->ShopMenuPanel) || up(ref->startMenu));
    };

    // Top-right corner: the cash (counting up, coins flying in on a claim) and
    // the settings gear under it, beside the bell.
    auto* cashGo = UiBox("Cash", ct, {1, 1}, {-66, -36}, {120, 44}, pal::Get(pal::kNavy, 0.85f),
                         engine::sprites::kRounded, Taps::Ignore);
    auto* cash = cashGo->AddComponent<CashCounter>();
    Icon("Coin", cashGo->transform(), {0, 0.5f}, {20, 0}, {30, 30}, engine::sprites::kCoin);
    cash->text = Label("Amount", cashGo->transform(), kCentre, {16, 0}, {76, 36}, "$0",
                       TextStyle(22).Bold().Colour(kYellow).OneLine());
    for (int i = 0; i < 8; ++i) {
        auto* coin =
            Icon("FlyingCoin", cashGo->transform(), {0, 0.5f}, {20, 0}, {30, 30}, engine::sprites::kCoin);
        coin->gameObject()->SetActive(false);
        cash->coins.push_back(coin->GetComponent<engine::RectTransform>());
    }
    cash->burstFrom = {-214, -420}; // from the completion panel's claim, towards the counter
    auto* gear = IconButton(names::SettingsButton, ct, {1, 1}, {-40, -96}, {58, 58}, engine::sprites::kGear,
                            pal::Get(pal::kNavy), [ref] {
                                if (ref) ref->SettingsButton();
                            });
    Icon("Mark", gm->AdsSchoolAds->transform(), kCentre, {0, 0}, {16, 16}, engine::sprites::kExclaim);
    // The completion panel (on the level's canvas, under this one) reaches the
    // gear's corner: the gear and the school button (with its badge) step
    // aside while it is up.
    auto* under = ct->gameObject()->AddComponent<HideUnderPanel>();
    for (engine::Transform* piece : {school->transform(), gear->transform()})
        if (piece) under->pieces.push_back(piece->gameObject()->AddComponent<engine::CanvasGroup>());
    under->panelUp = [ref] {
        const Level* level = ref ? ref->currentLevel.get() : nullptr;
        const LevelCompletePanel* panel = level ? level->levelCompletePanel.get() : nullptr;
        return panel && panel->gameObject()->activeInHierarchy();
    };

    auto* adCanvas = MakeCanvas("AdLoadingCanvas", 800);
    UiBox("Shade", adCanvas->transform(), kCentre, {0, 0}, kReferenceSize, Color(0, 0, 0, 0.6f),
          engine::sprites::kNone);
    gm->adLoadingCounter = Label("Counter", adCanvas->transform(), kCentre, {0, 0}, {200, 120}, "3", 96);
    adCanvas->SetEnabled(false);
    gm->adLoadingCanvas = adCanvas;

    // Teacher and class choice, the new-game panel, outfits and the shop.
    content::selection::InstallInto(gm);
    content::services::BuildRatingPanels(GameManager::OnDayStart(), []() -> std::optional<int> {
        if (!GameManager::Instance) return std::nullopt;
        return GameManager::PreviewDayNum();
    });
}

} // namespace content::classroom
