/*
 * Runs the level flow of the classroom scene: which slot of which day is open, what follows it,
 * and the panels in between. Progress lives in PlayerPrefs as a day, a slot within the day and a
 * preview day, so it outlasts the scene. OpenSlot turns the stored day and slot into a running
 * level, and the other paths reach it after moving the counters, clearing the old level and, where
 * the slot asks for it, offering the class choice. LevelNum is -1 between days, and several
 * branches rely on that to tell a fresh day from one under way.
 */
#include "game/flow/GameManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/DayBar.h"
#include "game/level/Level.h"
#include "game/level/LevelCompletePanel.h"
#include "game/progress/GameData.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/StoredCounters.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/settings/Settings.h"
#include "game/settings/SoundManager.h"
#include "game/shell/Transition.h"
#include "services/AdmobAds.h"
#include "services/AdsManager.h"
#include "services/FBAnalytics.h"
#include "services/ZPRemoteConfig.h"

#include <charconv>

using engine::PlayerPrefs;

engine::Ref<GameManager> GameManager::Instance;

namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool value) {
    if (go) go->SetActive(value);
}

} // namespace

engine::Event<>& GameManager::OnDayStart() {
    // A function-local static is built on the first call, so subscribers can use the event at any
    // point of startup, and it outlives each manager.
    static engine::Event<> event;
    return event;
}

// ---- counters -------------------------------------------------------------

int GameManager::LevelNum() {
    return StoredCounters::Read(PrefKeys::LevelNum, 0);
}
void GameManager::SetLevelNum(int value) {
    PlayerPrefs::SetInt(PrefKeys::LevelNum, value);
}
int GameManager::DayNum() {
    return StoredCounters::Read(PrefKeys::DayNum, 0);
}
// Changing the day also puts the slot back to -1, meaning no slot of the new day is open yet. A
// caller that wants a particular slot must set LevelNum after this call, since setting it before
// would be lost.
void GameManager::SetDayNum(int value) {
    PlayerPrefs::SetInt(PrefKeys::DayNum, value);
    SetLevelNum(-1);
}
int GameManager::PreviewDayNum() {
    return StoredCounters::Read(PrefKeys::PreviewDayNum, 0);
}
void GameManager::SetPreviewDayNum(int value) {
    PlayerPrefs::SetInt(PrefKeys::PreviewDayNum, value);
}
int GameManager::CurrentSubjectIndex() {
    return StoredCounters::Read(PrefKeys::CurrentSubject, 0);
}
void GameManager::SetCurrentSubjectIndex(int value) {
    PlayerPrefs::SetInt(PrefKeys::CurrentSubject, value);
}

// Returns the offer stored by index when the current day has it. An index outside the day's offers
// falls back to the first one with a single warning, and a day without offers, or no manager,
// gives a default SubjectData.
SubjectData GameManager::CurrentSubject() {
    const GameManager* gm = Instance.get();
    const Day* day = gm ? gm->CurrentDay() : nullptr;
    const int i = CurrentSubjectIndex();
    if (day && i >= 0 && i < static_cast<int>(day->subjectDatas.size())) return day->subjectDatas[i];
    if (day && !day->subjectDatas.empty()) {
        engine::Log::WarningOnce("GameManager.subject", "GameManager: CurrentSubject " + std::to_string(i) +
                                                            " is not an offer of the day; using the first");
        return day->subjectDatas.front();
    }
    return SubjectData{};
}

// Null when the stored day lies outside the catalogue, so callers test the result before use. The
// pointer refers into days and must not be kept across a change to that container.
const Day* GameManager::CurrentDay() const {
    const int d = DayNum();
    if (d < 0 || d >= static_cast<int>(days.size())) return nullptr;
    return &days[d];
}

int GameManager::DayLevelCount() const {
    const Day* day = CurrentDay();
    return day ? static_cast<int>(day->levelsData.size()) : 0;
}

bool GameManager::DayHasSubjects() const {
    const Day* day = CurrentDay();
    return day && !day->subjectDatas.empty();
}

// Called with set false, this clears the slot's tutorial flag in the loaded catalogue and returns
// false; nothing is written to prefs. Called with true, it only asks: the slot must be flagged and
// the Tutorial pref still be 0.
bool GameManager::IsTutorial(bool set) {
    const int d = DayNum();
    const int l = LevelNum();
    if (d < 0 || d >= static_cast<int>(days.size())) return false;
    auto& levels = days[d].levelsData;
    if (l < 0 || l >= static_cast<int>(levels.size())) return false;
    if (!set) {
        levels[l].isTutorial = false;
        return false;
    }
    return levels[l].isTutorial && PlayerPrefs::GetInt(PrefKeys::Tutorial, 0) == 0;
}

// Between days LevelNum is -1, so the next slot is 0, the first of the day. Past the last slot, or
// without a valid day, the answer is AskTheClass.
LevelType GameManager::NextLevelType() const {
    const int next = LevelNum() + 1;
    const Day* day = CurrentDay();
    if (!day || next < 0 || next >= static_cast<int>(day->levelsData.size())) return LevelType::AskTheClass;
    return day->levelsData[next].levelType;
}

bool GameManager::IsEndOfDay() const {
    // True while the last slot is current: in a day of 4 slots LevelNum 3 gives 3 + 1 == 4. It
    // reads the stored counter, so ask before the counter is advanced.
    return LevelNum() + 1 == DayLevelCount();
}

// ---- opening levels ---------------------------------------------------------

void GameManager::OpenSlot(bool blendCamera) {
    if (days.empty()) {
        engine::Log::Error("GameManager: the day catalogue is empty; nothing to open", this);
        return;
    }
    if (!CurrentDay()) {
        engine::Log::Warning("GameManager: DayNum " + std::to_string(DayNum()) +
                                 " is outside the catalogue of " + std::to_string(days.size()) +
                                 " days; starting again from the first day",
                             this);
        SetDayNum(0);
    }
    // Follows the day check on purpose: SetDayNum(0) above leaves the slot at -1, and this raises
    // it to the first slot before it is used as an index.
    if (LevelNum() < 0) SetLevelNum(0);
    const int count = DayLevelCount();
    if (LevelNum() >= count) {
        // Trips to the school add to LevelNum; never read past the day.
        engine::Log::Warning("GameManager: LevelNum " + std::to_string(LevelNum()) +
                                 " is past the day's last slot; using " + std::to_string(count - 1),
                             this);
        SetLevelNum(count - 1);
    }
    LevelData& slot = days[DayNum()].levelsData[LevelNum()];
    if (!slot.level) {
        engine::Log::Error("GameManager: slot " + std::to_string(LevelNum()) + " of day " +
                               std::to_string(DayNum()) + " has no level template",
                           this);
        return;
    }
    engine::GameObject* go = slot.level.Instantiate();
    // The search includes inactive objects because the instance is switched on only further down,
    // once its values are set.
    Level* level = go ? go->GetComponentInChildren<Level>(true) : nullptr;
    if (!level) {
        engine::Log::Error("GameManager: template '" + slot.level.name() + "' has no Level", this);
        // Without a Level the instance would stay in the scene with nothing to track or remove it,
        // so it is destroyed here.
        if (go) engine::Destroy(go);
        return;
    }
    currentLevel = level;
    // The stand-in class plays under the slot's own mini-game name.
    if (slot.standIn) level->type = slot.levelType;
    // The slot's type and values go in before SetActive and StartLevel, so the level's own code
    // starts with them in place.
    level->LevelValues = slot.levelValues;
    go->SetActive(true);
    // Only ever switches instant off; without blendCamera the template's own setting stands.
    if (blendCamera) level->instant = false;
    level->StartLevel();
}

// Opens the current slot, or the class choice in its place when the slot wants one and none has
// been made. In that case nothing is opened here: classSelectionDone must be set and the gate
// passed again before the level starts.
void GameManager::ClassSelectionGate() {
    const Day* day = CurrentDay();
    const int l = LevelNum();
    const bool wants = day && l >= 0 && l < static_cast<int>(day->levelsData.size()) &&
                       day->levelsData[l].hasClassSelection && !day->subjectDatas.empty();
    if (wants && classSelection && !classSelection->classSelectionDone) {
        classSelection->gameObject()->SetActive(true);
        classSelection->SetUp();
        return;
    }
    if (wants && !classSelection)
        engine::Log::WarningOnce(
            "GameManager.noClassSelection",
            "GameManager: no class selection in the scene; the day's first offer is taught", this);
    OpenSlot();
    // Cleared after each slot that opens, so a choice made for one slot does not count for the
    // next slot that wants one.
    if (classSelection) classSelection->classSelectionDone = false;
}

// Opens the stored slot at scene start. Unlike ClassSelectionGate it does not look at
// classSelectionDone, so a slot that wants a choice shows it whenever the selection screen exists.
void GameManager::OpenLevel() {
    if (LevelNum() < 0) SetLevelNum(0);
    const Day* day = CurrentDay();
    const int l = LevelNum();
    // A day without offers never opens class selection.
    const bool wants = day && l < static_cast<int>(day->levelsData.size()) &&
                       day->levelsData[l].hasClassSelection && !day->subjectDatas.empty();
    if (wants && classSelection) {
        classSelection->gameObject()->SetActive(true);
        classSelection->SetUp();
        return;
    }
    OpenSlot();
}

void GameManager::DestroyCurrentLevel() {
    // Off at once, not only at the end of the frame: its virtual cameras must
    // not take the view back from the level that opens in the same frame.
    if (Level* level = currentLevel.get()) {
        level->gameObject()->SetActive(false);
        engine::Destroy(level->gameObject());
    }
    // The reference is dropped at once, so code that tests currentLevel in the same frame no
    // longer finds the outgoing level.
    currentLevel.Reset();
}

// ---- scene start ------------------------------------------------------------

void GameManager::Awake() {
    // The first manager to wake keeps the role, and a later one leaves Instance alone. OnDestroy
    // clears it only for the manager that holds it, so destroying a second one does no harm to the
    // first.
    if (!Instance) Instance = this;
}

void GameManager::OnDestroy() {
    if (Instance.get() == this) Instance.Reset();
}

void GameManager::Start() {
    FBAnalytics::CustomEvent("Gameplay_Start");
    if (ZPRemoteConfig::bannerAdEnabled) {
        AdmobAds::isBannerCalledFirstTime = true;
        AdsManager::ShowMaxBanner();
        // The delayed call tests the ads instance when it fires, as that may have changed during
        // the 0.6 s.
        engine::Tweens::DelayedCall(0.6f, [] {
            if (AdsManager::instance) AdsManager::instance->ShowAdmobBanner();
        }).SetTarget(this);
    }

    // Subscribed before the language panel can be opened below, so its confirmation is not missed.
    // It shows the teacher choice and reveals it 1 s later, through a Ref in case the object is
    // gone by then.
    languageConfirmed_ = engine::Subscription(Settings::firstLanguageConfirmed(), [this] {
        if (!characterSelection) return;
        characterSelection->gameObject()->SetActive(true);
        engine::Tweens::DelayedCall(1.0f, [cs = characterSelection] {
            if (cs) cs->Reveal();
        }).SetTarget(this);
    });

    // With no teacher chosen yet, the choice screen takes over and Start returns without opening a
    // level. If the language is also unset, its panel comes first and the subscription above
    // carries on from there.
    if (GameData::CharacterType() == CharacterType::None) {
        if (characterSelection) {
            characterSelection->gameObject()->SetActive(true);
            if (!Settings::LanguageSet()) {
                Settings::OpenLanguagePanel();
                return;
            }
            // The choice opens the first level (CharacterSelected).
            SetActive(AdsSchoolAds, DayNum() < 2);
            return;
        }
        engine::Log::WarningOnce(
            "GameManager.noCharacterSelection",
            "GameManager: no character selection in the scene; playing with the default teacher", this);
        if (!Settings::LanguageSet()) Settings::OpenLanguagePanel();
    }

    // Back from the school with no slot beyond the first reached, the player gets the start menu,
    // and the day opens through its continue button. In the middle of a day the level opens
    // directly.
    if (GameData::ComeBackFromGameSchool && LevelNum() <= 0)
        SetActive(startMenu, true);
    else
        OpenLevel();
    SetActive(AdsSchoolAds, DayNum() < 2);
}

void GameManager::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Q)) StartNextLevel(true);
}

// ---- advancing ----------------------------------------------------------------

void GameManager::StartNextLevel(bool incrementLevel) {
    // The manager may be destroyed during the fade or the delay after it, so both callbacks go
    // through a Ref. The slot changes only after the fade has called back and kSwapDelay has
    // passed.
    Transition::FadeIn(
        [self = engine::Ref<GameManager>(this), incrementLevel] {
            engine::Tweens::DelayedCall(kSwapDelay, [self, incrementLevel] {
                if (self) self->SwapAfterFade(incrementLevel);
            }).SetTarget(self.get());
        },
        0.5f);
}

void GameManager::SwapAfterFade(bool incrementLevel) {
    // The counter moves first and is then compared with the day's length: in a day of 4 slots,
    // going from 3 to 4 meets 4 >= 4 and ends the day. With an empty catalogue the length is 0, so
    // the extra test sends that case to OpenSlot, which logs it.
    if (incrementLevel) SetLevelNum(LevelNum() + 1);
    if (LevelNum() >= DayLevelCount() && !days.empty()) {
        EndDay();
    } else {
        DestroyCurrentLevel();
        if (LevelNum() < 0) SetLevelNum(0);
        ClassSelectionGate();
    }
    Transition::FadeOut(nullptr, 0.5f);
}

// Moves both day counters on, then shows the outfit pop-up or the next-level panel. No level is
// opened here; that waits for the player to continue through the panels.
void GameManager::EndDay() {
    SetDayNum(StoredCounters::Add(DayNum(), 1));
    SetPreviewDayNum(StoredCounters::Add(PreviewDayNum(), 1));
    // Tested before the wrap below. Start shows this object only while DayNum is under 2, so it
    // goes away as the third day is reached.
    if (DayNum() == 2) SetActive(AdsSchoolAds, false);
    // The catalogue repeats: with 5 days, finishing index 4 gives 5 and wraps to 0. PreviewDayNum
    // is not wrapped, so the day numbers in analytics events keep rising.
    if (DayNum() >= static_cast<int>(days.size())) SetDayNum(0);
    // The level stays behind the panels until the next day opens; a level
    // without a completion panel (a chore) can end a day too.
    if (Level* level = currentLevel.get()) {
        if (level->levelCompletePanel) level->levelCompletePanel->gameObject()->SetActive(false);
        if (level->dayBar) level->dayBar->gameObject()->SetActive(false);
    }
    if (!skins || skins->AllSkinsUnlocked())
        ShowNextLevelPanel(true);
    else
        skins->ShowSkinUnlockProgress();
}

// Advances with no fade and no end-of-day panels: when the day runs out, the next one opens
// straight away with a blended camera or its class choice. The old level is removed first, even if
// the day ends with it.
void GameManager::StartNextLevelWithoutTransition(bool incrementLevel) {
    DestroyCurrentLevel();
    if (incrementLevel) SetLevelNum(LevelNum() + 1);
    if (LevelNum() >= DayLevelCount() && !days.empty()) {
        SetDayNum(StoredCounters::Add(DayNum(), 1));
        SetPreviewDayNum(StoredCounters::Add(PreviewDayNum(), 1));
    }
    // Kept apart from the block above so that a stored day already outside the catalogue is
    // brought back too. The subject index returns to the first offer with it.
    if (DayNum() >= static_cast<int>(days.size())) {
        SetDayNum(0);
        SetCurrentSubjectIndex(0);
    }
    // A new day has just set LevelNum to -1, so only a fresh day with offers reaches the class
    // choice. A day without offers goes to OpenSlot, which raises -1 to 0 itself.
    if (!DayHasSubjects() || LevelNum() >= 0) {
        OpenSlot(true);
    } else {
        SetLevelNum(0);
        ClassSelectionGate();
    }
}

void GameManager::ShowNextLevelPanel(bool endOfDay) {
    SetActive(nextLevelPanel, true);
    AdsManager::ShowMrec("Mrec_lvl_cmplt");
    // A scene without outfits counts as all unlocked, so the panel shows the swap button and not
    // the unlock button. Exactly one of the two is on.
    const bool allUnlocked = !skins || skins->AllSkinsUnlocked();
    if (skins) {
        NextLevelPanelSkinIndex = skins->NextLockedSkin();
        if (nextLevelPanelSkinImg)
            nextLevelPanelSkinImg->SetSprite(skins->SkinSprite(NextLevelPanelSkinIndex));
    }
    SetActive(nextLevelPanelSwapButton, allUnlocked);
    SetActive(nextLevelPanelUnlockSkinButton, !allUnlocked);
    // endOfDay picks one button and text pair: the mid-day button starts the next slot, while the
    // end-of-day button leads to the shop menu.
    SetActive(nextLevelButtonMidDay, !endOfDay);
    SetActive(classCompleteText, !endOfDay);
    SetActive(nextLevelButtonEndDay, endOfDay);
    SetActive(dayCompleteText, endOfDay);
}

void GameManager::ClickFeedback() {
    SoundManager::PlayButtonClick();
    if (Settings::isVibration() && HapticFeedbackManager::Instance)
        HapticFeedbackManager::Instance->TapPopVibrate();
}

void GameManager::NextLevelPanelNextButtonMidDay() {
    ClickFeedback();
    SetActive(nextLevelPanel, false);
    AdsManager::HideMrec();
    StartNextLevel(true);
}

void GameManager::NextLevelPanelNextButtonEndDay() {
    ClickFeedback();
    SetActive(nextLevelPanel, false);
    SetActive(ShopMenuPanel, true);
    // At most one panel opens over the shop menu, and medals come before the leaderboard when both
    // have news.
    if (MedalsBase* medals = MedalsBase::instance.get()) {
        if (medals->MedalsUpdateAvailable())
            medals->OpenMedalsPanel();
        else if (medals->LeaderboardUpdateAvailable())
            medals->OpenLeaderboardPanel();
    }
    AdsManager::HideMrec();
}

void GameManager::TapToContinueShopMenuPanel() {
    SetActive(startMenu, false);
    if (ZPRemoteConfig::dayStartInterAd) AdsManager::ShowInterstitilAd("day_start", true);
    ClickFeedback();
    SetActive(ShopMenuPanel, false);
    LevelUnlocked();
}

void GameManager::LevelUnlocked() {
    // The day opens from the end-of-day menu or from the new-game panel over
    // it: either way the menu goes with it, so its own continue cannot open
    // the day a second time.
    SetActive(ShopMenuPanel, false);
    SetActive(startMenu, false);
    Transition::FadeIn(
        [this] {
            DestroyCurrentLevel();
            // A day without offers, or one already under way, opens its stored slot. A new day at
            // slot -1, or a return from the school, starts at slot 0 through the class choice, and
            // the return flag is cleared so that it counts once.
            if (!DayHasSubjects() || (LevelNum() >= 0 && !GameData::ComeBackFromGameSchool)) {
                OpenSlot();
            } else {
                GameData::ComeBackFromGameSchool = false;
                SetLevelNum(0);
                ClassSelectionGate();
            }
        },
        0.4f);
    Transition::FadeOut(nullptr, 0.5f);
}

void GameManager::ShowNewLevelPanel() {
    // The event is sent even when the scene has no purchase panel.
    NewGameEvent();
    if (newGamePanel) newGamePanel->UnlockNewLevel();
}

void GameManager::CharacterSelected() {
    // The teacher choice is hidden and the level opened in one delayed step, and only then does
    // the fade-out begin. The first offer must be stored before OpenSlot, so the level starts with
    // the subject already set.
    Transition::FadeIn(
        [self = engine::Ref<GameManager>(this)] {
            engine::Tweens::DelayedCall(0.5f, [self] {
                if (!self) return;
                if (self->characterSelection) self->characterSelection->gameObject()->SetActive(false);
                self->TakeFirstOffer();
                self->OpenSlot();
                Transition::FadeOut(nullptr, 0.4f);
            }).SetTarget(self.get());
        },
        0.4f);
}

void GameManager::TakeFirstOffer() {
    // The first day skips class selection: it teaches the day's first offer,
    // stored as a taken class is, so the room, the bank and the pay agree.
    const Day* day = CurrentDay();
    if (!day || day->subjectDatas.empty()) return;
    const int subject = static_cast<int>(day->subjectDatas.front().subject);
    // CurrentSubject holds a position in the day's list, here 0, while the two prefs below hold
    // the subject's enum value. The two kinds of number are not interchangeable.
    SetCurrentSubjectIndex(0);
    PlayerPrefs::SetInt(PrefKeys::SelectedClassIndex, subject);
    PlayerPrefs::SetInt(PrefKeys::SelectedSubject, subject);
}

void GameManager::OnClickSchoolIdleGame() {
    ClickFeedback();
    const int preview = PreviewDayNum();
    // Sent once per install: the pref key is written straight after and blocks later sends. A slot
    // below 0 means the player is between days.
    if (!PlayerPrefs::HasKey(PrefKeys::SchoolUpgradeButtonSent) && preview == 2 && LevelNum() < 0) {
        FBAnalytics::CustomEvent("lvl_5_School_upgrade_btn");
        PlayerPrefs::SetString(PrefKeys::SchoolUpgradeButtonSent, "true");
    }
    // Covers days 3 to 10 counted from 1, and only while a day is under way: preview 2 sends
    // Day_3, preview 9 sends Day_10.
    if (preview + 1 >= 3 && preview + 1 <= 10 && LevelNum() >= 0)
        FBAnalytics::CustomEvent("Day_" + std::to_string(preview + 1) + "_School_upgrade_btn");
    // The slot is advanced before the scene loads, so the return finds the following slot stored.
    // Between days this turns -1 into 0, which Start still accepts for the start menu; past the
    // last slot, OpenSlot brings the number back into range.
    auto goToSchool = [] {
        SetLevelNum(LevelNum() + 1);
        engine::SceneManager::LoadScene(kSchoolSceneIndex);
    };
    // From the third preview day on the trip is free; on the first two it is the reward of an ad.
    if (preview > 1)
        goToSchool();
    else
        AdsManager::ShowRewardedAd("upgrd_schl_btn", goToSchool);
}

void GameManager::SettingsButton() {
    Settings::OpenPanel();
}

void GameManager::SwitchTeachers() {
    Level* level = currentLevel.get();
    if (!level) return;
    const bool shown = (level->maleTeach && level->maleTeach->activeSelf()) ||
                       (level->femaleTeach && level->femaleTeach->activeSelf());
    // Acts only if a teacher is already on view, so a level that currently shows neither does not
    // gain one from a switch.
    if (!shown) return;
    const CharacterType teacher = GameData::CharacterType();
    SetActive(level->maleTeach, teacher == CharacterType::Male);
    SetActive(level->femaleTeach, teacher == CharacterType::Female);
    if (skins) {
        skins->UpdateSkin(level->maleTeach.get());
        skins->UpdateSkin(level->femaleTeach.get());
    }
}

// ---- events -------------------------------------------------------------------

void GameManager::ClassStartEvent() {
    // Slot 0 is the day's first, so the day-start event fires at once, while the analytics event
    // below waits for EventDelay.
    if (LevelNum() == 0) OnDayStart().Invoke();
    auto send = [] {
        // Numbers are sent counting from 1: preview day 0 and slot 0 give Day_1_Class_1_Start.
        // They are read when the delay ends, so a counter changed in the meantime shows up in the
        // event.
        const int day = PreviewDayNum() + 1;
        if (day <= 20)
            FBAnalytics::CustomEvent("Day_" + std::to_string(day) + "_Class_" +
                                     std::to_string(LevelNum() + 1) + "_Start");
        // The delay serves one event; later ones go out without it until EventDelay is set again.
        EventDelay = 0;
    };
    engine::Tweens::DelayedCall(EventDelay, send);
}

void GameManager::ClassEndEvent() {
    const int day = PreviewDayNum() + 1;
    if (day <= 20)
        FBAnalytics::CustomEvent("Day_" + std::to_string(day) + "_Class_" + std::to_string(LevelNum() + 1) +
                                 "_End");
}

void GameManager::NewGameEvent() {
    const int day = PreviewDayNum() + 1;
    if (day <= 22) FBAnalytics::CustomEvent("New_Game_Day_" + std::to_string(day));
}

// ---- ad countdown and vibration tester ----------------------------------------

void GameManager::ShowAdLoading(std::function<void()> OnLoadingComplete) {
    if (adLoadingCanvas) adLoadingCanvas->SetEnabled(true);
    StartCoroutine(AdLoadingCountdown(std::move(OnLoadingComplete)));
}

// Counts 3, 2, 1 with a second each, so the callback runs after about 3 seconds. It runs before
// the canvas is hidden, which keeps the overlay up until the callback returns.
engine::Routine GameManager::AdLoadingCountdown(std::function<void()> OnLoadingComplete) {
    for (int i = 3; i >= 1; --i) {
        // Interaction is switched off again on every count, so a change made elsewhere during the
        // wait lasts a second at most. It comes back only after the callback.
        AdsManager::interactable = false;
        if (adLoadingCounter) adLoadingCounter->SetText(std::to_string(i));
        co_await engine::wait::Seconds(1);
    }
    if (OnLoadingComplete) OnLoadingComplete();
    if (adLoadingCanvas) adLoadingCanvas->SetEnabled(false);
    AdsManager::interactable = true;
}

void GameManager::TimeOFfset(const std::string& text) {
    float v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be a number: "1.5" is taken, but "1.5s" stops before the s and leaves
    // the old value, as does empty text.
    if (ec == std::errc() && p == text.data() + text.size()) timeOffset = v;
}

void GameManager::VibTime(const std::string& text) {
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Whole numbers only: "200" is taken, while "2.5" stops at the point and is ignored. A value
    // too large for int reports an error and is ignored too.
    if (ec == std::errc() && p == text.data() + text.size()) vibrationTime = v;
}

// Adds up frame time and pulses once timeOffset is reached, so it has to be called every frame to
// keep its rhythm. The timer restarts from 0 even when vibration is off, and any overshoot is
// dropped.
void GameManager::Vibrate() {
    time += engine::Time::deltaTime();
    if (time >= timeOffset) {
        if (Settings::isVibration() && HapticFeedbackManager::Instance)
            HapticFeedbackManager::Instance->VibrateForTime(vibrationTime);
        time = 0;
    }
}
