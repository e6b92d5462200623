#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}

// The boot scene: fills its bar over `duration` seconds, runs the outfit-key
// migration and loads the classroom scene `duration` seconds of real time
// after it starts.
class Splash : public engine::Component {
public:
    float duration = 2;
    engine::Ref<engine::Image> fillBar;

    static constexpr int kClassroomSceneIndex = 1;

    void Start() override;
    void OnDestroy() override;
    bool wantsUpdate() const override { return false; }
};
