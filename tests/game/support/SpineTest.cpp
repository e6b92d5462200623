/*
 * Resets the static state that the classroom flow reads, then builds days and a bare manager for a
 * test to run. Constructor and destructor both clear the service back ends and level templates,
 * since these outlive a fixture and would leak from one test into the next. A test passes days to
 * MakeManager, steps a frame so that Start runs, then looks at Current() and at the recorded
 * events.
 */
#include "tests/game/support/SpineTest.h"

#include "engine/core/Runtime.h"
#include "game/progress/GameData.h"
#include "game/progress/LevelTemplates.h"
#include "services/AdsManager.h"
#include "services/ZPRemoteConfig.h"

#include <algorithm>

SpineTest::SpineTest() {
    ZPRemoteConfig::ResetToDefaults();
    ServiceBackends::ClearAll();
    // Has to follow ClearAll, which would drop the sink again.
    ServiceBackends::Analytics().Register(&analytics);
    GameManager::EventDelay = 0;
    GameData::ResetMemoryState();
    AdsManager::interactable = true;
    LevelTemplates::Clear();
}

SpineTest::~SpineTest() {
    // The registry was given the address of a member, so it is emptied here, before the members
    // are destroyed.
    ServiceBackends::ClearAll();
    LevelTemplates::Clear();
}

Day SpineTest::MakeDay(int levels, int subjects, bool firstHasClassSelection,
                       const TestLevelOptions& options) {
    Day day;
    // Offer 1, for instance, is "Class_1" paying 11 to 21. The subject type wraps round once i
    // reaches kSubjectTypeCount.
    for (int i = 0; i < subjects; ++i)
        day.subjectDatas.push_back({"Class_" + std::to_string(i),
                                    static_cast<SubjectType>(i % kSubjectTypeCount), 10 + i, 20 + i, i == 0,
                                    false});
    for (int i = 0; i < levels; ++i) {
        LevelData slot;
        slot.level = MakeTestLevelPrefab(options);
        slot.levelType = options.type;
        slot.hasClassSelection = firstHasClassSelection && i == 0;
        day.levelsData.push_back(slot);
    }
    return day;
}

GameManager* SpineTest::MakeManager(std::vector<Day> days) {
    // Stays open until the return, so days, panels and class selection are all assigned before it
    // closes.
    engine::Runtime::BuildScope scope(rt);
    auto* go = engine::GameObject::Create("GameManager");
    auto* gm = go->AddComponent<GameManager>();
    gm->days = std::move(days);
    auto panel = [&](const char* name) {
        auto* p = engine::GameObject::Create(name, go->transform());
        p->SetActive(false);
        return engine::Ref<engine::GameObject>(p);
    };
    gm->nextLevelPanel = panel("NextLevelPanel");
    gm->nextLevelPanelSwapButton = panel("Swap");
    gm->nextLevelPanelUnlockSkinButton = panel("UnlockSkin");
    gm->nextLevelButtonMidDay = panel("MidDay");
    gm->nextLevelButtonEndDay = panel("EndDay");
    gm->classCompleteText = panel("ClassComplete");
    gm->dayCompleteText = panel("DayComplete");
    gm->startMenu = panel("StartMenu");
    gm->AdsSchoolAds = panel("AdsSchoolAds");
    gm->ShopMenuPanel = panel("ShopMenu");
    auto* cs = engine::GameObject::Create("ClassSelection", go->transform());
    classSelection = cs->AddComponent<FakeClassSelection>();
    cs->SetActive(false);
    gm->classSelection = classSelection;
    return gm;
}

// Null without a manager, without a level, or when the level is not a TestLevel.
TestLevel* SpineTest::Current() const {
    return GameManager::Instance && GameManager::Instance->currentLevel
               ? dynamic_cast<TestLevel*>(GameManager::Instance->currentLevel.get())
               : nullptr;
}

bool SpineTest::Sent(const std::string& event) const {
    return CountSent(event) > 0;
}

int SpineTest::CountSent(const std::string& event) const {
    return static_cast<int>(std::count(analytics.events.begin(), analytics.events.end(), event));
}
