#include "content/services/ServicesContent.h"

#include "content/kit/builders/UiBuilders.h"
#include "services/DeviceSettingsManager.h"
#include "services/GameDialogs.h"
#include "services/NativePopups.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Palette.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace content::services {

using namespace content::kit;
namespace pal = engine::palette;

namespace {

engine::Text* ButtonCaption(engine::Button* b, const std::string& text) {
    return Label("Label", b->transform(), kCentre, {0, 0}, {180, 56}, text,
                 TextStyle(28).Bold().OneLine().Colour(pal::Get(pal::kChalk)));
}

} // namespace

engine::GameObject* BuildNativePopups() {
    engine::Runtime::BuildScope scope(engine::Runtime::Current());
    auto* root = engine::GameObject::Create(NativePopups::BridgeGoName);
    root->AddComponent<NativePopups>();
    auto* dialogs = root->AddComponent<GameDialogs>();

    // The dialog card: the system's own look, plain and centred, over a dim screen.
    auto* panel = MakeCanvas("DialogPanel", kDialogSortingOrder, root->transform())->gameObject();
    FullScreenImage("Dim", panel->transform(), pal::Get(pal::kNavy, 0.7f));
    auto* card =
        UiBox("Card", panel->transform(), kCentre, {0, 0}, {460, 300}, pal::Get(pal::kChalk))->transform();
    const engine::Color navy = pal::Get(pal::kNavy);
    dialogs->title = Label("Title", card, kCentre, {0, 95}, {420, 56}, "", TextStyle(34).Bold().Colour(navy));
    dialogs->message = Label("Message", card, kCentre, {0, 20}, {420, 90}, "", TextStyle(26).Colour(navy));
    auto* ok =
        MakeButton("DialogOkButton", card, kCentre, {105, -95}, {200, 70}, "", pal::Get(pal::kBlue), nullptr);
    auto* cancel = MakeButton("DialogCancelButton", card, kCentre, {-105, -95}, {200, 70}, "",
                              pal::Get(pal::kGrey), nullptr);
    dialogs->okButton = ok;
    dialogs->okLabel = ButtonCaption(ok, "");
    dialogs->cancelButton = cancel;
    dialogs->cancelLabel = ButtonCaption(cancel, "");
    dialogs->panel = panel;

    auto* toastCanvas = MakeCanvas("Toast", kDialogSortingOrder, root->transform());
    auto* strip = UiBox("Strip", toastCanvas->transform(), kBottom, {0, 160}, {440, 64},
                        pal::Get(pal::kNavy, 0.9f), engine::sprites::kRounded, Taps::Ignore);
    dialogs->toastText = Label("Text", strip->transform(), kCentre, {0, 0}, {420, 56}, "",
                               TextStyle(24).Colour(pal::Get(pal::kChalk)));
    dialogs->toast = toastCanvas->gameObject();
    return root;
}

engine::GameObject* BuildAdSide() {
    engine::Runtime::BuildScope scope(engine::Runtime::Current());
    auto* root = engine::GameObject::Create("AdController");
    engine::DontDestroyOnLoad(root);
    auto* tiers = root->AddComponent<DeviceSettingsManager>();
    tiers->applyAtStart = true;
    root->AddComponent<AutoFrameRateManager>();
    return root;
}

void BuildServiceObjects() {
    if (!NativePopups::_instance) BuildNativePopups();
    if (!engine::Runtime::Current().Find("AdController")) BuildAdSide();
}

} // namespace content::services
