#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>

namespace engine {
class Material;
}

namespace content::skins {

// Sits on an outfit of a teacher figure: while the outfit is worn the
// figure's sleeves (its arms' material) take the outfit's top colour, and
// they go back to the bare figure's colour when no outfit is worn. The
// outfits of one figure share `wearer`, so taking one outfit off after
// putting another on leaves the new one's sleeves.
class OutfitSleeves : public engine::Component {
public:
    std::shared_ptr<engine::Material> sleeves;
    engine::Color colour = engine::Color::White();
    engine::Color bare = engine::Color::White();
    std::shared_ptr<const OutfitSleeves*> wearer;

    void OnEnable() override;
    void OnDisable() override;
    bool wantsUpdate() const override { return false; }
};

} // namespace content::skins
