#pragma once

#include "game/progress/ProgressEnums.h"

#include <string>

// One mini-game of the catalogue the new-game panel sells.
struct LevelSpriteData {
    LevelType type = LevelType::AskTheClass;
    std::string levelSprite;
    std::string levelText;
    bool isUnlockedByDefault = false;
    int price = 0;

    // "GameUnlocked" + type name: 1 reads true, anything else the default.
    bool IsUnlocked() const;
    void SetIsUnlocked(bool value) const;
};
