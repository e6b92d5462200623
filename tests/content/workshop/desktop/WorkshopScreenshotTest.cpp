// The workshop as a player sees it, rendered offscreen: the teacher with a
// stack on the back and a helper at work.
#include "content/Scenes.h"
#include "content/workshop/WorkshopController.h"
#include "content/workshop/WorkshopSave.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Palette.h"
#include "game/progress/GameData.h"
#include "hopper/Gathering/GatherableSource.h"
#include "hopper/Items/Item.h"
#include "hopper/Storage/Inventory.h"
#include "hopper/Workers/WorkerMover.h"
#include "platform/desktop/DesktopPlatform.h"
#include "tests/support/EngineTest.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include <cstdlib>
#include <set>

using namespace engine;
using content::workshop::WorkshopController;
using content::workshop::WorkshopSave;

namespace {

struct Rgb {
    int r, g, b;
};

// Splits a 0xRRGGBB number into its channels: 0x102030 gives 16, 32, 48.
Rgb HexRgb(unsigned hex) {
    return {int((hex >> 16) & 255), int((hex >> 8) & 255), int(hex & 255)};
}

// The tolerance holds for each channel by itself and includes its limit: with 40, a red of 100
// matches 140 but not 141.
bool Near(Rgb a, Rgb b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// Runs the workshop on the desktop platform with an offscreen video driver, and keeps the last
// shot as RGB bytes for the tests to sample.
class WorkshopScreenshotTest : public sdtest::EngineTest {
protected:
    void SetUp() override {
        // Must come before the platform opens. The last argument of 0 leaves a driver already
        // chosen in the environment as it is.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::DesktopOptions o;
        o.audio = false;
        o.screenshotPath = "unused";
        ASSERT_TRUE(desk.Open(o));
        PlayerPrefs::Open(dataDir.path());
        GameData::ResetMemoryState();
        WorkshopSave::ResetForNewRun();
        content::RegisterScenes(rt);
        rt.LoadScene(content::kWorkshopScene);
        Frames(2);
    }
    void TearDown() override {
        WorkshopSave::ResetForNewRun();
        PlayerPrefs::Close();
    }
    // Renders to a PNG and reads that file back, so the checks see what was saved. With
    // SD_SHOT_DIR set, a copy named after the running test is kept there. An ASSERT that fails in
    // here ends this function and not the calling test.
    void Shoot() {
        Frames(2);
        desk.Render(rt);
        const std::string path = dataDir / "shot.png";
        ASSERT_TRUE(desk.SaveScreenshot(path));
        if (const char* keep = std::getenv("SD_SHOT_DIR"))
            desk.SaveScreenshot(std::string(keep) + "/" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
        int n = 0;
        // The final 3 asks for RGB whatever the file holds, which is why the buffer is w * h * 3
        // bytes long.
        stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 3);
        ASSERT_NE(data, nullptr);
        pixels.assign(data, data + std::size_t(w) * h * 3);
        stbi_image_free(data);
    }
    // Needs a shot taken first. Screen y counts up from the bottom and image rows count down from
    // the top, so y is turned over: in a picture 960 high, y = 0 reads row 959. Points outside are
    // moved to the nearest edge.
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

TEST_F(WorkshopScreenshotTest, TheTeacherCarriesAStackAndAHelperWorks) {
    WorkshopController& c = *WorkshopController::Instance;
    // The press open and its helper hired; paper on the teacher's back.
    int helper = -1;
    // The first station whose tuning gives it a worker.
    for (std::size_t i = 0; i < c.data.stations.size() && helper < 0; ++i)
        if (c.data.stations[i].workers > 0) helper = static_cast<int>(i);
    ASSERT_GE(helper, 0);
    c.OpenStation(0);
    c.OpenStation(helper);
    auto pool = c.sources.front()->GatherableDefinition->GatheringOutputItemPool;
    for (int i = 0; i < 6; ++i)
        c.playerInventory->Add(pool->Get());
    // Time for the six sheets to settle on the back and for the helper to get going before the
    // picture is taken.
    Advance(3);
    Shoot();
    std::set<int> colours;
    // Takes one pixel in 89; the step is a multiple of 3, so i stays on a red byte. Dividing by 16
    // merges nearly equal shades, and the three results are packed into one number: (255, 128, 0)
    // becomes 15, 8, 0, stored as 3968.
    for (std::size_t i = 0; i < pixels.size(); i += 3 * 89)
        colours.insert((pixels[i] / 16) << 8 | (pixels[i + 1] / 16) << 4 | (pixels[i + 2] / 16));
    EXPECT_GT(colours.size(), 12u) << "a lit workshop, not a blank frame";
    Camera* cam = MainCamera();
    ASSERT_NE(cam, nullptr);
    // The top of the stack is drawn in the paper's white, in the picture.
    const auto& stack = c.playerInventory->_inventoryVisible.Items;
    ASSERT_EQ(stack.size(), 6u);
    // A little above the top sheet's own position, so that the point falls on its upper face.
    const Vector3 top = cam->WorldToScreenPoint(stack.back()->transform()->position() + Vector3(0, 0.03f, 0));
    // A positive z means in front of the camera. The point has to be inside the picture, or
    // AtScreen would read an edge pixel in its place.
    ASSERT_TRUE(top.z > 0 && top.x >= 0 && top.x < w && top.y >= 0 && top.y < h);
    EXPECT_TRUE(Near(AtScreen({top.x, top.y}), HexRgb(palette::kChalk), 40));
    // The helper is somewhere on the floor, drawn over it.
    const auto workers = c.workerManager->activeEmployees();
    ASSERT_EQ(workers.size(), 1u);
    const Vector3 body =
        cam->WorldToScreenPoint(workers.front()->transform()->position() + Vector3(0, 0.6f, 0));
    // The helper moves about and may be out of the picture; then the colour check is left out and
    // the test does not fail for it.
    if (body.z > 0 && body.x >= 0 && body.x < w && body.y >= 0 && body.y < h) {
        EXPECT_FALSE(Near(AtScreen({body.x, body.y}), HexRgb(palette::kFloor), 16));
    }
    // The cash on its navy badge, top right.
    EXPECT_TRUE(Near(AtScreen({float(w) - 40, float(h) - 44}), HexRgb(palette::kNavy), 14));
}

} // namespace
