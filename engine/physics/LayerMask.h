#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A bit mask over the 32 layers a GameObject can be on. Layer names and the
// collision matrix belong to the current Runtime's physics settings; the
// built-in names are "Default" (0), "TransparentFX" (1), "Ignore Raycast" (2),
// "Water" (4) and "UI" (5).
struct LayerMask {
    int value = 0;

    static constexpr int kLayerCount = 32;
    static constexpr int kIgnoreRaycastLayer = 2;
    // Every layer but "Ignore Raycast": the default mask of ray casts.
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr int kAllLayers = ~0;

    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Names a layer (content does this once at boot). An index outside 0-31
    // or a name already used by another layer is refused with a log message.
    static bool SetLayerName(int layer, std::string_view name);
    // Unknown names are skipped (and logged).
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names> static int GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }

    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }
};

} // namespace engine
