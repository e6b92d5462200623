#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Text;
}

// Switches off pointer hit-testing of the text on the same object.
class RaycastTargetOff : public engine::Component {
public:
    bool wantsUpdate() const override { return false; }
    void OnEnable() override;
};

// Shows a composed term in a banner text that takes no hits.
class LocalizationTest : public engine::Component {
public:
    bool wantsUpdate() const override { return false; }
    engine::Ref<engine::Text> questionBannerText;
    std::string str1, str2, str3;
    void OnEnable() override;
};
