/*
 * Builds levels with the UI kit and checks how their completion panel pays, how taps reach its
 * buttons and where its parts sit. The payment and zone tests first play a three-task level to its
 * panel through PlayToThePanel, then tap a button or ask for a multiplier. The layout tests build
 * the UI directly and switch on the parts they measure. Parameterised tests run in both looks, and
 * positions are read after at least one frame so that layout has taken place.
 */
#include "content/kit/LevelUi.h"

#include "content/kit/builders/UiBuilders.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteIds.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/level/BellBar.h"
#include "game/level/DayBar.h"
#include "game/level/LevelCompletePanel.h"
#include "game/progress/GameData.h"
#include "game/settings/Settings.h"
#include "services/doubles/ScriptedServices.h"
#include "tests/game/support/SpineTest.h"

#include <string>
#include <vector>

namespace {

using content::kit::LevelUiLook;

// A three-task graded level whose UI is the kit's, in one look.
engine::Prefab KitLevel(LevelUiLook look) {
    // The look is captured by value because the builder can run after KitLevel has returned.
    return engine::Prefab("KitLevel", [look] {
        auto* root = engine::GameObject::Create("KitLevel");
        auto* level = root->AddComponent<TestLevel>();
        level->type = LevelType::CheckTheBag;
        level->tasks = 3;
        level->teacherCam = engine::GameObject::Create("TeacherCam", root->transform());
        level->teacherCam->SetActive(false);
        auto* canvas = content::kit::MakeCanvas("LevelCanvas", 10, root->transform());
        // Besides creating the widgets, this connects them to the level: the tests reach the
        // panel, bars and label through the level's own members.
        content::kit::BuildLevelUi(level, canvas->transform(), look);
        return root;
    });
}

class LevelUiTest : public SpineTest, public ::testing::WithParamInterface<LevelUiLook> {
protected:
    LevelUiTest() {
        // The screen size is fixed before any canvas is built, so positions do not depend on an
        // earlier test.
        engine::Screen::SetResolution(540, 960);
        // The fixture's members are already constructed when the constructor body runs, so the
        // address of ads is valid here.
        ServiceBackends::Mediation().Register(&ads);
    }

    // Two classes on a 10..20 day; the first is played to its completion panel.
    LevelCompletePanel* PlayToThePanel() {
        GameData::SetCharacterType(CharacterType::Male);
        Settings::SetLanguageSet(true);
        Day day;
        day.subjectDatas.push_back({"Class_0", SubjectType::GeneralKnowledge, 10, 20, true, false});
        // Both slots use the look under test; a second class remains after the one that is played.
        for (int i = 0; i < 2; ++i) {
            LevelData slot;
            slot.level = KitLevel(GetParam());
            slot.levelType = LevelType::CheckTheBag;
            day.levelsData.push_back(slot);
        }
        MakeManager({day});
        Frames(1);
        for (int i = 0; i < 3; ++i) {
            Current()->Answer(true);
            // One fill time plus a frame at 60 per second lets the bar finish moving before it is
            // read. With three tasks it must show 1/3, then 2/3, then 1.
            Advance(BellBar::kFillSeconds + 1.0 / 60.0);
            EXPECT_FLOAT_EQ(Current()->bellBar->fillBar->fillAmount(), (i + 1) / 3.0f);
        }
        // The panel appears some time after the last answer, so the clock has to run on before it
        // is looked for.
        Advance(1.3);
        LevelCompletePanel* panel = Current()->levelCompletePanel.get();
        // An ASSERT cannot be used in a function that returns a value, so a missing panel is
        // reported here and callers that use the pointer check it again.
        EXPECT_TRUE(panel && panel->gameObject()->activeInHierarchy());
        return panel;
    }

    // A player's tap on the named button: it must be on screen and uncovered.
    bool Tap(const std::string& name) {
        for (engine::Button* b : engine::Runtime::Current().FindObjectsOfType<engine::Button>()) {
            // Another button may share the name while hidden, so the search goes on past inactive
            // ones.
            if (b->gameObject()->name() != name || !b->isActiveAndEnabled()) continue;
            const engine::Vector2 point = b->GetComponent<engine::RectTransform>()->screenRect().center();
            const auto hit = engine::UiSystem::Get().Raycast(point);
            // The ray returns what a finger would touch at the button's centre. If that does not
            // belong to the button, something covers it and the tap is not sent.
            if (!hit.gameObject || !hit.gameObject->transform()->IsChildOf(b->transform())) continue;
            engine::InputFeed::Tap(point);
            // The tap is only queued input; the frames let the UI handle it before the caller
            // checks the result.
            Frames(2);
            return true;
        }
        return false;
    }

    // Counts the ads shown, by type, in place of a real ad service.
    ScriptedMediationAds ads;
};

TEST_P(LevelUiTest, StopPaysTheZoneUnderTheArrowForOneRewardedAd) {
    LevelCompletePanel* panel = PlayToThePanel();
    ASSERT_TRUE(panel);
    // The arrow rests in the middle zone, x5.
    panel->isMoving = false;
    // x = 0 is the centre of the bar. The arrow was stopped first, since a moving one could leave
    // this spot before the tap lands.
    panel->arrow->transform()->SetLocalPosition({0, 0, 0});

    ASSERT_TRUE(Tap(content::kit::names::Stop));
    EXPECT_EQ(ads.CountShown(AdType::REWARDED), 1);
    EXPECT_EQ(panel->finalMultiplier, 5);
    // The division is between whole numbers: 10 / 3 = 3, so the salary is 10 + 3 * 3 = 19 and the
    // payment is 19 * 5 = 95.
    EXPECT_EQ(GameData::Cash(), 19 * 5); // salary 10 + (10 / 3) * 3
}

TEST_P(LevelUiTest, ClaimPaysTheSalaryWithoutAnAd) {
    PlayToThePanel();
    ASSERT_TRUE(Tap(content::kit::names::Claim));
    EXPECT_EQ(ads.CountShown(AdType::REWARDED), 0);
    // The same salary of 19 is paid once, with no multiplier.
    EXPECT_EQ(GameData::Cash(), 19);
}

TEST_P(LevelUiTest, TheMultiplierZonesSpanTheBar) {
    LevelCompletePanel* panel = PlayToThePanel();
    ASSERT_TRUE(panel);
    // Positions are measured from the bar's centre, so its ends lie at minus half and plus half of
    // its width. Both ends count as part of the outer x2 zones.
    const float half = panel->bar->rect().width / 2;
    const struct {
        float x;
        int multiplier;
    } cases[] = {{-half, 2}, {-100, 3}, {0, 5}, {100, 3}, {half, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(panel->GetCurrentMultiplier(c.x), c.multiplier) << "at " << c.x;
}

INSTANTIATE_TEST_SUITE_P(Looks, LevelUiTest, ::testing::Values(LevelUiLook::Plain, LevelUiLook::Classroom),
                         [](const ::testing::TestParamInfo<LevelUiLook>& info) {
                             // The look's name becomes part of the test name, where the test
                             // library accepts letters, digits and underscores.
                             return std::string(info.param == LevelUiLook::Plain ? "Plain" : "Classroom");
                         });

// The comparisons are strict, so rectangles that merely touch do not overlap: one spanning 0 to 10
// and one starting at 10 give 10 < 10, which is false.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The fine label must read on its own: never over the bell bar or the day banner.
TEST_P(LevelUiTest, TheFineLabelKeepsClearOfTheTopBars) {
    auto* root = engine::GameObject::Create("KitLevel");
    auto* level = root->AddComponent<TestLevel>();
    content::kit::BuildLevelUi(
        level, content::kit::MakeCanvas("LevelCanvas", 10, root->transform())->transform(), GetParam());
    // No class is played here, so the label and the day banner are switched on by hand to be laid
    // out together.
    level->FineText->SetActive(true);
    level->dayBar->gameObject()->SetActive(true);
    Frames(1);
    const engine::Rect fine = level->FineText->GetComponent<engine::RectTransform>()->screenRect();
    const engine::Rect bell =
        level->schoolBellBar->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
    const engine::Rect day = level->dayBar->GetComponent<engine::RectTransform>()->screenRect();
    // A label without width could pass both overlap checks while showing nothing.
    EXPECT_GT(fine.width, 0);
    EXPECT_FALSE(Overlap(fine, bell));
    EXPECT_FALSE(Overlap(fine, day));
}

// The classroom look lays the faces out in a centred row as they arrive.
TEST_F(SpineTest, ClassroomFacesSitInACentredRow) {
    // This look alone is tested, so the plain fixture is used and the screen size has to be set
    // here.
    engine::Screen::SetResolution(540, 960);
    auto* root = engine::GameObject::Create("KitLevel");
    auto* level = root->AddComponent<TestLevel>();
    content::kit::BuildLevelUi(level,
                               content::kit::MakeCanvas("LevelCanvas", 10, root->transform())->transform(),
                               LevelUiLook::Classroom);
    LevelCompletePanel* panel = level->levelCompletePanel.get();
    panel->gameObject()->SetActive(true);
    for (bool tick : {true, false, true})
        panel->AddFace("happy", tick);
    // The row is arranged during a frame; positions read before it would not yet be the final
    // ones.
    Frames(1);
    std::vector<float> xs;
    for (std::size_t i = 0; i < panel->characterFacesParent->childCount(); ++i)
        xs.push_back(panel->characterFacesParent->GetChild(i)
                         ->gameObject()
                         ->GetComponent<engine::RectTransform>()
                         ->anchoredPosition()
                         .x);
    // Neighbours are 84 apart and the row is centred on 0, so three faces sit at -84, 0 and 84.
    EXPECT_EQ(xs, (std::vector<float>{-84, 0, 84}));
    // Each face is laid over a head-coloured disc and carries its mark.
    engine::Transform* first = panel->characterFacesParent->GetChild(0);
    // The disc is the first child, which puts it behind the face drawn after it.
    EXPECT_EQ(first->GetChild(0)->gameObject()->name(), "Disc");
    EXPECT_EQ(first->Find("Face")->gameObject()->GetComponent<engine::Image>()->sprite(), "happy");
    // The first face was added with tick set to true, so its badge must show the tick.
    EXPECT_EQ(first->Find("Badge/Mark")->gameObject()->GetComponent<engine::Image>()->sprite(),
              engine::sprites::kTick);
}

} // namespace
