/*
 * Exercises the small background parts of the school: a wanderer, fading by distance, a label
 * facing the camera, a wiped dirt mask, a coin burst, the cash text and an animated panel. No
 * scene is loaded; each test builds the few objects it needs. Several add the component to an
 * inactive object, fill its fields and then activate it, so its start-up code finds them set.
 * Results are read after stepping simulated time, or straight after a call where the effect must
 * be immediate. Cash and the time scale are static, so tests that depend on them set them first.
 */
#include "idle/AIWander.h"
#include "idle/CashCase.h"
#include "idle/FaceCamera.h"
#include "idle/HintCollectionControll.h"
#include "idle/SolarPanel.h"
#include "idle/UIAnimate.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progress/GameData.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class AmbienceTest : public sdtest::EngineTest {};

TEST_F(AmbienceTest, WandererWithOnePointStandingOnItTakesItAndIdles) {
    auto* point = GameObject::Create("Point");
    point->transform()->SetPosition({2, 0, 3});
    auto* go = GameObject::Create("Wanderer");
    go->SetActive(false);
    auto* w = go->AddComponent<AIWander>();
    w->targetPositions.push_back(point->transform());
    go->SetActive(true); // placed on its one point at creation
    EXPECT_EQ(go->transform()->position(), Vector3(2, 0, 3));
    EXPECT_EQ(w->PickTarget(), point->transform()); // ten tries, then the tenth whatever its distance
    Advance(12);
    EXPECT_EQ(go->transform()->position(), Vector3(2, 0, 3));
}

TEST_F(AmbienceTest, WandererWithoutPointsJustWaits) {
    auto* go = GameObject::Create("Wanderer");
    auto* w = go->AddComponent<AIWander>();
    EXPECT_EQ(w->PickTarget(), nullptr);
    Advance(10); // no empty random range, no crash
}

TEST(PlayerTransparencyTest, AlphaByDistance) {
    // (distance, alpha) with min 1.5 and max 4
    const std::pair<float, float> cases[] = {{1.0f, 0}, {1.5f, 0}, {2.75f, 0.5f}, {4, 1}, {9, 1}};
    // Between the limits alpha is linear: (2.75 - 1.5) / (4 - 1.5) = 0.5. Outside them it is
    // clamped, so 1 gives 0 and 9 gives 1.
    for (auto [d, a] : cases)
        EXPECT_FLOAT_EQ(PlayerTransparency::AlphaAt(d, 1.5f, 4), a) << d;
    EXPECT_EQ(PlayerTransparency::AlphaAt(3, 2, 2), 0) << "equal distances: no division by zero";
}

TEST_F(AmbienceTest, FaceCameraLiesParallelToTheScreen) {
    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->transform()->SetEulerAngles({50, 20, 0});
    auto* label = GameObject::Create("Label");
    label->transform()->SetPosition({5, 1, 5});
    label->AddComponent<FaceCamera>();
    Frames(2);
    // The dot product of two unit vectors is 1 when they point the same way. The label stands off
    // the camera's axis, so turning it towards the camera's position instead of copying its
    // direction would fail here.
    EXPECT_NEAR(glm::dot(label->transform()->forward(), cam->transform()->forward()), 1, 1e-4f);
}

SolarPanel* MakePanel(Runtime& rt, DirtMask base, DirtMask brush) {
    auto* go = GameObject::Create("Panel");
    go->SetActive(false);
    auto* p = go->AddComponent<SolarPanel>();
    p->dirtMaskTextureBase = std::move(base);
    p->dirtBrush = std::move(brush);
    go->SetActive(true);
    (void)rt;
    return p;
}

TEST_F(AmbienceTest, WipingTheSameSpotTwiceWithHalfABrushLeavesAQuarter) {
    SolarPanel* p = MakePanel(rt, DirtMask(40, 40, 1), DirtMask(4, 4, 0.5f));
    p->Stamp(20, 20);
    p->Stamp(20, 20);
    EXPECT_FLOAT_EQ(p->dirtMaskTexture().at(20, 20), 0.25f);
    EXPECT_FLOAT_EQ(p->dirtMaskTexture().at(5, 5), 1);
    // The brush multiplies: 1 * 0.5 * 0.5 = 0.25. Its 16 pixels each lose 0.75, so 1588 of 1600
    // remain, or 0.9925.
    EXPECT_NEAR(p->GetDirtAmount(), (1600 - 16 * 0.75f) / 1600, 1e-5f);
}

TEST_F(AmbienceTest, SmallFingerMovesDoNotWipe) {
    SolarPanel* p = MakePanel(rt, DirtMask(100, 100, 1), DirtMask(2, 2, 0));
    p->WipeAt({0.5f, 0.5f});
    const float after = p->GetDirtAmount();
    EXPECT_LT(after, 1);
    p->WipeAt({0.53f, 0.53f}); // 3 + 3 pixels: under 7
    EXPECT_EQ(p->GetDirtAmount(), after);
    // The distance is counted from the last wipe at 0.5, not from the ignored touch at 0.53.
    // Measured from there it would be just 2 + 0 pixels, and a slow finger would not wipe at all.
    p->WipeAt({0.55f, 0.53f}); // 5 + 3: a wipe
    EXPECT_LT(p->GetDirtAmount(), after);
}

TEST_F(AmbienceTest, StampsAtTheEdgeAreClippedAndACleanMaskReadsZero) {
    SolarPanel* p = MakePanel(rt, DirtMask(10, 10, 1), DirtMask(6, 6, 0));
    // Two centres lie on corner pixels and two lie outside the mask altogether. The 6 by 6 brush
    // reaches about 3 pixels from its centre, so none of these stamps touches (5, 5).
    for (auto [x, y] : {std::pair{0, 0}, {9, 9}, {-3, 5}, {12, 12}})
        p->Stamp(x, y); // nothing written outside the mask
    EXPECT_FLOAT_EQ(p->dirtMaskTexture().at(0, 0), 0);
    EXPECT_FLOAT_EQ(p->dirtMaskTexture().at(9, 9), 0);
    EXPECT_FLOAT_EQ(p->dirtMaskTexture().at(5, 5), 1);
    SolarPanel* clean = MakePanel(rt, DirtMask(4, 4, 0), DirtMask(2, 2, 0));
    EXPECT_EQ(clean->GetDirtAmount(), 0);
}

TEST_F(AmbienceTest, CoinFountainPaysOnePerCoinAndHidesAtTheNinth) {
    GameData::SetCash(0);
    auto* fountain = GameObject::Create("Fountain");
    fountain->SetActive(false);
    auto* start = GameObject::Create("Start");
    auto* centre = GameObject::Create("Centre");
    auto* hud = GameObject::Create("Hud");
    auto* target = GameObject::Create("Target", hud->transform());
    target->transform()->SetPosition({0, 5, 0});
    // Ten coins get ten spots to burst out to, so each coin has a place of its own. The coins
    // start switched off under the fountain.
    for (int i = 0; i < 10; ++i) {
        GameObject::Create("Coin", fountain->transform())->SetActive(false);
        GameObject::Create("Spot", centre->transform())->transform()->SetPosition({float(i) * 0.2f, 1, 0});
    }
    auto* f = fountain->AddComponent<HintCollectionControll>();
    f->StartingPosition = start->transform();
    f->CentrePosition = centre->transform();
    f->TargetPosition = target->transform();
    fountain->SetActive(true);
    Advance(3);
    EXPECT_EQ(GameData::Cash(), 10);
    EXPECT_FALSE(fountain->activeSelf());
    EXPECT_EQ(f->index2, 10);
}

TEST_F(AmbienceTest, FountainDoesNotStartWhileTimeIsFrozen) {
    GameData::SetCash(0);
    auto* fountain = GameObject::Create("Fountain");
    fountain->SetActive(false);
    auto* start = GameObject::Create("Start");
    auto* centre = GameObject::Create("Centre");
    GameObject::Create("Spot", centre->transform());
    GameObject::Create("Coin", fountain->transform());
    auto* f = fountain->AddComponent<HintCollectionControll>();
    f->StartingPosition = start->transform();
    f->CentrePosition = centre->transform();
    f->TargetPosition = start->transform();
    Time::SetTimeScale(0);
    fountain->SetActive(true);
    Advance(2);
    EXPECT_EQ(f->index, 0);
    // The same two seconds that did nothing at scale 0 are enough now, so the fountain's wait runs
    // on scaled time and goes on once the scale returns.
    Time::SetTimeScale(1);
    Advance(2);
    EXPECT_EQ(f->index, 1);
}

TEST_F(AmbienceTest, CashBarShowsDollarsAndFollowsTheCounter) {
    GameData::SetCash(0);
    auto* go = GameObject::Create("Bar");
    auto* text = go->AddComponent<Text>();
    go->SetActive(false);
    go->AddComponent<CashBar>()->cashText = text;
    go->SetActive(true);
    EXPECT_EQ(text->text(), "$0");
    // No frame is stepped before the next check, so the bar has to change its text inside this
    // call rather than by polling.
    GameData::SetCash(125);
    EXPECT_EQ(text->text(), "$125");
}

TEST_F(AmbienceTest, PanelWithoutPosesOnlyWarns) {
    auto* go = GameObject::Create("Panel");
    go->AddComponent<RectTransform>();
    go->transform()->SetLocalPosition({3, 4, 0});
    go->SetActive(false);
    go->AddComponent<UIAnimate>();
    go->SetActive(true);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "Start/End transforms not assigned."));
    EXPECT_EQ(go->transform()->localPosition(), Vector3(3, 4, 0));
}

} // namespace
