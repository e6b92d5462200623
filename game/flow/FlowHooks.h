#pragma once

#include "engine/core/Component.h"
#include "game/progress/ProgressEnums.h"

#include <string>

// The seams between the level flow and the choice screens, outfits and
// medals, which are built on their own. Each is optional: the flow checks
// that one is present before it uses it and has a defined result without it.

// The first-run teacher choice. Activating its object shows it.
class CharacterSelectionBase : public engine::Component {
public:
    // Shows its 3D camera or its 2D panel (1 s after the language panel closes).
    virtual void Reveal() {}
};

// The class choice before a slot marked hasClassSelection.
class ClassSelectionBase : public engine::Component {
public:
    bool classSelectionDone = false;
    virtual void SetUp() = 0;
};

// The mini-game purchase panel.
class NewGamePanelBase : public engine::Component {
public:
    virtual void UnlockNewLevel() = 0;
};

// Outfit progress of the current teacher, as the end of a day uses it.
class SkinProgressBase : public engine::Component {
public:
    virtual bool AllSkinsUnlocked() = 0;
    // Shows the outfit-unlock pop-up; it ends in ShowNextLevelPanel(true).
    virtual void ShowSkinUnlockProgress() = 0;
    virtual int NextLockedSkin() = 0;
    virtual std::string SkinSprite(int index) = 0;
    // Re-dresses the level's teachers after a change of teacher or outfit.
    virtual void UpdateSkin(engine::GameObject* /*teacher*/) {}
};

// Medal progress and the leaderboard, as the claim and the end of day use them.
class MedalsBase : public engine::Component {
public:
    static inline engine::Ref<MedalsBase> instance;
    virtual void CheckForMedal(LevelType type) = 0;
    virtual bool MedalsUpdateAvailable() = 0;
    virtual void OpenMedalsPanel() = 0;
    virtual bool LeaderboardUpdateAvailable() = 0;
    virtual void OpenLeaderboardPanel() = 0;
    // Medals claimed so far (the autoplay summary).
    virtual int ClaimedMedalCount() = 0;
};

// The school idle mode, as the mini-games it starts see it. Its controller
// sets `instance` while it lives; a mini-game that finishes while one is
// present hands control back through EndMiniGame instead of the classroom's
// ending. Without it (the classroom) the mini-games end as usual.
class IdleGameHost : public engine::Component {
public:
    static inline engine::Ref<IdleGameHost> instance;
    virtual void EndMiniGame() = 0;
};
