/*
 * Holds the timed sequences for the banner and the teacher's reaction, the call that makes the
 * pupils' models and the ad gate for an action. The functions keep no state between calls; the
 * object a sequence touches later is held in a Ref and checked, since it may be gone by then. Both
 * sequences carry the owner passed in as their target.
 */
#include "game/levels/discipline/DisciplineStage.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameManager.h"
#include "game/levels/students/AnimParams.h"
#include "game/settings/SoundManager.h"
#include "game/skins/Teacher.h"
#include "services/AdsManager.h"

void DisciplineStage::PopBanner(engine::GameObject* banner, engine::Object* owner) {
    if (!banner) return;
    engine::Transform* t = banner->transform();
    // Scaled to 0 before it is switched on, so the banner does not show at full size before it
    // grows.
    t->SetLocalScale(engine::Vector3(0));
    banner->SetActive(true);
    engine::Ref<engine::GameObject> ref(banner);
    engine::Tweens::CreateSequence()
        .Append(engine::DOScale(t, 1.0f, 0.5f).SetEase(engine::Ease::OutBack))
        .AppendInterval(0.2f)
        .Append(engine::DOScale(t, 1.0f, 0.5f).SetEase(engine::Ease::InBack))
        .AppendCallback([ref] {
            if (ref) ref->SetActive(false);
        })
        .SetUpdate(true)
        .SetTarget(owner);
}

void DisciplineStage::TeacherReacts(engine::GameObject* teacher, int correct, engine::AudioClipPtr hurray,
                                    engine::Object* owner) {
    if (!teacher) return;
    teacher->SetActive(true);
    if (auto* anim = teacher->GetComponentInChildren<engine::Animator>(true))
        anim->SetTrigger(correct != 0 ? AnimParams::Happy : AnimParams::Sad);
    if (correct <= 0) return;
    engine::Ref<engine::GameObject> ref(teacher);
    auto face = [ref](Expression e) {
        if (ref)
            if (auto* t = ref->GetComponent<Teacher>()) t->SetExpression(e);
    };
    // Counted from the call, the shocked face comes at 0.8 s, the cheer at 1.3 s and the happy
    // face at 1.6 s.
    engine::Tweens::CreateSequence()
        .AppendInterval(0.8f)
        .AppendCallback([face] { face(Expression::Shocked); })
        .AppendInterval(0.5f)
        .AppendCallback([hurray] {
            if (hurray) SoundManager::PlaySfx(hurray);
        })
        .AppendInterval(0.3f)
        .AppendCallback([face] { face(Expression::Happy); })
        .SetUpdate(true)
        .SetTarget(owner);
}

std::vector<StudentModel*>
DisciplineStage::SpawnModels(const std::vector<StudentSlotPlacement>& places,
                             const std::shared_ptr<const engine::AnimatorController>& controller) {
    GameManager* gm = GameManager::Instance.get();
    // Without a GameManager the template list is empty; DrawModels gives null to each slot that
    // the returned list does not reach.
    return StudentModelDraw::SpawnModels(gm ? gm->studentModelTemplates : std::vector<engine::Prefab>{},
                                         places, controller);
}

void DisciplineStage::AfterRewardIf(bool guarded, const char* placement, std::function<void()> act) {
    // Checked first so that no ad is shown when there is nothing to run after it.
    if (!act) return;
    if (guarded)
        AdsManager::ShowRewardedAd(placement, std::move(act));
    else
        act();
}
