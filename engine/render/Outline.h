#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Highlights the mesh renderers of this object and its children with a
// coloured rim of `width` pixels while the component is enabled.
class Outline : public Component {
public:
    bool wantsUpdate() const override { return false; }

    Color outlineColor = Color::FromHex(0xFFD23F);
    float outlineWidth = 4.0f;
    Color OutlineColor() const { return outlineColor; }
    void SetOutlineColor(const Color& c) { outlineColor = c; }
    float OutlineWidth() const { return outlineWidth; }
    void SetOutlineWidth(float w) { outlineWidth = w < 0 ? 0 : w; }
};

} // namespace engine
