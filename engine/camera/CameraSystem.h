#pragma once

#include "engine/core/System.h"

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class CameraBrain;
class VirtualCamera;

// The enabled cameras, virtual cameras and brains of a runtime. After
// LateUpdate it picks the live virtual camera and updates every brain.
class CameraSystem : public System {
public:
    void AfterLateUpdate() override;

    void AddCamera(Camera* c);
    void RemoveCamera(Camera* c);
    void SortCameras();
    const std::vector<Camera*>& cameras() const { return cameras_; }

    void AddVirtualCamera(VirtualCamera* v);
    void RemoveVirtualCamera(VirtualCamera* v);
    const std::vector<VirtualCamera*>& virtualCameras() const { return vcams_; }
    // The enabled virtual camera with the highest priority (latest activation on ties).
    VirtualCamera* LiveVirtualCamera() const;

    void AddBrain(CameraBrain* b);
    void RemoveBrain(CameraBrain* b);

    // Counts brain passes; a virtual camera re-enabled within one pass cuts.
    std::uint64_t pass() const { return pass_; }

private:
    std::vector<Camera*> cameras_;
    std::vector<VirtualCamera*> vcams_;
    std::vector<CameraBrain*> brains_;
    std::uint64_t lastStamp_ = 0;
    std::uint64_t pass_ = 1;
};

} // namespace engine
