/*
 * Drives the component that builds tweens from a list of descriptions. A helper fills in a
 * description, another attaches the component with its list, and the tests then play, pause and
 * restart entries by id while stepping frames. They check auto-play, kept and auto-killed tweens,
 * ids shared between components, and what happens when a binding is missing or the object is
 * destroyed.
 */
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class TweenAnimationTest : public sdtest::EngineTest {
protected:
    GameObject* go = nullptr;
    // The list is filled while the build scope is still open, and the scope closes on return;
    // tests can check the effects of auto-play straight after this call. The object is created
    // once, so a second call adds another component to the same object.
    TweenAnimation* Make(std::vector<TweenAnimationDesc> descs) {
        Runtime::BuildScope scope(rt);
        if (!go) go = GameObject::Create("badge");
        auto* anim = go->AddComponent<TweenAnimation>();
        anim->animations = std::move(descs);
        return anim;
    }
    static TweenAnimationDesc Desc(std::string id, TweenAnimationType type, Vector3 end, bool autoPlay) {
        TweenAnimationDesc d;
        d.id = std::move(id);
        d.type = type;
        d.endValue = end;
        d.duration = 1;
        d.ease = Ease::Linear;
        d.autoPlay = autoPlay;
        return d;
    }
};

TEST_F(TweenAnimationTest, AutoPlayAndPlayById) {
    auto* anim = Make({Desc("Appear", TweenAnimationType::Scale, Vector3(2), true),
                       Desc("Escape", TweenAnimationType::LocalMove, Vector3(0, 0, 4), false)});
    rt.StepFrames(2, 0.25);
    // Scale goes from 1 to 2 and is half way; the move has not begun because its description does
    // not play by itself.
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().z, 0);
    anim->DOPlayById("Escape");
    rt.StepFrames(2, 0.25);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().z, 2);
    anim->DOPauseById("Escape");
    rt.StepFrames(2, 0.25);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().z, 2);
    anim->DOPlayById("missing"); // no such id: nothing happens
}

TEST_F(TweenAnimationTest, RestartAfterAutoKillRebuildsFromCurrentValues) {
    auto* anim = Make({Desc("Appear", TweenAnimationType::Scale, Vector3(1), true)});
    go->transform()->SetLocalScale(Vector3(0));
    Advance(1.5, 0.25);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1);
    EXPECT_FALSE(anim->GetTween("Appear").IsActive()); // auto-killed
    go->transform()->SetLocalScale(Vector3(0));
    // The finished tween is gone, so a restart builds a new one from the current scale of 0: half
    // way to 1 is 0.5.
    anim->DORestartById("Appear");
    rt.StepFrames(2, 0.25);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.5f);
}

TEST_F(TweenAnimationTest, KeptTweenRestartsFromItsStart) {
    auto desc = Desc("Shoot", TweenAnimationType::LocalMove, Vector3(0, 0, -1), true);
    // Keeps the finished tween, so the restart below rewinds it. The position returns to 0 at
    // once, before another frame is stepped.
    desc.autoKill = false;
    desc.relative = true;
    auto* anim = Make({desc});
    Advance(1.5, 0.25);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().z, -1);
    anim->DORestartById("Shoot");
    EXPECT_FLOAT_EQ(go->transform()->localPosition().z, 0);
    rt.StepFrames(2, 0.25);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().z, -0.5f);
}

TEST_F(TweenAnimationTest, ComponentsOnOneObjectShareIds) {
    auto* first = Make({Desc("Spray", TweenAnimationType::LocalMove, Vector3(1, 0, 0), false)});
    auto* second = Make({Desc("Spray", TweenAnimationType::Scale, Vector3(3), false)});
    (void)second;
    // Called on one component, yet it starts the matching id on both: x reaches 0.5 of 1 and the
    // scale is half way from 1 to 3.
    first->DORestartById("Spray");
    rt.StepFrames(2, 0.25);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2);
}

TEST_F(TweenAnimationTest, FromTargetAndColour) {
    auto* other = GameObject::Create("other");
    Color tint = Color::White();
    auto fade = Desc("Fade", TweenAnimationType::Fade, Vector3(0), true);
    fade.endFloat = 0;
    // The bindings refer to the local tint, which has to outlive the frames in which the fade
    // runs.
    fade.getColor = [&] { return tint; };
    fade.setColor = [&](const Color& c) { tint = c; };
    auto from = Desc("Pop", TweenAnimationType::Scale, Vector3(0), true);
    // The given value becomes the start and the current scale of 1 the end. The tween acts on the
    // other object, not on the one that carries the component.
    from.isFrom = true;
    from.target = other->transform();
    Make({fade, from});
    EXPECT_FLOAT_EQ(other->transform()->localScale().x, 0); // jumps to the from value
    rt.StepFrames(2, 0.25);
    EXPECT_FLOAT_EQ(tint.a, 0.5f);
    EXPECT_FLOAT_EQ(other->transform()->localScale().x, 0.5f);
}

TEST_F(TweenAnimationTest, ColourWithoutBindingIsReported) {
    // No colour getter or setter is set here, so the entry is logged and no tween is made.
    Make({Desc("Tint", TweenAnimationType::Color, Vector3(0), true)});
    EXPECT_TRUE(log->Contains("needs a colour"));
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 0);
}

TEST_F(TweenAnimationTest, DestroyingTheObjectKillsItsTweens) {
    int completes = 0;
    auto d = Desc("Appear", TweenAnimationType::Scale, Vector3(2), true);
    d.onComplete = [&] { ++completes; };
    Make({d});
    rt.Step(0.25);
    Destroy(go);
    Advance(2, 0.25);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 0);
}

} // namespace
