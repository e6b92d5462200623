#pragma once

#include "engine/core/Component.h"
#include "hopper/Data/SaveManager.h"

namespace Hopper::Data {

// Restores the save manager's variables when it first starts, then survives
// scene changes and saves whenever the app is paused (minimised, sent to the
// background) and when it quits. The platform reaches it through
// engine::Application::SetPaused(true) and Application::NotifyQuitting().
class AutomaticSaveLoad : public engine::Component {
public:
    void SetSaveManager(SaveManager* manager) { _saveManager = manager; }
    SaveManager* saveManager() const { return _saveManager; }
    bool SaveAutomatically() const { return _saveAutomatically; }
    void SetSaveAutomatically(bool value) { _saveAutomatically = value; }

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    bool wantsUpdate() const override { return false; }

private:
    SaveManager* _saveManager = nullptr;
    bool _saveAutomatically = true;
};

} // namespace Hopper::Data
