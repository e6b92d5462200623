#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "game/flow/FlowHooks.h"
#include "game/progress/Day.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Canvas;
class Image;
class Text;
} // namespace engine

class Level;

// Driver of the classroom scene: what the scene shows when it starts, opening
// the catalogue slots, advancing the counters, the end of a day with its
// panels, the class analytics events and the school button.
class GameManager : public engine::Component {
public:
    static engine::Ref<GameManager> Instance;
    // Raised when a level starts while LevelNum is 0.
    static engine::Event<>& OnDayStart();
    // Real seconds before the next class-start event is sent.
    static inline float EventDelay = 0;

    // Scene references, set by the scene builder.
    engine::Ref<engine::GameObject> mainCam;     // the scene camera's object
    engine::Ref<engine::Component> mainCamBlend; // its camera-blending component
    engine::Ref<CharacterSelectionBase> characterSelection;
    std::vector<engine::Prefab> studentModelTemplates;
    std::vector<Day> days;
    engine::Ref<ClassSelectionBase> classSelection;
    engine::Ref<NewGamePanelBase> newGamePanel;
    engine::Ref<Level> currentLevel;
    std::vector<engine::Prefab> roomTemplates; // indexed by SubjectType
    engine::Ref<SkinProgressBase> skins;
    engine::Ref<engine::GameObject> nextLevelPanel;
    engine::Ref<engine::GameObject> nextLevelPanelSwapButton;
    engine::Ref<engine::GameObject> nextLevelPanelUnlockSkinButton;
    engine::Ref<engine::Image> nextLevelPanelSkinImg;
    engine::Ref<engine::GameObject> nextLevelButtonMidDay;
    engine::Ref<engine::GameObject> nextLevelButtonEndDay;
    engine::Ref<engine::GameObject> classCompleteText;
    engine::Ref<engine::GameObject> dayCompleteText;
    engine::Ref<engine::GameObject> startMenu;
    engine::Ref<engine::GameObject> AdsBreak;
    engine::Ref<engine::GameObject> AdsSchoolAds;
    int NextLevelPanelSkinIndex = 0;
    engine::Ref<engine::GameObject> ShopMenuPanel;
    engine::Ref<engine::Canvas> adLoadingCanvas;
    engine::Ref<engine::Text> adLoadingCounter;
    float timeOffset = 10;
    float time = 0;
    int vibrationTime = 0;

    // Progress counters, each a preference read or write.
    static int LevelNum();
    static void SetLevelNum(int value);
    static int DayNum();
    // Also writes LevelNum = -1.
    static void SetDayNum(int value);
    static int PreviewDayNum();
    static void SetPreviewDayNum(int value);
    static int CurrentSubjectIndex();
    static void SetCurrentSubjectIndex(int value);
    // The class chosen for the day. A day without offers (or no driver) reads
    // as a default offer (pay 10 to 20), so a level can always pay.
    static SubjectData CurrentSubject();

    bool IsTutorial(bool set);

    void StartNextLevel(bool incrementLevel);
    void StartNextLevelWithoutTransition(bool incrementLevel);
    LevelType NextLevelType() const;
    bool IsEndOfDay() const;
    void ShowNextLevelPanel(bool endOfDay);
    void NextLevelPanelNextButtonMidDay();
    void NextLevelPanelNextButtonEndDay();
    void TapToContinueShopMenuPanel();
    void LevelUnlocked();
    void ShowNewLevelPanel();
    void CharacterSelected();
    void OnClickSchoolIdleGame();
    void SettingsButton();
    void OpenLevel();
    void SwitchTeachers();
    void ShowAdLoading(std::function<void()> OnLoadingComplete);
    void TimeOFfset(const std::string& text);
    void VibTime(const std::string& text);
    void Vibrate();

    static void ClassStartEvent();
    static void ClassEndEvent();
    static void NewGameEvent();

    // Seconds of real time between the fade to black and the level swap.
    static constexpr float kSwapDelay = 0.6f;
    static constexpr int kSchoolSceneIndex = 2;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The day being played, or null when the catalogue is empty.
    const Day* CurrentDay() const;

private:
    void OpenSlot(bool blendCamera = false);
    void ClassSelectionGate();
    void TakeFirstOffer();
    bool DayHasSubjects() const;
    int DayLevelCount() const;
    void SwapAfterFade(bool incrementLevel);
    void EndDay();
    void DestroyCurrentLevel();
    void ClickFeedback();
    engine::Routine AdLoadingCountdown(std::function<void()> OnLoadingComplete);

    engine::Subscription languageConfirmed_;
};
