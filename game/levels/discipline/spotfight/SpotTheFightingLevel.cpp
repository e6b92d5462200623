/*
 * Runs the level as a chain of single fights. StartLevel reads the catch target and gives the
 * pupils their models; the start button then sets off RandomStudentPairFight, which waits a random
 * time and starts one pair. The pair reports back through GotCaught or DoneFightingUnCaught, and
 * these plan the next fight until the target is met. Each wait is a delayed call that holds a Ref
 * and checks it before use. LevelFinished then sets finished_, works out the pay and opens the
 * panel. Update turns drags into spotlight moves.
 */
#include "game/levels/discipline/spotfight/SpotTheFightingLevel.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/haptics/Haptics.h"
#include "engine/i18n/Localize.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/level/BellBar.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/discipline/DisciplineStage.h"
#include "game/levels/discipline/cheater/FindTheCheaterLevelValues.h"
#include "game/levels/discipline/spotfight/FightStudentPair.h"
#include "game/levels/students/AnimParams.h"
#include "game/levels/students/StudentModel.h"
#include "game/medals/MedalsManager.h"
#include "game/progress/GameData.h"
#include "game/settings/Settings.h"
#include "game/settings/SoundManager.h"
#include "game/skins/Teacher.h"
#include "services/AdsManager.h"

#include <algorithm>

namespace {

void Play(const engine::AudioClipPtr& clip) {
    if (clip) SoundManager::PlaySfx(clip);
}
void PopIfOn() {
    if (Settings::isVibration()) engine::Haptics::Pop();
}

} // namespace

SpotTheFightingLevel::SpotTheFightingLevel() {
    type = LevelType::SpotTheFighting;
    RewardCash = 10;
    instant = true;
}

void SpotTheFightingLevel::StartLevel() {
    Level::StartLevel();
    // The target comes from numOfCheaters, so this level shares its values class with another one.
    // With values of a different type the count already in numberOfStudentsToCatch stays. It must
    // be settled before the bell bar is set up with it.
    if (auto* values = dynamic_cast<const FindTheCheaterLevelValues*>(LevelValues.get()))
        numberOfStudentsToCatch = values->numOfCheaters;
    else
        engine::Log::Error("SpotTheFightingLevel: no FindTheCheaterLevelValues; catching " +
                               std::to_string(numberOfStudentsToCatch),
                           this);
    if (bellBar) bellBar->Setup(numberOfStudentsToCatch);

    // Models by index, no draw: pupil i wears template i mod count.
    GameManager* gm = GameManager::Instance.get();
    const std::vector<engine::Prefab> none;
    const std::vector<engine::Prefab>& templates = gm ? gm->studentModelTemplates : none;
    int i = 0;
    for (auto& pair : StudentPairs) {
        if (!pair) continue;
        pair->level = this;
        for (auto* slot : {&pair->spotTheFightStudent1, &pair->spotTheFightStudent2}) {
            SpotTheFightStudent* s = slot->get();
            // The number is taken before the checks, so an empty slot still uses one up and the
            // pupils after it keep their models; a null pair uses none. With 4 templates the first
            // pair gets 0 and 1, the second 2 and 3, the third 0 and 1 again.
            const int index = i++;
            if (!s || templates.empty()) continue;
            const engine::Prefab& tpl = templates[static_cast<std::size_t>(index) % templates.size()];
            engine::Transform* at = s->modelPos ? s->modelPos.get() : s->transform();
            engine::GameObject* go =
                tpl ? tpl.Instantiate(at->position(), at->rotation(), s->transform()) : nullptr;
            s->model = go ? go->GetComponent<StudentModel>() : nullptr;
            if (!s->model) continue;
            if (engine::Animator* a = s->model->animator.get()) {
                if (studentAnimController) a->SetController(studentAnimController);
                // Range on ints leaves out its upper bound, as the index draws here rely on, so
                // this gives 1, 2 or 3.
                a->SetInteger(AnimParams::TalkingNum, engine::Random::Range(1, 4));
                a->SetBool(AnimParams::Talking, true);
            }
            if (!idleExpressions.empty())
                s->model->SetExpression(idleExpressions[static_cast<std::size_t>(
                    engine::Random::Range(0, static_cast<int>(idleExpressions.size())))]);
        }
    }
    if (teacherCam) teacherCam->SetActive(true);
    if (engine::GameObject* t = CurrentTeacher()) t->SetActive(true);
}

void SpotTheFightingLevel::SpotTheFightingButton() {
    if (spotting_ || finished_) return; // one press starts one chain of fights
    spotting_ = true;
    if (startButton) startButton->SetActive(false);
    PopIfOn();
    if (teacherCam) teacherCam->SetActive(false);
    engine::Ref<SpotTheFightingLevel> self(this);
    // The finished_ check keeps a late call from hiding the teacher whom LevelFinished has
    // reacting.
    engine::Tweens::DelayedCall(0.5f, [self] {
        if (self && !self->finished_)
            if (engine::GameObject* t = self->CurrentTeacher()) t->SetActive(false);
    }).SetTarget(this);
    if (standingCam) standingCam->SetActive(true);
    DisciplineStage::PopBanner(taskBanner.get(), this);
    // This wait adds to the random one in RandomStudentPairFight: with delays of 5 to 9 seconds
    // the first fight starts 5.5 to 9.5 seconds after the press.
    engine::Tweens::DelayedCall(0.5f, [self] {
        if (self) self->RandomStudentPairFight();
    }).SetTarget(this);
}

// Plans exactly one fight. It is called at the start and then only once the previous fight has
// ended, which keeps fights from overlapping and lets the pairs share one dust effect and one
// sound.
void SpotTheFightingLevel::RandomStudentPairFight() {
    if (finished_) return;
    engine::Ref<SpotTheFightingLevel> self(this);
    engine::Tweens::DelayedCall(engine::Random::Range(minFightingDelay, maxFightingDelay), [self] {
        // Checked again here because the level may have ended or gone away during the wait.
        if (!self || self->finished_) return;
        // Pairs destroyed since the last draw are dropped first, so the index below can't land on
        // a null one. If none remain, the chain of fights ends here.
        std::erase_if(self->StudentPairs, [](const auto& p) { return !p; });
        if (self->StudentPairs.empty()) {
            engine::Log::Error("SpotTheFightingLevel: no pairs to fight", self.get());
            return;
        }
        FightStudentPair* pair = self->StudentPairs[static_cast<std::size_t>(engine::Random::Range(
                                                        0, static_cast<int>(self->StudentPairs.size())))]
                                     .get();
        // Set before the fight starts, because GotCaught places its effects at currentPair.
        self->currentPair = pair;
        ++self->fightsStarted_;
        pair->StartFighting(engine::Random::Range(self->minFightingDuration, self->maxFightingDuration));
    }).SetTarget(this);
}

// A missed fight leaves correctChoices as it was, so the chain goes on for as many fights as the
// catches take.
void SpotTheFightingLevel::DoneFightingUnCaught() {
    if (MedalsManager::instance) MedalsManager::instance->ResetMedalProgress(MedalType::Peacekeeper);
    RandomStudentPairFight();
}

// The pair has already stopped itself when it calls this, so its timer can't report the same fight
// as missed as well.
void SpotTheFightingLevel::GotCaught() {
    if (finished_) return;
    const engine::Vector3 at = currentPair ? currentPair->transform()->position()
                               : spotlight ? spotlight->position()
                                           : engine::Vector3(0);
    if (!wordParticles.empty()) {
        auto& word = wordParticles[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(wordParticles.size())))];
        if (word) {
            word->transform()->SetPosition(at + engine::Vector3(0, 1.5f, 0));
            word->Play();
        }
    }
    Play(whistleAudioClip);
    Play(caughtAudioClip);
    PopIfOn();
    if (confettiParticle) {
        confettiParticle->transform()->SetPosition(at + engine::Vector3(0, 0.5f, 0));
        confettiParticle->Play();
    }
    // Filled with the count before this catch: for a target of 3 the calls pass 0, 1 and 2, and
    // LevelFinished passes 3.
    if (bellBar) bellBar->Fill(correctChoices);
    ++correctChoices;
    if (MedalsManager::instance) MedalsManager::instance->IncreaseCount(MedalType::Peacekeeper, 1);
    // On the last catch no new fight is planned, so nothing more can be caught during the short
    // wait before LevelFinished.
    if (correctChoices < numberOfStudentsToCatch) {
        RandomStudentPairFight();
        return;
    }
    engine::Tweens::DelayedCall(kFinishDelay, [self = engine::Ref<SpotTheFightingLevel>(this)] {
        if (self) self->LevelFinished();
    }).SetTarget(this);
}

void SpotTheFightingLevel::Steer(engine::Vector2 delta, float dt) {
    if (!spotlight) return;
    // With lerpVal 0.5 and a frame of 0.02 s, t is 0.01; a 100 pixel drag at sensitivity 1.5 then
    // moves the spotlight 1.5 units. The cap at 1 bounds the step on a very long frame.
    const float t = std::clamp(lerpVal * dt, 0.0f, 1.0f);
    // In the playground's own frame, where the ground limits are written.
    const engine::Vector3 p = spotlight->localPosition();
    // Vertical drag moves along z and the height stays as it is. Each negative limit must not
    // exceed its positive one, or std::clamp is undefined.
    spotlight->SetLocalPosition(
        {std::clamp(p.x + delta.x * spotLightSenstivity * t, negativeXlimit, positiveXlimit), p.y,
         std::clamp(p.z + delta.y * spotLightSenstivity * t, negativeZlimit, positiveZlimit)});
}

void SpotTheFightingLevel::Update() {
    const engine::Vector3 pointer = engine::Input::mousePosition();
    // The press frame only records the pointer, so the spotlight doesn't jump by the distance
    // between two separate drags.
    if (engine::Input::GetMouseButtonDown(0)) {
        previousMousePosition = pointer;
    } else if (engine::Input::GetMouseButton(0)) {
        const engine::Vector3 d = pointer - previousMousePosition;
        Steer({d.x, d.y}, engine::Time::deltaTime());
        previousMousePosition = pointer;
    }
}

void SpotTheFightingLevel::LevelFinished() {
    if (finished_) return;
    finished_ = true;
    spotting_ = false;
    // Progress towards a medal still locked is dropped at the end of the level; once it is
    // unlocked, its progress is left alone.
    if (MedalsManager::instance && MedalsManager::instance->IsMedalLocked(MedalType::Peacekeeper))
        MedalsManager::instance->ResetMedalProgress(MedalType::Peacekeeper);
    if (bellBar) bellBar->Fill(numberOfStudentsToCatch);
    SoundManager::PlayBell();
    if (standingCam) standingCam->SetActive(false);
    if (teacherCam) teacherCam->SetActive(true);
    const int correct = correctChoices;
    const bool female = GameData::CharacterType() != CharacterType::Male;
    DisciplineStage::TeacherReacts(CurrentTeacher(), correct, female ? femaleHurrayAudioClip : maleHurrayAudioClip, this);
    // The divisor is guarded in Salary: no fights asked means the class's minimum pay.
    const int salary = Level::Salary(GameManager::CurrentSubject(), correct, numberOfStudentsToCatch);
    // Only CORRECT is set: the line keeps the term it was built with.
    std::string term = "CorrectChoices";
    if (levelCompletePanel && levelCompletePanel->correctChoicesText)
        term = levelCompletePanel->correctChoicesText->Term();
    // The panel is filled now but shown only after the delay, which leaves time for the teacher's
    // reaction.
    FillCompletePanel(salary, numberOfStudentsToCatch, term);
    engine::Tweens::DelayedCall(kCompletePanelDelay, [self = engine::Ref<SpotTheFightingLevel>(this)] {
        if (!self) return;
        Play(self->levelCompleteAudioClip);
        self->ShowCompletePanel();
        if (AdsManager::instance) AdsManager::instance->ShowAdmobBanner();
    }).SetTarget(this);
}
