#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "hopper/Pools/ObjectPool.h"

#include <memory>

namespace engine {
class TextMesh3D;
class Transform;
} // namespace engine

namespace Hopper::Economy {

using TextPool = Pools::ObjectPool<engine::TextMesh3D>;

// A floating number that rises next to where income was paid.
class FloatingTextResourceAnimator : public engine::Object {
public:
    std::shared_ptr<Economy::TextPool> TextPool;
    engine::Vector2 TextFloatingRandomRange{0.5f, 1.0f}; // x: sideways spread, y: rise
    float FloatingDuration = 1;

    // The amount in plain digits, 1 unit above the start, facing the screen,
    // rising (and drifting sideways a little) and back to the pool after FloatingDuration.
    engine::TextMesh3D* Play(engine::Transform* feedbackStartTransform, engine::Transform* cameraTransform,
                             int increaseAmount);
};

} // namespace Hopper::Economy
