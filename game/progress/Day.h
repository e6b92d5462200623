#pragma once

#include "engine/core/Prefab.h"
#include "game/progress/ProgressEnums.h"

#include <memory>
#include <string>
#include <vector>

// Base of every level's tuning data. Each mini-game has its own subclass and
// checks the type before use (dynamic_cast).
class LevelValues {
public:
    virtual ~LevelValues() = default;
};

// One class offer of a day.
struct SubjectData {
    std::string name; // localization term of the class title
    SubjectType subject = SubjectType::GeneralKnowledge;
    int minPay = 10;
    int maxPay = 20;
    bool bestOffer = false;
    bool onAd = false;
};

// One level slot of a day.
struct LevelData {
    bool hasClassSelection = false;
    bool isTutorial = false;
    // The template to instantiate, and the mini-game it builds.
    engine::Prefab level;
    LevelType levelType = LevelType::AskTheClass;
    std::shared_ptr<const ::LevelValues> levelValues;
    // Set when the slot's own mini-game is not built and the stand-in class
    // plays in its place.
    bool standIn = false;
};

struct Day {
    std::vector<SubjectData> subjectDatas; // may be empty: no class selection that day
    std::vector<LevelData> levelsData;     // never empty once loaded
    bool hasNewLevel = false;
    LevelType newLevelType = LevelType::AskTheClass;
};
