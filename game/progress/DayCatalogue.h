#pragma once

#include "engine/serialization/JsonFile.h"
#include "game/progress/Day.h"

#include <optional>
#include <string>
#include <vector>

// The day catalogue read from assets (catalogue/days.json by default).
//
// File shape: {"days": [{"subjects": [{"name", "subject", "minPay", "maxPay",
// "bestOffer", "onAd"}], "levels": [{"type", "hasClassSelection",
// "isTutorial", "values": {...}}], "hasNewLevel", "newLevelType"}]}.
//
// Every slot names its mini-game by LevelType. A slot whose mini-game is not
// registered in LevelTemplates is skipped, and all such slots are reported in
// one warning. A day left without a slot plays the stand-in class instead
// (keeping its first slot's class-selection and tutorial marks); with no
// stand-in either, the day is dropped. A mini-game whose own data files
// (engine::DataFileLoaders, by owner) or whose slot values do not load has all
// its slots skipped, with one error naming the file and the field; the rest plays.
struct DayCatalogueResult {
    bool ok = false; // false: the file is unusable (errors say why)
    std::vector<Day> days;
    std::vector<std::string> errors;
    int skippedSlots = 0;
    int standInDays = 0;
    // Mini-games left out because their data does not load ("CheckTheBag: <problem>"),
    // and the slots that went with them.
    std::vector<std::string> skippedMiniGames;
    int brokenSlots = 0;
};

class DayCatalogue {
public:
    static constexpr const char* kDefaultPath = "catalogue/days.json";

    // Reads a file under the assets folder.
    static DayCatalogueResult Load(const std::string& relativePath = kDefaultPath);
    // Reads already-parsed JSON; `fileName` names it in messages.
    static DayCatalogueResult FromJson(const engine::Json& root, const std::string& fileName);

    // Trying one mini-game by hand (`--level`): every later Load keeps, in each day, only the slots of
    // that type; a day without one borrows the catalogue's first slot of it. The day's subjects and its
    // first slot's class-selection mark stay. nullopt plays the catalogue as written.
    static void FocusOn(std::optional<LevelType> type);
    static std::optional<LevelType> Focus();
    static void KeepOnly(LevelType type, std::vector<Day>& days);
};
