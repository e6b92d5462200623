/*
 * Runs the exam hunt as a chain of single cheats: RandomStudentCheat waits, picks a pupil and
 * starts it, and the chain goes on from DoneCheatingUnCaught or from a catch in FillCatchFiller.
 * StartLevel fixes the number to catch and links the pupils to the level before the start button
 * opens the hunt. FillCatchFiller fills the catch bar for currentCheater; a full bar removes the
 * pupil from students and adds to correctChoices. Once the target is reached, LevelFinished closes
 * the hunt through finished_ and shows the pay panel.
 */
#include "game/levels/discipline/cheater/FindTheCheaterLevel.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localize.h"
#include "engine/physics/LayerMask.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/GameManager.h"
#include "game/levels/discipline/DisciplineStage.h"
#include "game/levels/discipline/cheater/CheaterStudent.h"
#include "game/levels/discipline/cheater/FindTheCheaterLevelValues.h"
#include "game/levels/students/AnimParams.h"
#include "game/levels/students/StudentModel.h"
#include "game/levels/students/StudentModelDraw.h"
#include "game/progress/GameData.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/settings/SoundManager.h"
#include "game/skins/Teacher.h"
#include "services/AdsManager.h"

#include <algorithm>
#include <charconv>

namespace {

void Play(const engine::AudioClipPtr& clip) {
    if (clip) SoundManager::PlaySfx(clip);
}

} // namespace

FindTheCheaterLevel::FindTheCheaterLevel() {
    type = LevelType::FindTheCheater;
    RewardCash = 10;
    instant = true;
}

engine::GameObject* FindTheCheaterLevel::Teacher() const {
    // LevelFinished makes the same test for the voice clip, so the two must change together.
    return GameData::CharacterType() != CharacterType::Male ? femaleTeach.get() : maleTeach.get();
}

void FindTheCheaterLevel::StartLevel() {
    Level::StartLevel();
    // CheaterStudent looks the layer up by name, so the name has to be registered before the first
    // cheat; an existing one is kept.
    if (engine::LayerMask::NameToLayer(CheaterStudent::kCheatingLayerName) < 0)
        engine::LayerMask::SetLayerName(CheaterStudent::kCheatingLayer, CheaterStudent::kCheatingLayerName);
    // The cast gives null for missing values and for values of another type alike; the number
    // already set then stands.
    if (auto* values = dynamic_cast<const FindTheCheaterLevelValues*>(LevelValues.get()))
        numberOfCheatersToCatch = values->numOfCheaters;
    else
        engine::Log::Error("FindTheCheaterLevel: no FindTheCheaterLevelValues; catching " +
                               std::to_string(numberOfCheatersToCatch),
                           this);
    // A caught pupil leaves its desk, so there can be no more catches than desks.
    const int desks = static_cast<int>(students.size());
    if (numberOfCheatersToCatch > desks) {
        engine::Log::Error("FindTheCheaterLevel: " + std::to_string(numberOfCheatersToCatch) +
                               " cheaters asked of " + std::to_string(desks) + " desks; catching " +
                               std::to_string(desks),
                           this);
        numberOfCheatersToCatch = desks;
    }

    DisciplineStage::DrawModels(students, studentAnimController);
    for (auto& s : students) {
        if (!s) continue;
        // Without this link a cheat that runs out couldn't call DoneCheatingUnCaught, and no
        // further cheat would start.
        s->level = this;
        s->StartWriting();
        if (s->model && !idleExpressions.empty())
            s->model->SetExpression(idleExpressions[static_cast<std::size_t>(
                engine::Random::Range(0, static_cast<int>(idleExpressions.size())))]);
    }
    if (schoolBellFiller) schoolBellFiller->SetFillAmount(0);
    if (cheaterFiller) cheaterFiller->SetFillAmount(0);
    if (teacherCam) teacherCam->SetActive(true);
    if (engine::GameObject* t = Teacher()) t->SetActive(true);
}

void FindTheCheaterLevel::FindCheatersButton() {
    if (hunting_ || finished_) return; // one press starts one hunt
    hunting_ = true;
    if (startButton) startButton->SetActive(false);
    if (HapticFeedbackManager::Instance) HapticFeedbackManager::Instance->TapPopVibrate();
    if (teacherCam) teacherCam->SetActive(false);
    engine::Ref<FindTheCheaterLevel> self(this);
    // Skipped once the level has finished, since LevelFinished has the same teacher react.
    engine::Tweens::DelayedCall(0.5f, [self] {
        if (!self || self->finished_) return;
        if (engine::GameObject* t = self->Teacher()) t->SetActive(false);
    }).SetTarget(this);

    if (taskText) {
        taskText->SetTerm(actionString);
        taskText->SetParameterValue("STUDENT_NUM", numberOfCheatersToCatch);
    }
    if (reticle) reticle->SetActive(true);
    if (standingCam) standingCam->SetActive(true);
    DisciplineStage::PopBanner(taskBanner.get(), this);
    // Adds to the random wait: with delays of 5 to 9 s, the first cheat comes 5.5 to 9.5 s after
    // the press.
    engine::Tweens::DelayedCall(0.5f, [self] {
        if (self) self->RandomStudentCheat();
    }).SetTarget(this);
}

// Starts the chain without the hunt's camera and banner. A call while a chain is running would
// start a second one beside it.
void FindTheCheaterLevel::StartExam() {
    RandomStudentCheat();
}

void FindTheCheaterLevel::RandomStudentCheat() {
    if (finished_) return;
    const float wait = engine::Random::Range(minCheatingDelay, maxCheatingDelay);
    engine::Ref<FindTheCheaterLevel> self(this);
    engine::Tweens::DelayedCall(wait, [self] {
        if (!self || self->finished_) return;
        // Destroyed pupils are dropped before the draw, as pick is used without a null test.
        std::erase_if(self->students, [](const auto& s) { return !s; });
        if (self->students.empty()) {
            engine::Log::Error("FindTheCheaterLevel: no desk left to cheat at", self.get());
            return;
        }
        CheaterStudent* pick = self->students[static_cast<std::size_t>(engine::Random::Range(
                                                  0, static_cast<int>(self->students.size())))]
                                   .get();
        self->currentCheater = pick;
        ++self->cheatsStarted_;
        pick->StartCheating(engine::Random::Range(self->minCheatingDuration, self->maxCheatingDuration));
    }).SetTarget(this);
}

void FindTheCheaterLevel::DoneCheatingUnCaught() {
    RandomStudentCheat();
}

void FindTheCheaterLevel::EmptyCatchFiller() {
    fill_ = 0;
    if (cheaterFiller) cheaterFiller->SetFillAmount(0);
}

// With 3 to catch, the bell shows 0.33, 0.67 and 1. A target of 0 or less counts as reached, which
// also avoids dividing by zero.
float FindTheCheaterLevel::BellShare(int caught) const {
    // In floating point: (c + 1) / N in integers shows 0 until the end.
    if (numberOfCheatersToCatch <= 0) return 1.0f;
    return std::clamp(static_cast<float>(caught) / static_cast<float>(numberOfCheatersToCatch), 0.0f, 1.0f);
}

// Each call adds one frame of aim: at catchFillerSpeed 0.5 the bar needs two seconds.
// currentCheater is null between a catch and the next pick, so calls in that gap do nothing.
void FindTheCheaterLevel::FillCatchFiller() {
    if (finished_ || !currentCheater) return;
    // Gathers frame time so that the vibration comes once per timeOffset, not on every frame.
    time += engine::Time::deltaTime();
    if (time >= timeOffset) {
        if (HapticFeedbackManager::Instance) HapticFeedbackManager::Instance->VibrateForTime(vibrationTime);
        time = 0;
    }
    fill_ = std::min(1.0f, fill_ + engine::Time::deltaTime() * catchFillerSpeed);
    if (cheaterFiller) cheaterFiller->SetFillAmount(fill_);
    if (fill_ < 1) return;

    // correctChoices rises just below, so the bell is given the count including this catch.
    if (schoolBellFiller)
        engine::DOFillAmount(schoolBellFiller.get(), BellShare(correctChoices + 1), kBellSeconds);
    ++correctChoices;
    engine::Ref<CheaterStudent> caught = currentCheater;
    caught->GotCaught();
    Play(whistleAudioClip);
    if (gotcha) {
        gotcha->gameObject()->SetActive(true);
        gotcha->DORestartById("scaleup");
    }
    // Done before the next cheat is scheduled, so a caught pupil can't be drawn again; clearing
    // currentCheater keeps the bar from filling for it a second time.
    std::erase_if(students, [&](const auto& s) { return !s || s == caught; });
    currentCheater = nullptr;
    if (correctChoices < numberOfCheatersToCatch) {
        RandomStudentCheat();
    } else {
        engine::Tweens::DelayedCall(kFinishDelay, [self = engine::Ref<FindTheCheaterLevel>(this)] {
            if (self) self->LevelFinished();
        }).SetTarget(this);
    }
    EmptyCatchFiller();
}

// Takes the text only if the whole of it is a number: "0.5" is stored, while "0.5s" or an empty
// text leaves timeOffset as it was.
void FindTheCheaterLevel::TimeOFfset(const std::string& text) {
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc() && end == text.data() + text.size()) timeOffset = value;
}

// Whole numbers only: "20.5" stops at the point and is dropped, as is a value too large for int.
void FindTheCheaterLevel::VibTime(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc() && end == text.data() + text.size()) vibrationTime = value;
}

void FindTheCheaterLevel::LevelFinished() {
    if (finished_) return;
    // Set first: it turns away a second finish, new cheats and further aiming.
    finished_ = true;
    hunting_ = false;
    if (schoolBellFiller) engine::DOFillAmount(schoolBellFiller.get(), 1.0f, kBellSeconds);
    if (schoolBellIcon) schoolBellIcon->gameObject()->SetActive(false);
    if (schoolBellAnimatedIcon) schoolBellAnimatedIcon->SetActive(true);
    SoundManager::PlayBell();
    if (reticle) reticle->SetActive(false);
    if (aimLoopAudioSource) aimLoopAudioSource->Stop();
    if (teacherCam) teacherCam->SetActive(true);
    const int correct = correctChoices;
    const bool female = GameData::CharacterType() != CharacterType::Male;
    DisciplineStage::TeacherReacts(Teacher(), correct, female ? femaleHurrayAudioClip : maleHurrayAudioClip,
                                   this);
    const int salary = Level::Salary(GameManager::CurrentSubject(), correct, numberOfCheatersToCatch);
    // The panel is filled now but shown after kCompletePanelDelay, so the teacher's reaction
    // starts first.
    FillCompletePanel(salary, numberOfCheatersToCatch, correctChoicesString);
    engine::Tweens::DelayedCall(kCompletePanelDelay, [self = engine::Ref<FindTheCheaterLevel>(this)] {
        if (!self) return;
        Play(self->levelCompleteAudioClip);
        self->ShowCompletePanel();
        if (AdsManager::instance) AdsManager::instance->ShowAdmobBanner();
    }).SetTarget(this);
}
