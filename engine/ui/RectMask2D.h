#pragma once

#include "engine/core/Component.h"

namespace engine {

// Clips its descendants (drawing and hit testing) to its own rect; nested
// masks intersect. Scroll views put one on their viewport.
class RectMask2D : public Component {
public:
    bool wantsUpdate() const override { return false; }
};

} // namespace engine
