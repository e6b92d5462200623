/*
 * Tints a shared sleeve material on enable; on disable restores the bare colour only while this
 * component still holds `wearer`.
 */
#include "content/skins/OutfitSleeves.h"

#include "engine/render/Material.h"

namespace content::skins {

void OutfitSleeves::OnEnable() {
    if (!sleeves || !wearer) return;
    *wearer = this;
    sleeves->SetColor(colour);
}

void OutfitSleeves::OnDisable() {
    if (!sleeves || !wearer || *wearer != this) return;
    *wearer = nullptr;
    sleeves->SetColor(bare);
}

} // namespace content::skins
