/*
 * Plays a coin animation in three stages, where the end of one tween starts the next stage.
 * Enabling the object resets three cursors and, after a short delay, launches the child coins
 * towards recorded positions. An arrival there sends a coin on to the target, and a landing at the
 * target pays and hides one. The callbacks don't carry their coin: the shared cursors pick it, so
 * coins are matched by order of arrival.
 */
#include "idle/HintCollectionControll.h"

#include "idle/IdleGameController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/progress/GameData.h"

void HintCollectionControll::Start() {
    PosCash.clear();
    if (!CentrePosition) return;
    // World positions, in child order: entry i is where child coin i of this object bursts to.
    for (std::size_t i = 0; i < CentrePosition->childCount(); ++i)
        PosCash.push_back(CentrePosition->GetChild(i)->position());
}

void HintCollectionControll::OnEnable() {
    if (!StartingPosition) return;
    index = index1 = index2 = 0;
    engine::Tweens::DelayedCall(
        0.1f,
        [self = engine::Ref<HintCollectionControll>(this)] {
            if (self) self->NextCashFloat();
        },
        false)
        .SetTarget(this);
}

int HintCollectionControll::coinCount() const {
    return static_cast<int>(transform()->childCount());
}

engine::Transform* HintCollectionControll::Coin(int i) const {
    if (i < 0 || i >= coinCount()) return nullptr;
    return transform()->GetChild(static_cast<std::size_t>(i));
}

void HintCollectionControll::NextCashFloat() {
    // Covers an empty list, as when Start found no centre. If it is still empty, n is 0 and no
    // coin launches.
    if (PosCash.empty()) Start();
    const int n = static_cast<int>(PosCash.size());
    for (int i = 0; i < n; ++i) {
        engine::Transform* coin = Coin(index);
        if (coin && StartingPosition) {
            coin->gameObject()->SetActive(true);
            coin->SetPosition(StartingPosition->position());
            // The delay staggers the burst: coin 0 leaves at once, coin 4 after 0.1 s.
            engine::DOMove(coin, PosCash[static_cast<std::size_t>(index)], 0.2f)
                .SetEase(engine::Ease::InSine)
                .SetDelay(static_cast<float>(i) * 0.025f)
                .SetUpdate(true)
                .OnComplete([self = engine::Ref<HintCollectionControll>(this)] {
                    if (self) self->MoveToTarget();
                });
        }
        ++index;
    }
}

void HintCollectionControll::MoveToTarget() {
    engine::Transform* coin = Coin(index1);
    if (coin && TargetPosition) {
        // The second delay adds to the first, so coins spread out further. Coin 0 lands after 0.2
        // + 0.6 = 0.8 s, coin 4 after 0.1 + 0.2 + 0.1 + 0.6 = 1.0 s.
        engine::DOMove(coin, TargetPosition->position(), 0.6f)
            .SetEase(engine::Ease::InSine)
            .SetDelay(static_cast<float>(index1) * 0.025f)
            .SetUpdate(true)
            .OnComplete([self = engine::Ref<HintCollectionControll>(this)] {
                if (self) self->AnimateCashs();
            });
    }
    ++index1;
}

void HintCollectionControll::AnimateCashs() {
    engine::Transform* pulse = TargetPosition ? TargetPosition->parent() : nullptr;
    auto land = [self = engine::Ref<HintCollectionControll>(this)] {
        if (!self) return;
        if (engine::Transform* coin = self->Coin(self->index2)) coin->gameObject()->SetActive(false);
        GameData::SetCash(GameData::Cash() + 1);
        if (IdleGameController::Instance) IdleGameController::Instance->SetPrice();
        ++self->index2;
        if (self->index2 >= static_cast<int>(self->PosCash.size()) - 1) self->gameObject()->SetActive(false);
    };
    // Payment sits in the landing step, not in the pulse, so a target without a parent still pays.
    if (!pulse) {
        land();
        return;
    }
    pulse->SetLocalScale(engine::Vector3(1.05f));
    engine::DOScale(pulse, 1.0f, 0.02f).SetUpdate(true).OnComplete(land);
}

void HintCollectionControll::Deactive() {
    gameObject()->SetActive(false);
    if (auto* source = GetComponent<engine::AudioSource>()) source->Pause();
}
