/*
 * Provides a level whose tasks are judged by direct calls, and builds in code the prefab it is
 * made from. Answer() passes each result to the completion panel and the bell bar, and the last
 * one ends the level: through grading, or for a chore by asking the GameManager for the next
 * level. The prefab's factory creates the object tree and wires the references that StartLevel()
 * and Answer() use, so no asset has to be loaded.
 */
#include "tests/game/support/TestLevel.h"

#include "engine/core/Runtime.h"
#include "engine/i18n/Localize.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/level/BellBar.h"
#include "game/level/DayBar.h"
#include "game/level/LevelCompletePanel.h"

void TestLevel::StartLevel() {
    Level::StartLevel();
    ++startCount;
    // The search finds this level too, hence the minus one: 0 means that it started alone.
    othersShowingAtStart = static_cast<int>(engine::Runtime::Current().FindObjectsOfType<Level>().size()) - 1;
    if (bellBar) bellBar->Setup(tasks);
}

void TestLevel::Answer(bool correct) {
    // Surplus answers are dropped, so the ending below runs once per level.
    if (answered >= tasks) return;
    ++answered;
    // Right, wrong, right on three tasks leaves correctChoices at 2 and fineValue 10 higher.
    if (correct)
        ++correctChoices;
    else if (levelCompletePanel)
        levelCompletePanel->fineValue += 10;
    if (levelCompletePanel) levelCompletePanel->AddFace("face", correct);
    if (bellBar) bellBar->Fill(answered);
    if (answered < tasks) return;
    // With no completion panel to lead the player on, a chore raises the class end itself and then
    // moves the flow forward.
    if (chore) {
        GameManager::ClassEndEvent();
        if (GameManager::Instance) GameManager::Instance->StartNextLevel(true);
    } else {
        FinishGraded(tasks);
    }
}

namespace {

// Returns the new component instead of its object, so the result can be assigned straight to a
// panel or bar field.
template <class T> T* Child(engine::GameObject* parent, const char* name) {
    auto* go = engine::GameObject::Create(name, parent->transform());
    go->AddComponent<engine::RectTransform>();
    return go->AddComponent<T>();
}

engine::Prefab FaceTemplate(const char* name) {
    // The lambda keeps the pointer and not the text, so `name` must outlive the prefab. The string
    // literals passed below do.
    return engine::Prefab(name, [name] {
        auto* go = engine::GameObject::Create(name);
        go->AddComponent<engine::RectTransform>();
        go->AddComponent<engine::Image>();
        return go;
    });
}

} // namespace

engine::Prefab MakeTestLevelPrefab(const TestLevelOptions& o) {
    // The options are captured by copy because the factory runs later, when a temporary passed as
    // `o` is already gone.
    return engine::Prefab("TestLevel", [o] {
        auto* root = engine::GameObject::Create("TestLevel");
        auto* level = root->AddComponent<TestLevel>();
        level->type = o.type;
        level->tasks = o.tasks;
        level->chore = o.chore;

        auto* ui = engine::GameObject::Create("UI", root->transform());
        ui->AddComponent<engine::RectTransform>();

        // For a chore levelCompletePanel stays null, which is why Answer() checks it before each
        // use.
        if (!o.chore) {
            auto* panelGo = engine::GameObject::Create("LevelCompletePanel", ui->transform());
            panelGo->AddComponent<engine::RectTransform>();
            auto* panel = panelGo->AddComponent<LevelCompletePanel>();
            auto* faces = engine::GameObject::Create("Faces", panelGo->transform());
            panel->characterFacesParent = faces->transform();
            panel->faceImgTemplateTick = FaceTemplate("Tick");
            panel->faceImgTemplateCross = FaceTemplate("Cross");
            panel->RewardText = Child<engine::Text>(panelGo, "Reward");
            panel->FineText = Child<engine::Text>(panelGo, "Fine");
            panel->NetRewardText = Child<engine::Text>(panelGo, "Net");
            auto* correct = Child<engine::Text>(panelGo, "Correct");
            // Localize goes on the same object as the Text, beside the component whose string it
            // is there for.
            panel->correctChoicesText = correct->gameObject()->AddComponent<engine::Localize>();
            panel->Shower = engine::GameObject::Create("Shower", panelGo->transform());
            panel->Shower->SetActive(false);
            panel->gradeImg = Child<engine::Image>(panelGo, "Grade");
            panel->starsParent = engine::GameObject::Create("Stars", panelGo->transform());
            for (int i = 0; i < 3; ++i) {
                auto* star =
                    engine::GameObject::Create("Star" + std::to_string(i), panel->starsParent->transform());
                star->SetActive(false);
                panel->filledStars.push_back(star);
            }
            auto* barRt = Child<engine::RectTransform>(panelGo, "Bar");
            barRt->SetSizeDelta({o.barWidth, 40});
            panel->bar = barRt;
            panel->arrow = Child<engine::RectTransform>(barRt->gameObject(), "Arrow");
            panel->stopButton = Child<engine::Button>(panelGo, "StopButton");
            panel->buttonText = Child<engine::Text>(panel->stopButton->gameObject(), "Label");
            // Neighbouring zones share their borders and together span -300 to 300, the full width
            // of the default 600 bar measured from its centre. Another barWidth resizes the bar
            // but leaves these limits as they are.
            panel->zones = {{-300, -150, 2}, {-150, 150, 3}, {150, 300, 5}};
            // Hidden once everything below it is wired, so the level starts with the panel closed.
            panelGo->SetActive(false);
            level->levelCompletePanel = panel;
        }

        auto* dayGo = engine::GameObject::Create("DayBar", ui->transform());
        auto* dayBar = dayGo->AddComponent<DayBar>();
        auto* dayText = Child<engine::Text>(dayGo, "DayText");
        dayBar->dayText = dayText->gameObject()->AddComponent<engine::Localize>();
        for (int i = 0; i < 5; ++i) {
            auto* bg = engine::GameObject::Create("DotBg" + std::to_string(i), dayGo->transform());
            dayBar->dotsBg.push_back(bg);
            auto* dot = engine::GameObject::Create("Dot" + std::to_string(i), dayGo->transform());
            // At scale 0 the dot is active but invisible. Autoplay is off, so it stays that way
            // until something plays "Appear", which grows it to full size in 0.3 seconds.
            dot->transform()->SetLocalScale(engine::Vector3(0));
            auto* anim = dot->AddComponent<engine::TweenAnimation>();
            engine::TweenAnimationDesc appear;
            appear.id = "Appear";
            appear.type = engine::TweenAnimationType::Scale;
            appear.endValue = engine::Vector3(1);
            appear.duration = 0.3f;
            appear.autoPlay = false;
            anim->animations.push_back(appear);
            dayBar->dots.push_back(anim);
        }
        dayGo->SetActive(false);
        level->dayBar = dayBar;

        auto* bellGo = engine::GameObject::Create("BellBar", ui->transform());
        auto* bell = bellGo->AddComponent<BellBar>();
        bell->fillBar = Child<engine::Image>(bellGo, "Fill");
        bell->fillBar->SetFillAmount(0);
        auto* units = engine::GameObject::Create("Units", bellGo->transform());
        bell->fillBarUnitParent = units->transform();
        // A unit comes out of this factory inactive, so it remains hidden until it is switched on.
        bell->fillBarUnit = engine::Prefab("Unit", [] {
            auto* unit = engine::GameObject::Create("Unit");
            auto* img = engine::GameObject::Create("Img", unit->transform());
            img->AddComponent<engine::RectTransform>();
            img->AddComponent<engine::Image>();
            unit->SetActive(false);
            return unit;
        });
        bell->bellSound = engine::GameObject::Create("Bell", bellGo->transform());
        // The bell starts switched off, so that activating the object can serve as the signal to
        // ring.
        bell->bellSound->SetActive(false);
        level->bellBar = bell;

        level->teacherCam = engine::GameObject::Create("TeacherCam", root->transform());
        level->teacherCam->SetActive(false);
        return root;
    });
}
