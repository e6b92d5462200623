/*
 * Tests a pupil model's switches (face, stain, bag look), the random draw that hands out models
 * without repeats, and the authored pool that the draw serves. The switch tests use bare models
 * built from empty objects, so no authored content is involved. The draw tests work on plain
 * indices and seed the generator where many runs are compared. The last test joins the parts:
 * authored templates are drawn, spawned into slots and checked for wiring.
 */
#include "game/levels/students/StudentModel.h"
#include "content/students/StudentModels.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "game/levels/students/StudentModelDraw.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

using engine::GameObject;

class StudentModelTest : public sdtest::EngineTest {
protected:
    // A bare model with `faces` face objects and `stainCount` stains.
    StudentModel* MakeModel(int faces = kExpressionCount, int stainCount = 3) {
        // Faces and stains are empty child objects, enough for tests that look only at active
        // flags. No bag renderer or bag materials are set; a test that needs them adds its own.
        GameObject* go = GameObject::Create("Pupil");
        auto* model = go->AddComponent<StudentModel>();
        for (int i = 0; i < faces; ++i)
            model->expressions.push_back(GameObject::Create("Face" + std::to_string(i), go->transform()));
        for (int i = 0; i < stainCount; ++i)
            model->stains.push_back(GameObject::Create("Stain" + std::to_string(i), go->transform()));
        return model;
    }

    // Reads each object's own active flag, in list order, so the result does not depend on whether
    // a parent is active.
    static std::vector<bool> Shown(const std::vector<engine::Ref<GameObject>>& objects) {
        std::vector<bool> out;
        for (const auto& o : objects)
            out.push_back(o->activeSelf());
        return out;
    }
};

TEST_F(StudentModelTest, ExpressionShowsExactlyItsFace) {
    struct Case {
        int value;
        int shownIndex; // -1: none
    };
    // Values 0 to 8 are indices into the nine faces. The values 9, -1 and 42 match no face, so all
    // of them are hidden, yet Expression() still returns the value that was set.
    const Case cases[] = {{0, 0}, {1, 1}, {4, 4}, {7, 7}, {8, 8}, {9, -1}, {-1, -1}, {42, -1}};
    // One model serves all the cases, so each call must also hide the face left by the case
    // before: going from 8 to 9 has to switch the last face off.
    StudentModel* model = MakeModel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        model->SetExpression(static_cast<Expression>(c.value));
        EXPECT_EQ(static_cast<int>(model->Expression()), c.value);
        std::vector<bool> expected(kExpressionCount, false);
        if (c.shownIndex >= 0) expected[static_cast<std::size_t>(c.shownIndex)] = true;
        EXPECT_EQ(Shown(model->expressions), expected);
    }
}

TEST_F(StudentModelTest, SadOnNineFacesShowsOnlyTheEighth) {
    StudentModel* model = MakeModel();
    model->SetExpression(Expression::Sad);
    // Spells out the whole row so that a change in the order of the enum, where Sad is index 7, is
    // noticed.
    EXPECT_EQ(Shown(model->expressions),
              std::vector<bool>({false, false, false, false, false, false, false, true, false}));
}

TEST_F(StudentModelTest, RandomStainShowsExactlyOneEvenIfSeveralWereVisible) {
    StudentModel* model = MakeModel(kExpressionCount, 4);
    std::set<int> seen;
    // With four stains and an even draw, the chance that one never appears in 200 rounds is about
    // 4 * 0.75^200, too small to matter.
    for (int round = 0; round < 200; ++round) {
        // Starts with all stains on, so the call must hide three and not merely show one.
        for (auto& s : model->stains)
            s->SetActive(true);
        // Cleared each round so the check below proves that this very call set it.
        model->IsUniformDirty = false;
        model->RandomStain();
        int shown = 0, which = -1;
        // The comma keeps both steps under the if: count the visible stain and remember its index.
        for (std::size_t i = 0; i < model->stains.size(); ++i)
            if (model->stains[i]->activeSelf()) ++shown, which = static_cast<int>(i);
        ASSERT_EQ(shown, 1);
        EXPECT_TRUE(model->IsUniformDirty);
        seen.insert(which);
    }
    EXPECT_EQ(seen.size(), 4u) << "every stain can be the one shown";
}

TEST_F(StudentModelTest, RandomBagMaterialPicksOneOfTheBagLooks) {
    StudentModel* model = MakeModel();
    GameObject* bag = GameObject::Create("Bag", model->transform());
    model->bagRenderer = bag->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box);
    for (int i = 0; i < 3; ++i)
        model->bagMaterials.push_back(
            engine::Material::Create(engine::Color::White(), "Bag" + std::to_string(i)));
    // Compares material pointers, so the renderer must hold one of the listed materials itself and
    // not a copy.
    std::set<const engine::Material*> seen;
    for (int i = 0; i < 100; ++i) {
        model->RandomBagMaterial();
        seen.insert(model->bagRenderer->sharedMaterial().get());
    }
    std::set<const engine::Material*> all;
    for (auto& m : model->bagMaterials)
        all.insert(m.get());
    // Equal sets show two things: each look came up within 100 draws, and nothing outside the list
    // was ever assigned.
    EXPECT_EQ(seen, all);
}

// With no stains and no bag renderer or materials, each call logs one warning and returns, and the
// uniform must not be marked dirty when no stain was shown.
TEST_F(StudentModelTest, StrayCallsOnAModelWithoutPropsAreLoggedAndHarmless) {
    StudentModel* model = MakeModel(kExpressionCount, 0);
    model->RandomStain();
    model->RandomBagMaterial();
    EXPECT_FALSE(model->IsUniformDirty);
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 2u);
}

// Distinct draws.

TEST_F(StudentModelTest, DrawsAreDistinctUntilThePoolRunsOut) {
    struct Case {
        int pupils, templates;
    };
    // Includes pools that are used up exactly (12 of 12, 3 of 3, 1 of 1), where the last draw has
    // a single index left.
    const Case cases[] = {{1, 12}, {5, 12}, {12, 12}, {3, 3}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pupils) + " of " + std::to_string(c.templates));
        // Fixed seeds make a failure repeatable, and twenty of them cover different draw orders.
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            engine::Random::InitState(seed);
            const std::vector<int> drawn = StudentModelDraw::DrawDistinct(c.pupils, c.templates);
            ASSERT_EQ(static_cast<int>(drawn.size()), c.pupils);
            EXPECT_EQ(static_cast<int>(std::set<int>(drawn.begin(), drawn.end()).size()), c.pupils);
            for (int i : drawn) {
                EXPECT_GE(i, 0);
                EXPECT_LT(i, c.templates);
            }
        }
    }
    // Using up the pool exactly is not an error; only a draw beyond it is logged.
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

TEST_F(StudentModelTest, MorePupilsThanTemplatesLogsAndStartsAFreshRound) {
    // Once terminated where an endless redraw would have hung.
    const std::vector<int> drawn = StudentModelDraw::DrawDistinct(10, 4);
    // Ten draws from four templates make rounds of 4, 4 and 2. Indices are distinct inside a round
    // but may repeat between rounds, so each slice is checked alone. The slices need all ten
    // entries, hence the assert.
    ASSERT_EQ(drawn.size(), 10u);
    EXPECT_EQ(std::set<int>(drawn.begin(), drawn.begin() + 4).size(), 4u);
    EXPECT_EQ(std::set<int>(drawn.begin() + 4, drawn.begin() + 8).size(), 4u);
    EXPECT_EQ(std::set<int>(drawn.begin() + 8, drawn.end()).size(), 2u);
    // One message for each fresh round: before the fifth draw and before the ninth.
    EXPECT_EQ(log->CountContaining("More pupils than student model templates"), 2u);
}

// An empty pool has no round to restart, so the list comes back empty and a single Next() gives -1
// as its no-template value.
TEST_F(StudentModelTest, NoTemplatesDrawsNothing) {
    EXPECT_TRUE(StudentModelDraw::DrawDistinct(3, 0).empty());
    EXPECT_EQ(StudentModelDraw(0).Next(), -1);
    EXPECT_GE(log->Count(engine::LogLevel::Error), 1u);
}

TEST_F(StudentModelTest, EveryTemplateCanBeDrawnFirst) {
    std::set<int> first;
    // Each seed starts a new draw and takes only its first index. At even odds, missing one of the
    // twelve in 400 tries has a chance of about 12 * (11/12)^400, practically nil, so a failure
    // points to an index that cannot come first.
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        engine::Random::InitState(seed);
        first.insert(StudentModelDraw(12).Next());
    }
    EXPECT_EQ(first.size(), 12u);
}

// The authored pool.

TEST_F(StudentModelTest, PoolHoldsTwelveDistinctPupils) {
    const auto& looks = content::students::PupilLooks();
    ASSERT_GE(looks.size(), 12u);
    std::set<std::string> names;
    // The visible traits that tell pupils apart: skin, hair and top colour, hair style, glasses
    // and skirt. Two pupils who differ in anything else still count as the same look.
    std::set<std::tuple<unsigned, unsigned, unsigned, int, bool, bool>> appearances;
    // Packs a colour into 24 bits, so (1, 0, 0) becomes 0xFF0000. Fractions are cut off, and
    // colours that differ by less than one step of 255 can count as equal.
    auto hex = [](const engine::Color& c) {
        return (unsigned(c.r * 255) << 16) | (unsigned(c.g * 255) << 8) | unsigned(c.b * 255);
    };
    for (const auto& p : looks) {
        names.insert(p.name);
        appearances.insert({hex(p.look.skin), hex(p.look.hair), hex(p.look.top),
                            static_cast<int>(p.look.hairStyle), p.look.glasses, p.look.skirt});
    }
    EXPECT_EQ(names.size(), looks.size());
    EXPECT_EQ(appearances.size(), looks.size()) << "no two pupils look the same";
}

TEST_F(StudentModelTest, LevelPupilsGetDistinctModelsAtTheirSlots) {
    const std::vector<engine::Prefab> templates = content::students::StudentModelTemplates();
    std::string error;
    // The smallest controller the test needs, one trigger and one state; the pupils only have to
    // carry it, not play it.
    auto controller = engine::AnimatorController::FromJson(
        R"({"parameters": [{"name": "Happy", "type": "Trigger"}], "states": [{"name": "Idle"}]})", "Pupils",
        &error);
    ASSERT_TRUE(controller) << error;

    std::vector<StudentSlotPlacement> slots;
    // Each slot has its own marker at x = i, so a model's position tells which slot it was placed
    // for.
    for (int i = 0; i < 12; ++i) {
        GameObject* slot = GameObject::Create("Slot" + std::to_string(i));
        GameObject* pos = GameObject::Create("ModelPos", slot->transform());
        pos->transform()->SetPosition({float(i), 0, 2});
        slots.push_back({slot->transform(), pos->transform()});
    }
    const std::vector<StudentModel*> models = StudentModelDraw::SpawnModels(templates, slots, controller);
    ASSERT_EQ(models.size(), slots.size());
    std::set<std::string> names;
    for (std::size_t i = 0; i < models.size(); ++i) {
        StudentModel* m = models[i];
        // Stops at a missing model, since the checks below all dereference it.
        ASSERT_NE(m, nullptr);
        names.insert(m->studentName);
        // The model hangs under the slot itself, not under the marker; the marker only supplies
        // the position.
        EXPECT_EQ(m->transform()->parent(), slots[i].slot);
        EXPECT_NEAR(m->transform()->position().x, float(i), 1e-5f);
        ASSERT_TRUE(m->animator);
        // All models must share the one controller passed in, and not each get a copy.
        EXPECT_EQ(m->animator->controller(), controller);
        EXPECT_EQ(m->expressions.size(), static_cast<std::size_t>(kExpressionCount));
        EXPECT_FALSE(m->stains.empty());
        EXPECT_GE(m->bagMaterials.size(), 2u);
        EXPECT_TRUE(m->bagRenderer && m->bag && m->paperInHand && m->pen && m->practicleContainer);
        EXPECT_EQ(m->Expression(), Expression::Idle);
    }
    EXPECT_EQ(names.size(), 12u) << "two pupils of one level never share a model";
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

} // namespace
