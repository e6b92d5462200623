#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class Material;
class Mesh;
class Transform;
} // namespace engine

// The classroom's furniture and fittings as composite meshes: each piece is
// one mesh in vertex colours under one shared material, so a desk with its
// legs is one draw and every desk shares the same mesh.
namespace content::kit {

// Where the pupils sit. A seat's origin is where the pupil's feet are; the
// pupil faces +Z (the board), the desk stands ahead of it and the chair
// behind it. The room and every seated level take their places from here.
namespace seats {
inline constexpr int kColumns = 3;
inline constexpr int kRoomSeats = 6;                             // the room's own desks: two rows of three
inline constexpr float kColumnGap = 1.6f;                        // x between columns
inline constexpr float kRowGap = 1.4f;                           // z between rows, front row at z 0
inline constexpr float kDeskAhead = 0.55f;                       // desk centre ahead of the seat
inline constexpr engine::Vector3 kDeskSize{1.0f, 0.72f, 0.56f};  // width, top height, depth
inline constexpr float kChairBehind = 0.26f;                     // chair centre behind the seat
inline constexpr float kChairSeatTop = 0.44f;                    // where a seated pupil rests
inline constexpr engine::Vector3 kChairSize{0.46f, 0.9f, 0.42f}; // width, back height, depth

// Seat i: the room's six (front row left to right, then the back row), then
// further rows behind them.
engine::Vector3 SeatPosition(int i);
// The desk's centre on the floor for the seat at `seat`.
inline engine::Vector3 DeskPosition(engine::Vector3 seat) {
    return seat + engine::Vector3(0, 0, kDeskAhead);
}
inline engine::Vector3 ChairPosition(engine::Vector3 seat) {
    return seat - engine::Vector3(0, 0, kChairBehind);
}
// Whether a seat at `seat` (room space) is one of the room's own six, which
// have their desk and chair already.
bool IsRoomSeat(engine::Vector3 seat);
} // namespace seats

// A palette colour darkened (k < 1) or lightened (k > 1): the second tones
// of floor tiles, wall bands and panels.
engine::Color Shade(unsigned hex, float k);

// The one material every piece of furniture shares: white, shaded, so the
// vertex colours show as built.
const std::shared_ptr<engine::Material>& FurnitureMaterial();

// A renderer of `mesh` under the shared furniture material at `pos`, turned
// `yaw` degrees about the up axis.
engine::GameObject* MeshProp(const std::string& name, engine::Transform* parent,
                             std::shared_ptr<const engine::Mesh> mesh, engine::Vector3 pos, float yaw = 0);

// A desk and a chair for a seat the room has none for, as children of
// `seat` (the pupil's spot).
void SeatFurniture(engine::Transform* seat);

// Pieces, feet on the floor at their origin, front towards +Z.
// A pupil's desk: wood top on four dark legs, a book shelf under the top.
std::shared_ptr<const engine::Mesh> PupilDeskMesh();
// A pupil's chair: blue seat and back on grey legs; the back at -Z.
std::shared_ptr<const engine::Mesh> ChairMesh();
// The teacher's desk: a wide top on a closed front (towards -Z, the class),
// drawers, and a few books and an apple on top.
std::shared_ptr<const engine::Mesh> TeacherDeskMesh();
// A door in its frame with a yellow knob and a small window; stands in a
// wall at x 0, its face towards -X (into a room to its left), 2.2 high.
std::shared_ptr<const engine::Mesh> DoorMesh();
// A tall bookcase of three shelves filled with coloured books, back at +Z.
std::shared_ptr<const engine::Mesh> BookcaseMesh();
// A window: frame, sky-blue panes, cross bars and a sill; faces -Z.
std::shared_ptr<const engine::Mesh> WindowMesh();
// A wall clock: cream face in a navy rim with two hands; faces -Z.
std::shared_ptr<const engine::Mesh> ClockMesh();
// A stack of `sheets` test papers as thin sheets, each a little askew and
// each in its own layer (no two faces share a plane, and no lined picture to
// shimmer when small); 0.3 wide (x), 0.4 deep (z), base at y 0.
std::shared_ptr<const engine::Mesh> PaperStackMesh(int sheets);
// A floor of square tiles in two tones, `size` wide (x) and deep (z),
// centred on the origin, top at y 0.
std::shared_ptr<const engine::Mesh> TiledFloorMesh(engine::Vector2 size, float tile);

} // namespace content::kit
