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

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include <cstdlib>
#include <set>

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb HexRgb(unsigned hex) {
    return {int((hex >> 16) & 255), int((hex >> 8) & 255), int(hex & 255)};
}

bool Near(Rgb a, Rgb b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

class SchoolScreenshotTest : public sdtest::EngineTest {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::DesktopOptions o;
        o.audio = false;
        o.screenshotPath = "unused";
        ASSERT_TRUE(desk.Open(o));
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
        desk.Render(rt);
        const std::string path = dataDir / "shot.png";
        ASSERT_TRUE(desk.SaveScreenshot(path));
        if (const char* keep = std::getenv("SD_SHOT_DIR"))
            desk.SaveScreenshot(std::string(keep) + "/" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
        int n = 0;
        stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 3);
        ASSERT_NE(data, nullptr);
        pixels.assign(data, data + std::size_t(w) * h * 3);
        stbi_image_free(data);
    }
    Rgb AtScreen(Vector2 p) const {
        const int x = std::clamp(int(p.x), 0, w - 1), y = std::clamp(h - 1 - int(p.y), 0, h - 1);
        const std::size_t i = (std::size_t(y) * w + x) * 3;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    Camera* MainCamera() {
        for (Camera* c : rt.FindObjectsOfType<Camera>())
            if (c->gameObject()->CompareTag("MainCamera")) return c;
        return nullptr;
    }

    platform::DesktopPlatform desk;
    std::vector<unsigned char> pixels;
    int w = 0, h = 0;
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
