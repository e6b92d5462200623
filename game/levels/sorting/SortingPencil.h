#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <optional>
#include <string_view>

namespace engine {
class BoxCollider;
class Rigidbody;
} // namespace engine

// The colour of a pencil and of the holder that takes it (crayon tins add blue).
enum class PencilType : int { Red = 0, Green = 1, Yellow = 2, Blue = 3 };
inline constexpr int kPencilTypeCount = 4;
std::string_view ToString(PencilType type);
std::optional<PencilType> PencilTypeFromName(std::string_view name);

// One pencil (or crayon): its colour, its body, and the resting pose on the
// table a wrong drop sends it back to. Its long axis is its local z.
class SortingPencil : public engine::Component {
public:
    bool interactable = false;
    PencilType type = PencilType::Red;
    engine::Ref<engine::BoxCollider> coll;
    engine::Ref<engine::Rigidbody> rb;
    engine::Vector3 startPos{0};
    engine::Quaternion startRot{1, 0, 0, 0};

    void Awake() override;
    // Keeps the current world pose as the resting pose.
    void SavePosition();
    void EnableInteraction() { interactable = true; }
    void DisableInteraction() { interactable = false; }

    bool wantsUpdate() const override { return false; }
};
