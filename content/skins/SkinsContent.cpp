/*
 * Builds the teacher figures with their outfits, then the end-of-day pop-up, the shop and the swap
 * buttons that act on them. The teachers come first: the shop makes one tile for each skin it
 * finds in their lists at that moment. An outfit is a hidden child object of its figure, stored in
 * the skin record that the teacher keeps. Click handlers hold Ref handles and test them before
 * use, so a click after the target is gone does nothing. The UI fills slots owned by the
 * GameManager and leaves out the buttons whose slot is empty.
 */
#include "content/skins/SkinsContent.h"

#include "content/skins/OutfitSleeves.h"

#include "content/kit/builders/DayMenuLayout.h"
#include "content/kit/builders/Palette.h"
#include "content/kit/builders/Props.h"
#include "content/kit/builders/UiBuilders.h"
#include "content/skins/ShopLook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localize.h"
#include "engine/physics/Collider.h"
#include "engine/render/Figure.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"
#include "engine/render/SpriteIds.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/level/CashCounter.h"
#include "game/progress/GameData.h"
#include "game/skins/Shop.h"
#include "game/skins/SkinCatalogue.h"
#include "game/skins/SkinSwapButton.h"
#include "game/skins/SkinUiItem.h"
#include "game/skins/SkinUnlockPopup.h"
#include "game/skins/Teacher.h"

#include <cmath>

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using namespace content::kit;

namespace content::skins {
namespace {

// Reads a colour written as "#RRGGBB". A missing field, a value that is not a string, or a string
// that is not seven characters starting with '#' gives the fallback, so an outfit may name just
// the colours it changes.
Color Hex(const engine::Json& look, const char* field, Color fallback) {
    if (!look.contains(field) || !look[field].is_string()) return fallback;
    const std::string s = look[field].get<std::string>();
    if (s.size() != 7 || s[0] != '#') return fallback;
    // substr(1) drops the '#' and base 16 reads the rest: "#3B6EA5" becomes 0x3B6EA5, the same
    // form as the defaults in BuildOutfit.
    return Color::FromHex(static_cast<std::uint32_t>(std::stoul(s.substr(1), nullptr, 16)));
}

// The fallback covers a missing field or one of another type; an empty string in the data is
// returned as it is.
std::string Str(const engine::Json& look, const char* field, const char* fallback) {
    return look.contains(field) && look[field].is_string() ? look[field].get<std::string>() : fallback;
}

// Only a JSON boolean true turns a flag on; the number 1 or the string "true" reads as off.
bool Flag(const engine::Json& look, const char* field) {
    return look.contains(field) && look[field].is_boolean() && look[field].get<bool>();
}

namespace sprites = engine::sprites;

// One outfit over the figure's model space (1.3 units tall at height 1):
// jacket, trousers or skirt, shoes, and the accessories that tell outfits
// apart at a glance (hat, tie, glasses, pattern).
GameObject* BuildOutfit(const OutfitData& data, CharacterType type, engine::Transform* model,
                        const engine::Figure* figure, const std::shared_ptr<const OutfitSleeves*>& wearer) {
    const engine::Json& look = data.look;
    // The clothes and accessories are parented to this root, so switching the root on or off
    // dresses or undresses the figure in one step. Sleeves are the exception: they belong to the
    // figure and are recoloured instead.
    auto* root = GameObject::Create("Outfit" + std::to_string(data.skin.name), model);
    auto* t = root->transform();
    const Color top = Hex(look, "top", Color::FromHex(0x3B6EA5));
    const Color bottom = Hex(look, "bottom", Color::FromHex(0x24305E));
    const Color shoes = Hex(look, "shoes", Color::FromHex(0x2A2A35));
    Prop("Jacket", engine::PrimitiveType::Capsule, {0, 0.7f, 0}, {0.39f, 0.26f, 0.29f}, top, t);
    // The sleeves in the jacket's colour while it is worn.
    engine::Transform* arm = figure && figure->armL ? figure->armL->Find("ArmLMesh") : nullptr;
    auto* armRenderer = arm ? arm->GetComponent<engine::MeshRenderer>() : nullptr;
    // Without a figure, an arm mesh or a material the outfit is still built, just with no sleeve
    // colouring.
    if (armRenderer && armRenderer->sharedMaterial()) {
        auto* sleeves = root->AddComponent<OutfitSleeves>();
        // The shared material is taken from the left arm's mesh, so a colour set on it shows on
        // whatever else is drawn with that material. These fields are filled after AddComponent;
        // should OnEnable run before that, it finds no material and returns without tinting.
        sleeves->sleeves = armRenderer->sharedMaterial();
        // The bare colour has to be read while no outfit is worn. Read later, it could be another
        // outfit's jacket colour, and undressing would then leave that colour on the arms.
        sleeves->bare = sleeves->sleeves->color();
        sleeves->colour = top;
        sleeves->wearer = wearer;
    }
    // The lower garment follows the teacher's type, not the outfit data; `bottom` colours either
    // one.
    if (type == CharacterType::Female)
        Prop("Skirt", engine::PrimitiveType::Cylinder, {0, 0.46f, 0}, {0.45f, 0.09f, 0.36f}, bottom, t);
    else
        Prop("Trousers", engine::PrimitiveType::Box, {0, 0.36f, 0}, {0.3f, 0.3f, 0.17f}, bottom, t);
    Prop("ShoeL", engine::PrimitiveType::Box, {-0.09f, 0.04f, 0.03f}, {0.12f, 0.08f, 0.2f}, shoes, t);
    Prop("ShoeR", engine::PrimitiveType::Box, {0.09f, 0.04f, 0.03f}, {0.12f, 0.08f, 0.2f}, shoes, t);

    const std::string pattern = Str(look, "pattern", "plain");
    const Color trim = Color(1, 1, 1, 1);
    // Stripes sit at heights 0.60, 0.68 and 0.76. Dots step across from x = -0.09 to 0.09 and
    // alternate between heights 0.62 and 0.69. Both lie at z = 0.145, on the front of the jacket,
    // and any other pattern name adds nothing.
    if (pattern == "stripes")
        for (int i = 0; i < 3; ++i)
            Prop("Stripe", engine::PrimitiveType::Box, {0, 0.6f + 0.08f * i, 0.145f}, {0.34f, 0.02f, 0.01f},
                 trim, t);
    else if (pattern == "dots")
        for (int i = 0; i < 4; ++i)
            Prop("Dot", engine::PrimitiveType::Sphere, {-0.09f + 0.06f * i, 0.62f + 0.07f * (i % 2), 0.145f},
                 Vector3(0.035f), trim, t);

    if (Flag(look, "tie"))
        Prop("Tie", engine::PrimitiveType::Box, {0, 0.74f, 0.15f}, {0.05f, 0.22f, 0.02f},
             Color::FromHex(0xE05A47), t);
    if (Flag(look, "glasses")) {
        // Two round frames laid on the face, as the figure's own glasses are,
        // so the eyes still show through (a bar across them reads as a mask).
        auto frame = engine::Material::Create(Color::FromHex(0x1B1B1F), "OutfitGlasses");
        frame->SetTexture(std::string(sprites::kGlasses));
        frame->SetShaded(false);
        auto* glasses = GameObject::Create("Glasses", t);
        glasses->transform()->SetLocalPosition({0, 1.105f, 0.222f});
        glasses->transform()->SetLocalEulerAngles({0, 180, 0});
        glasses->transform()->SetLocalScale({0.38f, 0.143f, 1});
        glasses->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Quad)->SetSharedMaterial(frame);
    }
    const std::string hat = Str(look, "hat", "none");
    // Hats are placed from the top of the head, so a figure of another height needs this one value
    // changed; the cap, for example, is centred at 1.26. A hat name not handled below leaves the
    // head bare.
    const float headTop = 1.3f;
    if (hat == "cap") {
        Prop("Cap", engine::PrimitiveType::Sphere, {0, headTop - 0.04f, 0}, {0.44f, 0.2f, 0.44f}, top, t);
        Prop("Peak", engine::PrimitiveType::Box, {0, headTop - 0.08f, 0.22f}, {0.26f, 0.03f, 0.16f}, top, t);
    } else if (hat == "beret") {
        Prop("Beret", engine::PrimitiveType::Cylinder, {0.04f, headTop - 0.02f, 0}, {0.4f, 0.05f, 0.4f},
             bottom, t);
    } else if (hat == "bow") {
        Prop("BowL", engine::PrimitiveType::Sphere, {-0.07f, headTop - 0.02f, -0.05f}, Vector3(0.1f), top, t);
        Prop("BowR", engine::PrimitiveType::Sphere, {0.07f, headTop - 0.02f, -0.05f}, Vector3(0.1f), top, t);
    } else if (hat == "crown") {
        // A gold band with five points and a jewel in front: a crown, not a plain drum.
        const Color gold = Color::FromHex(0xFFD23F);
        Prop("Crown", engine::PrimitiveType::Cylinder, {0, headTop, 0}, {0.3f, 0.05f, 0.3f}, gold, t);
        for (int k = 0; k < 5; ++k) {
            // Five points at 72 degrees make the full circle. Point 0 stands at the front (x 0, z
            // 0.13) and point 1 at about x 0.124, z 0.040.
            const float a = glm::radians(72.0f * static_cast<float>(k));
            GameObject* point =
                Prop("CrownPoint", engine::PrimitiveType::Box,
                     {0.13f * std::sin(a), headTop + 0.075f, 0.13f * std::cos(a)}, Vector3(0.065f), gold, t);
            // The middle angle turns each box with its place on the ring, and the 45 degree roll
            // stands it on an edge so that a corner points up as a spike.
            point->transform()->SetLocalEulerAngles({0, 72.0f * static_cast<float>(k), 45});
        }
        Prop("Jewel", engine::PrimitiveType::Sphere, {0, headTop, 0.15f}, Vector3(0.05f),
             Color::FromHex(0xE05A47), t);
    }
    return root;
}

} // namespace

// Makes one figure with its collider, its faces as expressions and one hidden outfit for each
// catalogue entry of its type. The outfits keep the catalogue's order, which later becomes the
// order of the shop tiles.
Teacher* BuildTeacher(CharacterType type, engine::Transform* parent) {
    engine::FigureLook look;
    look.height = 1.35f;
    if (type == CharacterType::Female) {
        look.hairStyle = engine::HairStyle::Long;
        look.hair = Color::FromHex(0x8B4A2B);
        look.skin = Color::FromHex(0xF1C6A0);
        look.skirt = true;
    } else {
        look.hairStyle = engine::HairStyle::Short;
        look.hair = Color::FromHex(0x2E1F14);
        look.skin = Color::FromHex(0xE9C29B);
    }
    engine::Figure* fig = engine::FigureBuilder::Build(
        look, type == CharacterType::Male ? "MaleTeacher" : "FemaleTeacher", parent);
    GameObject* go = fig->gameObject();
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize({0.7f, 1.8f, 0.6f});
    // Half of the 1.8 height is 0.9, so the box starts at the object's origin and reaches up to
    // 1.8 instead of being centred on the feet.
    box->SetCenter({0, 0.9f, 0});
    auto* teacher = go->AddComponent<Teacher>();
    for (const auto& face : fig->faces)
        teacher->expressions.push_back(face);
    // Outfit parts are given in model space, so they hang under "Model" and move with it; the
    // figure's own transform is used if there is no such child.
    engine::Transform* model = go->transform()->Find("Model");
    const SkinCatalogueResult& catalogue = SkinCatalogue::Shared();
    // One slot per teacher, empty while nobody wears anything. Each of this figure's outfits gets
    // the same pointer, which is how an outfit being taken off can tell that another has already
    // replaced it. A slot shared by both teachers would mix up their sleeves.
    const auto wearer = std::make_shared<const OutfitSleeves*>(nullptr);
    for (const OutfitData& data : catalogue.For(type)) {
        Skin skin = data.skin;
        // `skin` is a copy of the catalogue's entry, so the shared catalogue is not touched. The
        // mesh must be set before push_back, which stores its own copy of the record.
        skin.meshObj = BuildOutfit(data, type, model ? model : go->transform(), fig, wearer);
        skin.meshObj->SetActive(false);
        teacher->skins.push_back(skin);
    }
    // Comes after the loop over the faces, so that the expression list is filled when the first
    // one is chosen.
    teacher->SetExpression(Expression::Idle);
    return teacher;
}

// Call this once the teachers have their skins and the GameManager has its panel slots, since both
// are read here and not looked at again for new tiles or buttons. A null GameManager gives an
// empty OutfitUi, and a null teacher simply adds no tiles.
OutfitUi BuildOutfitUi(GameManager* gm, Teacher* male, Teacher* female) {
    OutfitUi ui;
    if (!gm) return ui;
    Ref<GameManager> gmRef(gm);
    const ButtonStyle button = PanelButton();

    // End-of-day pop-up.
    auto* canvas = MakeCanvas("OutfitCanvas", 60);
    auto* ct = canvas->transform();
    auto* fade = UiBox("FadeBg", ct, kCentre, {0, 0}, kReferenceSize, Color(0, 0, 0, 0.8f), sprites::kNone);
    fade->SetActive(false);
    auto* popGo = GameObject::Create("SkinUnlockPopup", ct);
    auto* popup = popGo->AddComponent<SkinUnlockPopup>();
    popup->maleTeach = male;
    popup->femaleTeach = female;
    popup->fadeBg = fade->GetComponent<engine::Image>();
    // Under the MREC the pop-up shows, above the bottom banner.
    auto* panel =
        UiBox("SkinUnlockingPanel", ct, kCentre, {0, kUnderMrecY}, {460, 520}, kPanel, sprites::kRounded);
    popup->skinUnlockingPanel = panel;
    auto* pt = panel->transform();
    Term("Title", pt, kTop, {0, -44}, {420, 60}, "NewOutfit", TextStyle(36).Bold().OneLine());
    // Gold rays behind the outfit once it is won, over a soft glow.
    auto* burst = UiBox("SunBurst", pt, kCentre, {0, 64}, {260, 260},
                        engine::palette::Get(engine::palette::kYellow), sprites::kSunburst, Taps::Ignore);
    Icon("Glow", burst->transform(), kCentre, {0, 0}, {210, 210}, sprites::kSoft,
         engine::palette::Get(engine::palette::kYellow, 0.9f));
    popup->sunBurst = burst;
    popup->skinImg = Icon("SkinImg", pt, kCentre, {0, 64}, {184, 184}, sprites::kNone);
    // The progress: a bar in a dark track and "N% of the next outfit" under it.
    auto* progress = Node("Progress", pt, kCentre, {0, -60}, {320, 60});
    auto* pg = progress->transform();
    UiBox("Track", pg, kCentre, {0, 16}, {308, 28}, engine::palette::Get(engine::palette::kInk),
          sprites::kRounded, Taps::Ignore);
    // The filler is 300x20 inside a 308x28 track, which leaves a dark edge of 4 units on each
    // side.
    popup->skinUnlockFiller =
        UiBox("SkinUnlockFiller", pg, kCentre, {0, 16}, {300, 20}, kGreen, sprites::kRounded, Taps::Ignore)
            ->GetComponent<engine::Image>();
    // The bar grows by fill amount, not by resizing, so the image has to be of the Filled type for
    // OutfitPopupLook's SetFillAmount calls to show as progress.
    popup->skinUnlockFiller->SetType(engine::Image::Type::Filled);
    popup->skinUnlockFiller->SetFillMethod(engine::Image::FillMethod::Horizontal);
    popup->skinUnlockFiller->SetFillOrigin(0);
    // A resting value, like the 100 given to the percent text: OutfitPopupLook sets both back to 0
    // when it is enabled and counts up from there.
    popup->skinUnlockFiller->SetFillAmount(1);
    auto* percent =
        Term("Percent", pg, kCentre, {0, -16}, {320, 30}, "Outfit_Progress", TextStyle(22).Bold().OneLine());
    percent->SetParameterValue("PERCENT", 100);
    // The pop-up's own percent text (hidden by the flow) stays for the flow's use.
    popup->skinProgressText =
        Label("SkinProgressText", pt, kCentre, {0, -76}, {300, 30}, "100%", TextStyle(22).OneLine())
            ->gameObject();
    auto* won = Term("WonLine", pt, kCentre, {0, -82}, {420, 44}, "Outfit_Won",
                     TextStyle(28).Bold().Colour(kGold).OneLine());
    // Starts hidden to match the inactive burst; OutfitPopupLook swaps this line with the progress
    // group when the burst goes up.
    won->gameObject()->SetActive(false);
    // The look sits on the panel and not on the progress group it switches off, so it goes on
    // watching the burst after the bar has gone.
    auto* look = panel->AddComponent<OutfitPopupLook>();
    look->filler = popup->skinUnlockFiller;
    look->percentText = percent;
    look->progress = progress;
    look->wonLine = won->gameObject();
    look->sunBurst = burst;
    // The next-level panel's unlock button further down captures this handle too, so both places
    // lead to the same pop-up.
    Ref<SkinUnlockPopup> popRef(popup);
    popup->unlockButton = MakeButton(
                              names::UnlockOutfit, pt, kBottom, {0, 118}, {300, 80}, "UnlockOutfit",
                              engine::palette::Get(engine::palette::kPurple),
                              [popRef] {
                                  if (popRef) popRef->UnlockSkin();
                              },
                              button)
                              ->gameObject();
    AdBadge(popup->unlockButton->transform());
    popup->missOutButton =
        MakeButton(
            names::MissOut, pt, kBottom, {0, 44}, {220, 56}, "MissOut", Color(1, 1, 1, 0.25f),
            [popRef] {
                if (popRef) popRef->MissOut();
            },
            button)
            ->gameObject();
    popup->burstParticles = GameObject::Create("BurstParticles", pt);
    // Switched off last, when the children are in place. The burst must start inactive because
    // OutfitPopupLook reads an active burst as "won" and would hide the bar at once.
    for (GameObject* go : {popup->burstParticles.get(), burst, panel})
        go->SetActive(false);
    gm->skins = popup;
    ui.popup = popup;

    // The next-level panel's outfit buttons (the panel and its slots are the flow's).
    if (GameObject* unlock = gm->nextLevelPanelUnlockSkinButton.get()) {
        // A Button already on the slot is reused, and the handler is added to its onClick instead
        // of replacing what is there.
        auto* b = unlock->GetComponent<engine::Button>();
        if (!b) b = unlock->AddComponent<engine::Button>();
        unlock->SetName(names::NextLevelUnlockOutfit);
        b->onClick.Add([popRef] {
            if (popRef) popRef->NextLevelPanelUnlockSkinButton();
        });
        Term("Label", unlock->transform(), kCentre, {0, 0}, {200, 50}, "UnlockOutfit", 22);
        // A rewarded ad pays for it: purple with the ad badge, like the pop-up's unlock.
        if (auto* img = unlock->GetComponent<engine::Image>()) {
            img->SetColor(engine::palette::Get(engine::palette::kPurple));
            img->SetSprite(std::string(sprites::kRounded));
        }
        AdBadge(unlock->transform());
    }

    // The shop: ten tiles, female outfits first.
    auto* shopCanvas = MakeCanvas("ShopCanvas", 70);
    auto* shopGo = GameObject::Create("Shop", shopCanvas->transform());
    auto* shop = shopGo->AddComponent<Shop>();
    shop->maleTeach = male;
    shop->femaleTeach = female;
    // A dim over the menu and the HUD, which also keeps their taps away, and the window on it.
    auto* shopPanel = FullScreenImage("ShopPanel", shopCanvas->transform(),
                                      engine::palette::Get(engine::palette::kNavy, 0.6f))
                          ->gameObject();
    // The panel is the full-screen dim, and the window with its tiles and buttons is its child, so
    // hiding this one object closes the whole shop.
    shop->shopPanel = shopPanel;
    auto* sp = UiBox("Window", shopPanel->transform(), kCentre, {0, 0}, {520, 900}, kPanel, sprites::kRounded)
                   ->transform();
    Term("Title", sp, kTop, {0, -50}, {220, 60}, "Shop", TextStyle(40).Bold().OneLine());
    // The player's cash in the corner, as on the classroom's HUD.
    auto* cashGo = UiBox("Cash", sp, {1, 1}, {-80, -50}, {130, 48},
                         engine::palette::Get(engine::palette::kInk, 0.6f), sprites::kRounded, Taps::Ignore);
    Icon("Coin", cashGo->transform(), {0, 0.5f}, {22, 0}, {32, 32}, sprites::kCoin);
    cashGo->AddComponent<CashCounter>()->text =
        Label("Amount", cashGo->transform(), kCentre, {16, 0}, {88, 38}, "$0",
              TextStyle(24).Bold().Colour(kGold).OneLine());
    Ref<Shop> shopRef(shop);
    ButtonStyle tileStyle;
    tileStyle.sprite = sprites::kRounded;
    // The tiles list the female outfits, then the male ones (Shop::SetUpUI).
    std::vector<const Skin*> tileSkins;
    // With five female outfits, tile 5 is the first male one. This order has to stay the same as
    // the one Shop uses, or a tile would show one skin and stand for another. The pointers lead
    // into the teachers' vectors, so nothing may add skins while the tiles are being made.
    for (Teacher* t : {female, male})
        if (t)
            for (const Skin& skin : t->skins)
                tileSkins.push_back(&skin);
    const engine::Color navy = engine::palette::Get(engine::palette::kNavy);
    for (std::size_t i = 0; i < tileSkins.size(); ++i) {
        // Three columns, filled row by row: tile 4 lands at x 0, y -298, and tile 9 opens the
        // fourth row at x -160, y -582. A fifth row would be at -724, past the price line, which
        // is 216 above the bottom of the 900-unit window, that is at -684.
        const float x = -160.0f + 160.0f * static_cast<float>(i % 3);
        const float y = -156.0f - 142.0f * static_cast<float>(i / 3);
        // Made with no label and no callback, because the click handler needs the SkinUiItem, and
        // that can be added only once the button's object exists.
        auto* button = MakeButton(names::ShopTile, sp, kTop, {x, y}, {132, 132}, {},
                                  engine::palette::Get(engine::palette::kCream), {}, tileStyle);
        auto* tt = button->transform();
        auto* item = button->gameObject()->AddComponent<SkinUiItem>();
        button->onClick.Add([itemRef = Ref<SkinUiItem>(item)] {
            if (itemRef) itemRef->OnClick();
        });
        // The purchase candidate's yellow rim: behind the picture, round the tile.
        item->outline =
            UiBox("Outline", tt, kCentre, {0, 0}, {146, 146}, kGold, sprites::kRounded, Taps::Ignore);
        // The outline before it is 146 wide against the tile's 132, so 7 units of gold show on
        // each side.
        item->charImg = Icon("CharImg", tt, kCentre, {0, 6}, {112, 112}, sprites::kNone);
        // Locked: a padlock in the corner and the price on a pill at the foot.
        auto* lock = Node("Lock", tt, kCentre, {0, 0}, {132, 132});
        auto* badge =
            Icon("LockBadge", lock->transform(), kCentre, {-48, 48}, {40, 40}, sprites::kCircle, navy);
        Icon("LockIcon", badge->transform(), kCentre, {0, 0}, {24, 24}, sprites::kLock);
        auto* pill = UiBox("PricePill", lock->transform(), kCentre, {0, -52}, {104, 30}, navy,
                           sprites::kRounded, Taps::Ignore);
        Icon("Coin", pill->transform(), {0, 0.5f}, {14, 0}, {22, 22}, sprites::kCoin);
        // The price is written once, when the tile is built; a later change to the skin's price
        // would not reach this label.
        Label("Price", pill->transform(), kCentre, {10, 0}, {72, 26},
              "$" + std::to_string(tileSkins[i]->price), TextStyle(20).Bold().Colour(kGold).OneLine());
        item->lockObj = lock;
        // Worn: a green tick in the other corner.
        item->checkMark =
            UiBox("Check", tt, kCentre, {48, 48}, {40, 40}, kGreen, sprites::kCircle, Taps::Ignore);
        Icon("Tick", item->checkMark->transform(), kCentre, {0, 0}, {26, 26}, sprites::kTick);
        // Tiles start with no state shown: the rim, the lock and the tick are each switched on
        // separately.
        for (GameObject* go : {item->outline.get(), item->lockObj.get(), item->checkMark.get()})
            go->SetActive(false);
        // Items are added in the order of tileSkins, so the index in uiItems is also the index of
        // the skin.
        shop->uiItems.push_back(item);
    }
    auto* price = Node("Price", sp, kBottom, {0, 216}, {240, 44});
    Icon("Coin", price->transform(), kCentre, {-70, 0}, {34, 34}, sprites::kCoin);
    shop->priceText = Label("PriceText", price->transform(), kCentre, {20, 0}, {160, 44}, "$0",
                            TextStyle(32).Bold().Colour(kGold).OneLine());
    shop->buyButton = MakeButton(
                          names::Buy, sp, kBottom, {-120, 152}, {216, 70}, "Buy", kGreen,
                          [shopRef] {
                              if (shopRef) shopRef->BuyButton();
                          },
                          button)
                          ->gameObject();
    shop->watchVideoButton = MakeButton(
                                 names::WatchVideo, sp, kBottom, {120, 152}, {216, 70}, "WatchVideo",
                                 engine::palette::Get(engine::palette::kPurple),
                                 [shopRef] {
                                     if (shopRef) shopRef->WatchVideoButton();
                                 },
                                 button)
                                 ->gameObject();
    AdBadge(shop->watchVideoButton->transform());
    MakeButton(
        names::CloseShop, sp, kBottom, {0, 56}, {220, 60}, "CloseShop", kRed,
        [shopRef] {
            if (shopRef) shopRef->CloseShopPanel();
        },
        button);
    // Closed until OpenShopPanel is called from the menu button; done after the contents are
    // built.
    shopPanel->SetActive(false);
    // Lets the shop report a changed skin without knowing the GameManager, which then runs
    // SwitchTeachers.
    shop->OnSkinChange.Add([gmRef] {
        if (gmRef) gmRef->SwitchTeachers();
    });
    ui.shop = shop;

    // The shop button on the end-of-day menu, and a swap button there and
    // on the next-level panel.
    auto swapButton = [&](engine::Transform* parent, Vector2 pos) {
        auto* holder = GameObject::Create("SkinSwap", parent);
        // The holder stays off while it is being filled and is switched on at the end, so
        // SkinSwapButton becomes active with its teachers, button, picture and count already set.
        holder->SetActive(false);
        auto* swap = holder->AddComponent<SkinSwapButton>();
        swap->maleTeach = male;
        swap->femaleTeach = female;
        // The click handler outlives this function, so it takes its own copy of the handle. The
        // enclosing lambda may capture by reference because it is called only before the function
        // returns.
        Ref<SkinSwapButton> swapRef(swap);
        swap->skinSwapButton = MakeButton(
            names::SwapOutfit, holder->transform(), kCentre, pos, {200, 56}, "SwapOutfit", kGreen,
            [swapRef] {
                if (swapRef) swapRef->OnClick();
            },
            button);
        auto* st = swap->skinSwapButton->transform();
        swap->skinImg = Icon("SkinImg", st, {0, 0.5f}, {-30, 0}, {50, 50}, sprites::kNone);
        // "1/5" is a placeholder until SkinSwapButton's text is set.
        swap->skinCountText = Label("Count", st, {1, 0.5f}, {30, 0}, {60, 30}, "1/5", 20);
        holder->SetActive(true);
        return holder;
    };
    // With no menu panel the shop is still built and returned, but it gets no opening button, no
    // mark and no swap button here.
    if (GameObject* menu = gm->ShopMenuPanel.get()) {
        auto* open = MakeButton(
            names::OpenShop, menu->transform(), kCentre, content::kit::dayMenu::kShop,
            content::kit::dayMenu::kWideButton, "Shop", kGreen,
            [shopRef] {
                if (shopRef) shopRef->OpenShopPanel();
            },
            button);
        // "!" while an outfit of either teacher is within the cash in hand.
        AddBuyableBadge(open, [maleRef = Ref<Teacher>(male), femaleRef = Ref<Teacher>(female)] {
            // Reads the skins and the cash anew on each call, so an unlocked outfit stops counting
            // at the next refresh. A price equal to the cash counts as affordable: 500 in hand
            // shows the mark for an outfit at 500.
            for (Teacher* t : {femaleRef.get(), maleRef.get()})
                if (t)
                    for (const Skin& skin : t->skins)
                        if (!skin.isUnlocked() && skin.price <= GameData::Cash()) return true;
            return false;
        });
        swapButton(menu->transform(), content::kit::dayMenu::kSwap);
    }
    if (GameObject* swapSlot = gm->nextLevelPanelSwapButton.get()) {
        // The flow shows this slot when everything is owned; the swap inside hides itself below two outfits.
        if (auto* img = swapSlot->GetComponent<engine::Image>()) img->SetColor(Color(0, 0, 0, 0));
        // The slot's own image was just made fully transparent, so what the player sees is the
        // button inside, while the slot object remains the one the flow switches on and off.
        swapButton(swapSlot->transform(), {0, 0});
    }
    return ui;
}

} // namespace content::skins
