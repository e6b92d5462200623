/*
 * Sets up a running level for the discipline tests and lets them wait on it. Play writes the
 * settings, builds a day around the given prefab, makes the manager and then the camera, steps one
 * frame and returns the manager's current level. Until steps further frames until a condition
 * holds, so a test calls Play first and works on the level it returned.
 */
#pragma once

#include "content/discipline/DisciplineContent.h"
#include "content/students/StudentModels.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "game/progress/GameData.h"
#include "game/settings/Settings.h"
#include "tests/game/support/SpineTest.h"

#include <functional>
#include <memory>

// One discipline level on a day of two slots (so the first ends mid-day),
// with the main camera and its brain the levels aim through.
class DisciplineTest : public SpineTest {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    template <class L>
    L* Play(LevelType type, engine::Prefab prefab, std::shared_ptr<const LevelValues> values, int minPay = 10,
            int maxPay = 21) {
        GameData::SetCharacterType(CharacterType::Male);
        Settings::SetLanguageSet(true);
        Day day;
        day.subjectDatas.push_back({"Class_0", SubjectType::GeneralKnowledge, minPay, maxPay, true, false});
        LevelData slot;
        // The prefab and values are moved in once, then the filled slot is copied into the day
        // twice.
        slot.level = std::move(prefab);
        slot.levelType = type;
        slot.levelValues = std::move(values);
        day.levelsData.push_back(slot);
        day.levelsData.push_back(slot);
        GameManager* gm = MakeManager({day});
        gm->studentModelTemplates = content::students::StudentModelTemplates();
        {
            engine::Runtime::BuildScope scope(rt);
            auto* cam = engine::GameObject::Create("Main Camera");
            cam->SetTag("MainCamera");
            cam->AddComponent<engine::Camera>();
            auto* brain = cam->AddComponent<engine::CameraBrain>();
            // With a cut, a change of camera takes effect without a blend.
            brain->defaultBlend.style = engine::CameraBlendStyle::Cut;
            gm->mainCam = cam;
            gm->mainCamBlend = brain;
        }
        Frames(1);
        // Null when no manager lives or the level is not an L.
        return GameManager::Instance ? dynamic_cast<L*>(GameManager::Instance->currentLevel.get()) : nullptr;
    }

    // Steps frames until `done` holds; the simulated seconds it took.
    double Until(const std::function<bool()>& done, double limit = 30) {
        double waited = 0;
        // The condition is tested before the first frame, so one that already holds returns 0. It
        // runs again after the loop and must be safe to repeat.
        while (!done() && waited < limit) {
            Frames(1);
            waited += kFrame;
        }
        EXPECT_TRUE(done()) << "still waiting after " << limit << " s";
        return waited;
    }
};
