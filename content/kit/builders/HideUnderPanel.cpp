/*
 * Polls a condition and switches a set of canvas groups off while it holds.
 */
#include "content/kit/builders/HideUnderPanel.h"

#include "engine/ui/CanvasGroup.h"

namespace content::kit {

void HideUnderPanel::Update() {
    const bool hide = panelUp && panelUp();
    // Writes only on a change, leaving the groups alone in between.
    if (hide == hiding_) return;
    hiding_ = hide;
    for (auto& group : pieces)
        if (group) {
            group->SetAlpha(hide ? 0.0f : 1.0f);
            group->SetInteractable(!hide);
            group->SetBlocksRaycasts(!hide);
        }
}

} // namespace content::kit
