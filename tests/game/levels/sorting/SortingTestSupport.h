#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/FlowHooks.h"
#include "game/progress/GameData.h"
#include "game/settings/Settings.h"
#include "tests/game/support/LevelPlayTest.h"

#include <functional>
#include <string>

// Stands in for the school idle mode: counts the hand-backs.
class FakeIdleHost : public IdleGameHost {
public:
    int ended = 0;
    void EndMiniGame() override { ++ended; }
};

// One day of one tidy-up slot (twice, so the first ends mid-day), a main
// camera at the level's camera spot, and the player's mouse.
class SortingTest : public LevelPlayTest {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    template <class L> L* Play(const engine::Prefab& prefab, LevelType type) {
        GameData::SetCharacterType(CharacterType::Male);
        Settings::SetLanguageSet(true);
        Day day;
        day.subjectDatas.push_back({"Class_0", SubjectType::Maths, 10, 40, true, false});
        LevelData slot;
        slot.level = prefab;
        slot.levelType = type;
        day.levelsData.push_back(slot);
        day.levelsData.push_back(slot);
        GameManager* gm = MakeManager({day});
        Frames(1);
        auto* level = dynamic_cast<L*>(gm->currentLevel.get());
        if (level && level->camPos) {
            auto* cam = engine::GameObject::Create("Main Camera");
            cam->SetTag("MainCamera");
            cam->AddComponent<engine::Camera>()->SetFieldOfView(55);
            cam->transform()->SetPosition(level->camPos->position());
            cam->transform()->SetRotation(level->camPos->rotation());
            camera = cam->GetComponent<engine::Camera>();
        }
        return level;
    }

    engine::Vector2 Screen(const engine::Vector3& world) const {
        const engine::Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }

    // Press at `from`, move to `to` in steps (one a frame), hold, release.
    void Drag(engine::Vector2 from, engine::Vector2 to, int hold = 30) {
        engine::InputFeed::PointerMove(from);
        engine::InputFeed::PointerDown(from);
        Frames(1);
        constexpr int kSteps = 10;
        for (int k = 1; k <= kSteps; ++k) {
            engine::InputFeed::PointerMove(from + (to - from) * (static_cast<float>(k) / kSteps));
            Frames(1);
        }
        Frames(hold);
        engine::InputFeed::PointerUp(to);
        Frames(2);
    }

    // Steps frames until `done` holds; false after `limit` seconds.
    bool Until(const std::function<bool()>& done, double limit = 20) {
        for (double waited = 0; waited < limit; waited += kFrame) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    engine::Camera* camera = nullptr;
};
