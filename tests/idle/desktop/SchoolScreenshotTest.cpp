// The school as a player sees it, rendered offscreen: the hall with students
// in the admission line, and the counter view with a card up.
#include "content/Scenes.h"
#include "idle/AdmisstionSheet.h"
#include "idle/IdleGameController.h"
#include "idle/StudentHandler.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Palette.h"
#include "game/progress/GameData.h"
#include "platform/desktop/DesktopPlatform.h"
#include "services/ZPRemoteConfig.h"
#include "tests/support/EngineTest.h"
#include "tests/support/desktop/OffscreenShot.h"

#include <cstdlib>
#include <set>

using namespace engine;

namespace {

using sdtest::HexRgb;
using sdtest::Near;
using sdtest::Rgb;

class SchoolScreenshotTest : public sdtest::EngineTest, protected sdtest::OffscreenShot {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenOffscreen());
        PlayerPrefs::Open(dataDir.path());
        GameData::ResetMemoryState();
        GameData::SetCharacterType(CharacterType::Female);
        ZPRemoteConfig::schl_timerad = 100000;
        content::RegisterScenes(rt);
        rt.LoadScene(content::kSchoolScene);
        Frames(1);
    }
    void TearDown() override {
        ZPRemoteConfig::ResetToDefaults();
        PlayerPrefs::Close();
    }

    void Shoot() {
        Frames(2);
        ASSERT_TRUE(ShootTo(rt, dataDir / "shot.png"));
    }
    Camera* MainCamera() {
        for (Camera* c : rt.FindObjectsOfType<Camera>())
            if (c->gameObject()->CompareTag("MainCamera")) return c;
        return nullptr;
    }
};

TEST_F(SchoolScreenshotTest, StudentsStandInTheAdmissionLine) {
    Advance(24); // four arrivals, the last one at its slot
    StudentHandler* handler = StudentHandler::instance.get();
    ASSERT_NE(handler, nullptr);
    ASSERT_EQ(handler->lineLength(), 4);
    Shoot();
    std::set<int> colours;
    for (std::size_t i = 0; i < pixels.size(); i += 3 * 89)
        colours.insert((pixels[i] / 16) << 8 | (pixels[i + 1] / 16) << 4 | (pixels[i + 2] / 16));
    EXPECT_GT(colours.size(), 12u) << "a lit school, not a blank frame";
    Camera* cam = MainCamera();
    ASSERT_NE(cam, nullptr);
    // The heads of the students in view are drawn over the floor.
    const Rgb floor = HexRgb(palette::kFloor);
    int drawn = 0, inView = 0;
    for (std::size_t k = 0; k < handler->admisionParent->childCount(); ++k) {
        const Vector3 head = handler->admisionParent->GetChild(k)->position() + Vector3(0, 1.05f, 0);
        const Vector3 p = cam->WorldToScreenPoint(head);
        if (p.z <= 0 || p.x < 0 || p.x >= w || p.y < 0 || p.y >= h) continue;
        ++inView;
        drawn += !Near(AtScreen({p.x, p.y}), floor, 24);
    }
    EXPECT_GE(inView, 3) << "the line is in the picture";
    EXPECT_EQ(drawn, inView);
    // The cash on its navy badge, top right.
    EXPECT_TRUE(Near(AtScreen({float(w) - 40, float(h) - 44}), HexRgb(palette::kNavy), 14));
}

TEST_F(SchoolScreenshotTest, TheCounterViewShowsTheCard) {
    Advance(8);
    IdleGameController& c = *IdleGameController::Instance;
    c.GoToCounter();
    Advance(2.2);
    c.TapToContinue();
    Advance(3.5);
    ASSERT_TRUE(c.admisstionSheet->awaitingDecision());
    Shoot();
    // The cream card in the middle, its green admit button low on its right.
    EXPECT_TRUE(Near(AtScreen({float(w) / 2 - 120, float(h) / 2 + 60}), HexRgb(palette::kCream), 16));
}

} // namespace
