/*
 * Writes a sprite and a text to whichever screen or world targets are set, skipping the unset
 * ones.
 */
#include "hopper/Interactables/MonitorEntrySpriteText.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh3D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Hopper::Interactables {

void MonitorEntrySpriteText::Initialize(const std::string& sprite, const std::string& text) {
    if (_image) _image->SetSprite(sprite);
    if (_worldImage)
        if (engine::Material* m = _worldImage->material()) m->SetTexture(sprite);
    // Goes through SetText so the first value reaches the same labels as later updates.
    SetText(text);
}

void MonitorEntrySpriteText::SetText(const std::string& text) {
    if (_text) _text->SetText(text);
    if (_worldText) _worldText->SetText(text);
}

} // namespace Hopper::Interactables
