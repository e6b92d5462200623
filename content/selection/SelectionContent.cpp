#include "content/selection/SelectionContent.h"

#include "content/skins/SkinsContent.h"
#include "content/skins/UiKit.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"
#include "engine/render/SpriteIds.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/selection/CharacterSelection.h"
#include "game/selection/ClassSelection.h"
#include "game/selection/MiniGameCatalogue.h"
#include "game/selection/NewGamePanel.h"
#include "game/skins/Teacher.h"

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using namespace content::uikit;

namespace content::selection {
namespace {

GameObject* Prop(const char* name, engine::PrimitiveType type, Vector3 pos, Vector3 scale, Color c,
                 engine::Transform* parent) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<engine::MeshRenderer>(type)->SetMaterial(engine::Material::Create(c, name));
    return go;
}

namespace pal = engine::palette;

// Where the teachers wait on the choice screen (the classroom's aisles) and
// their name buttons under them, in canvas units from the bottom centre.
constexpr float kAisleX = 0.8f;
constexpr float kStageZ = 0.6f;
constexpr float kNameButtonX = 124;
constexpr float kNameButtonY = 170;

void Rounded(GameObject* go) {
    auto* img = go->GetComponent<engine::Image>();
    img->SetSprite(std::string(engine::sprites::kRounded));
    img->SetType(engine::Image::Type::Sliced);
}

engine::TweenAnimationDesc ScaleAnim(const char* id, float to, engine::Ease ease) {
    engine::TweenAnimationDesc d;
    d.id = id;
    d.type = engine::TweenAnimationType::Scale;
    d.endValue = Vector3(to);
    d.duration = 0.3f;
    d.ease = ease;
    d.autoPlay = false;
    d.autoKill = false;
    return d;
}

CharacterSelection* BuildCharacterSelection(GameManager* gm, engine::Transform* canvas) {
    // The 3D view: the two teachers stand in the classroom's aisles, in front
    // of the class camera, so both choice modes show them; a tapped one steps
    // forward down its aisle, clear of the desks.
    auto* root = GameObject::Create("CharacterSelection");
    auto* cs = root->AddComponent<CharacterSelection>();
    auto* stage = GameObject::Create("Stage", root->transform());
    stage->transform()->SetPosition({0, 0, 0});
    Teacher* male = content::skins::BuildTeacher(CharacterType::Male, stage->transform());
    Teacher* female = content::skins::BuildTeacher(CharacterType::Female, stage->transform());
    // Facing the camera, which looks down +Z from the front.
    male->transform()->SetLocalPosition({-kAisleX, 0, kStageZ});
    male->transform()->SetLocalEulerAngles({0, 180, 0});
    female->transform()->SetLocalPosition({kAisleX, 0, kStageZ});
    female->transform()->SetLocalEulerAngles({0, 180, 0});
    // A soft shadow under each, so they stand on the floor rather than float.
    for (Teacher* t : {male, female}) {
        auto shadow = engine::Material::Create(Color(0, 0, 0, 0.25f), "Shadow");
        shadow->SetTexture(std::string(engine::sprites::kSoft));
        shadow->SetShaded(false);
        auto* go = GameObject::Create("Shadow", t->transform());
        go->transform()->SetLocalPosition({0, 0.02f, 0});
        go->transform()->SetLocalScale({0.09f, 1, 0.07f});
        go->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Plane)->SetMaterial(shadow);
    }
    cs->maleTeach = male;
    cs->femaleTeach = female;
    // The same view as the class camera.
    auto* camGo = GameObject::Create("CharacterCam", root->transform());
    camGo->transform()->SetPosition({0, 2.6f, -4.2f});
    camGo->transform()->SetEulerAngles({12, 0, 0});
    // Shown, it takes the main camera's brain to the stage.
    camGo->AddComponent<engine::VirtualCamera>()->SetPriority(100);
    camGo->SetActive(false);
    cs->cam = camGo->transform();
    (void)gm;
    (void)canvas;

    // The 2D panel, on the selection's own canvas so it hides with it.
    Ref<CharacterSelection> ref(cs);
    auto* uiGo = GameObject::Create("CharacterSelectionUi", root->transform());
    uiGo->AddComponent<engine::RectTransform>();
    auto* uiCanvas = uiGo->AddComponent<engine::Canvas>();
    uiCanvas->SetReferenceResolution({540, 960});
    uiCanvas->SetSortingOrder(45);
    canvas = uiGo->transform();
    // No backdrop: the figures show through. A title card at the top and a
    // name button under each figure.
    auto* panel = GameObject::Create("CharacterSelectionPanel", canvas);
    panel->AddComponent<engine::RectTransform>()->SetSizeDelta({540, 960});
    auto* title = Box("TitleCard", panel->transform(), {0.5f, 1}, {0, -180}, {420, 76}, kPanel);
    Rounded(title);
    title->GetComponent<engine::Image>()->SetRaycastTarget(false);
    Term("Title", title->transform(), {0.5f, 0.5f}, {0, 0}, {390, 60}, "ChooseTeacher", 34)->SetBold(true);
    MakeButton(
        names::MaleButton, panel->transform(), {0.5f, 0}, {-kNameButtonX, kNameButtonY}, {210, 64},
        "MaleTeacher",
        [ref] {
            if (ref) ref->MaleButton();
        },
        pal::Get(pal::kBlue));
    MakeButton(
        names::FemaleButton, panel->transform(), {0.5f, 0}, {kNameButtonX, kNameButtonY}, {210, 64},
        "FemaleTeacher",
        [ref] {
            if (ref) ref->FemaleButton();
        },
        pal::Get(pal::kPurple));
    panel->SetActive(false);
    cs->characterSelectionPanel = panel;
    cs->confirmButton = MakeButton(
                            names::ConfirmTeacher, canvas, {0.5f, 0}, {0, 70}, {280, 76}, "ConfirmTeacher",
                            [ref] {
                                if (ref) ref->Confirm();
                            },
                            kGreen)
                            ->gameObject();
    cs->confirmButton->SetActive(false);
    root->SetActive(false);
    return cs;
}

ClassSelection* BuildClassSelection(GameManager* gm, engine::Transform* canvas) {
    auto* root = GameObject::Create("ClassSelection");
    auto* sel = root->AddComponent<ClassSelection>();
    // The table the rooms stand on, far from the classroom.
    auto* table = GameObject::Create("Table", root->transform());
    table->transform()->SetPosition({0, 0, 40});
    Prop("TableTop", engine::PrimitiveType::Box, {0, -0.1f, 0}, {30, 0.2f, 4}, Color::FromHex(0x8A5A36),
         table->transform());
    auto* parent = GameObject::Create("ClassParent", table->transform());
    sel->classParent = parent->transform();
    constexpr int kPlaces = 6;
    for (int i = 0; i < kPlaces; ++i) {
        auto* spawn = GameObject::Create("Spawn" + std::to_string(i), parent->transform());
        spawn->transform()->SetLocalPosition({5.0f * i, 0, 0});
        spawn->transform()->SetLocalScale(Vector3(0.4f));
        sel->spawnPositions.push_back(spawn->transform());
        auto* pos = GameObject::Create("Place" + std::to_string(i), table->transform());
        pos->transform()->SetLocalPosition({-5.0f * i, 0, 0});
        sel->classPositions.push_back(pos->transform());
    }
    sel->tableCam = GameObject::Create("TableCam", table->transform())->transform();
    for (int s = 0; s < kSubjectTypeCount; ++s)
        sel->classSprites.push_back("class/" + std::string(ToString(static_cast<SubjectType>(s))));

    Ref<ClassSelection> ref(sel);
    auto* ui = GameObject::Create("ClassSelectionUi", root->transform());
    ui->AddComponent<engine::RectTransform>();
    auto* c = ui->AddComponent<engine::Canvas>();
    c->SetReferenceResolution({540, 960});
    c->SetSortingOrder(40);
    auto* ut = ui->transform();
    (void)canvas;
    Term("Heading", ut, {0.5f, 1}, {0, -70}, {480, 50}, "ChooseClass", 34);
    sel->topBannerBG =
        Box("TopBanner", ut, {0.5f, 1}, {0, -140}, {360, 56}, kRed)->GetComponent<engine::Image>();
    Term("BestOffer", sel->topBannerBG->transform(), {0.5f, 0.5f}, {0, 0}, {340, 50}, "BestOffer", 28);
    auto* frame = GameObject::Create("ClassImageFrame", ut);
    frame->AddComponent<engine::RectTransform>()->SetAnchoredPosition({0, 120});
    sel->classImage = Box("ClassImage", frame->transform(), {0.5f, 0.5f}, {0, 0}, {300, 220}, Color::White())
                          ->GetComponent<engine::Image>();
    sel->titleText = Term("Title", ut, {0.5f, 0.5f}, {0, -20}, {440, 50}, "Class_GeneralKnowledge", 34);
    sel->priceBannerBG =
        Box("PriceBanner", ut, {0.5f, 0.5f}, {0, -90}, {320, 60}, kGold)->GetComponent<engine::Image>();
    sel->payBG = Box("PayBG", ut, {0.5f, 0.5f}, {0, -90}, {300, 50}, kPanel)->GetComponent<engine::Image>();
    sel->payBarText = Label("PayBarText", ut, {0.5f, 0.5f}, {0, -90}, {300, 50}, "$10 - $20", 30);
    auto* badge = Box("BestOfferBadge", ut, {0.5f, 0.5f}, {150, 220}, {90, 90}, kGold);
    auto* anim = badge->AddComponent<engine::TweenAnimation>();
    anim->animations.push_back(ScaleAnim("Appear", 1, engine::Ease::OutBack));
    anim->animations.push_back(ScaleAnim("Disappear", 0, engine::Ease::InBack));
    sel->bestOffer = anim;
    sel->sparkles = Box("Sparkles", ut, {0.5f, 0.5f}, {-150, 220}, {60, 60}, Color(1, 1, 1, 0.7f));
    sel->adIcon = Box("AdIcon", ut, {0.5f, 0.5f}, {140, -90}, {44, 44}, kRed);
    sel->adIcon->SetActive(false);
    sel->prevButton = MakeButton(names::ClassPrev, ut, {0, 0.5f}, {50, 120}, {70, 90}, "Prev", [ref] {
        if (ref) ref->Prev();
    });
    sel->nextButton = MakeButton(names::ClassNext, ut, {1, 0.5f}, {-50, 120}, {70, 90}, "Next", [ref] {
        if (ref) ref->Next();
    });
    sel->confirmButton = MakeButton(
        names::TakeClass, ut, {0.5f, 0}, {0, 170}, {300, 80}, "TakeJob",
        [ref] {
            if (ref) ref->ConfirmButton();
        },
        kGreen);
    sel->confirmAdButton =
        MakeButton(names::TakeClassAd, ut, {0.5f, 0}, {0, 80}, {300, 60}, "TakeJobAd", [ref] {
            if (ref) ref->ConfirmAdButton();
        });
    // The plain confirm turns into the ad one when the offer asks; one button is enough.
    sel->confirmAdButton->gameObject()->SetActive(false);
    root->SetActive(false);
    (void)gm;
    return sel;
}

NewGamePanel* BuildNewGamePanel(GameManager* gm, engine::Transform* canvas) {
    auto* root = GameObject::Create("NewGamePanel", canvas);
    root->AddComponent<engine::RectTransform>();
    auto* panel = root->AddComponent<NewGamePanel>();
    MiniGameCatalogueResult catalogue = MiniGameCatalogue::Load();
    for (const std::string& e : catalogue.errors)
        engine::Log::Error(e);
    panel->data = std::move(catalogue.entries);
    panel->scrollAnimDuration = 2.5f;
    panel->animCurve = engine::AnimationCurve({{0, 0}, {0.7f, 0.9f}, {1, 1}});
    Ref<NewGamePanel> ref(panel);
    auto* rt = root->transform();

    auto* fade = Box("FadePanel", rt, {0.5f, 0.5f}, {0, 0}, {540, 960}, Color(0, 0, 0, 0.75f));
    panel->fadePanel = fade;
    auto* ft = fade->transform();
    panel->newGameButtonPanel = Box("NewGameButtonPanel", ft, {0.5f, 0.5f}, {0, 0}, {440, 360}, kPanel);
    Term("Title", panel->newGameButtonPanel->transform(), {0.5f, 1}, {0, -60}, {400, 60}, "NewGame", 36);
    MakeButton(
        names::UnlockNewGame, panel->newGameButtonPanel->transform(), {0.5f, 0}, {0, 80}, {260, 80},
        "NewGameUnlock",
        [ref] {
            if (ref) ref->NewGameButton();
        },
        kGreen);

    auto* unlock = Box("NewGameUnlockPanel", ft, {0.5f, 0.5f}, {0, 0}, {440, 520}, kPanel);
    panel->newGameUnlockPanel = unlock;
    auto* viewport =
        Box("Viewport", unlock->transform(), {0.5f, 0.5f}, {0, 40}, {200, 200}, Color(1, 1, 1, 0.1f));
    auto* content = GameObject::Create("Reel", viewport->transform());
    auto* reel = content->AddComponent<engine::RectTransform>();
    reel->SetSizeDelta({200, 600});
    auto* scroll = viewport->AddComponent<engine::ScrollRect>();
    scroll->SetViewport(viewport->GetComponent<engine::RectTransform>());
    scroll->SetContent(reel);
    scroll->SetHorizontal(false);
    panel->scroll = scroll;
    panel->itemAhead =
        Box("ItemAhead", content->transform(), {0.5f, 1}, {0, -100}, {180, 180}, Color::White())
            ->GetComponent<engine::Image>();
    panel->itemToUnlock =
        Box("ItemToUnlock", content->transform(), {0.5f, 0.5f}, {0, 0}, {180, 180}, Color::White())
            ->GetComponent<engine::Image>();
    panel->itemBehind =
        Box("ItemBehind", content->transform(), {0.5f, 0}, {0, 100}, {180, 180}, Color::White())
            ->GetComponent<engine::Image>();
    panel->unlockedText =
        Term("UnlockedText", unlock->transform(), {0.5f, 0}, {0, 110}, {400, 50}, "NewGameUnlocked", 30);
    panel->unlockedText->gameObject()->SetActive(false);
    unlock->SetActive(false);

    panel->newGamePricePanel = Box("NewGamePricePanel", ft, {0.5f, 0.5f}, {0, 0}, {440, 300}, kPanel);
    Term("NotEnough", panel->newGamePricePanel->transform(), {0.5f, 1}, {0, -70}, {400, 50},
         "NewGameNotEnough", 30);
    panel->newGamePrice = Label("NewGamePrice", panel->newGamePricePanel->transform(), {0.5f, 0.5f}, {0, -10},
                                {300, 60}, "$0", 44);
    panel->commingSoonPanel = Box("CommingSoonPanel", ft, {0.5f, 0.5f}, {0, 0}, {440, 300}, kPanel);
    Term("Soon", panel->commingSoonPanel->transform(), {0.5f, 0.5f}, {0, 20}, {400, 80}, "ComingSoon", 30);
    panel->tapToContinueButton =
        MakeButton(names::NewGameContinue, ft, {0.5f, 0}, {0, 100}, {300, 70}, "TapToContinue", [ref] {
            if (ref) ref->TapToContinueButton();
        })->gameObject();
    for (GameObject* go :
         {panel->newGameButtonPanel.get(), panel->newGamePricePanel.get(), panel->commingSoonPanel.get()})
        go->SetActive(false);
    fade->SetActive(false);

    // The new-game button on the end-of-day menu; the tap-to-continue shows with the panel.
    if (GameObject* menu = gm->ShopMenuPanel.get())
        MakeButton(names::NewGame, menu->transform(), {0.5f, 0.5f}, {0, 120}, {220, 64}, "NewGame",
                   [g = Ref<GameManager>(gm), ref] {
                       if (!g || !ref) return;
                       if (ref->tapToContinueButton) ref->tapToContinueButton->SetActive(true);
                       g->ShowNewLevelPanel();
                   });
    return panel;
}

} // namespace

Installed InstallInto(GameManager* gm) {
    Installed out;
    if (!gm) {
        engine::Log::Error("content::selection: no GameManager to install the choice screens into");
        return out;
    }
    // Above the flow panels (50): the new-game panel opens over the end-of-day menu.
    auto* canvas = MakeCanvas("SelectionCanvas", 55);
    out.characterSelection = BuildCharacterSelection(gm, canvas->transform());
    out.classSelection = BuildClassSelection(gm, canvas->transform());
    out.newGamePanel = BuildNewGamePanel(gm, canvas->transform());
    gm->characterSelection = out.characterSelection;
    gm->classSelection = out.classSelection;
    gm->newGamePanel = out.newGamePanel;
    content::skins::BuildOutfitUi(gm, out.characterSelection->maleTeach.get(),
                                  out.characterSelection->femaleTeach.get());
    return out;
}

} // namespace content::selection
