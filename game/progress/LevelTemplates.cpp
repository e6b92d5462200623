#include "game/progress/LevelTemplates.h"

#include <array>
#include <optional>

namespace {

struct Registry {
    std::array<std::optional<LevelTemplate>, kLevelTypeCount> byType;
    std::optional<LevelTemplate> standIn;
};

Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

void LevelTemplates::Register(LevelTemplate entry) {
    const int i = static_cast<int>(entry.type);
    if (i < 0 || i >= kLevelTypeCount) return;
    // Registering a type again replaces its earlier template.
    registry().byType[i] = std::move(entry);
}

void LevelTemplates::RegisterStandIn(LevelTemplate entry) {
    registry().standIn = std::move(entry);
}

const LevelTemplate* LevelTemplates::Find(LevelType type) {
    const int i = static_cast<int>(type);
    if (i < 0 || i >= kLevelTypeCount) return nullptr;
    auto& slot = registry().byType[i];
    // The pointer leads into the registry itself, so do not hold it across Register or Clear.
    return slot ? &*slot : nullptr;
}

const LevelTemplate* LevelTemplates::StandIn() {
    auto& s = registry().standIn;
    return s ? &*s : nullptr;
}

std::vector<LevelType> LevelTemplates::Types() {
    std::vector<LevelType> out;
    for (int i = 0; i < kLevelTypeCount; ++i)
        if (registry().byType[i]) out.push_back(static_cast<LevelType>(i));
    return out;
}

void LevelTemplates::Clear() {
    registry() = Registry{};
}
