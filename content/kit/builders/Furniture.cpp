/*
 * Computes where pupils sit and builds the classroom's furniture, each piece as one mesh coloured
 * by vertex. The mesh functions add boxes, cylinders and spheres to a MeshBuilder. Pieces of fixed
 * shape are built on the first call and kept in function-local statics, so later calls return the
 * same mesh, while the paper stack and the floor depend on their arguments and are built anew.
 * MeshProp puts a mesh and the one shared material on a new object, and SeatFurniture uses it to
 * place a desk and chair around a seat. Thin details sit millimetres in front of what they
 * decorate, because faces in one plane would flicker.
 */
#include "content/kit/builders/Furniture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"

#include <algorithm>
#include <array>

using engine::Color;
using engine::MeshBuilder;
using engine::PrimitiveType;
using engine::Quaternion;
using engine::Vector3;

namespace content::kit {

namespace seats {
// Fills rows of three from x -1.6 to 1.6, each row 1.4 further back. Seat 4 is row 1, column 1, so
// it lands at (0, 0, -1.4). A negative index gives seat 0, and there is no upper limit.
engine::Vector3 SeatPosition(int i) {
    if (i < 0) i = 0;
    const int row = i / kColumns, col = i % kColumns;
    return {-kColumnGap + kColumnGap * static_cast<float>(col), 0, -kRowGap * static_cast<float>(row)};
}
bool IsRoomSeat(engine::Vector3 seat) {
    for (int i = 0; i < kRoomSeats; ++i) {
        // Compares x and z within 5 cm instead of exactly, so float rounding in a computed seat
        // still matches. Height is ignored.
        const Vector3 d = SeatPosition(i) - seat;
        if (std::abs(d.x) < 0.05f && std::abs(d.z) < 0.05f) return true;
    }
    return false;
}
} // namespace seats

namespace {
namespace pal = engine::palette;

// A cylinder standing from `bottom` to `top` at (x, z), `radius` thick.
void Post(MeshBuilder& b, float x, float z, float bottom, float top, float radius, Color c) {
    // The cylinder primitive is 2 units tall and 1 across, so height is halved and radius doubled
    // to get the scale.
    b.AppendPrimitive(PrimitiveType::Cylinder, {x, (bottom + top) * 0.5f, z},
                      {radius * 2, (top - bottom) * 0.5f, radius * 2}, Quaternion(1, 0, 0, 0), c);
}

// A box from its centre and size, turned about the view axis (Z) by `roll` degrees.
void Rolled(MeshBuilder& b, Vector3 centre, Vector3 size, float roll, Color c) {
    b.AppendPrimitive(PrimitiveType::Box, centre, size, engine::math::Euler(0, 0, roll), c);
}

// A disc facing -Z: a cylinder laid along Z.
void Disc(MeshBuilder& b, Vector3 centre, float diameter, float depth, Color c) {
    b.AppendPrimitive(PrimitiveType::Cylinder, centre, {diameter, depth * 0.5f, diameter},
                      engine::math::Euler(90, 0, 0), c);
}

// Fixes the type as a pointer to a const mesh, so the `auto` statics in the mesh functions already
// have the type those functions return.
std::shared_ptr<const engine::Mesh> Built(MeshBuilder& b, const char* name) {
    return b.Build(name);
}

// The book colours, in the order a shelf repeats them.
constexpr std::array<unsigned, 7> kBookColours = {pal::kCoral,  pal::kBlue,   pal::kGreen, pal::kYellow,
                                                  pal::kPurple, pal::kOrange, pal::kNavy};

} // namespace

// Each channel is capped at 1, so a bright colour lightened by 1.1 can shift in hue once one
// channel stops rising. Alpha comes out as 1 whatever k is.
Color Shade(unsigned hex, float k) {
    const Color c = engine::palette::Get(hex);
    return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), 1};
}

// Created on first use and returned by reference to the same pointer after that. Changing this
// material's colour would tint every piece that MeshProp has made.
const std::shared_ptr<engine::Material>& FurnitureMaterial() {
    static const std::shared_ptr<engine::Material> material =
        engine::Material::Create(Color::White(), "Furniture");
    return material;
}

engine::GameObject* MeshProp(const std::string& name, engine::Transform* parent,
                             std::shared_ptr<const engine::Mesh> mesh, engine::Vector3 pos, float yaw) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalEulerAngles({0, yaw, 0});
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetMesh(std::move(mesh));
    // Set as the shared material, so the renderers keep pointing at one material and pieces with
    // the same mesh have nothing that differs but their transforms.
    r->SetSharedMaterial(FurnitureMaterial());
    return go;
}

// Passing a seat at zero to the seat helpers yields bare offsets, which are then local to `seat`:
// the desk at z 0.55, the chair at z -0.26. Nothing here checks for furniture already present, so
// test IsRoomSeat first and call once per seat, or the pieces double up.
void SeatFurniture(engine::Transform* seat) {
    MeshProp("PupilDesk", seat, PupilDeskMesh(), seats::DeskPosition({0, 0, 0}));
    MeshProp("Chair", seat, ChairMesh(), seats::ChairPosition({0, 0, 0}));
}

std::shared_ptr<const engine::Mesh> PupilDeskMesh() {
    static const auto mesh = [] {
        MeshBuilder b;
        const Vector3 s = seats::kDeskSize;
        // The slab hangs down from the stated height: with s.y at 0.72 it fills 0.67 to 0.72, so
        // kDeskSize.y stays the surface that things rest on.
        const float top = s.y, thick = 0.05f;
        const Color wood = pal::Get(pal::kWood), dark = pal::Get(pal::kWoodDark);
        b.AppendBox({0, top - thick * 0.5f, 0}, {s.x, thick, s.z}, wood);
        // A darker rim under the top edge reads as the top's thickness from afar.
        b.AppendBox({0, top - thick - 0.015f, 0}, {s.x - 0.04f, 0.03f, s.z - 0.04f}, dark);
        // The signs mirror one leg into four, at x +/-0.44 and z +/-0.23 for the present size.
        // They stop at the slab's underside, so no leg pokes through the top.
        for (float x : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f})
                Post(b, x * (s.x * 0.5f - 0.06f), z * (s.z * 0.5f - 0.05f), 0, top - thick, 0.03f, dark);
        // The panel on the far side (towards the board), clear of the pupil's knees.
        b.AppendBox({0, top - 0.2f, s.z * 0.5f - 0.06f}, {s.x - 0.16f, 0.26f, 0.02f}, wood);
        // A foot bar between the legs on each side.
        for (float x : {-1.0f, 1.0f})
            b.AppendBox({x * (s.x * 0.5f - 0.06f), 0.12f, 0}, {0.03f, 0.03f, s.z - 0.1f}, dark);
        return Built(b, "PupilDesk");
    }();
    return mesh;
}

std::shared_ptr<const engine::Mesh> ChairMesh() {
    static const auto mesh = [] {
        MeshBuilder b;
        const Vector3 s = seats::kChairSize;
        const float seat = seats::kChairSeatTop, thick = 0.05f;
        const Color blue = pal::Get(pal::kBlue), metal = pal::Get(pal::kGrey);
        b.AppendBox({0, seat - thick * 0.5f, 0}, {s.x, thick, s.z}, blue);
        // Legs are inset by 3 cm, more than their 2 cm radius, so they stay within the seat's
        // outline. The back posts reuse these values to line up with the rear legs.
        const float lx = s.x * 0.5f - 0.03f, lz = s.z * 0.5f - 0.03f;
        for (float x : {-lx, lx})
            for (float z : {-lz, lz})
                Post(b, x, z, 0, seat - thick, 0.02f, metal);
        // The back: two posts on from the back legs and a curved-looking rest.
        for (float x : {-lx, lx})
            Post(b, x, -lz, seat, s.y - 0.04f, 0.02f, metal);
        // The rest spans 0.64 to 0.86, and its upper edge meets the tops of the posts at s.y -
        // 0.04.
        b.AppendBox({0, s.y - 0.15f, -lz - 0.005f}, {s.x, 0.22f, 0.04f}, blue);
        return Built(b, "Chair");
    }();
    return mesh;
}

std::shared_ptr<const engine::Mesh> TeacherDeskMesh() {
    static const auto mesh = [] {
        MeshBuilder b;
        const Color wood = pal::Get(pal::kWood), dark = pal::Get(pal::kWoodDark);
        // Matches room::kTeacherDeskTop, a separate constant that this function doesn't read.
        // Change both together, or props placed by that constant will float above the desk or sink
        // into it.
        const float top = 0.9f;
        b.AppendBox({0, top - 0.03f, 0}, {1.6f, 0.06f, 0.8f}, wood);
        for (float x : {-0.76f, 0.76f})
            b.AppendBox({x, (top - 0.06f) * 0.5f, 0}, {0.06f, top - 0.06f, 0.74f}, dark);
        // The closed front the class sees, with a lighter inset.
        b.AppendBox({0, 0.5f, -0.36f}, {1.46f, 0.62f, 0.04f}, wood);
        // The closed front ends at z -0.38 and this inset runs from there to -0.39, so it shows as
        // a raised lighter panel.
        b.AppendBox({0, 0.52f, -0.385f}, {1.2f, 0.44f, 0.01f}, Shade(pal::kWood, 1.1f));
        // On top: a stack of books, an apple and a pot of pencils.
        const unsigned stack[] = {pal::kCoral, pal::kBlue, pal::kGreen};
        // Books are 0.055 thick but step up by 0.06, leaving a 5 mm gap so that neighbouring
        // covers never share a plane. Each is 3 cm narrower than the one below.
        for (int i = 0; i < 3; ++i)
            Rolled(b, {-0.5f, top + 0.03f + 0.06f * i, 0.05f}, {0.34f - 0.03f * i, 0.055f, 0.24f}, 0,
                   pal::Get(stack[i]));
        b.AppendPrimitive(PrimitiveType::Sphere, {0.35f, top + 0.06f, -0.12f}, Vector3(0.12f),
                          Quaternion(1, 0, 0, 0), pal::Get(pal::kCoral));
        b.AppendBox({0.35f, top + 0.13f, -0.12f}, {0.015f, 0.05f, 0.015f}, dark);
        Post(b, 0.6f, 0.1f, top, top + 0.14f, 0.05f, pal::Get(pal::kNavy));
        // The pencils start at top + 0.13, just inside the pot's rim at top + 0.14, so their lower
        // ends are hidden. Rolls of -10, 0 and 10 degrees spread them.
        for (int i = 0; i < 3; ++i)
            Rolled(b, {0.58f + 0.02f * i, top + 0.2f, 0.1f}, {0.015f, 0.14f, 0.015f}, -10.0f + 10.0f * i,
                   pal::Get(i == 1 ? pal::kYellow : pal::kOrange));
        return Built(b, "TeacherDesk");
    }();
    return mesh;
}

std::shared_ptr<const engine::Mesh> DoorMesh() {
    static const auto mesh = [] {
        MeshBuilder b;
        const Color wood = pal::Get(pal::kWood), dark = pal::Get(pal::kWoodDark);
        // Frame standing proud of the wall face (x 0) by 0.06.
        for (float z : {-0.6f, 0.6f})
            b.AppendBox({-0.03f, 1.16f, z}, {0.06f, 2.32f, 0.1f}, dark);
        // Spans 2.22 to 2.32, level with the tops of the side posts, and its 1.3 width reaches
        // their outer edges.
        b.AppendBox({-0.03f, 2.27f, 0}, {0.06f, 0.1f, 1.3f}, dark);
        // The leaf, its two raised panels, a window and the knob.
        b.AppendBox({-0.025f, 1.1f, 0}, {0.05f, 2.2f, 1.1f}, wood);
        b.AppendBox({-0.055f, 0.55f, 0}, {0.01f, 0.7f, 0.8f}, Shade(pal::kWood, 0.9f));
        // Depths are layered towards -X: the leaf's face is at -0.05, this surround's at -0.061
        // and the pane's at -0.067. Moving one means checking the others, or a layer disappears
        // behind its neighbour.
        b.AppendBox({-0.055f, 1.6f, 0}, {0.012f, 0.56f, 0.56f}, dark);
        b.AppendBox({-0.062f, 1.6f, 0}, {0.01f, 0.48f, 0.48f}, pal::Get(pal::kSky));
        b.AppendPrimitive(PrimitiveType::Sphere, {-0.1f, 1.05f, -0.4f}, Vector3(0.1f), Quaternion(1, 0, 0, 0),
                          pal::Get(pal::kYellow));
        b.AppendBox({-0.06f, 1.05f, -0.4f}, {0.04f, 0.12f, 0.06f}, pal::Get(pal::kGrey));
        return Built(b, "Door");
    }();
    return mesh;
}

std::shared_ptr<const engine::Mesh> BookcaseMesh() {
    static const auto mesh = [] {
        MeshBuilder b;
        const Color wood = pal::Get(pal::kWood), dark = pal::Get(pal::kWoodDark);
        const float w = 1.1f, h = 1.8f, d = 0.36f;
        for (float x : {-w * 0.5f, w * 0.5f})
            b.AppendBox({x, h * 0.5f, 0}, {0.05f, h, d}, wood);
        b.AppendBox({0, h * 0.5f, d * 0.5f - 0.01f}, {w, h, 0.02f}, dark);
        // Heights are the boards' centres. The fourth is the case's top, at h - 0.02 so that its
        // upper face is flush with h, and it gets no books.
        const float shelves[] = {0.04f, 0.62f, 1.2f, h - 0.02f};
        for (float y : shelves)
            b.AppendBox({0, y, 0}, {w, 0.04f, d}, wood);
        // Books on the three lower shelves, heights and widths varied by a
        // fixed pattern, one leaning at the end of the middle shelf.
        int n = 0;
        for (int shelf = 0; shelf < 3; ++shelf) {
            float x = -w * 0.5f + 0.06f;
            const float base = shelves[shelf] + 0.02f;
            const int books = 9 - shelf;
            // `n` runs on across shelves while `i` restarts, so the pattern of sizes and colours
            // doesn't begin again on each shelf.
            for (int i = 0; i < books; ++i, ++n) {
                // Widths cycle through 0.07, 0.09 and 0.11 and heights through 0.30 to 0.45. The
                // tallest book fits the 0.54 clear between boards, and the nine on the bottom
                // shelf end near x 0.40, inside the side at 0.525. Recheck both when changing
                // counts or sizes.
                const float bw = 0.07f + 0.02f * static_cast<float>((n * 7) % 3);
                const float bh = 0.3f + 0.05f * static_cast<float>((n * 5) % 4);
                const bool lean = shelf == 1 && i == books - 1;
                Rolled(b, {x + bw * 0.5f + (lean ? 0.06f : 0), base + bh * 0.5f, 0.0f}, {bw, bh, 0.26f},
                       lean ? -18.0f : 0.0f, pal::Get(kBookColours[n % kBookColours.size()]));
                x += bw + 0.01f;
            }
        }
        return Built(b, "Bookcase");
    }();
    return mesh;
}

std::shared_ptr<const engine::Mesh> WindowMesh() {
    static const auto mesh = [] {
        MeshBuilder b;
        const Color frame = pal::Get(pal::kChalk), sky = pal::Get(pal::kSky);
        const float w = 1.5f, h = 1.2f;
        // The origin is the middle of the frame, not its foot, so a window is placed by its centre
        // height.
        b.AppendBox({0, 0, 0}, {w, h, 0.05f}, frame);
        b.AppendBox({0, 0, -0.03f}, {w - 0.14f, h - 0.14f, 0.01f}, sky);
        // A cloud in the sky, then the glazing bars over it.
        for (int i = 0; i < 3; ++i)
            b.AppendPrimitive(PrimitiveType::Sphere, {-0.3f + 0.13f * i, 0.22f + 0.04f * (i % 2), -0.036f},
                              {0.2f, 0.12f, 0.005f}, Quaternion(1, 0, 0, 0), Color::White());
        // The bars reach z -0.055, in front of the cloud at about -0.039, so they cross over it.
        b.AppendBox({0, 0, -0.045f}, {0.05f, h - 0.14f, 0.02f}, frame);
        b.AppendBox({0, 0.05f, -0.045f}, {w - 0.14f, 0.05f, 0.02f}, frame);
        b.AppendBox({0, -h * 0.5f - 0.03f, -0.06f}, {w + 0.12f, 0.06f, 0.16f}, pal::Get(pal::kWood));
        return Built(b, "Window");
    }();
    return mesh;
}

std::shared_ptr<const engine::Mesh> ClockMesh() {
    static const auto mesh = [] {
        MeshBuilder b;
        Disc(b, {0, 0, 0}, 0.5f, 0.05f, pal::Get(pal::kNavy));
        Disc(b, {0, 0, -0.03f}, 0.42f, 0.01f, pal::Get(pal::kCream));
        const Color ink = pal::Get(pal::kInk);
        for (int i = 0; i < 12; i += 3) {
            // The angle is measured from twelve o'clock, hence sine for x and cosine for y: i = 3
            // gives 90 degrees and a mark at (0.17, 0). Stepping by 3 draws only the quarter
            // marks.
            const float a = static_cast<float>(i) * 30.0f * engine::math::Deg2Rad;
            b.AppendBox({0.17f * std::sin(a), 0.17f * std::cos(a), -0.038f}, {0.025f, 0.025f, 0.005f}, ink);
        }
        // Ten past ten, the friendliest time on a clock face.
        Rolled(b, {-0.05f, 0.03f, -0.04f}, {0.025f, 0.13f, 0.005f}, 60, ink);
        // A roll of -60 points the long hand at two. It lies 2 mm nearer the viewer than the short
        // hand, so the two don't fight where they cross at the hub.
        Rolled(b, {0.06f, 0.05f, -0.042f}, {0.02f, 0.18f, 0.005f}, -60, ink);
        b.AppendPrimitive(PrimitiveType::Sphere, {0, 0, -0.045f}, {0.04f, 0.04f, 0.01f},
                          Quaternion(1, 0, 0, 0), pal::Get(pal::kCoral));
        return Built(b, "Clock");
    }();
    return mesh;
}

// Builds a new mesh on every call, so keep the result when several stacks have the same count.
std::shared_ptr<const engine::Mesh> PaperStackMesh(int sheets) {
    MeshBuilder b;
    const Color paper = pal::Get(pal::kChalk), edge = Shade(pal::kCream, 0.96f);
    constexpr float kSheet = 0.005f, kGap = 0.003f;
    for (int i = 0; i < sheets; ++i) {
        const float y = kSheet * 0.5f + static_cast<float>(i) * (kSheet + kGap);
        // Multiplying and taking the remainder by 5 gives a repeatable scatter: turns stay within
        // 3.2 degrees and shifts within 0.012, repeating every five sheets.
        const float turn = static_cast<float>((i * 7) % 5 - 2) * 1.6f;
        const float dx = static_cast<float>((i * 3) % 5 - 2) * 0.006f;
        b.AppendPrimitive(PrimitiveType::Box, {dx, y, 0}, {0.3f, kSheet, 0.4f},
                          engine::math::Euler(0, turn, 0), i % 2 ? edge : paper);
    }
    // The top sheet's written lines, raised off it.
    const float top = static_cast<float>(sheets) * (kSheet + kGap);
    for (int l = 0; l < 5; ++l)
        b.AppendBox({-0.02f, top + 0.001f, 0.13f - 0.06f * static_cast<float>(l)}, {0.2f, 0.002f, 0.012f},
                    pal::Get(pal::kSky));
    return b.Build("PaperStack");
}

std::shared_ptr<const engine::Mesh> TiledFloorMesh(engine::Vector2 size, float tile) {
    MeshBuilder b;
    const auto plane = engine::Mesh::Primitive(PrimitiveType::Plane);
    const Color light = pal::Get(pal::kFloor), dark = Shade(pal::kFloor, 0.9f);
    // Rounds up so that a part tile covers what is left over. `tile` must be above zero, as it is
    // the divisor.
    const int nx = static_cast<int>(std::ceil(size.x / tile)),
              nz = static_cast<int>(std::ceil(size.y / tile));
    for (int ix = 0; ix < nx; ++ix)
        for (int iz = 0; iz < nz; ++iz) {
            const float x0 = -size.x * 0.5f + tile * static_cast<float>(ix);
            const float z0 = -size.y * 0.5f + tile * static_cast<float>(iz);
            // Trims the last row and column to the floor's edge. With width 8 and tile 1.5 there
            // are six columns, and the last runs from 3.5 to 4.
            const float x1 = std::min(x0 + tile, size.x * 0.5f), z1 = std::min(z0 + tile, size.y * 0.5f);
            // The plane primitive is 10 units a side, hence the division by 10. Scale applies
            // before the move, so the tile's centre isn't scaled too.
            const engine::Matrix4 t =
                glm::translate(engine::Matrix4(1), Vector3((x0 + x1) * 0.5f, 0, (z0 + z1) * 0.5f)) *
                glm::scale(engine::Matrix4(1), Vector3((x1 - x0) / 10.0f, 1, (z1 - z0) / 10.0f));
            b.Append(*plane, t, (ix + iz) % 2 == 0 ? light : dark);
        }
    return b.Build("TiledFloor");
}

} // namespace content::kit
