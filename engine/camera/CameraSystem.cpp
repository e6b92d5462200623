/*
 * Keeps the lists of enabled cameras, virtual cameras and brains, which the components join and
 * leave in their enable and disable hooks. Once a frame, after LateUpdate, it picks one live
 * virtual camera and passes it to every brain. The pass counter and activation stamps let it spot
 * a quick off-and-on and settle ties in priority. The lists hold plain pointers and own nothing.
 */
#include "engine/camera/CameraSystem.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void CameraSystem::AfterLateUpdate() {
    VirtualCamera* best = LiveVirtualCamera();
    const float dt = Time::deltaTime(), udt = Time::unscaledDeltaTime();
    // Indexed because a cameraActivated listener may enable another brain, and growing brains_
    // would invalidate iterators.
    for (std::size_t i = 0; i < brains_.size(); ++i)
        brains_[i]->UpdateBrain(best, dt, udt);
    // Only after the brains have read the flags, so a pending cut lasts for one pass.
    for (VirtualCamera* v : vcams_)
        v->cutPending_ = false;
    ++pass_;
}

void CameraSystem::AddCamera(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
    SortCameras();
}

void CameraSystem::RemoveCamera(Camera* c) {
    std::erase(cameras_, c);
}

void CameraSystem::SortCameras() {
    // Stable: cameras of equal depth keep the order they were enabled in.
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
}

void CameraSystem::AddVirtualCamera(VirtualCamera* v) {
    // Pre-increment makes stamps unique and above 0, so ties in priority have one winner whatever
    // the list order.
    v->activationStamp_ = ++lastStamp_;
    // Switched off and on again before the brain looked: treat it as a cut.
    if (v->disabledAtPass_ == pass_) v->cutPending_ = true;
    if (std::find(vcams_.begin(), vcams_.end(), v) == vcams_.end()) vcams_.push_back(v);
}

void CameraSystem::RemoveVirtualCamera(VirtualCamera* v) {
    // If this records pass 7, enabling again while pass_ is still 7 is a cut; once it is 8, a
    // normal blend applies. Passes start at 1, so the initial 0 never matches.
    v->disabledAtPass_ = pass_;
    std::erase(vcams_, v);
}

VirtualCamera* CameraSystem::LiveVirtualCamera() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : vcams_)
        if (!best || v->priority() > best->priority() ||
            (v->priority() == best->priority() && v->activationStamp() > best->activationStamp()))
            best = v;
    return best;
}

void CameraSystem::AddBrain(CameraBrain* b) {
    if (std::find(brains_.begin(), brains_.end(), b) == brains_.end()) brains_.push_back(b);
}

void CameraSystem::RemoveBrain(CameraBrain* b) {
    std::erase(brains_, b);
}

} // namespace engine
