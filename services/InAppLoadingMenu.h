#pragma once

#include "engine/core/Component.h"

// A small overlay that removes its whole hierarchy when told to.
class InAppLoadingMenu : public engine::Component {
public:
    bool wantsUpdate() const override { return false; }
    // Destroys the top-most object of the hierarchy this component is in.
    void destroyMe();
};
