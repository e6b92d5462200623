/*
 * Builds the small models of pupils' practical work and looks them up by id. Works maps each id to
 * a function that adds coloured parts under a given root, and PracticleWork wraps the chosen
 * function in a prefab that makes the root and runs it. Parts go through Part and PlaceFacingOut,
 * so coordinates are written as the viewer sees them and mirrored in one place. Cones and pyramids
 * come from Frustum, which keeps its meshes and shares them between models.
 */
#include "content/checks/ChecksContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"

#include <cmath>
#include <functional>
#include <map>
#include <utility>

// The practical works pupils carry to the door: chunky models built from
// primitives, each with its own silhouette and colours, so a wrong work never
// passes for the right one at a glance. Each sits on a tray the pupil holds;
// the model's front faces the pupil's forward (+Z).
namespace content::checks {
namespace {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;
namespace pal = engine::palette;

constexpr float kPi = 3.14159265f;

// A frustum 1 high (y -0.5..0.5) with bottom radius 0.5 and top radius
// 0.5 * topRatio: a cone or a pyramid at 0, flat-faced with `sides` sides.
std::shared_ptr<const engine::Mesh> Frustum(int sides, float topRatio) {
    // Meshes are shared by side count and top ratio in whole hundredths. The pyramid's second band
    // has ratio 0.22 / 0.33 = 0.667 and gets key (4, 67); a ratio that rounds to the same key
    // receives the mesh already built. Since the meshes are shared, size differences belong in the
    // part's scale.
    static std::map<std::pair<int, int>, std::shared_ptr<const engine::Mesh>> cache;
    const auto key = std::make_pair(sides, static_cast<int>(std::lround(topRatio * 100)));
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Frustum";
    // Adds a triangle wound as the primitives are (front faces clockwise seen
    // from outside), judged against a point inside the solid.
    auto triangle = [&](Vector3 a, Vector3 b, Vector3 c) {
        // The origin is halfway up the axis, inside the solid for any top ratio used here. As the
        // solid is convex, a normal pointing away from the origin points outward.
        const Vector3 inside(0, 0, 0);
        const Vector3 n = glm::cross(b - a, c - a);
        // Swapping two corners reverses the winding, so callers may pass the corners in either
        // order.
        if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0) std::swap(b, c);
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        // Each triangle gets three vertices of its own. Sharing them would let the recalculated
        // normals blend across edges and round off the flat faces.
        mesh->vertices.insert(mesh->vertices.end(), {a, b, c});
        mesh->uv.insert(mesh->uv.end(), {{0, 0}, {1, 0}, {0, 1}});
        mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2});
    };
    const float rb = 0.5f, rt = 0.5f * topRatio;
    auto at = [](float r, float angle, float y) {
        // Angle 0 points to -Z, so a four-sided solid has its corners on the X and Z axes and
        // needs a 45 degree turn to show a flat face to the front.
        return Vector3(r * std::sin(angle), y, -r * std::cos(angle));
    };
    for (int s = 0; s < sides; ++s) {
        const float a0 = 2 * kPi * s / sides, a1 = 2 * kPi * (s + 1) / sides;
        const Vector3 b0 = at(rb, a0, -0.5f), b1 = at(rb, a1, -0.5f);
        const Vector3 t0 = at(rt, a0, 0.5f), t1 = at(rt, a1, 0.5f);
        triangle(b0, b1, t1);
        // At ratio 0 both top corners fall on the tip, so this triangle and the top cap would have
        // no area. A 24-sided cone thus has 48 triangles, and a 24-sided frustum 96.
        if (rt > 0) triangle(b0, t1, t0);
        triangle(Vector3(0, -0.5f, 0), b1, b0);
        if (rt > 0) triangle(Vector3(0, 0.5f, 0), t0, t1);
    }
    mesh->RecalculateNormals();
    mesh->MarkChanged();
    cache.emplace(key, mesh);
    return mesh;
}

// Works are laid out as a viewer facing them sees them (x to the viewer's
// right, as on the picture). A pupil holds the work facing out, so the
// viewer's right is the model's -x: positions and turns are mirrored in.
void PlaceFacingOut(engine::Transform* t, Vector3 pos, Vector3 euler) {
    // Mirroring left to right negates x and the turns about Y and Z, while a turn about X keeps
    // its sign. A part at x -0.15 is stored at 0.15, and a Z turn of -20 becomes 20. Children of a
    // placed part are mirrored in their own space by the same rule.
    t->SetLocalPosition({-pos.x, pos.y, pos.z});
    t->SetLocalEulerAngles({euler.x, -euler.y, -euler.z});
}

// One coloured part of a work.
GameObject* Part(const char* name, engine::Transform* parent, PrimitiveType type, Vector3 pos, Vector3 scale,
                 unsigned hex, Vector3 euler = Vector3(0)) {
    auto* go = GameObject::Create(name, parent);
    PlaceFacingOut(go->transform(), pos, euler);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<engine::MeshRenderer>(type)->SetMaterial(engine::Material::Create(pal::Get(hex), name));
    return go;
}

GameObject* Part(const char* name, engine::Transform* parent, std::shared_ptr<const engine::Mesh> mesh,
                 Vector3 pos, Vector3 scale, unsigned hex, Vector3 euler = Vector3(0)) {
    GameObject* go = Part(name, parent, PrimitiveType::Box, pos, scale, hex, euler);
    go->GetComponent<engine::MeshRenderer>()->SetMesh(std::move(mesh));
    return go;
}

// The tray the pupil holds the work on.
void Tray(engine::Transform* t, unsigned hex = pal::kWood) {
    // The tray's top is at -0.14 + 0.02 = -0.12, the height from which the works that use it are
    // built up.
    Part("Tray", t, PrimitiveType::Box, {0, -0.14f, 0}, {0.52f, 0.04f, 0.32f}, hex);
}

void SolarSystem(engine::Transform* t) {
    Tray(t, pal::kNavy);
    Part("Sun", t, PrimitiveType::Sphere, {-0.15f, 0.08f, 0}, Vector3(0.2f), pal::kYellow);
    struct Planet {
        float x, y, size;
        unsigned hex;
    };
    const Planet planets[] = {{0.0f, 0.02f, 0.07f, pal::kCoral},
                              {0.09f, 0.14f, 0.08f, pal::kBlue},
                              {0.2f, 0.05f, 0.1f, pal::kOrange}};
    for (const Planet& p : planets) {
        // A cylinder is 2 units high before scaling, so its y scale is half its length. For the
        // planet at y 0.14 the centre is 0.01 and the half length 0.13, which runs the rod from
        // the tray at -0.12 to the planet's centre.
        Part("Rod", t, PrimitiveType::Cylinder, {p.x, (p.y - 0.12f) / 2, 0},
             {0.012f, (p.y + 0.12f) / 2, 0.012f}, pal::kGrey);
        Part("Planet", t, PrimitiveType::Sphere, {p.x, p.y, 0}, Vector3(p.size), p.hex);
    }
    // The ring repeats the position of the last planet, 0.2 and 0.05, and has to move with it; at
    // 0.17 across it stands clear of the 0.1 planet.
    Part("Ring", t, PrimitiveType::Cylinder, {0.2f, 0.05f, 0}, {0.17f, 0.006f, 0.17f}, pal::kYellow,
         {-20, 0, 15});
}

void FoodPyramid(engine::Transform* t) {
    Tray(t);
    // Four bands from the wide base to the tip, as on the poster.
    const unsigned bands[] = {pal::kGreen, pal::kYellow, pal::kOrange, pal::kCoral};
    // The base is measured across the corners: 0.44 gives sides of about 0.31, which fits the
    // tray's depth of 0.32 once the pyramid is turned by 45 degrees.
    const float h = 0.1f, base = 0.44f;
    for (int i = 0; i < 4; ++i) {
        // Each band's top width is the next band's bottom width, so the slopes meet. Band 1 goes
        // from 0.33 to 0.22, is centred at y 0.03 and spans -0.02 to 0.08. The last band's top is
        // exactly 0, which makes Frustum build a closed tip.
        const float bottom = base * (1 - i / 4.0f), top = base * (1 - (i + 1) / 4.0f);
        Part("Band", t, Frustum(4, top / bottom), {0, -0.12f + h * (i + 0.5f), 0}, {bottom, h, bottom},
             bands[i], {0, 45, 0});
    }
}

void Globe(engine::Transform* t) {
    Part("Foot", t, PrimitiveType::Cylinder, {0, -0.13f, 0}, {0.2f, 0.02f, 0.2f}, pal::kWoodDark);
    Part("Stem", t, PrimitiveType::Cylinder, {0, -0.08f, 0}, {0.03f, 0.05f, 0.03f}, pal::kWoodDark);
    GameObject* earth =
        Part("Earth", t, PrimitiveType::Sphere, {0, 0.1f, 0}, Vector3(0.3f), pal::kBlue, {0, 0, -20});
    // Land patches sit on the sea, in the earth's own (unit) space.
    const Vector3 land[] = {
        {-0.2f, 0.25f, 0.38f}, {0.22f, -0.1f, 0.4f}, {0.05f, 0.35f, -0.3f}, {-0.3f, -0.25f, 0.3f}};
    // The patch centres lie 0.46 to 0.5 from the earth's centre, just within its unit radius of
    // 0.5, so the patches bulge through the surface. As children they take on the earth's 0.3
    // scale and its tilt.
    for (const Vector3& at : land)
        Part("Land", earth->transform(), PrimitiveType::Sphere, at, {0.34f, 0.28f, 0.3f}, pal::kGreen);
    // The axis has the earth's centre and the same -20 tilt. Its half length of 0.19 against the
    // radius of 0.15 leaves 0.04 showing at each pole.
    Part("Axis", t, PrimitiveType::Cylinder, {0, 0.1f, 0}, {0.012f, 0.19f, 0.012f}, pal::kGrey, {0, 0, -20});
}

void Trophy(engine::Transform* t) {
    Part("Base", t, PrimitiveType::Box, {0, -0.12f, 0}, {0.2f, 0.06f, 0.16f}, pal::kWoodDark);
    Part("Stem", t, PrimitiveType::Cylinder, {0, -0.05f, 0}, {0.05f, 0.04f, 0.05f}, pal::kYellow);
    // A ratio above 1 widens upwards: the cup is 0.15 across at the bottom and 0.27 at the top,
    // which is at y 0.17, where the 0.28 rim sits.
    Part("Cup", t, Frustum(24, 1.8f), {0, 0.08f, 0}, {0.15f, 0.18f, 0.15f}, pal::kYellow);
    Part("Rim", t, PrimitiveType::Cylinder, {0, 0.17f, 0}, {0.28f, 0.01f, 0.28f}, pal::kOrange);
    // Multiplying both the position and the tilt by side makes the handles mirror images of each
    // other.
    for (float side : {-1.0f, 1.0f})
        Part("Handle", t, PrimitiveType::Capsule, {side * 0.16f, 0.09f, 0}, {0.04f, 0.06f, 0.04f},
             pal::kYellow, {0, 0, side * 25});
    Part("Star", t, PrimitiveType::Sphere, {0, 0.08f, 0.09f}, {0.05f, 0.05f, 0.02f}, pal::kCoral);
}

void Clapperboard(engine::Transform* t) {
    Part("Slate", t, PrimitiveType::Box, {0, 0.0f, 0}, {0.4f, 0.26f, 0.03f}, pal::kInk);
    // The slate's front face is at z 0.015; the lines are centred at 0.017 so that they stand out
    // from it instead of flickering in the same plane.
    for (int i = 0; i < 3; ++i)
        Part("Line", t, PrimitiveType::Box, {0, 0.06f - i * 0.07f, 0.017f}, {0.34f, 0.012f, 0.005f},
             pal::kChalk);
    // The striped clapper, lifted open at the left hinge.
    GameObject* clapper = GameObject::Create("Clapper", t);
    // The clapper is an unscaled empty object at the slate's left edge, so the turn swings around
    // the hinge and the stripes keep their own sizes.
    PlaceFacingOut(clapper->transform(), {-0.2f, 0.16f, 0}, {0, 0, 18});
    // Six stripes of 0.067 make 0.402, matching the slate's width of 0.4. The first centre at
    // 0.035 puts the row's left end at the hinge.
    for (int i = 0; i < 6; ++i)
        Part("Stripe", clapper->transform(), PrimitiveType::Box, {0.035f + i * 0.067f, 0, 0},
             {0.067f, 0.06f, 0.035f}, i % 2 ? pal::kInk : pal::kChalk);
}

void Volcano(engine::Transform* t) {
    Tray(t, pal::kGreen);
    // The mountain spans y -0.12 to 0.18, and its top is 0.44 * 0.28, about 0.123 across, so the
    // 0.13 lava covers the opening.
    Part("Mountain", t, Frustum(24, 0.28f), {0, 0.03f, 0}, {0.44f, 0.3f, 0.44f}, pal::kWoodDark);
    Part("Lava", t, PrimitiveType::Sphere, {0, 0.18f, 0}, {0.13f, 0.06f, 0.13f}, pal::kCoral);
    Part("Flow", t, PrimitiveType::Capsule, {0.04f, 0.09f, 0.11f}, {0.04f, 0.08f, 0.03f}, pal::kCoral,
         {-35, 0, -20});
    Part("Flow", t, PrimitiveType::Capsule, {-0.07f, 0.1f, 0.08f}, {0.035f, 0.06f, 0.03f}, pal::kOrange,
         {-35, 0, 30});
    Part("Smoke", t, PrimitiveType::Sphere, {0.02f, 0.27f, 0}, Vector3(0.08f), pal::kGrey);
}

void BarChart(engine::Transform* t) {
    Part("Board", t, PrimitiveType::Box, {0, 0.06f, -0.06f}, {0.46f, 0.38f, 0.02f}, pal::kChalk);
    Part("AxisY", t, PrimitiveType::Box, {-0.19f, 0.06f, -0.045f}, {0.012f, 0.32f, 0.01f}, pal::kNavy);
    Part("AxisX", t, PrimitiveType::Box, {0, -0.1f, -0.045f}, {0.38f, 0.012f, 0.01f}, pal::kNavy);
    const unsigned colours[] = {pal::kBlue, pal::kGreen, pal::kYellow, pal::kCoral};
    for (int i = 0; i < 4; ++i) {
        // Heights rise from 0.07 to 0.265. Centring each bar at -0.1 + h / 2 keeps all the feet on
        // the horizontal axis at y -0.1.
        const float h = 0.07f + 0.065f * i;
        Part("Bar", t, PrimitiveType::Box, {-0.12f + i * 0.085f, -0.1f + h / 2, -0.02f}, {0.06f, h, 0.05f},
             colours[i]);
    }
}

void Abacus(engine::Transform* t) {
    for (float side : {-1.0f, 1.0f})
        Part("Post", t, PrimitiveType::Box, {side * 0.21f, 0.04f, 0}, {0.04f, 0.36f, 0.06f}, pal::kWood);
    Part("Top", t, PrimitiveType::Box, {0, 0.2f, 0}, {0.46f, 0.04f, 0.06f}, pal::kWood);
    Part("Bottom", t, PrimitiveType::Box, {0, -0.12f, 0}, {0.46f, 0.04f, 0.08f}, pal::kWood);
    const unsigned rows[] = {pal::kCoral, pal::kYellow, pal::kBlue};
    for (int r = 0; r < 3; ++r) {
        const float y = 0.13f - r * 0.09f;
        // The turn by 90 lays the rod flat. It reaches 0.2 to either side, and the posts' inner
        // faces are at 0.19, so its ends are buried in the wood.
        Part("Rod", t, PrimitiveType::Cylinder, {0, y, 0}, {0.01f, 0.2f, 0.01f}, pal::kGrey, {0, 0, 90});
        // Beads bunched at the left, a few pushed right: someone is counting.
        for (int b = 0; b < 5; ++b) {
            // Rows 0 and 2 keep three beads at the left, row 1 keeps two. In row 0 they sit at
            // -0.16, -0.11 and -0.06, and the other two at 0.11 and 0.16; the 0.05 step equals a
            // bead's width, so neighbours touch.
            const float x = b < 3 - r % 2 ? -0.16f + b * 0.05f : 0.16f - (4 - b) * 0.05f;
            Part("Bead", t, PrimitiveType::Sphere, {x, y, 0}, {0.05f, 0.06f, 0.06f}, rows[r]);
        }
    }
}

void Castle(engine::Transform* t) {
    Tray(t, pal::kGreen);
    Part("Wall", t, PrimitiveType::Box, {0, -0.02f, 0}, {0.3f, 0.2f, 0.16f}, pal::kGrey);
    for (int i = 0; i < 3; ++i)
        Part("Merlon", t, PrimitiveType::Box, {-0.1f + i * 0.1f, 0.1f, 0.05f}, {0.05f, 0.05f, 0.05f},
             pal::kGrey);
    // The wall's front is at z 0.08, so the gate's centre at 0.081 leaves it standing 0.006 proud.
    Part("Gate", t, PrimitiveType::Box, {0, -0.06f, 0.081f}, {0.08f, 0.12f, 0.01f}, pal::kWoodDark);
    for (float side : {-1.0f, 1.0f}) {
        Part("Tower", t, PrimitiveType::Cylinder, {side * 0.18f, 0.02f, 0}, {0.12f, 0.14f, 0.12f},
             pal::kGrey);
        // Frustum is 1 high where the cylinder is 2, so 0.12 here is the full height. The tower
        // ends at 0.02 + 0.14 = 0.16, and the roof runs from there to 0.28.
        Part("Roof", t, Frustum(24, 0), {side * 0.18f, 0.22f, 0}, {0.15f, 0.12f, 0.15f}, pal::kCoral);
    }
}

void Snowman(engine::Transform* t) {
    Tray(t, pal::kSky);
    Part("Base", t, PrimitiveType::Sphere, {0, -0.04f, 0}, Vector3(0.22f), pal::kChalk);
    Part("Head", t, PrimitiveType::Sphere, {0, 0.12f, 0}, Vector3(0.15f), pal::kChalk);
    // The turn of 90 about X points the cone's tip forward. It spans z 0.06 to 0.14, so its base
    // is hidden in the head, whose radius is 0.075.
    Part("Nose", t, Frustum(12, 0), {0, 0.12f, 0.1f}, {0.03f, 0.08f, 0.03f}, pal::kOrange, {90, 0, 0});
    for (float side : {-1.0f, 1.0f})
        Part("Eye", t, PrimitiveType::Sphere, {side * 0.03f, 0.15f, 0.065f}, Vector3(0.02f), pal::kInk);
    Part("Hat", t, PrimitiveType::Cylinder, {0, 0.22f, 0}, {0.09f, 0.04f, 0.09f}, pal::kInk);
}

void Robot(engine::Transform* t) {
    Part("Body", t, PrimitiveType::Box, {0, -0.04f, 0}, {0.2f, 0.2f, 0.14f}, pal::kGrey);
    Part("Head", t, PrimitiveType::Box, {0, 0.13f, 0}, {0.14f, 0.12f, 0.12f}, pal::kGrey);
    for (float side : {-1.0f, 1.0f}) {
        Part("Eye", t, PrimitiveType::Sphere, {side * 0.035f, 0.14f, 0.06f}, Vector3(0.035f), pal::kSky);
        Part("Arm", t, PrimitiveType::Capsule, {side * 0.13f, -0.04f, 0}, {0.04f, 0.07f, 0.04f}, pal::kNavy);
    }
    // The antenna starts on top of the head at 0.19 and ends at 0.25, inside the bulb.
    Part("Antenna", t, PrimitiveType::Cylinder, {0, 0.22f, 0}, {0.01f, 0.03f, 0.01f}, pal::kNavy);
    Part("Bulb", t, PrimitiveType::Sphere, {0, 0.26f, 0}, Vector3(0.04f), pal::kCoral);
    Part("Panel", t, PrimitiveType::Box, {0, -0.03f, 0.071f}, {0.1f, 0.06f, 0.005f}, pal::kYellow);
}

void Rocket(engine::Transform* t) {
    Part("Hull", t, PrimitiveType::Cylinder, {0, 0.0f, 0}, {0.12f, 0.12f, 0.12f}, pal::kChalk);
    // The nose cone starts at y 0.12, exactly where the hull ends, and has the same width of 0.12,
    // so no step shows.
    Part("Nose", t, Frustum(24, 0), {0, 0.18f, 0}, {0.12f, 0.12f, 0.12f}, pal::kCoral);
    Part("Window", t, PrimitiveType::Sphere, {0, 0.04f, 0.055f}, {0.05f, 0.05f, 0.02f}, pal::kBlue);
    for (float side : {-1.0f, 1.0f})
        Part("Fin", t, PrimitiveType::Box, {side * 0.08f, -0.1f, 0}, {0.05f, 0.08f, 0.02f}, pal::kCoral,
             {0, 0, side * -20});
    // Turned upside down, the cone has its wide end under the hull and its tip at y -0.19.
    Part("Flame", t, Frustum(12, 0), {0, -0.16f, 0}, {0.07f, 0.06f, 0.07f}, pal::kOrange, {180, 0, 0});
}

void Birdhouse(engine::Transform* t) {
    Part("Pole", t, PrimitiveType::Cylinder, {0, -0.12f, 0}, {0.03f, 0.03f, 0.03f}, pal::kWoodDark);
    Part("House", t, PrimitiveType::Box, {0, 0.0f, 0}, {0.2f, 0.2f, 0.18f}, pal::kWood);
    // Turned by 45 degrees, the 0.32 corner width gives eaves of about 0.226, just over the
    // house's 0.2 by 0.18.
    Part("Roof", t, Frustum(4, 0), {0, 0.16f, 0}, {0.32f, 0.12f, 0.32f}, pal::kCoral, {0, 45, 0});
    // Laid flat against the front face at z 0.09, the disc is half sunk and shows 0.005 in front
    // of the wall.
    Part("Hole", t, PrimitiveType::Cylinder, {0, 0.02f, 0.09f}, {0.07f, 0.005f, 0.07f}, pal::kInk,
         {90, 0, 0});
    Part("Perch", t, PrimitiveType::Cylinder, {0, -0.05f, 0.1f}, {0.012f, 0.03f, 0.012f}, pal::kWoodDark,
         {90, 0, 0});
}

// A new work needs a builder above and an entry here; the key is the id that PracticleWork must be
// given exactly.
const std::map<std::string, std::function<void(engine::Transform*)>>& Works() {
    static const std::map<std::string, std::function<void(engine::Transform*)>> works = {
        {"SolarSystem", SolarSystem},
        {"FoodPyramid", FoodPyramid},
        {"Globe", Globe},
        {"Trophy", Trophy},
        {"Clapperboard", Clapperboard},
        {"Volcano", Volcano},
        {"BarChart", BarChart},
        {"Abacus", Abacus},
        {"Castle", Castle},
        {"Snowman", Snowman},
        {"Robot", Robot},
        {"Rocket", Rocket},
        {"Birdhouse", Birdhouse},
    };
    return works;
}

} // namespace

engine::Prefab PracticleWork(const std::string& workId) {
    auto it = Works().find(workId);
    // An unknown id gives an empty prefab instead of an error, so callers have to allow for one.
    if (it == Works().end()) return {};
    const auto build = it->second;
    // The id and the builder are captured by value, so the prefab does not depend on the caller's
    // string.
    return engine::Prefab("Work/" + workId, [workId, build] {
        auto* root = GameObject::Create("Work_" + workId);
        build(root->transform());
        return root;
    });
}

std::vector<std::string> PracticleWorkIds() {
    std::vector<std::string> ids;
    // The map is ordered by key, so the ids come out alphabetically, from Abacus to Volcano, and
    // not in the order they are listed.
    for (const auto& [id, build] : Works())
        ids.push_back(id);
    return ids;
}

} // namespace content::checks
