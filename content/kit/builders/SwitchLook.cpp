/*
 * Repaints a switch only when its slider crosses 0.5, since Apply runs every frame; the starting
 * -1 matches neither state, so the first look always paints.
 */
#include "content/kit/builders/SwitchLook.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace content::kit {

void SwitchLook::Apply() {
    if (!slider) return;
    const int on = slider->value() >= 0.5f ? 1 : 0;
    if (on == shown_) return;
    shown_ = on;
    if (track) track->SetColor(on ? onColour : offColour);
    if (onMark) onMark->SetActive(on);
    if (offMark) offMark->SetActive(!on);
}

} // namespace content::kit
