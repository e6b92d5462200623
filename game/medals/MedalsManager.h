#pragma once

#include "engine/core/Object.h"
#include "game/flow/FlowHooks.h"
#include "game/medals/MedalData.h"
#include "game/settings/SoundManager.h"

#include <memory>
#include <vector>

namespace engine {
class Image;
}

class MedalBar;

// Medal progress, the medals panel and its claim pop-up. Registers itself as
// the flow's medal seam too, so the claim and the end of a day reach it.
class MedalsManager : public MedalsBase {
public:
    static engine::Ref<MedalsManager> instance;

    engine::Ref<engine::GameObject> medalsPanel;
    engine::Ref<engine::GameObject> medalUnlockPanel;
    engine::Ref<engine::Image> medalUnlockImg;
    std::shared_ptr<const MedalDatabase> medalDatabase;
    std::vector<engine::Ref<MedalBar>> medalbars; // MedalType order
    SoundClip animStartAudioClip;

    // Some medal is reached and not yet claimed.
    bool UpdateAvailable() const;
    void OpenPanel();
    void ClosePanel();
    void UpdateUi();
    // True for a medal the database does not hold (it can never be reached).
    bool IsMedalLocked(MedalType medalType) const;
    // Only while locked: a count stops growing once the target is reached.
    void IncreaseCount(MedalType medalType, int countToIncrease);
    // Only while locked.
    void ResetMedalProgress(MedalType medalType);
    // +1 CreativeMentor for a finished sorting level.
    void CheckForMedal(LevelType currentLevelType) override;

    const MedalData* Find(MedalType medalType) const;

    // The flow's seam.
    bool MedalsUpdateAvailable() override { return UpdateAvailable(); }
    void OpenMedalsPanel() override { OpenPanel(); }
    bool LeaderboardUpdateAvailable() override;
    void OpenLeaderboardPanel() override;
    int ClaimedMedalCount() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool wantsUpdate() const override { return false; }
};
