#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <vector>

namespace engine {
class CanvasGroup;
} // namespace engine

namespace content::kit {

// Fades HUD pieces out (and out of reach) while a panel drawn under their
// canvas would otherwise show them over it, such as the completion panel
// under the classroom's corner buttons. It works through the pieces' canvas
// groups, so whatever else shows or hides the pieces keeps doing so.
class HideUnderPanel : public engine::Component {
public:
    std::vector<engine::Ref<engine::CanvasGroup>> pieces;
    std::function<bool()> panelUp;

    bool hiding() const { return hiding_; }

    void Update() override;

private:
    bool hiding_ = false;
};

} // namespace content::kit
