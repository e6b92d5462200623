#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

// Something drawn in a canvas over its RectTransform's rect. A raycast
// target also takes pointer hits (and blocks what lies under it), whatever
// its alpha.
class Graphic : public Component {
public:
    bool wantsUpdate() const override { return false; }

    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }

    RectTransform* rectTransform() const;

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

} // namespace engine
