#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

namespace engine {
class Image;
} // namespace engine

class GestureRecognition;

// Shows the strokes drawn on one box's draw target as ink on the paper. The
// strokes themselves are world lines that the paper, drawn over the scene,
// would hide; this lays a pool of thin bars along them, in the box's own
// space, so the ink moves with the paper and takes the recognizer's colour.
class MarkInk : public engine::Component {
public:
    engine::Ref<GestureRecognition> recognizer;
    engine::Ref<engine::GameObject> target;           // the box's draw target
    std::vector<engine::Ref<engine::Image>> segments; // the pool, hidden until used
    float width = 5;                                  // bar thickness, canvas units

    // Bars in use.
    int shownSegments() const { return shown_; }

    void LateUpdate() override;
    bool wantsUpdate() const override { return true; }

private:
    void Redraw();
    std::uint64_t drawn_ = 0; // what the bars show: the strokes' versions and colours
    int shown_ = 0;
};
