/*
 * Assembles the classroom from primitive boxes and kit meshes, all parented to one "Classroom"
 * object. BuildClassroomRoom lays the floor, then adds the walls, the board wall, the windows and
 * the furniture; these helpers share the room and seat constants, which keep their pieces aligned.
 * The side facing the board stays open, and BuildRearWall closes it as a separate object.
 */
#include "content/kit/builders/ClassroomRoom.h"

#include "content/kit/builders/Furniture.h"
#include "content/kit/builders/Props.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Palette.h"

using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;

namespace content::kit {

namespace {
namespace pal = engine::palette;

// Walls reach above the camera's view so no bare background shows over them;
// a lower band in a deeper tone under a wood rail breaks up the cream.
void Walls(engine::Transform* rt) {
    using namespace room;
    const engine::Color wall = pal::Get(pal::kCream), band = Shade(pal::kCream, 0.9f);
    const engine::Color wood = pal::Get(pal::kWoodDark);
    // Side walls are centred on kHalfWidth, so their inner face lies half a thickness nearer the
    // middle; bands, rails and skirting are measured from that face.
    const float w = kHalfWidth * 2, face = kHalfWidth - kWallThick * 0.5f;
    Prop("BackWall", PrimitiveType::Box, {0, 3, kBackWallZ}, {w, 6, kWallThick}, wall, rt);
    Prop("LeftWall", PrimitiveType::Box, {-kHalfWidth, 3, 0}, {kWallThick, 6, 9}, wall, rt);
    Prop("RightWall", PrimitiveType::Box, {kHalfWidth, 3, 0}, {kWallThick, 6, 9}, wall, rt);
    // Bands and rails stand a little proud of each face.
    Prop("BackBand", PrimitiveType::Box, {0, 0.5f, kBackFaceZ - 0.01f}, {w, 1.0f, 0.02f}, band, rt);
    // Offset by half its own 0.02 depth, the band has its back on the wall face and its front 0.02
    // into the room, so the two surfaces never coincide. The rails do the same with 0.03 of 0.06.
    Prop("LeftBand", PrimitiveType::Box, {-face + 0.01f, 0.5f, 0}, {0.02f, 1.0f, 9}, band, rt);
    Prop("RightBand", PrimitiveType::Box, {face - 0.01f, 0.5f, 0}, {0.02f, 1.0f, 9}, band, rt);
    Prop("BackRail", PrimitiveType::Box, {0, 1.0f, kBackFaceZ - 0.03f}, {w, 0.06f, 0.06f}, wood, rt);
    Prop("LeftRail", PrimitiveType::Box, {-face + 0.03f, 1.0f, 0}, {0.06f, 0.06f, 9}, wood, rt);
    Prop("RightRail", PrimitiveType::Box, {face - 0.03f, 1.0f, 0}, {0.06f, 0.06f, 9}, wood, rt);
    Prop("Skirting", PrimitiveType::Box, {0, 0.08f, kBackFaceZ - 0.03f}, {w, 0.16f, 0.06f}, wood, rt);
    Prop("LeftSkirting", PrimitiveType::Box, {-face + 0.03f, 0.08f, 0}, {0.06f, 0.16f, 9}, wood, rt);
    Prop("RightSkirting", PrimitiveType::Box, {face - 0.03f, 0.08f, 0}, {0.06f, 0.16f, 9}, wood, rt);
}

void BoardWall(engine::Transform* rt) {
    using namespace room;
    Prop("BoardFrame", PrimitiveType::Box, {0, 2.2f, kBackFaceZ - 0.03f}, {3.4f, 1.6f, 0.06f},
         pal::Get(pal::kWoodDark), rt);
    // Smaller than its frame by 0.2 each way, which leaves a 0.1 wooden border all round.
    Prop("Blackboard", PrimitiveType::Box, {0, 2.2f, kHangZ - 0.04f}, {3.2f, 1.4f, 0.04f},
         pal::Get(pal::kBoard), rt);
    // The chalk ledge under the board, with a stick of chalk and the duster on it.
    Prop("ChalkLedge", PrimitiveType::Box, {0, 1.42f, kHangZ - 0.1f}, {3.3f, 0.05f, 0.16f},
         pal::Get(pal::kWoodDark), rt);
    // Rests exactly on the ledge: the ledge's top is 1.42 + 0.025 = 1.445, and the chalk's
    // underside is 1.46 - 0.015 = 1.445. Move both heights together.
    Prop("Chalk", PrimitiveType::Box, {-1.1f, 1.46f, kHangZ - 0.12f}, {0.14f, 0.03f, 0.03f},
         pal::Get(pal::kChalk), rt);
    MeshProp("Clock", rt, ClockMesh(), {0, 3.35f, kHangZ});
    // Bookcases in the board wall's corners, backs to the wall.
    for (float x : {-3.2f, 3.2f})
        MeshProp("Bookcase", rt, BookcaseMesh(), {x, 0, kBackFaceZ - 0.19f});
}

void Windows(engine::Transform* rt) {
    using namespace room;
    const float face = -kHalfWidth + kWallThick * 0.5f;
    // All three hang on the left wall, turned a quarter and held kOffWall clear of its face.
    for (float z : {-2.6f, 0.2f, 3.0f - 0.2f})
        MeshProp("Window", rt, WindowMesh(), {face + kOffWall, 2.0f, z}, -90);
}

void Furniture(engine::Transform* rt) {
    using namespace room;
    MeshProp("Door", rt, DoorMesh(), kDoorAt);
    MeshProp("TeacherDesk", rt, TeacherDeskMesh(), kTeacherDeskAt);
    for (int i = 0; i < seats::kRoomSeats; ++i) {
        // Desk and chair both derive from the seat position, so they move with it. SeatFigure
        // slides a pupil back by a fixed distance to meet the chair, so a changed chair offset
        // must still suit that distance.
        const Vector3 seat = seats::SeatPosition(i);
        MeshProp("PupilDesk", rt, PupilDeskMesh(), seats::DeskPosition(seat));
        MeshProp("Chair", rt, ChairMesh(), seats::ChairPosition(seat));
    }
}

} // namespace

GameObject* BuildClassroomRoom(engine::Transform* parent) {
    auto* room = GameObject::Create("Classroom", parent);
    auto* rt = room->transform();
    // The 9 of depth matches the side walls, which run from z -4.5 to 4.5.
    MeshProp("Floor", rt, TiledFloorMesh({room::kHalfWidth * 2, 9}, 0.5f), {0, 0, 0});
    Walls(rt);
    BoardWall(rt);
    Windows(rt);
    Furniture(rt);
    return room;
}

// The wall's inner face is at -4.55 + 0.05 = -4.5, where the side walls end. Its width of 8 and
// its depth are written out here, so they do not follow a change to the room's constants.
GameObject* BuildRearWall(engine::Transform* parent) {
    auto* wall = GameObject::Create("RearWall", parent);
    engine::Transform* wt = wall->transform();
    Prop("Wall", PrimitiveType::Box, {0, 3, -4.55f}, {8, 6, 0.1f}, pal::Get(pal::kCream), wt);
    for (float x : {-2.2f, 2.2f}) {
        Prop("RearWindowFrame", PrimitiveType::Box, {x, 2.1f, -4.48f}, {1.5f, 1.2f, 0.04f},
             pal::Get(pal::kWoodDark), wt);
        // The pane's front is at -4.43 and the frame's at -4.46, so the sky shows in front of the
        // wood with a 0.07 border around it.
        Prop("RearWindow", PrimitiveType::Box, {x, 2.1f, -4.45f}, {1.36f, 1.06f, 0.04f}, pal::Get(pal::kSky),
             wt);
    }
    Prop("Skirting", PrimitiveType::Box, {0, 0.1f, -4.48f}, {8, 0.2f, 0.04f}, pal::Get(pal::kWoodDark), wt);
    return wall;
}

} // namespace content::kit
