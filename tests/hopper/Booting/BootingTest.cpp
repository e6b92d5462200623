#include "engine/core/Application.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "hopper/Booting/FrameRateUnlocker.h"
#include "hopper/Booting/GameBooter.h"
#include "hopper/Booting/LoadingScreenTween.h"
#include "hopper/Data/AutomaticSaveLoad.h"
#include "hopper/Data/IntVariable.h"
#include "tests/support/EngineTest.h"

#include <cmath>

namespace {

using namespace Hopper;

class BootingTest : public sdtest::EngineTest {
protected:
    BootingTest() {
        rt.RegisterScene(0, "Splash", [this](engine::Scene&) {
            auto* go = engine::GameObject::Create("Booter");
            bar = go->AddComponent<engine::Image>();
            bar->SetFillAmount(0);
            booter = go->AddComponent<Booting::GameBooter>();
            booter->LoadingLevelName = "Game";
            booter->SetSaveManager(&manager);
            booter->SetProgressBarImage(bar);
            if (withSaver)
                engine::GameObject::Create("Saver")->AddComponent<Data::AutomaticSaveLoad>()->SetSaveManager(
                    &manager);
        });
        rt.RegisterScene(1, "Game", [](engine::Scene&) { engine::GameObject::Create("Level"); });
    }

    void Boot() {
        rt.LoadScene(0);
        rt.ProcessPendingLoad();
    }

    Data::IntVariable cash{"Cash", "cash", 3};
    Data::SaveManager manager{{&cash}};
    bool withSaver = true;
    engine::Image* bar = nullptr;
    Booting::GameBooter* booter = nullptr;
};

TEST_F(BootingTest, LoadsTheSceneOnceTheSaveIsRestored) {
    Boot();
    Frames(1); // starts: the saver restores, the booter waits a frame
    EXPECT_TRUE(manager.restoreFinished());
    EXPECT_EQ(rt.activeScene().name(), "Splash");
    Frames(1); // the load is requested, held back, and its progress shown
    EXPECT_EQ(rt.activeScene().name(), "Splash");
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.9f);
    Frames(1); // activation was allowed at 0.9: the scene switches
    EXPECT_EQ(rt.activeScene().name(), "Game");
    EXPECT_NE(rt.Find("Level"), nullptr);
    // The saver survives the change and still saves.
    cash.SetRuntimeValue(8);
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    EXPECT_TRUE(std::filesystem::exists(dataDir / "gamedata.json"));
}

TEST_F(BootingTest, NeverLoadsWithoutARestore) {
    withSaver = false;
    Boot();
    Frames(120);
    EXPECT_EQ(rt.activeScene().name(), "Splash");
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);
    // A restore from anywhere lets it go on.
    manager.RestoreAll();
    Frames(2);
    EXPECT_EQ(rt.activeScene().name(), "Game");
}

// The run's one restore happened in an earlier scene (the game's save
// restores on the first frame): a booter built later goes on all the same.
TEST_F(BootingTest, ABooterEnabledAfterTheRestoreLoadsItsScene) {
    withSaver = false;
    manager.RestoreAll();
    Boot();
    Frames(3);
    EXPECT_EQ(rt.activeScene().name(), "Game");
}

TEST_F(BootingTest, FrameRateIsSetAtCreation) {
    engine::Application::SetTargetFrameRate(-1);
    {
        engine::Runtime::BuildScope scope(rt);
        engine::GameObject::Create("Fps")->AddComponent<Booting::FrameRateUnlocker>()->SetTargetFrameRate(
            120);
    }
    EXPECT_EQ(engine::Application::targetFrameRate(), 120);
    engine::GameObject::Create("Fps2")->AddComponent<Booting::FrameRateUnlocker>();
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
}

// The loading figure's loop, sampled where the sequence's own InCubic ease
// puts the ends of its steps: sequence time s is reached at real time
// 2.4 * cbrt(s / 2.4).
class LoadingScreenTweenTest : public sdtest::EngineTest {
protected:
    void StepTo(double seconds) {
        while (now + 1e-9 < seconds) {
            const double dt = std::min(1.0 / 60.0, seconds - now);
            rt.Step(dt);
            now += dt;
        }
    }
    static double RealTimeOf(double sequenceTime) { return 2.4 * std::cbrt(sequenceTime / 2.4); }
    double now = 0;
};

TEST_F(LoadingScreenTweenTest, SquashJumpAndFallLoopingUntilDestroyed) {
    auto* go = engine::GameObject::Create("Figure");
    go->transform()->SetLocalPosition(engine::Vector3(10, 20, 0));
    go->AddComponent<Booting::LoadingScreenTween>();
    rt.Step(0); // Start builds the sequence
    const struct {
        double sequenceTime;
        engine::Vector3 position;
        engine::Vector3 scale;
    } table[] = {
        {1.2, {10, 20, 0}, {1.3f, 0.8f, 1}},
        {1.8, {10, 170, 0}, {0.7f, 2, 1}},
        {2.4 - 1e-4, {10, 20, 0}, {1, 1, 1}},
    };
    for (int loop = 0; loop < 2; ++loop) {
        for (const auto& row : table) {
            StepTo(loop * 2.4 + RealTimeOf(row.sequenceTime));
            const engine::Vector3 p = go->transform()->localPosition();
            const engine::Vector3 s = go->transform()->localScale();
            SCOPED_TRACE("loop " + std::to_string(loop) + " at sequence time " +
                         std::to_string(row.sequenceTime));
            EXPECT_NEAR(p.y, row.position.y, 0.5f);
            EXPECT_NEAR(s.x, row.scale.x, 0.01f);
            EXPECT_NEAR(s.y, row.scale.y, 0.01f);
        }
    }
    EXPECT_GE(engine::Tweens::TotalPlayingTweens(), 1);
    engine::Destroy(go);
    rt.Step(1.0 / 60.0);
    EXPECT_EQ(engine::Tweens::TotalPlayingTweens(), 0);
}

} // namespace
