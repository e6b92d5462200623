/*
 * Runs what the mini-games have in common: room and camera at the start, grading and the result
 * panel at the end, then the payout. FinishGraded works out the pay and fills the panel at once,
 * but shows it after a delay. Both claim methods pay from RewardCash, which FillCompletePanel
 * sets, and share claimed_, so whichever pays first shuts out the other. The next step of the day
 * is left to GameManager, which may be absent, hence the null checks.
 */
#include "game/level/Level.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/i18n/Localize.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/GameManager.h"
#include "game/level/BellBar.h"
#include "game/level/DayBar.h"
#include "game/level/LevelCompletePanel.h"
#include "game/progress/GameData.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/StoredCounters.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/settings/SoundManager.h"
#include "services/AdsManager.h"
#include "services/ZPRemoteConfig.h"

#include <cstdio>

namespace {

void PopVibrate() {
    if (HapticFeedbackManager::Instance) HapticFeedbackManager::Instance->TapPopVibrate();
}

std::string TwoDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

} // namespace

engine::GameObject* Level::CurrentTeacher() const {
    auto* t = GameData::CharacterType() == CharacterType::Female ? femaleTeach.get() : maleTeach.get();
    return t;
}

void Level::StartLevel() {
    GameManager* gm = GameManager::Instance.get();
    if (gm) GameManager::ClassStartEvent();

    if (roomPos) {
        const int index = engine::PlayerPrefs::GetInt(PrefKeys::SelectedClassIndex, 0);
        // The index comes from stored preferences and may not fit the template list, so it is
        // checked at both ends; a class without a template logs a warning and still starts.
        if (gm && index >= 0 && index < static_cast<int>(gm->roomTemplates.size()) &&
            gm->roomTemplates[index]) {
            gm->roomTemplates[index].Instantiate(roomPos->position(), roomPos->rotation(), roomPos.get());
        } else {
            engine::Log::WarningOnce("Level.room." + std::to_string(index),
                                     "Level: no room template " + std::to_string(index) + " to place", this);
        }
    }

    if (gm && instant && camPos && gm->mainCam) {
        // Disable, move, enable: the blending component cuts instead of blending.
        if (gm->mainCamBlend) gm->mainCamBlend->SetEnabled(false);
        gm->mainCam->transform()->SetPosition(camPos->position());
        gm->mainCam->transform()->SetRotation(camPos->rotation());
        if (gm->mainCamBlend) gm->mainCamBlend->SetEnabled(true);
    }

    if (gm && dayBar) {
        // Days count from 0, so the first one is shown as 01.
        if (dayBar->dayText)
            dayBar->dayText->SetParameterValue("DAY", TwoDigits(GameManager::PreviewDayNum() + 1));
        dayBar->gameObject()->SetActive(true);
        dayBar->Init();
    }

    // Cleared at each start so that a finished selection does not carry over into the next class.
    if (gm && gm->classSelection) gm->classSelection->classSelectionDone = false;
}

// The integer division comes first, so the pay rises in equal whole steps and the remainder is
// dropped. For pay 10 to 20 over 3 tasks the step is 3: two correct pay 16 and all three pay 19.
int Level::Salary(const SubjectData& subject, int correct, int n) {
    if (n <= 0) return subject.minPay; // no tasks: nothing to divide the range by
    return subject.minPay + ((subject.maxPay - subject.minPay) / n) * correct;
}

void Level::FinishGraded(int totalTasks) {
    SoundManager::PlayBell();
    if (teacherCam) teacherCam->SetActive(true);

    // The figures are filled before the delay, so RewardCash and the stored stars are already
    // updated while the panel is still hidden. Call this once per level, as each call adds stars
    // again.
    FillCompletePanel(Salary(GameManager::CurrentSubject(), correctChoices, totalTasks), totalTasks,
                      "CorrectChoices");

    // The reference is tested when the delay ends, because the level may have been destroyed in
    // the meantime.
    engine::Tweens::DelayedCall(kCompletePanelDelay, [self = engine::Ref<Level>(this)] {
        if (self) self->ShowCompletePanel();
    }).SetTarget(this);
}

void Level::ShowCompletePanel() {
    if (bellBar) bellBar->gameObject()->SetActive(false);
    // The canvas is cleared before the panel and the day bar are switched on, so either may have
    // been inactive until now.
    ClearLevelUi();
    if (levelCompletePanel) levelCompletePanel->gameObject()->SetActive(true);
    GameManager::ClassEndEvent();
    if (dayBar) {
        // Set before Init, which reads it to decide whether the current level's dot pops in.
        dayBar->levelCompleted = true;
        dayBar->gameObject()->SetActive(true);
        dayBar->Init();
    }
}

void Level::ClearLevelUi() {
    LevelCompletePanel* panel = levelCompletePanel.get();
    engine::Transform* canvas = panel ? panel->transform()->parent() : nullptr;
    if (!canvas) return;
    const engine::GameObject* keep = dayBar ? dayBar->gameObject() : nullptr;
    // The list is copied because a callback that adds or removes children would otherwise disturb
    // the loop.
    const std::vector<engine::Transform*> children = canvas->children(); // hiding may run callbacks
    for (engine::Transform* child : children)
        if (child != panel->transform() && child->gameObject() != keep) child->gameObject()->SetActive(false);
}

// A fine larger than the salary gives a negative net: salary 14 and fine 20 leave -6, which the
// claim takes off the cash. In that case, and at exactly 0, the multiplier is not offered.
void Level::FillCompletePanel(int salary, int judged, const std::string& term) {
    LevelCompletePanel* panel = levelCompletePanel.get();
    const int fine = panel ? panel->fineValue : 0;
    const int net = salary - fine;
    // Stored before the panel check, so a level without a panel still has the right amount to pay.
    RewardCash = net;
    if (!panel) return;
    if (panel->RewardText) panel->RewardText->SetText("+$" + std::to_string(salary));
    if (panel->FineText) panel->FineText->SetText("-$" + std::to_string(fine));
    if (panel->NetRewardText) panel->NetRewardText->SetText(LevelCompletePanel::CashText(net));
    panel->rewardValue = net;
    panel->OfferMultiplier(net > 0);
    // Judged tasks are compared, not the salary, so a fine does not take the confetti away.
    if (panel->Shower) panel->Shower->SetActive(correctChoices == judged);
    if (panel->gradeImg) panel->gradeImg->gameObject()->SetActive(false);
    panel->ShowStars(correctChoices, judged);
    if (panel->correctChoicesText) {
        panel->correctChoicesText->SetTerm(term);
        panel->correctChoicesText->SetParameterValue("CORRECT", correctChoices);
    }
    // The count in the level's own words, against what was judged (as the stars are).
    panel->ShowCount(type, correctChoices, judged);
}

void Level::RingChoreBell() {
    if (schoolBellFiller) engine::DOFillAmount(schoolBellFiller.get(), 1.0f, 0.5f);
    if (schoolBellIcon) schoolBellIcon->gameObject()->SetActive(false);
    if (schoolBellAnimatedIcon) schoolBellAnimatedIcon->SetActive(true);
    SoundManager::PlayBell();
}

// The return value tells the caller whether the press was used up by the break; on false, `resume`
// is dropped without being called.
bool Level::ResumeAfterBreak(engine::GameObject* breakPanel, std::function<void()> resume) {
    if (!BreakUp(breakPanel)) return false;
    AdsManager::ShowInterstitilAd("Continue", true);
    breakPanel->SetActive(false);
    // `resume` may use the level's own members, so it runs only if the level still exists after
    // the second has passed.
    engine::Tweens::DelayedCall(1.0f, [self = engine::Ref<Level>(this), resume = std::move(resume)] {
        if (self) resume();
    }).SetTarget(this);
    return true;
}

// Pays the plain net and moves the day on. At the end of the day it goes straight to
// StartNextLevel; in mid-day it hides the completion panel and the day bar, then opens the
// next-level panel.
void Level::ClaimButton() {
    // One claim per level: a second press during the fade must not pay or
    // advance the day twice.
    if (claimed_) return;
    claimed_ = true;
    GameManager* gm = GameManager::Instance.get();
    // The medal type is read before the flow moves on, while currentLevel is still the class just
    // finished; without a driver the level's own type serves.
    const LevelType medalType = gm && gm->currentLevel ? gm->currentLevel->type : type;
    if (MedalsBase::instance) MedalsBase::instance->CheckForMedal(medalType);
    IncrementQuestionIndex();
    SoundManager::PlayButtonClick();
    PopVibrate();
    GameData::SetCash(StoredCounters::Add(GameData::Cash(), RewardCash));

    if (ZPRemoteConfig::levelCompleteInterEnabled) {
        // With the setting on, the ad is skipped only for the first level of the first day, unless
        // the second setting allows it there too.
        if (GameManager::PreviewDayNum() != 0 || GameManager::LevelNum() != 0 ||
            ZPRemoteConfig::levelCompleteFirstInterEnabled)
            AdsManager::ShowInterstitilAd("lvl_complt", true);
        GameManager::EventDelay = 3;
    }

    if (!gm) return;
    if (gm->IsEndOfDay()) {
        gm->StartNextLevel(true);
    } else {
        if (Level* current = gm->currentLevel.get()) {
            if (current->levelCompletePanel) current->levelCompletePanel->gameObject()->SetActive(false);
            if (current->dayBar) current->dayBar->gameObject()->SetActive(false);
        }
        gm->ShowNextLevelPanel(false);
    }
}

void Level::TripleClaimButton() {
    // Checked here and again in the ad callback, since the plain claim could pay while the ad is
    // pending.
    if (claimed_) return;
    // Nothing to multiply: the claim pays the net as it stands, without an ad.
    if (RewardCash <= 0) {
        ClaimButton();
        return;
    }
    SoundManager::PlayButtonClick();
    PopVibrate();
    // claimed_ is set inside the callback and not before the ad, so if the callback never runs the
    // plain claim can still pay.
    AdsManager::ShowRewardedAd("Reward_x2_salary", [self = engine::Ref<Level>(this)] {
        if (!self || self->claimed_) return;
        self->claimed_ = true;
        GameManager* gm = GameManager::Instance.get();
        const LevelType medalType = gm && gm->currentLevel ? gm->currentLevel->type : self->type;
        if (MedalsBase::instance) MedalsBase::instance->CheckForMedal(medalType);
        self->IncrementQuestionIndex();
        // finalMultiplier must already be fixed by StopArrow; without a panel the net is paid
        // once.
        const int multiplier = self->levelCompletePanel ? self->levelCompletePanel->finalMultiplier : 1;
        // Widened before multiplying, so a large net times the multiplier cannot overflow int on
        // its way to StoredCounters::Add.
        GameData::SetCash(
            StoredCounters::Add(GameData::Cash(), static_cast<long long>(self->RewardCash) * multiplier));
        if (gm) gm->StartNextLevel(true);
    });
}
