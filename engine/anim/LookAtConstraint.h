#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {

class Transform;

// Turns its object, after every frame, to look at the weighted middle of its
// sources (world up kept up), then by rotationOffset. While it is not active
// it leaves the rotation alone.
class LookAtConstraint : public Component {
public:
    struct Source {
        Ref<Transform> sourceTransform;
        float weight = 1;
    };

    bool constraintActive = true;
    // Applied after the look (for example (0, 180, 0) to face away from the source).
    Vector3 rotationOffset{0};

    void AddSource(Transform* source, float weight = 1);
    const std::vector<Source>& sources() const { return sources_; }

    void LateUpdate() override;

private:
    std::vector<Source> sources_;
};

} // namespace engine
