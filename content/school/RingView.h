#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Material;
} // namespace engine

namespace content::school {

// Draws a pad's ring from its material's "_Arc1": one segment per 15 degrees
// of what is left, so the ring visibly empties while the teacher stands on it.
class RingView : public engine::Component {
public:
    std::shared_ptr<engine::Material> material; // the pad's own copy, set by the pad at start
    engine::Ref<engine::Component> pad;         // whose renderer's material to follow
    std::vector<engine::Ref<engine::GameObject>> segments;

    void LateUpdate() override;

private:
    int shown_ = -1;
};

} // namespace content::school
