#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "hopper/Data/SaveManager.h"

#include <string>

namespace Hopper::Booting {

// Waits until the save manager has restored (someone else, normally
// AutomaticSaveLoad, must call RestoreAll; a restore that finished before the
// booter was enabled counts), then loads LoadingLevelName in the
// background, showing the load progress on a filled image, and lets the
// scene activate once the load reports 0.9.
class GameBooter : public engine::Component {
public:
    std::string LoadingLevelName;

    void SetSaveManager(Data::SaveManager* manager) { _saveManager = manager; }
    void SetProgressBarImage(engine::Image* image) { _progressBarImage = image; }
    bool saveFileRestored() const { return _saveFileRestored; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    bool wantsUpdate() const override { return false; }

private:
    engine::Routine Boot();

    Data::SaveManager* _saveManager = nullptr;
    engine::Ref<engine::Image> _progressBarImage;
    bool _saveFileRestored = false;
    engine::Subscription restoreSubscription_;
};

} // namespace Hopper::Booting
