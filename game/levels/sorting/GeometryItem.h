#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

// One instrument of the geometry set: its home pose in the box, its resting
// pose on the table, and its slot (the highlight whose collider a drop must hit).
class GeometryItem : public engine::Component {
public:
    engine::Ref<engine::Collider> col;
    engine::Ref<engine::Rigidbody> rb;
    bool interactable = false;
    engine::Vector3 geometryPos{0};
    engine::Quaternion geometryRot{1, 0, 0, 0};
    engine::Vector3 scatterPos{0};
    engine::Quaternion scatterRot{1, 0, 0, 0};
    engine::Ref<engine::GameObject> outline;
    // Put back by the box itself; never the player's to drag.
    bool automatic = false;
    // Home in its slot: from the player's drop, or when the box's own jump lands.
    bool placed = false;

    void SaveGeometryPosition();
    void SaveScatterPosition();
    void EnableInteraction() { interactable = true; }
    void DisableInteraction() { interactable = false; }
    void ShowOutline(bool show);

    bool wantsUpdate() const override { return false; }
};
