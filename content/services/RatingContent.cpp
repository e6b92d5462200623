/*
 * Builds the rating prompts as UI trees and wires their buttons to the components that decide what
 * happens. The day panel and the pop-up share one layout, which comes back hidden with pointers to
 * its parts for the component to show and hide; the dialog has its own layout and is visible as
 * soon as it is built. A third object has no UI and opens the dialog through a callback. Button
 * handlers hold a Ref and test it before each call, so a tap after the component has gone does
 * nothing. The day-start event is kept by address, so it must outlive the objects that hold it.
 */
#include "content/services/RatingContent.h"

#include "content/kit/builders/UiBuilders.h"
#include "services/RateDialogs.h"
#include "services/RateMenuPrompt.h"
#include "services/RateUs.h"
#include "services/RateUsPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Palette.h"
#include "engine/render/SpriteIds.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <string>

namespace content::services {

using namespace content::kit;
namespace pal = engine::palette;
namespace sprites = engine::sprites;

namespace {

// Read only when BuildRatingPanels runs, so it has to be set before the scene is built; changing
// it later neither adds nor removes panels. The individual builders don't consult it.
bool g_promptsEnabled = false;

// Chalk-white bold captions, as on the shell's buttons.
ButtonStyle PopupButton() {
    return {TextStyle(28).Bold().OneLine().Colour(pal::Get(pal::kChalk)), {24, 12}};
}

// What both panels are made of: a dimmed screen, the rating card with five
// stars and a way out, and the thank-you card.
struct RatingPanel {
    // The canvas object and parent of both cards, so switching it off hides the dimmed screen and
    // whichever card is up.
    engine::GameObject* bg = nullptr;
    engine::GameObject* panel = nullptr;
    engine::GameObject* thankYou = nullptr;
    // The yellow overlays, not the buttons: index 0 is the leftmost star.
    rating::Stars stars;
};

// Both cards hang centred on the same canvas, so the owner should have one of them active at a
// time. The callbacks are stored in the buttons and outlive this call, so they must not capture
// locals of the caller by reference.
RatingPanel BuildPanel(engine::GameObject* root, const char* bgName, const char* laterTerm,
                       std::function<void(int)> onStar, std::function<void()> onLater,
                       std::function<void()> onThanksOk) {
    RatingPanel p;
    const engine::Color navy = pal::Get(pal::kNavy);
    auto* canvas = MakeCanvas(bgName, kRatingSortingOrder, root->transform());
    p.bg = canvas->gameObject();
    FullScreenImage("Dim", canvas->transform(), pal::Get(pal::kNavy, 0.75f));

    auto* card = UiBox("RatePanel", canvas->transform(), kCentre, {0, 0}, {460, 440}, pal::Get(pal::kCream));
    p.panel = card;
    auto* ct = card->transform();
    Icon("Badge", ct, kTop, {0, -64}, {84, 84}, sprites::kHeart, pal::Get(pal::kCoral));
    Term("Title", ct, kTop, {0, -142}, {420, 56}, "RateUsTitle", TextStyle(38).Bold().Colour(navy));
    Term("Message", ct, kTop, {0, -200}, {420, 56}, "RateUsMessage", TextStyle(26).Colour(navy).OneLine());
    // Positions step by 82 from -164, giving -164, -82, 0, 82 and 164: centred on the card, with
    // 10 units between stars 72 wide. Names count from 1 but onStar gets the 0-based index, so a
    // tap on "RateStar3" passes 2.
    for (int i = 0; i < rating::kStarCount; ++i) {
        ButtonStyle starFace;
        starFace.sprite = sprites::kStar;
        auto* star = MakeButton(
            ratingNames::kStarPrefix + std::to_string(i + 1), ct, kCentre, {-164.0f + 82.0f * i, -50},
            {72, 72}, {}, pal::Get(pal::kGrey), [onStar, i] { onStar(i); }, starFace);
        // The button itself stays grey; a star is lit by activating this yellow copy on top of it,
        // so no sprite or colour has to change.
        auto* lit =
            Icon("Lit", star->transform(), kCentre, {0, 0}, {72, 72}, sprites::kStar, pal::Get(pal::kYellow));
        p.stars[i] = lit->gameObject();
    }
    MakeButton(ratingNames::kNoThanks, ct, kBottom, {0, 62}, {240, 68}, laterTerm, pal::Get(pal::kGrey),
               std::move(onLater), PopupButton());

    auto* thanks =
        UiBox("ThankYouPanel", canvas->transform(), kCentre, {0, 0}, {440, 340}, pal::Get(pal::kCream));
    p.thankYou = thanks;
    auto* tt = thanks->transform();
    Icon("Smile", tt, kTop, {0, -70}, {96, 96}, sprites::kSmiley, pal::Get(pal::kYellow));
    Term("Title", tt, kTop, {0, -156}, {400, 56}, "RateUsThanks", TextStyle(38).Bold().Colour(navy));
    Term("Message", tt, kTop, {0, -210}, {400, 48}, "RateUsThanksMessage",
         TextStyle(24).Colour(navy).OneLine());
    MakeButton(ratingNames::kThanksOk, tt, kBottom, {0, 56}, {220, 68}, "RateUsOk", pal::Get(pal::kBlue),
               std::move(onThanksOk), PopupButton());

    // The thank-you card has its own inactive flag besides the canvas's, so that activating the
    // canvas brings up the rating card alone.
    thanks->SetActive(false);
    p.bg->SetActive(false);
    return p;
}

} // namespace

void SetPlayerPromptsEnabled(bool enabled) {
    g_promptsEnabled = enabled;
}
bool PlayerPromptsEnabled() {
    return g_promptsEnabled;
}

engine::GameObject* BuildRateUs(engine::Event<>& dayStart, std::function<std::optional<int>()> previewDay) {
    engine::Runtime::BuildScope scope(engine::Runtime::Current());
    auto* root = engine::GameObject::Create("RateUs");
    auto* rate = root->AddComponent<RateUs>();
    engine::Ref<RateUs> ref(rate);
    const RatingPanel p = BuildPanel(
        root, ratingNames::kDayPanelBg, "RateUsNoThanks",
        [ref](int i) {
            if (ref) ref->StarClick(i);
        },
        [ref] {
            // Declining and acknowledging the thanks both end in NoThanks, so that method has to
            // cope with either card being up.
            if (ref) ref->NoThanks();
        },
        [ref] {
            if (ref) ref->NoThanks();
        });
    rate->rateUsBG = p.bg;
    rate->rateUsPanel = p.panel;
    rate->thankYouPanel = p.thankYou;
    rate->stars = p.stars;
    rate->dayStart = &dayStart;
    rate->previewDay = std::move(previewDay);
    return root;
}

engine::GameObject* BuildRateUsPopup() {
    engine::Runtime::BuildScope scope(engine::Runtime::Current());
    auto* root = engine::GameObject::Create("RateUsPopup");
    auto* popup = root->AddComponent<RateUsPopup>();
    engine::Ref<RateUsPopup> ref(popup);
    // One handler serves both ways out; BuildPanel takes its callbacks by value, so each button
    // gets its own copy.
    auto close = [ref] {
        if (ref) ref->Close();
    };
    const RatingPanel p = BuildPanel(
        root, ratingNames::kPopupBg, "RateUsNotNow",
        [ref](int i) {
            if (ref) ref->StarClick(i);
        },
        close, close);
    popup->rateUsBG = p.bg;
    popup->rateUsPanel = p.panel;
    popup->thankYouPanel = p.thankYou;
    popup->stars = p.stars;
    return root;
}

engine::GameObject* BuildRateDialog() {
    engine::Runtime::BuildScope scope(engine::Runtime::Current());
    const engine::Color navy = pal::Get(pal::kNavy);
    // Above the rating panels, below the settings.
    auto* canvas = MakeCanvas(ratingNames::kDialog, kRatingSortingOrder + 10);
    // The component sits on the canvas object itself, which carries the name the menu prompt
    // searches for to see whether a dialog is already up. Renaming it would let a second one open.
    auto* root = canvas->gameObject();
    auto* dialog = root->AddComponent<NativeAndroidRateDialogListener>();
    engine::Ref<NativeAndroidRateDialogListener> ref(dialog);
    FullScreenImage("Dim", canvas->transform(), pal::Get(pal::kNavy, 0.75f));
    auto* card = UiBox("Card", canvas->transform(), kCentre, {0, 0}, {460, 520}, pal::Get(pal::kCream));
    auto* ct = card->transform();
    Icon("Badge", ct, kTop, {0, -64}, {84, 84}, sprites::kHeart, pal::Get(pal::kCoral));
    // The title is the dialog's own text ("Enjoying " + the product's name), set when it starts.
    dialog->title = Label("Title", ct, kTop, {0, -142}, {420, 56}, "", TextStyle(36).Bold().Colour(navy));
    Term("Message", ct, kTop, {0, -196}, {420, 48}, "RateDialogMessage",
         TextStyle(24).Colour(navy).OneLine());
    // Both states show the star; the lit ones are yellow.
    dialog->passiveStar = std::string(sprites::kStar);
    dialog->activeStar = std::string(sprites::kStar);
    std::vector<engine::Image*> lit;
    for (int i = 0; i < rating::kStarCount; ++i) {
        ButtonStyle starFace;
        starFace.sprite = sprites::kStar;
        engine::Button* star = MakeButton(
            std::to_string(i), ct, kCentre, {-164.0f + 82.0f * i, 10}, {72, 72}, {}, pal::Get(pal::kGrey),
            [] {}, starFace);
        auto* image =
            Icon("Lit", star->transform(), kCentre, {0, 0}, {72, 72}, sprites::kStar, pal::Get(pal::kYellow));
        image->gameObject()->SetActive(false);
        dialog->stars.emplace_back(image);
        lit.push_back(image);
        engine::Ref<engine::GameObject> starObject(star->gameObject());
        // Added after the button is made because the handler needs the star's own object. The
        // overlays are repainted after starsClicked, so they follow the index it leaves: with
        // index 2, stars 0, 1 and 2 are lit and 3 and 4 go dark. A negative index lights none.
        star->onClick.Add([ref, starObject] {
            if (!ref || !starObject) return;
            ref->starsClicked(starObject.get());
            for (int k = 0; k < static_cast<int>(ref->stars.size()); ++k)
                if (engine::Image* s = ref->stars[k].get()) s->gameObject()->SetActive(k <= ref->index);
        });
    }
    auto* finalBox = UiBox("FinalPanel", ct, kCentre, {0, -78}, {420, 60}, pal::Get(pal::kGreen, 0.2f));
    Term("Message", finalBox->transform(), kCentre, {0, 0}, {400, 52}, "RateDialogFinal",
         TextStyle(22).Colour(navy).OneLine());
    // Hidden at first; its place is kept free between the stars and the bottom buttons, so showing
    // it moves nothing.
    finalBox->SetActive(false);
    dialog->finalPanel = finalBox;
    dialog->rateButton = MakeButton(
        ratingNames::kDialogRate, ct, kBottom, {-110, 62}, {200, 68}, "RateDialogRate", pal::Get(pal::kGreen),
        [ref] {
            if (ref) ref->rateInStoreClicked();
        },
        PopupButton());
    dialog->exitButton = MakeButton(
        ratingNames::kDialogLater, ct, kBottom, {110, 62}, {200, 68}, "RateDialogLater", pal::Get(pal::kGrey),
        [ref] {
            if (ref) ref->laterBtnClicked();
        },
        PopupButton());
    // Counted when the dialog is built, whether or not the player answers it; the builders of the
    // other two panels leave the count alone.
    ++rating::promptsShown;
    return root;
}

engine::GameObject* BuildRateMenuPrompt(engine::Event<>& dayStart,
                                        std::function<std::optional<int>()> previewDay) {
    engine::Runtime::BuildScope scope(engine::Runtime::Current());
    auto* root = engine::GameObject::Create("RateMenuPrompt");
    auto* prompt = root->AddComponent<RateMenuPrompt>();
    prompt->dayStart = &dayStart;
    prompt->previewDay = std::move(previewDay);
    // Captures nothing and looks up the current runtime when called, so it doesn't depend on the
    // scope open here.
    prompt->openDialog = [] {
        // One dialog at a time: a second hook while one is up adds nothing.
        if (!engine::Runtime::Current().Find(ratingNames::kDialog)) BuildRateDialog();
    };
    return root;
}

void BuildRatingPanels(engine::Event<>& dayStart, std::function<std::optional<int>()> previewDay) {
    if (!g_promptsEnabled) return;
    // previewDay is copied here and moved only into the last call that needs it; moving it earlier
    // would leave the menu prompt with a function it can't rely on.
    BuildRateUs(dayStart, previewDay);
    BuildRateUsPopup();
    BuildRateMenuPrompt(dayStart, std::move(previewDay));
}

} // namespace content::services
