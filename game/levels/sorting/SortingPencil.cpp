/*
 * Converts pencil colours to and from their names and stores a pencil's resting pose, which is the
 * pose at the latest SavePosition call.
 */
#include "game/levels/sorting/SortingPencil.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

#include <array>

namespace {
// Indexed by the enum value, so the order must match PencilType. Lookup is exact: "red" finds
// nothing.
constexpr std::array<std::string_view, kPencilTypeCount> kNames = {"Red", "Green", "Yellow", "Blue"};
} // namespace

std::string_view ToString(PencilType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kPencilTypeCount ? kNames[i] : std::string_view("?");
}

std::optional<PencilType> PencilTypeFromName(std::string_view name) {
    for (int i = 0; i < kPencilTypeCount; ++i)
        if (kNames[i] == name) return static_cast<PencilType>(i);
    return std::nullopt;
}

void SortingPencil::Awake() {
    if (coll) coll->SetEnabled(true);
}

void SortingPencil::SavePosition() {
    startPos = transform()->position();
    startRot = transform()->rotation();
}
