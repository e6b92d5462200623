/*
 * Forwards layer name lookups and changes to the current Runtime's PhysicsSystem, and builds layer
 * masks from names on top of that lookup.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

int LayerMask::NameToLayer(std::string_view name) {
    return PhysicsSystem::Current().NameToLayer(name);
}
std::string LayerMask::LayerToName(int layer) {
    return PhysicsSystem::Current().LayerToName(layer);
}
bool LayerMask::SetLayerName(int layer, std::string_view name) {
    return PhysicsSystem::Current().SetLayerName(layer, name);
}
int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("LayerMask::GetMask: no layer named '" + std::string(name) + "'");
            continue;
        }
        // Sets one bit per layer, so a repeated name changes nothing: layers 2 and 5 give 4 | 32 =
        // 36.
        mask |= 1 << layer;
    }
    return mask;
}

} // namespace engine
