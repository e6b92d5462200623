/*
 * Turns off pointer hits on texts when their component is enabled, and gives the banner text its
 * localized term.
 */
#include "game/settings/TextHelpers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localize.h"
#include "engine/ui/Text.h"

void RaycastTargetOff::OnEnable() {
    if (auto* text = GetComponent<engine::Text>()) text->SetRaycastTarget(false);
}

void LocalizationTest::OnEnable() {
    engine::Text* text = questionBannerText.get();
    if (!text) return;
    text->SetRaycastTarget(false);
    // Reuses a Localize already there, so enabling again does not add a second one.
    auto* localize = text->gameObject()->GetComponent<engine::Localize>();
    if (!localize) localize = text->gameObject()->AddComponent<engine::Localize>();
    localize->SetTerm(str1 + " " + str2);
    engine::Log::Info(std::string("Raycast Target is: ") + (text->raycastTarget() ? "True" : "False"));
}
