// Every sprite id the game can show must have a picture: the ids the shipped
// data names, the ones the built scenes and level templates carry, and the
// ones the code spells out. A new id without a picture fails here, before a
// player meets a blank rectangle.
#include "content/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteIds.h"
#include "engine/serialization/JsonFile.h"
#include "engine/ui/Image.h"
#include "game/flow/GameManager.h"
#include "game/levels/checks/CheckTheBagTuning.h"
#include "game/levels/students/StudentModel.h"
#include "game/medals/LeaderboardManager.h"
#include "game/progress/GameData.h"
#include "game/progress/LevelTemplates.h"
#include "game/selection/ClassSelection.h"
#include "game/selection/MiniGameCatalogue.h"
#include "game/selection/SwipeController.h"
#include "game/settings/Settings.h"
#include "game/skins/SkinCatalogue.h"
#include "game/skins/Teacher.h"
#include "platform/desktop/ProceduralTextures.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

namespace {

namespace fs = std::filesystem;
namespace sprites = engine::sprites;

// Sprite id -> where it was found (the first place).
using Named = std::map<std::string, std::string>;

// An empty id means no picture is asked for, so it is dropped. emplace leaves an id that is
// already in the map alone, so a failure names the place that was scanned first.
void Add(Named& ids, const std::string& id, const std::string& where) {
    if (!id.empty()) ids.emplace(id, where);
}

// A failed id does not end the loop, so one run lists all the ids without a picture. An empty map
// passes, which is why the callers first check that their scan found something.
void ExpectAllDrawn(const Named& ids) {
    for (const auto& [id, where] : ids) {
        platform::Picture p;
        EXPECT_TRUE(platform::DrawProceduralPicture(id, p, 32))
            << "'" << id << "' (" << where << ") has no picture";
    }
}

// Every string under a key that names a picture ("sprite", "levelSprite",
// "img", "labelImg", ...) in every data file shipped under assets/.
void SpritesInJson(const engine::Json& j, const std::string& file, Named& ids) {
    // Walks the tree depth first. Plain values match neither branch and end the recursion, so a
    // string counts only directly under a matching key, not as a bare element of an array.
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            // The test uses a lower-case copy, so "levelSprite" and "sprite" both end in "sprite".
            // The report keeps the key as the file spells it. The unsigned char parameter matters
            // because tolower is undefined for negative values.
            std::string k = key;
            std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return std::tolower(c); });
            if (value.is_string() && (k.ends_with("sprite") || k.ends_with("img")))
                Add(ids, value.get<std::string>(), file + " \"" + key + "\"");
            SpritesInJson(value, file, ids);
        }
    } else if (j.is_array()) {
        for (const auto& v : j)
            SpritesInJson(v, file, ids);
    }
}

// Ids spelled out in the code: literal SetSprite/SetTexture arguments, sprite
// fields given a literal, and literals of a picture family.
Named SpritesInSource() {
    Named ids;
    // Static, so the three patterns are compiled once. In each, group 1 is the id between the
    // quotes. This one needs at least one character there, so a call that clears a sprite with ""
    // is not picked up.
    static const std::regex call(R"re((?:SetSprite|SetTexture)\(\s*"([^"]+)")re");
    // Matches any name ending in "sprite" or "Sprite" that is assigned a literal. A comparison
    // with == does not match, since only spaces may stand between the first = and the quote.
    static const std::regex field(R"re([sS]prite\s*=\s*"([^"]+)")re");
    // The last character may not be a slash. "dot/half" would match, while a bare prefix such as
    // "class/" is skipped: it is only the start of an id built at run time and has no picture of
    // its own.
    static const std::regex family(
        R"re("((?:face|work|class|item|minigame|outfit|dot)/[A-Za-z0-9_/-]*[A-Za-z0-9_-])")re");
    sdtest::ForEachSourceFile({"game", "content", "app", "hopper", "idle"},
                              [&](const std::string& where, const std::string& text) {
                                  // A literal can match two patterns, for instance a family id
                                  // passed to SetSprite. The map keeps it once.
                                  for (const std::regex* re : {&call, &field, &family})
                                      for (auto it = std::sregex_iterator(text.begin(), text.end(), *re);
                                           it != std::sregex_iterator(); ++it)
                                          Add(ids, (*it)[1], where);
                              });
    return ids;
}

// Ids on everything the scene holds now, active or not.
void SpritesInScene(const engine::Runtime& rt, const std::string& where, Named& ids) {
    for (auto* img : rt.FindObjectsOfType<engine::Image>(true))
        Add(ids, img->sprite(), where + ": image " + img->gameObject()->name());
    // A renderer may have no material, hence the null check. A material without a texture gives an
    // empty id, which Add drops.
    for (auto* r : rt.FindObjectsOfType<engine::Renderer>(true))
        if (r->sharedMaterial())
            Add(ids, r->sharedMaterial()->texture(), where + ": material of " + r->gameObject()->name());
    for (auto* ps : rt.FindObjectsOfType<engine::ParticleSystem>(true))
        Add(ids, ps->sprite, where + ": particles " + ps->gameObject()->name());
    for (auto* m : rt.FindObjectsOfType<StudentModel>(true))
        Add(ids, m->faceSprite, where + ": face of " + m->gameObject()->name());
    // The outfits are read from the teacher's own list, so those not worn at the moment are
    // checked too, along with their shop buttons.
    for (auto* t : rt.FindObjectsOfType<Teacher>(true))
        for (const Skin& s : t->skins) {
            Add(ids, s.sprite, where + ": outfit of " + t->gameObject()->name());
            Add(ids, s.buttonSprite, where + ": outfit button of " + t->gameObject()->name());
        }
    for (auto* c : rt.FindObjectsOfType<ClassSelection>(true))
        for (const std::string& s : c->classSprites)
            Add(ids, s, where + ": class offer");
    // Row backgrounds and, below, the page dots are ids held in fields for later use. They need
    // not be on an Image at the time of the scan, so they are read from their owners.
    for (auto* l : rt.FindObjectsOfType<LeaderboardManager>(true)) {
        Add(ids, l->meBg.sprite, where + ": leaderboard row");
        Add(ids, l->otherBg.sprite, where + ": leaderboard row");
    }
    for (auto* s : rt.FindObjectsOfType<SwipeController>(true)) {
        Add(ids, s->barOpen, where + ": page dot");
        Add(ids, s->barClosed, where + ": page dot");
    }
}

TEST(ProceduralPictures, EverySpriteTheShippedDataNamesIsDrawn) {
    Named ids;
    const fs::path root = engine::Resources::root();
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        engine::Json j;
        std::string error;
        // A data file that cannot be read ends the test here, as its ids would otherwise go
        // unchecked without notice.
        ASSERT_TRUE(engine::JsonFile::Read(entry.path().string(), j, error)) << error;
        SpritesInJson(j, fs::relative(entry.path(), root).string(), ids);
    }
    // And the ids the loaders fill in where the data leaves them out.
    for (const auto& g : MiniGameCatalogue::Load().entries)
        Add(ids, g.levelSprite, "mini-game catalogue");
    const SkinCatalogueResult outfits = SkinCatalogue::Load();
    for (const auto* list : {&outfits.male, &outfits.female})
        for (const OutfitData& o : *list) {
            Add(ids, o.skin.sprite, "outfit catalogue");
            Add(ids, o.skin.buttonSprite, "outfit catalogue");
        }
    for (const BagItem& item : CheckTheBagTuningLoader::Load().tuning.items)
        Add(ids, item.sprite, "bag items");
    // Builds an id from every enum value, so a new subject or level type needs a picture even
    // before a data file names it. Science, for example, becomes the class prefix followed by
    // "Science".
    for (int s = 0; s < kSubjectTypeCount; ++s)
        Add(ids, std::string(sprites::kClassPrefix) + std::string(ToString(static_cast<SubjectType>(s))),
            "subjects");
    for (int t = 0; t < kLevelTypeCount; ++t)
        Add(ids, std::string(sprites::kMiniGamePrefix) + std::string(ToString(static_cast<LevelType>(t))),
            "level types");
    for (auto id : sprites::kWorks)
        Add(ids, std::string(id), "practical works");
    // With no outfits loaded, the loop over them would add nothing and the test would pass without
    // having looked at one.
    ASSERT_FALSE(outfits.male.empty());
    ExpectAllDrawn(ids);
}

TEST(ProceduralPictures, EverySpriteTheCodeSpellsOutIsDrawn) {
    const Named ids = SpritesInSource();
    // Guards against a scan that reads no files or patterns that stopped matching: the map would
    // be empty and the check below would pass.
    ASSERT_TRUE(ids.contains(std::string(sprites::kDotOpen))) << "the scan finds the code's literals";
    ExpectAllDrawn(ids);
}

class ScenePicturesTest : public sdtest::EngineTest {};

TEST_F(ScenePicturesTest, EverySpriteOfTheScenesAndLevelTemplatesIsDrawn) {
    // Set before the classroom loads, so that it opens as for a returning player. Without a chosen
    // teacher it opens on the choice of teachers instead.
    Settings::SetLanguageSet(true);
    GameData::SetCharacterType(CharacterType::Female);
    content::RegisterScenes(rt);
    Named ids;
    rt.LoadScene(content::kSplashScene);
    Frames(2);
    SpritesInScene(rt, "splash", ids);
    rt.LoadScene(content::kClassroomScene);
    Frames(2);
    SpritesInScene(rt, "classroom", ids);
    // Fatal, because the template lists further down are read through this instance.
    ASSERT_NE(GameManager::Instance.get(), nullptr);
    // Each level as the flow builds it, and the rooms and pupils it places.
    std::vector<const LevelTemplate*> levels;
    for (LevelType type : LevelTemplates::Types())
        levels.push_back(LevelTemplates::Find(type));
    levels.push_back(LevelTemplates::StandIn());
    // Each scan covers the whole runtime, so the classroom's objects turn up again every time. As
    // the classroom was scanned first, its ids keep that label and only ids new to a level are
    // reported under the level's name.
    for (const LevelTemplate* level : levels) {
        // Find may give no template for a type, and a template may have no prefab. Both are passed
        // over.
        if (!level || !level->prefab) continue;
        engine::GameObject* go = level->prefab.Instantiate();
        SpritesInScene(rt, "level " + level->prefab.name(), ids);
        // Removed at once, so the next scan does not meet this level's objects and credit them to
        // another level.
        rt.DestroyImmediate(go);
    }
    for (const auto* list :
         {&GameManager::Instance->roomTemplates, &GameManager::Instance->studentModelTemplates})
        for (const engine::Prefab& prefab : *list) {
            engine::GameObject* go = prefab.Instantiate();
            SpritesInScene(rt, prefab.name(), ids);
            rt.DestroyImmediate(go);
        }
    EXPECT_TRUE(ids.contains(std::string(sprites::kClassPrefix) + "Science")) << "the class offers were seen";
    ExpectAllDrawn(ids);
}

TEST(ProceduralPictures, AnUnknownNameInAFamilyIsAPlainSquare) {
    platform::Picture plain;
    // Drawn at the same size as the pictures below, since the comparison is of whole pixel
    // buffers.
    platform::DrawProceduralPicture("square", plain, 16);
    // The ways an id can go wrong: an unknown name, nothing after the prefix, an index out of
    // range (99), trailing letters after a number (1x), an unknown teacher, no index at all, and
    // an unknown last part. Each must return false and still leave a usable picture.
    for (const char* id :
         {"class/Art", "class/", "item/sword", "minigame/Dance", "outfit/Male/99", "outfit/Male/",
          "outfit/Male/1x", "outfit/Robot/0", "outfit/Male", "outfit/Male/0/icon", "dot/half"}) {
        platform::Picture p;
        EXPECT_FALSE(platform::DrawProceduralPicture(id, p, 16)) << id;
        EXPECT_EQ(p.rgba, plain.rgba) << id;
    }
}

// A set keeps equal pixel buffers once while the counter counts every id, so a family passes only
// when the two sizes agree. The ids are not made unique first: two bag items or outfits naming the
// same sprite count twice and fail.
TEST(ProceduralPictures, PicturesOfAFamilyDifferFromEachOther) {
    std::map<std::string, std::set<std::vector<std::uint8_t>>> byFamily;
    std::map<std::string, std::size_t> counts;
    const SkinCatalogueResult outfits = SkinCatalogue::Load();
    std::vector<std::string> ids;
    for (int s = 0; s < kSubjectTypeCount; ++s)
        ids.push_back(std::string(sprites::kClassPrefix) +
                      std::string(ToString(static_cast<SubjectType>(s))));
    for (int t = 0; t < kLevelTypeCount; ++t)
        ids.push_back(std::string(sprites::kMiniGamePrefix) +
                      std::string(ToString(static_cast<LevelType>(t))));
    for (const BagItem& item : CheckTheBagTuningLoader::Load().tuning.items)
        ids.push_back(item.sprite);
    for (const auto* list : {&outfits.male, &outfits.female})
        for (const OutfitData& o : *list) {
            ids.push_back(o.skin.sprite);
            ids.push_back(o.skin.buttonSprite);
        }
    for (const std::string& id : ids) {
        platform::Picture p;
        ASSERT_TRUE(platform::DrawProceduralPicture(id, p, 48)) << id;
        // The family is the part before the first slash, so "class/Science" falls under "class".
        // Ids ending in "/button" get a group of their own: "outfit/Male/0/button" counts as
        // "outfit button" and is compared with other buttons, not with the figures. An id without
        // a slash is its own family.
        const std::string family = id.substr(0, id.find('/')) + (id.ends_with("/button") ? " button" : "");
        byFamily[family].insert(p.rgba);
        ++counts[family];
    }
    for (const auto& [family, pictures] : byFamily)
        EXPECT_EQ(pictures.size(), counts[family]) << "two " << family << " pictures look the same";
}

// The bag items take the item's colour from the image tint: they must carry
// only greys (and transparency) of their own.
TEST(ProceduralPictures, BagItemsAreGreyForTheirColourToTint) {
    for (const BagItem& item : CheckTheBagTuningLoader::Load().tuning.items) {
        // An item may use a sprite from outside the item family; the grey rule does not apply to
        // it.
        if (!item.sprite.starts_with(sprites::kItemPrefix)) continue;
        platform::Picture p;
        ASSERT_TRUE(platform::DrawProceduralPicture(item.sprite, p, 32)) << item.sprite;
        int coloured = 0, opaque = 0;
        for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
            // Pixels with almost no alpha cannot be seen, so their colour does not matter.
            if (p.rgba[i + 3] < 8) continue;
            ++opaque;
            // Adds 1 when green or blue is more than 2 steps from red: (120,121,122) passes as
            // grey, (120,120,130) counts as coloured. The bytes widen to int before the
            // subtraction, so a negative difference does not wrap.
            coloured += std::abs(p.rgba[i] - p.rgba[i + 1]) > 2 || std::abs(p.rgba[i] - p.rgba[i + 2]) > 2;
        }
        EXPECT_EQ(coloured, 0) << item.sprite;
        // A fully transparent picture would have no coloured pixels either, so more than 102 of
        // the 1024 pixels (1024 / 10, rounded down) must be visible.
        EXPECT_GT(opaque, 32 * 32 / 10) << item.sprite << " draws next to nothing";
    }
}

// Canvas point (x, y in -1..1, y up) of a square picture.
std::array<int, 3> PixelAt(const platform::Picture& p, float x, float y) {
    // Rows run from the bottom up, so y = -1 is row 0. At 128 pixels, -0.2 gives 0.4 * 128 = 51.2,
    // so column or row 51. Nothing is clamped: x and y must stay below 1, as 1 itself would land
    // one past the last pixel.
    const int px = static_cast<int>((x + 1) / 2 * p.width), py = static_cast<int>((y + 1) / 2 * p.height);
    const std::size_t i = (static_cast<std::size_t>(py) * p.width + px) * 4;
    return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]};
}

// An outfit's picture wears the top the outfit file gives it, so a changed
// look shows in the shop without touching the renderer.
TEST(ProceduralPictures, OutfitPicturesWearTheirLooksTop) {
    const SkinCatalogueResult outfits = SkinCatalogue::Load();
    for (const auto* list : {&outfits.male, &outfits.female})
        for (const OutfitData& o : *list) {
            // Every outfit's look must hold "top" as a string: one leading character, then six hex
            // digits.
            const std::string hex = o.look["top"].get<std::string>();
            const unsigned top = static_cast<unsigned>(std::stoul(hex.substr(1), nullptr, 16));
            // Splits the number into red, green and blue: "#2B3A67" gives 43, 58 and 103. Red is
            // not masked, so more than six digits would push it past 255.
            const std::array<int, 3> want = {int(top >> 16), int((top >> 8) & 255), int(top & 255)};
            // A point of the top clear of collar, tie, stripes and dots: on the
            // figure, and where the button's larger top puts it.
            for (const auto& [id, x, y] :
                 {std::tuple{o.skin.sprite, -0.2f, -0.2f}, std::tuple{o.skin.buttonSprite, -0.35f, -0.31f}}) {
                platform::Picture p;
                ASSERT_TRUE(platform::DrawProceduralPicture(id, p, 128)) << id;
                const auto got = PixelAt(p, x, y);
                // Allows 3 steps per channel for rounding in the drawing; a top in a clearly
                // different colour still fails.
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(got[c], want[c], 3) << id << " channel " << c << " top " << hex;
            }
        }
}

} // namespace
