#include "content/selection/SelectionContent.h"

#include "content/kit/builders/DayMenuLayout.h"
#include "content/kit/builders/Palette.h"
#include "content/kit/builders/Props.h"
#include "content/kit/builders/UiBuilders.h"
#include "content/skins/ShopLook.h"
#include "content/skins/SkinsContent.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localize.h"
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
#include "game/progress/GameData.h"
#include "game/selection/CharacterSelection.h"
#include "game/selection/ClassSelection.h"
#include "game/selection/MiniGameCatalogue.h"
#include "game/selection/NewGamePanel.h"
#include "game/skins/Teacher.h"

#include <utility>

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using namespace content::kit;

namespace content::selection {
namespace {

namespace pal = engine::palette;
namespace sprites = engine::sprites;

// Where the teachers wait on the choice screen (the classroom's aisles) and
// their name buttons under them, in canvas units from the bottom centre.
constexpr float kAisleX = 0.8f;
constexpr float kStageZ = 0.6f;
constexpr float kNameButtonX = 124;
constexpr float kNameButtonY = 170;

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
    camGo->transform()->SetPosition(kClassCameraPosition);
    camGo->transform()->SetEulerAngles(kClassCameraEuler);
    // Shown, it takes the main camera's brain to the stage.
    camGo->AddComponent<engine::VirtualCamera>()->SetPriority(100);
    camGo->SetActive(false);
    cs->cam = camGo->transform();
    (void)gm;
    (void)canvas;

    // The 2D panel, on the selection's own canvas so it hides with it.
    Ref<CharacterSelection> ref(cs);
    canvas = MakeCanvas("CharacterSelectionUi", 45, root->transform())->transform();
    // No backdrop: the figures show through. A title card at the top and a
    // name button under each figure.
    const ButtonStyle button = PanelButton();
    auto* panel = Node("CharacterSelectionPanel", canvas, kCentre, {0, 0}, kReferenceSize);
    auto* title = UiBox("TitleCard", panel->transform(), kTop, {0, -180}, {420, 76}, kPanel,
                        sprites::kRounded, Taps::Ignore);
    Term("Title", title->transform(), kCentre, {0, 0}, {390, 60}, "ChooseTeacher", TextStyle(34).Bold());
    MakeButton(
        names::MaleButton, panel->transform(), kBottom, {-kNameButtonX, kNameButtonY}, {210, 64},
        "MaleTeacher", pal::Get(pal::kBlue),
        [ref] {
            if (ref) ref->MaleButton();
        },
        button);
    MakeButton(
        names::FemaleButton, panel->transform(), kBottom, {kNameButtonX, kNameButtonY}, {210, 64},
        "FemaleTeacher", pal::Get(pal::kPurple),
        [ref] {
            if (ref) ref->FemaleButton();
        },
        button);
    panel->SetActive(false);
    cs->characterSelectionPanel = panel;
    cs->confirmButton =
        MakeButton(
            names::ConfirmTeacher, canvas, kBottom, {0, 70}, {280, 76}, "ConfirmTeacher", kGreen,
            [ref] {
                if (ref) ref->Confirm();
            },
            button)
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
    const ButtonStyle button = PanelButton();
    auto* ut = MakeCanvas("ClassSelectionUi", 40, root->transform())->transform();
    (void)canvas;
    // Navy, not white: both texts sit on the cream wall and the wood of the desks.
    const TextStyle onWall = TextStyle(34).Bold().Colour(engine::palette::Get(engine::palette::kNavy));
    // Each on a cream card, so it reads wherever the room's wall and desks fall
    // behind it; the heading's card stays clear of the corner buttons.
    const Color card = pal::Get(pal::kCream, 0.92f);
    auto* heading =
        UiBox("HeadingCard", ut, kTop, {0, -92}, {320, 56}, card, sprites::kRounded, Taps::Ignore);
    Term("Heading", heading->transform(), kCentre, {0, 0}, {296, 48}, "ChooseClass",
         TextStyle(onWall).OneLine());
    sel->topBannerBG = UiBox("TopBanner", ut, kTop, {0, -152}, {360, 56}, kRed, sprites::kNone)
                           ->GetComponent<engine::Image>();
    Term("BestOffer", sel->topBannerBG->transform(), kCentre, {0, 0}, {340, 50}, "BestOffer", 28);
    auto* frame = Node("ClassImageFrame", ut, kCentre, {0, 120}, {100, 100});
    sel->classImage =
        UiBox("ClassImage", frame->transform(), kCentre, {0, 0}, {300, 220}, Color::White(), sprites::kNone)
            ->GetComponent<engine::Image>();
    auto* titleCard =
        UiBox("TitleCard", ut, kCentre, {0, -20}, {360, 52}, card, sprites::kRounded, Taps::Ignore);
    sel->titleText = Term("Title", titleCard->transform(), kCentre, {0, 0}, {336, 46},
                          "Class_GeneralKnowledge", TextStyle(onWall).OneLine())
                         ->gameObject()
                         ->GetComponent<engine::Text>();
    sel->priceBannerBG = UiBox("PriceBanner", ut, kCentre, {0, -90}, {320, 60}, kGold, sprites::kNone)
                             ->GetComponent<engine::Image>();
    sel->payBG = UiBox("PayBG", ut, kCentre, {0, -90}, {300, 50}, kPanel, sprites::kNone)
                     ->GetComponent<engine::Image>();
    sel->payBarText = Label("PayBarText", ut, kCentre, {0, -90}, {300, 50}, "$10 - $20", 30);
    auto* badge =
        UiBox("BestOfferBadge", ut, kCentre, {150, 220}, {90, 90}, kGold, sprites::kStar, Taps::Ignore);
    auto* anim = badge->AddComponent<engine::TweenAnimation>();
    anim->animations.push_back(ScaleAnim("Appear", 1, engine::Ease::OutBack));
    anim->animations.push_back(ScaleAnim("Disappear", 0, engine::Ease::InBack));
    sel->bestOffer = anim;
    // A few small stars of different sizes read as a twinkle; one square did not.
    sel->sparkles = Node("Sparkles", ut, kCentre, {-150, 220}, {60, 60});
    const struct {
        Vector2 at;
        float size;
    } twinkles[] = {{{-10, 8}, 34}, {{18, -14}, 20}, {{16, 20}, 14}};
    for (const auto& t : twinkles)
        Icon("Twinkle", sel->sparkles->transform(), kCentre, t.at, {t.size, t.size}, sprites::kStar,
             Color(1, 1, 1, 0.85f));
    // The ad badge carries its own colours.
    sel->adIcon =
        UiBox("AdIcon", ut, kCentre, {140, -90}, {44, 44}, Color::White(), sprites::kAdBadge, Taps::Ignore);
    sel->adIcon->SetActive(false);
    sel->prevButton = MakeButton(
        names::ClassPrev, ut, {0, 0.5f}, {50, 120}, {70, 90}, "Prev", kButton,
        [ref] {
            if (ref) ref->Prev();
        },
        button);
    sel->nextButton = MakeButton(
        names::ClassNext, ut, {1, 0.5f}, {-50, 120}, {70, 90}, "Next", kButton,
        [ref] {
            if (ref) ref->Next();
        },
        button);
    sel->confirmButton = MakeButton(
        names::TakeClass, ut, kBottom, {0, 170}, {300, 80}, "TakeJob", kGreen,
        [ref] {
            if (ref) ref->ConfirmButton();
        },
        button);
    sel->confirmAdButton = MakeButton(
        names::TakeClassAd, ut, kBottom, {0, 80}, {300, 60}, "TakeJobAd", kButton,
        [ref] {
            if (ref) ref->ConfirmAdButton();
        },
        button);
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

    const ButtonStyle button = PanelButton();
    auto* fade =
        UiBox("FadePanel", rt, kCentre, {0, 0}, kReferenceSize, Color(0, 0, 0, 0.75f), sprites::kNone);
    panel->fadePanel = fade;
    auto* ft = fade->transform();
    panel->newGameButtonPanel =
        UiBox("NewGameButtonPanel", ft, kCentre, {0, 0}, {440, 360}, kPanel, sprites::kRounded);
    auto* offer = panel->newGameButtonPanel->transform();
    Term("Title", offer, kTop, {0, -46}, {400, 56}, "NewGame", TextStyle(36).Bold().OneLine());
    // Which one stays a surprise until the reel turns: a question mark on a card, and what it is.
    auto* mystery = UiBox("Mystery", offer, kCentre, {0, 46}, {88, 88}, pal::Get(pal::kCream),
                          sprites::kRounded, Taps::Ignore);
    Icon("Question", mystery->transform(), kCentre, {0, 0}, {56, 56}, sprites::kQuestion,
         pal::Get(pal::kOrange));
    Term("Offer", offer, kCentre, {0, -26}, {400, 40}, "NewGame_Offer", TextStyle(24).OneLine());
    MakeButton(
        names::UnlockNewGame, panel->newGameButtonPanel->transform(), kBottom, {0, 80}, {260, 80},
        "NewGameUnlock", kGreen,
        [ref] {
            if (ref) ref->NewGameButton();
        },
        button);

    auto* unlock = UiBox("NewGameUnlockPanel", ft, kCentre, {0, 0}, {440, 520}, kPanel, sprites::kRounded);
    panel->newGameUnlockPanel = unlock;
    auto* viewport = UiBox("Viewport", unlock->transform(), kCentre, {0, 40}, {200, 200},
                           Color(1, 1, 1, 0.1f), sprites::kNone);
    auto* content = GameObject::Create("Reel", viewport->transform());
    auto* reel = content->AddComponent<engine::RectTransform>();
    reel->SetSizeDelta({200, 600});
    auto* scroll = viewport->AddComponent<engine::ScrollRect>();
    scroll->SetViewport(viewport->GetComponent<engine::RectTransform>());
    scroll->SetContent(reel);
    scroll->SetHorizontal(false);
    panel->scroll = scroll;
    auto reelItem = [&](const char* name, Vector2 anchor, Vector2 pos) {
        return UiBox(name, content->transform(), anchor, pos, {180, 180}, Color::White(), sprites::kNone)
            ->GetComponent<engine::Image>();
    };
    panel->itemAhead = reelItem("ItemAhead", kTop, {0, -100});
    panel->itemToUnlock = reelItem("ItemToUnlock", kCentre, {0, 0});
    panel->itemBehind = reelItem("ItemBehind", kBottom, {0, 100});
    panel->unlockedText =
        Term("UnlockedText", unlock->transform(), kBottom, {0, 110}, {400, 50}, "NewGameUnlocked", 30)
            ->gameObject()
            ->GetComponent<engine::Text>();
    panel->unlockedText->gameObject()->SetActive(false);
    unlock->SetActive(false);

    // The price and coming-soon panels show without the fade panel (which is
    // only up for an affordable offer), so each dims the menu behind it itself.
    auto dimmedBox = [&](const char* name) {
        auto* dim = UiBox(name, rt, kCentre, {0, 0}, kReferenceSize, Color(0, 0, 0, 0.75f), sprites::kNone);
        auto* box = UiBox("Box", dim->transform(), kCentre, {0, 0}, {440, 300}, kPanel, sprites::kRounded);
        return std::pair<GameObject*, engine::Transform*>{dim, box->transform()};
    };
    auto [price, priceBox] = dimmedBox("NewGamePricePanel");
    panel->newGamePricePanel = price;
    Term("NotEnough", priceBox, kTop, {0, -70}, {400, 50}, "NewGameNotEnough", 30);
    Icon("Coin", priceBox, kCentre, {-90, -10}, {48, 48}, sprites::kCoin);
    panel->newGamePrice = Label("NewGamePrice", priceBox, kCentre, {30, -10}, {180, 60}, "$0",
                                TextStyle(44).Bold().Colour(kGold).OneLine());
    auto [soon, soonBox] = dimmedBox("CommingSoonPanel");
    panel->commingSoonPanel = soon;
    Term("Soon", soonBox, kCentre, {0, 20}, {400, 80}, "ComingSoon", 30);
    panel->tapToContinueButton =
        MakeButton(
            names::NewGameContinue, rt, kBottom, {0, 100}, {300, 70}, "TapToContinue", kButton,
            [ref] {
                if (ref) ref->TapToContinueButton();
            },
            button)
            ->gameObject();
    // The continue shows with the panel only: left up, it would sit over every level.
    for (GameObject* go : {panel->newGameButtonPanel.get(), panel->newGamePricePanel.get(),
                           panel->commingSoonPanel.get(), panel->tapToContinueButton.get()})
        go->SetActive(false);
    fade->SetActive(false);

    // Shown with the panel by the menu's new-game button, never over the menu itself.
    panel->tapToContinueButton->SetActive(false);

    // The new-game button on the end-of-day menu: it says what it opens.
    if (GameObject* menu = gm->ShopMenuPanel.get()) {
        auto* open = MakeButton(
            names::NewGame, menu->transform(), kCentre, dayMenu::kNewGame, dayMenu::kWideButton,
            "Menu_NewMiniGame", kButton,
            [g = Ref<GameManager>(gm), ref] {
                if (!g || !ref) return;
                if (ref->tapToContinueButton) ref->tapToContinueButton->SetActive(true);
                g->ShowNewLevelPanel();
            },
            button);
        // "!" while the next mini-game to unlock is within the cash in hand.
        content::skins::AddBuyableBadge(open, [ref] {
            if (!ref) return false;
            for (const LevelSpriteData& entry : ref->data)
                if (!entry.IsUnlocked()) return entry.price <= GameData::Cash();
            return false;
        });
    }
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
