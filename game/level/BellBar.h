#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

#include <vector>

namespace engine {
class Image;
class Transform;
} // namespace engine

// Segmented progress of a level's tasks, ringing the bell when full.
class BellBar : public engine::Component {
public:
    engine::Ref<engine::Image> fillBar;
    engine::Prefab fillBarUnit; // its first child carries the segment's image
    engine::Ref<engine::Transform> fillBarUnitParent;
    std::vector<engine::Ref<engine::Image>> fillers;
    int totalFills = 0;
    float lastFill = 0;
    engine::Ref<engine::GameObject> bellSound;

    static constexpr float kFillSeconds = 0.5f;

    void Setup(int fills);
    // The argument is not used: each call is one task done.
    void Fill(int fillNum = 0);
    int fillCount() const { return fillCount_; }
    bool wantsUpdate() const override { return false; }

private:
    int fillCount_ = 0;
};
