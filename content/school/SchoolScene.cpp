/*
 * Builds the whole school in code: the building, the four rooms, the reception, the teacher, the
 * student pool, the cameras and the screen. BuildSchoolScene creates the controller, admission
 * sheet and class shop first, then hands them to the Build helpers, which store what they make in
 * public fields. The order counts where one step reads what another stored: the lists must be on
 * the student handler before the pool copies them, and the avatar must be on the controller before
 * the follow camera takes it. Most small helpers create one object and return it for further
 * wiring.
 */
#include "content/school/SchoolScene.h"

#include "content/classroom/ClassroomScene.h"
#include "content/kit/AvatarKit.h"
#include "content/kit/ClassroomKit.h"
#include "content/kit/LevelKit.h"
#include "content/kit/StageKit.h"
#include "content/school/FigureWalkPoser.h"
#include "content/school/RingView.h"
#include "content/services/ServicesContent.h"
#include "content/shell/ShellContent.h"
#include "content/skins/SkinsContent.h"
#include "content/students/StudentModels.h"
#include "hopper/Actors/HopperMover.h"
#include "hopper/Actors/HumanoidAnimationManager.h"
#include "hopper/Actors/InputChannel.h"
#include "hopper/Actors/UIJoystick.h"
#include "idle/AIWander.h"
#include "idle/AdmisstionSheet.h"
#include "idle/CashCase.h"
#include "idle/ClassRoom.h"
#include "idle/FaceCamera.h"
#include "idle/FillTrigger.h"
#include "idle/HintCollectionControll.h"
#include "idle/IdleClassShop.h"
#include "idle/IdleGameController.h"
#include "idle/ShopItem.h"
#include "idle/SolarPanel.h"
#include "idle/Student.h"
#include "idle/StudentHandler.h"
#include "idle/StudentPool.h"
#include "idle/StudentRecord.h"
#include "idle/UIAnimate.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/i18n/Localize.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/CharacterBody.h"
#include "engine/physics/Collider.h"
#include "engine/render/Figure.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PaintableMesh.h"
#include "engine/render/Palette.h"
#include "engine/render/SpriteIds.h"
#include "engine/render/TextMesh3D.h"
#include "engine/serialization/JsonReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progress/LevelTemplates.h"
#include "game/skins/Teacher.h"

#include <array>
#include <cmath>
#include <memory>

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace content::school {
namespace {

using namespace content::kit;
namespace pal = engine::palette;
using Status = IdleClassShop::ClassStatus;
using MG = IdleGameController::MiniGame;

// The school's plan (metres): the corridor runs along z = 0, the four rooms
// lie north of it, the reception hall south of it with the counter in the middle.
constexpr float kHalfWidth = 16;
constexpr float kNorth = 12;
constexpr float kSouth = -12;
// The rooms run from this wall at z = 2 to the north wall at z = 12, so they are ten metres deep.
// Corridor and hall share the open floor south of it, with no wall between them.
constexpr float kCorridorWall = 2;
constexpr float kWallHeight = 2.6f;
// Four rooms of 8 m fill the 32 m between the side walls. The centres in kRoomX must keep this
// spacing, because BuildShell takes a room's west edge as its centre minus 4.
constexpr float kRoomWidth = 8;
const Vector3 kCounter{0, 0, -6};
const Vector3 kReception{0, 0, -7.6f}; // line slot 0
const Vector3 kEntrance{12, 0, -11};
const Vector3 kTeacherStart{-1, 0, -3.2f};
// The counter's view: from beyond the counter's east end, looking west along
// the line, low enough that no sky shows over the low south wall.
const Vector3 kCounterCamAt{3.0f, 2.6f, -6.6f};
// Yaw 0 looks north (+z) and 270 due west, so 262 turns the view 8 degrees south of west, toward
// the line at z = -7.6, which lies a metre south of the camera. The pitch of 27 tilts it down.
const Vector3 kCounterCamEuler{27, 262, 0};

// Room centres along x, in ClassStatus order, and the mini-game each plays.
constexpr std::array<float, 4> kRoomX = {-12, -4, 4, 12};
constexpr std::array<MG, 4> kRoomGame = {MG::PenSort, MG::GeometryBox, MG::BookSort, MG::CrayonSorting};
// BuildRooms reads this by room number for the floor tint and by mini-game number for the boxes on
// the game pads, so it has to cover both ranges.
const std::array<unsigned, 4> kRoomColour = {pal::kOrange, pal::kGreen, pal::kBlue, pal::kPurple};

// The students' state machine: one trigger per state.
constexpr const char* kStudentController = R"({
  "parameters": [ {"name": "Walk", "type": "Trigger"}, {"name": "Idle", "type": "Trigger"},
                  {"name": "Sit", "type": "Trigger"}, {"name": "Card", "type": "Trigger"},
                  {"name": "Happy", "type": "Trigger"}, {"name": "Sad", "type": "Trigger"},
                  {"name": "Angry", "type": "Trigger"}, {"name": "isWalking", "type": "Bool", "default": false} ],
  "defaultState": "Idle",
  "states": [ {"name": "Idle", "length": 1.0, "loop": true}, {"name": "Walk", "length": 0.8, "loop": true},
              {"name": "Sit", "length": 1.0, "loop": true}, {"name": "Card", "length": 1.0, "loop": true},
              {"name": "Happy", "length": 1.0, "loop": false}, {"name": "Sad", "length": 1.0, "loop": false},
              {"name": "Angry", "length": 1.0, "loop": false} ],
  "transitions": [
    {"from": "Any", "to": "Walk", "canTransitionToSelf": false, "conditions": [ {"parameter": "Walk", "mode": "If"} ]},
    {"from": "Any", "to": "Idle", "canTransitionToSelf": false, "conditions": [ {"parameter": "Idle", "mode": "If"} ]},
    {"from": "Any", "to": "Sit", "canTransitionToSelf": false, "conditions": [ {"parameter": "Sit", "mode": "If"} ]},
    {"from": "Any", "to": "Card", "canTransitionToSelf": false, "conditions": [ {"parameter": "Card", "mode": "If"} ]},
    {"from": "Any", "to": "Happy", "conditions": [ {"parameter": "Happy", "mode": "If"} ]},
    {"from": "Any", "to": "Sad", "conditions": [ {"parameter": "Sad", "mode": "If"} ]},
    {"from": "Any", "to": "Angry", "conditions": [ {"parameter": "Angry", "mode": "If"} ]},
    {"from": "Any", "to": "Walk", "canTransitionToSelf": false,
     "conditions": [ {"parameter": "isWalking", "mode": "If"} ]},
    {"from": "Walk", "to": "Idle", "conditions": [ {"parameter": "isWalking", "mode": "IfNot"} ]},
    {"from": "Happy", "to": "Idle", "hasExitTime": true, "exitTime": 1.0},
    {"from": "Sad", "to": "Idle", "hasExitTime": true, "exitTime": 1.0},
    {"from": "Angry", "to": "Idle", "hasExitTime": true, "exitTime": 1.0} ]
})";

// A single looping state is enough, because the walk is drawn by FigureWalkPoser. With bySpeed set
// it reads the "Move" parameter itself and ignores the state name, so no transition depends on
// "Move" here.
constexpr const char* kTeacherController = R"({
  "parameters": [ {"name": "Move", "type": "Float", "default": 0} ],
  "defaultState": "Idle", "states": [ {"name": "Idle", "length": 1.0, "loop": true} ]
})";

std::shared_ptr<const engine::AnimatorController> StudentAnim() {
    // Built on the first call and kept, so the pool's students and its wanderers are given the
    // same controller object and the JSON is parsed once.
    static const auto controller = Controller(kStudentController, "SchoolStudent");
    return controller;
}

// A wall: drawn, solid for the teacher and kept clear by the students.
GameObject* Wall(const char* name, Transform* parent, Vector3 centre, Vector3 size,
                 Color colour = pal::Get(pal::kCream)) {
    // The order of the parts doesn't matter, but both are needed: the collider stops the teacher's
    // body, while the obstacle mark is what keeps agents from being routed through. Neither is
    // given a size here, unlike the decorations, which set their own.
    GameObject* go = Prop(name, engine::PrimitiveType::Box, centre, size, colour, parent);
    go->AddComponent<engine::BoxCollider>();
    auto* nav = go->AddComponent<engine::NavMeshSource>();
    nav->SetKind(engine::NavMeshSourceKind::Obstacle);
    return go;
}

// Furniture the figures walk around but that nobody needs to be stopped by physically.
GameObject* Furniture(const char* name, Transform* parent, Vector3 centre, Vector3 size, Color colour) {
    // Going through Wall means the piece also carries the box collider, not just the obstacle
    // mark.
    GameObject* go = Wall(name, parent, centre, size, colour);
    return go;
}

GameObject* Spot(const std::string& name, Transform* parent, Vector3 pos, float yaw = 0) {
    GameObject* go = Point(name, parent, pos, yaw);
    return go;
}

// A floor pad: a flat disc with its ring of segments and a trigger volume.
template <class Pad> Pad* MakePad(const char* name, Transform* parent, Vector3 pos, Color colour) {
    // Works for a component type that has spriteRenderer and radialFillMaterial. The position is
    // in world space whatever the parent, so callers inside a room add the room's x themselves.
    // The pad component goes on last, when the renderer, the ring and the trigger are already on
    // the object.
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(pos);
    Prop("Disc", engine::PrimitiveType::Cylinder, {0, 0.01f, 0}, {1.5f, 0.01f, 1.5f},
         pal::Get(pal::kCream, 0.9f), go->transform());
    // The renderer must sit on the pad's own object: RingView looks it up there with GetComponent
    // and reads whatever material it holds at that moment.
    auto* renderer = go->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Plane);
    go->transform()->SetLocalScale(Vector3(1));
    // Alpha 0 keeps this plane from showing; the material is here to carry "_Arc1". It starts at
    // 360, a full ring, and the segments below are what the player sees of it.
    auto ring = engine::Material::Create(Color(colour.r, colour.g, colour.b, 0), "PadRing");
    ring->SetFloat("_Arc1", 360);
    renderer->SetSharedMaterial(ring);
    auto* view = go->AddComponent<RingView>();
    // 360 / 24 gives 15 degrees a segment. RingView works from the length of its list, so another
    // count changes only how finely the ring empties.
    constexpr int kSegments = 24;
    auto segMat = engine::Material::Create(colour, "PadSegment");
    segMat->SetShaded(false);
    for (int i = 0; i < kSegments; ++i) {
        // The half step puts a segment in the middle of its slice: number 0 sits at 7.5 degrees
        // from +z, number 1 at 22.5, going round by +x. RingView keeps the low numbers, so at
        // "_Arc1" = 180 it shows 0 to 11, the half on the +x side.
        const float a = (static_cast<float>(i) + 0.5f) / kSegments * 2 * 3.14159265f;
        GameObject* seg =
            Prop("Segment", engine::PrimitiveType::Box, {0.68f * std::sin(a), 0.03f, 0.68f * std::cos(a)},
                 {0.16f, 0.02f, 0.09f}, colour, go->transform());
        // The same angle turns the box, so its long side lies along the circle instead of all 24
        // pointing the same way.
        seg->transform()->SetLocalEulerAngles({0, a * engine::math::Rad2Deg, 0});
        // One unlit material replaces the one Prop made, so the pad's segments share it and keep
        // an even colour whatever the light.
        seg->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(segMat);
        view->segments.push_back(seg);
    }
    auto* box = go->AddComponent<engine::BoxCollider>();
    // Centred half a metre up, the box reaches from the floor to 1 m. Its half width of 0.65 stays
    // just inside the ring's radius of 0.68, so the teacher has to step into the ring to set it
    // off.
    box->SetSize({1.3f, 1.0f, 1.3f});
    box->SetCenter({0, 0.5f, 0});
    box->SetIsTrigger(true);
    Pad* pad = go->AddComponent<Pad>();
    pad->spriteRenderer = renderer;
    pad->radialFillMaterial = ring;
    return pad;
}

// A bouncing arrow over a pad, pointing down at it.
GameObject* Arrow(const char* name, Transform* parent, Vector3 pos) {
    // Placed in world space like the pads, so an arrow gets the same x and z as the pad it belongs
    // to.
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(pos);
    const Color c = pal::Get(pal::kYellow);
    Prop("Shaft", engine::PrimitiveType::Box, {0, 0.45f, 0}, {0.18f, 0.5f, 0.18f}, c, go->transform());
    GameObject* head =
        Prop("Head", engine::PrimitiveType::Box, {0, 0.12f, 0}, {0.4f, 0.4f, 0.18f}, c, go->transform());
    // Turned by 45 degrees the square stands on a corner, and that corner, about 0.28 below its
    // centre, is the tip that points down.
    head->transform()->SetLocalEulerAngles({0, 0, 45});
    // Hidden until the room or pad that holds it switches it on.
    go->SetActive(false);
    return go;
}

// The function inside runs for each copy, so every student gets an agent and components of its
// own. No model is added here: the pool holds the model templates, and the poser keeps looking
// until a figure and an animator turn up below it.
engine::Prefab StudentContainer() {
    return engine::Prefab("StudentContainer", [] {
        GameObject* go = GameObject::Create("StudentContainer");
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        agent->SetRadius(0.3f);
        agent->SetHeight(1.3f);
        agent->SetSpeed(2.6f);
        agent->SetAcceleration(10);
        agent->SetAngularSpeed(540);
        agent->SetStoppingDistance(0.1f);
        auto* student = go->AddComponent<Student>();
        // The same number as the agent's speed above; change the two together. The poser keeps
        // bySpeed off and so follows the state names "Walk", "Sit" and "Card".
        student->playerSpeed = 2.6f;
        go->AddComponent<FigureWalkPoser>();
        return go;
    });
}

// ---- the building ------------------------------------------------------------------

void BuildShell(Transform* root) {
    // Half a metre thick and centred at y = -0.25, the slab has its top at exactly y = 0, the
    // height the rest of the plan is measured from.
    GameObject* floor = Prop("Floor", engine::PrimitiveType::Box, {0, -0.25f, 0},
                             {2 * kHalfWidth, 0.5f, kNorth - kSouth}, pal::Get(pal::kFloor), root);
    floor->AddComponent<engine::BoxCollider>();
    // This is the one walkable surface in the scene; walls, furniture and decorations are marked
    // as obstacles on it. Without it the students and wanderers would have no ground to find a
    // path on.
    floor->AddComponent<engine::NavMeshSource>()->SetKind(engine::NavMeshSourceKind::Walkable);
    // The corridor's strip in a darker tone.
    Prop("CorridorRug", engine::PrimitiveType::Box, {0, 0.005f, 0}, {2 * kHalfWidth - 0.4f, 0.01f, 3.4f},
         pal::Get(pal::kWood, 0.5f), root);
    // Half the wall height is the y of a wall's centre, which stands the wall on the floor from 0
    // to 2.6.
    const float h = kWallHeight / 2;
    Wall("NorthWall", root, {0, h, kNorth}, {2 * kHalfWidth, kWallHeight, 0.3f});
    Wall("WestWall", root, {-kHalfWidth, h, 0}, {0.3f, kWallHeight, kNorth - kSouth});
    Wall("EastWall", root, {kHalfWidth, h, 0}, {0.3f, kWallHeight, kNorth - kSouth});
    // The south wall with the entrance gap at x = 12.
    Wall("SouthWallWest", root, {-2.5f, h / 2, kSouth}, {27, kWallHeight / 2, 0.3f});
    // The west piece covers x = -16 to 11 and this one 13.5 to 16, which leaves a 2.5 m gap. Both
    // are 1.3 m high, half the other walls, and so are centred at h / 2.
    Wall("SouthWallEast", root, {14.75f, h / 2, kSouth}, {2.5f, kWallHeight / 2, 0.3f});
    // The corridor wall with a 2.4 m door into each room.
    for (int i = 0; i < 4; ++i) {
        // The room's west edge: for room 0 that is -12 - 4 = -16, for room 3 it is 12 - 4 = 8.
        const float x0 = kRoomX[static_cast<std::size_t>(i)] - kRoomWidth / 2;
        // Measured from the west edge, the two pieces cover 0 to 2.8 and 5.2 to 8. The 2.4 m
        // between them is centred on the room, and DoorBarrier in BuildRooms is made to the same
        // width.
        Wall("CorridorWall", root, {x0 + 1.4f, h, kCorridorWall}, {2.8f, kWallHeight, 0.25f});
        Wall("CorridorWall", root, {x0 + 6.6f, h, kCorridorWall}, {2.8f, kWallHeight, 0.25f});
        // Room 0 is skipped because its west edge is the outer west wall. The other three give the
        // inner walls at x = -8, 0 and 8, and room 3 ends at the outer east wall.
        if (i > 0)
            Wall("RoomWall", root, {x0, h, (kNorth + kCorridorWall) / 2},
                 {0.25f, kWallHeight, kNorth - kCorridorWall});
    }
}

// Builds the four rooms from west to east and adds them to the handler in that order. Inside a
// room the floor, board and seats are placed relative to the room's object, while MakePad and
// Arrow take world positions; that is why the pads and arrows add cx and the others don't.
void BuildRooms(Transform* root, StudentHandler* handler, IdleGameController* controller) {
    for (int i = 0; i < 4; ++i) {
        const float cx = kRoomX[static_cast<std::size_t>(i)];
        // The loop number is used as the enum value, so the first four values of ClassStatus have
        // to follow the order of kRoomX, kRoomGame and kRoomColour.
        const Status status = static_cast<Status>(i);
        GameObject* go = GameObject::Create("Class" + std::to_string(i), root);
        // The object sits on the corridor's centre line at z = 0, not in the middle of the room,
        // so a child's local z is also its world z.
        go->transform()->SetPosition({cx, 0, 0});
        Transform* rt = go->transform();
        const Color tone = pal::Get(kRoomColour[static_cast<std::size_t>(i)]);
        // Lifted 6 mm off the slab so that the two surfaces don't flicker through each other.
        // Drawn only, with no collider.
        Prop("RoomFloor", engine::PrimitiveType::Box, {0, 0.006f, 7}, {kRoomWidth - 0.4f, 0.01f, 9.6f},
             Color(tone.r, tone.g, tone.b, 0.25f), rt);
        Prop("BoardFrame", engine::PrimitiveType::Box, {0, 1.5f, 11.78f}, {3.2f, 1.3f, 0.06f},
             pal::Get(pal::kWoodDark), rt);
        Prop("Board", engine::PrimitiveType::Box, {0, 1.5f, 11.74f}, {3.0f, 1.1f, 0.05f},
             pal::Get(pal::kBoard), rt);
        Furniture("TeacherDesk", rt, {cx + 2.2f, 0.4f, 10.4f}, {1.4f, 0.8f, 0.7f}, pal::Get(pal::kWood));
        GameObject* board = Point("BoardPosition", rt, {0, 1.2f, 11.6f}, 0);

        ClassRoom* room = nullptr;
        {
            room = go->AddComponent<ClassRoom>();
            room->className = status;
            room->BoardPosition = board->transform();
        }
        // Four chairs in two rows, facing the board (+z), each with its desk in front.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 2; ++col) {
                // The seats come out at x = -1.3 and 1.3, z = 6.0 and 8.2. With the chair 0.1
                // behind the seat point and the desk 0.75 in front, about 0.85 m stays free
                // between a back desk and the chair before it.
                const Vector3 seat{(col == 0 ? -1.3f : 1.3f), 0, 6.0f + 2.2f * row};
                Prop("Chair", engine::PrimitiveType::Box, seat + Vector3(0, 0.22f, -0.1f),
                     {0.5f, 0.44f, 0.5f}, pal::Get(pal::kWoodDark), rt);
                Prop("Desk", engine::PrimitiveType::Box, seat + Vector3(0, 0.38f, 0.75f), {0.9f, 0.76f, 0.5f},
                     pal::Get(pal::kWood), rt);
                GameObject* chair = Point("Seat", rt, seat, 0);
                // Filled row by row from the back: entries 0 and 1 are the seats farther from the
                // board, 2 and 3 the nearer ones.
                room->chair.push_back({chair->transform(), {}});
            }
        // The lock: a tinted veil over the room, a barrier in the door and a padlock over it.
        GameObject* lock = GameObject::Create("Lock", rt);
        // The veil needs its own material because it must be see-through and unlit; the one Prop
        // gives the box is solid navy and gets replaced below.
        auto veil = engine::Material::Create(pal::Get(pal::kNavy, 0.45f), "LockVeil");
        veil->SetShaded(false);
        GameObject* cover = Prop("Veil", engine::PrimitiveType::Box, {0, 1.3f, 7},
                                 {kRoomWidth - 0.3f, 2.6f, 9.8f}, pal::Get(pal::kNavy), lock->transform());
        cover->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(veil);
        // The barrier fills the doorway and stops the teacher's body. It has no nav source, so a
        // locked room doesn't close the door in the walking mesh, and nothing there has to change
        // when the room opens.
        GameObject* barrier = GameObject::Create("DoorBarrier", lock->transform());
        barrier->transform()->SetLocalPosition({0, 1.3f, kCorridorWall});
        barrier->AddComponent<engine::BoxCollider>()->SetSize({2.4f, 2.6f, 0.3f});
        GameObject* padlock = GameObject::Create("Padlock", lock->transform());
        // At 3 m the padlock hangs above the 2.6 m wall, and 0.2 m to the corridor side of it, so
        // the wall doesn't hide it from the camera in the south.
        padlock->transform()->SetLocalPosition({0, 3.0f, kCorridorWall - 0.2f});
        Prop("Shackle", engine::PrimitiveType::Cylinder, {0, 0.35f, 0}, {0.45f, 0.06f, 0.45f},
             pal::Get(pal::kGrey), padlock->transform())
            ->transform()
            ->SetLocalEulerAngles({90, 0, 0});
        Prop("Body", engine::PrimitiveType::Box, {0, 0, 0}, {0.7f, 0.55f, 0.25f}, pal::Get(pal::kYellow),
             padlock->transform());
        // The room gets three handles on the lock: the whole group, the veil's renderer and the
        // padlock. Veil, barrier and padlock all hang under the group, so switching it off clears
        // the view and the doorway in one step.
        room->lockObject = lock;
        room->lockMaterial = cover->GetComponent<engine::MeshRenderer>();
        room->lockImage = padlock->transform();

        room->arrow = Arrow("ShopArrow", rt, {cx, 1.3f, 0.7f});
        // The pad lies in the corridor, 1.3 m in front of the door, because the barrier keeps the
        // teacher out of a locked room. The arrow above takes the same x and z.
        auto* buyPad = MakePad<RadialFillController>("BuyPad", rt, {cx, 0, 0.7f}, pal::Get(pal::kGreen));
        // The pad and the arrow belong to this room alone; the pad finds out which room it sells
        // through this field.
        buyPad->classRoom = room;

        // The mini-game pad inside the door, shown once the room is open.
        GameObject* miniGameRoot = GameObject::Create("MiniGamePad", rt);
        // It stands 1.6 m behind the corridor wall and 2.6 m east of the room's centre, so it is
        // clear of the 2.4 m doorway and isn't stepped on by just walking in.
        auto* gamePad = MakePad<MiniGameFillTrigger>("GamePad", miniGameRoot->transform(),
                                                     {cx + 2.6f, 0, 3.6f}, pal::Get(pal::kPurple));
        gamePad->miniGame = kRoomGame[static_cast<std::size_t>(i)];
        gamePad->classRoom = room;
        // Every pad gets one hidden box for each mini-game number, in order, although it starts
        // just one game. The colour comes from kRoomColour, which has four entries, so
        // kMiniGameCount must not go above 4 without more colours.
        for (int g = 0; g < IdleGameController::kMiniGameCount; ++g) {
            GameObject* item = Prop("Item" + std::to_string(g), engine::PrimitiveType::Box, {0, 0.35f, 0},
                                    {0.4f, 0.25f, 0.12f}, pal::Get(kRoomColour[static_cast<std::size_t>(g)]),
                                    gamePad->transform());
            item->SetActive(false);
            gamePad->items.push_back(item);
        }
        // The room is given the wrapper, not the pad, so opening or closing the mini-game leaves
        // the pad's own active flag alone.
        room->miniGame = miniGameRoot;
        miniGameRoot->SetActive(false);

        GameObject* cam = VirtualCam("RoomCam", rt, {cx, 7.5f, -1.5f}, {45, 0, 0}, 10, 55);
        cam->SetActive(true);
        room->virtualCam = cam->GetComponent<engine::VirtualCamera>();
        // Pushed in loop order, so the index in handler->room equals the room's ClassStatus
        // number.
        handler->room.push_back(room);
    }
    (void)controller;
}

// Lays out the hall and gives the handler its fixed points: the counter, the line, the door and
// the waiting areas. Unlike the rooms these all hang on the root, so the numbers are plain world
// positions.
void BuildReception(Transform* root, StudentHandler* handler) {
    Furniture("Counter", root, kCounter + Vector3(0, 0.5f, 0), {3.2f, 1.0f, 0.8f}, pal::Get(pal::kWood));
    Prop("CounterTop", engine::PrimitiveType::Box, kCounter + Vector3(0, 1.02f, 0), {3.4f, 0.06f, 1.0f},
         pal::Get(pal::kWoodDark), root);
    // Slot 0 of the line, south of the counter and facing it with yaw 0. The marks painted below
    // carry on west from here at x = 0, -2, -4 and -6.
    handler->PosAtReception = Spot("PosAtReception", root, kReception, 0)->transform();
    handler->PosOfCounter = Spot("PosOfCounter", root, kCounter, 0)->transform();
    // Students start 0.4 m further into the hall than the point where they end. endingPos and
    // ExitPos are two objects at the same place, so either can be moved without the other.
    handler->startingPos = Spot("StartingPos", root, kEntrance + Vector3(0, 0, 0.4f), 0)->transform();
    handler->endingPos = Spot("EndingPos", root, kEntrance, 0)->transform();
    handler->ExitPos = Spot("ExitPos", root, kEntrance, 0)->transform();
    // Line markings on the floor, one per slot.
    for (int k = 0; k < 4; ++k)
        Prop("LineMark", engine::PrimitiveType::Box, kReception - Vector3(2.0f * k, -0.008f, 0),
             {0.8f, 0.01f, 0.8f}, pal::Get(pal::kYellow, 0.6f), root);
    // Two waiting areas with four spots on benches.
    const Vector3 areas[] = {{-11, 0, -8}, {9, 0, -5.5f}};
    int a = 0;
    for (const Vector3& at : areas) {
        GameObject* area = Spot("WaitingArea" + std::to_string(a++), root, at, 0);
        // The bench hangs on the root and not on the area, so that the area's children are nothing
        // but its spots.
        Prop("Bench", engine::PrimitiveType::Box, at + Vector3(0, 0.22f, -1.1f), {4.2f, 0.44f, 0.6f},
             pal::Get(pal::kWoodDark), root);
        for (int s = 0; s < 4; ++s)
            Spot("Spot", area->transform(), at + Vector3(-1.5f + 1.0f * s, 0, -0.4f), 0);
        // Just the area is handed over. The four spots are reached as its children, in the order
        // they were added.
        handler->waitingArea.push_back(area->transform());
    }
    // The counter pad behind the counter, where the teacher sits down.
    auto* pad =
        MakePad<CounterFillTrigger>("CounterPad", root, kCounter + Vector3(0, 0, 1.5f), pal::Get(pal::kBlue));
    // The same x and z as the pad, 1.3 m above it.
    pad->arrow = Arrow("CounterArrow", root, kCounter + Vector3(0, 1.3f, 1.5f));
    // A cash case by the west wall.
    GameObject* caseGo = GameObject::Create("CashCase", root);
    caseGo->transform()->SetPosition({-13, 0, -3.5f});
    // The visible parts hang under a child of their own, apart from the trigger and the CashCase
    // component, so the picture can be moved, turned or hidden while the trigger stays where it
    // is.
    GameObject* model = GameObject::Create("Model", caseGo->transform());
    Prop("Case", engine::PrimitiveType::Box, {0, 0.35f, 0}, {0.9f, 0.6f, 0.5f}, pal::Get(pal::kGreen),
         model->transform());
    Prop("Handle", engine::PrimitiveType::Box, {0, 0.72f, 0}, {0.35f, 0.1f, 0.1f}, pal::Get(pal::kInk),
         model->transform());
    Prop("Coin", engine::PrimitiveType::Cylinder, {0, 0.9f, 0}, {0.35f, 0.03f, 0.35f}, pal::Get(pal::kYellow),
         model->transform())
        ->transform()
        ->SetLocalEulerAngles({90, 0, 0});
    auto* trigger = caseGo->AddComponent<engine::BoxCollider>();
    // At 1.6 m square the trigger reaches well past the 0.9 m case, so the teacher sets it off by
    // coming near. The case has no solid collider and no obstacle mark, so it blocks nobody.
    trigger->SetSize({1.6f, 1.2f, 1.6f});
    trigger->SetCenter({0, 0.6f, 0});
    trigger->SetIsTrigger(true);
    caseGo->AddComponent<CashCase>();
    // Plants and a school sign to dress the hall.
    for (const Vector3& at : {Vector3(-15, 0, -11), Vector3(15, 0, -2.6f), Vector3(-15, 0, -2.6f)}) {
        // The plants are drawn only: with no collider and no nav source they stand out of the way
        // in the corners and by the side walls.
        Prop("Pot", engine::PrimitiveType::Cylinder, at + Vector3(0, 0.25f, 0), {0.5f, 0.25f, 0.5f},
             pal::Get(pal::kCoral), root);
        Prop("Plant", engine::PrimitiveType::Sphere, at + Vector3(0, 0.85f, 0), Vector3(0.8f),
             pal::Get(pal::kGreen), root);
    }
}

// The hand that takes the cards, reaching in from the bottom right of the counter view.
GameObject* BuildHand(Transform* counterCam) {
    // A child of the counter camera, so the pose is in the camera's space: a little to the right,
    // 0.36 below the line of sight and 1.3 m ahead. It keeps its place on the screen if the camera
    // is moved.
    GameObject* hand = GameObject::Create("FirstPersonHand", counterCam);
    hand->transform()->SetLocalPosition({0.2f, -0.36f, 1.3f});
    hand->transform()->SetLocalEulerAngles({-20, -25, 0});
    Prop("Sleeve", engine::PrimitiveType::Capsule, {0, 0, -0.16f}, {0.1f, 0.16f, 0.1f}, pal::Get(pal::kNavy),
         hand->transform())
        ->transform()
        ->SetLocalEulerAngles({90, 0, 0});
    Prop("Palm", engine::PrimitiveType::Sphere, {0, 0.01f, 0.02f}, Vector3(0.09f, 0.05f, 0.11f),
         pal::Get(pal::kSkinLight), hand->transform());
    hand->SetActive(false);
    return hand;
}

// Puts both teacher figures on one walking avatar, where they share its body and its animator, and
// stores them in the controller as maleTeach and femaleTeach. The loop ends with the female
// figure, so that is the one returned.
Teacher* BuildTeacherAvatar(Transform* root, IdleGameController* controller,
                            const std::shared_ptr<Hopper::Actors::InputChannel>& channel, Transform* camera) {
    const kit::WalkingAvatar walker = kit::BuildWalkingAvatar(
        root, kTeacherStart, Controller(kTeacherController, "SchoolTeacher"), channel);
    GameObject* avatar = walker.avatar;
    engine::Animator* animator = walker.animator;
    auto* anim = avatar->AddComponent<Hopper::Actors::HumanoidAnimationManager>();
    // The animator belongs to the walking avatar and is passed on by hand to everything that has
    // to follow the same "Move" value.
    anim->_animator = animator;
    Teacher* shown = nullptr;
    for (CharacterType type : {CharacterType::Male, CharacterType::Female}) {
        Teacher* t = content::skins::BuildTeacher(type, avatar->transform());
        // The avatar walks on its capsule alone: the figure's own box (for taps in
        // the classroom) would join the body, turn with the facing and rub on walls.
        if (auto* box = t->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
        // Clearing position and turn puts the figure exactly on the avatar's origin, so it turns
        // on the spot with the avatar instead of circling round it.
        t->transform()->SetLocalPosition(Vector3(0));
        t->transform()->SetLocalEulerAngles(Vector3(0));
        auto* poser = t->gameObject()->AddComponent<FigureWalkPoser>();
        // Set by hand because the poser's own search goes only through the teacher's object and
        // its children. The figure is left unset: it is part of the teacher, so the search does
        // find it.
        poser->animator = animator;
        poser->bySpeed = true;
        (type == CharacterType::Male ? controller->maleTeach : controller->femaleTeach) = t;
        shown = t;
    }
    // The teacher fades as the camera comes close (getting up from the counter,
    // the counter camera is right over the teacher's head): every part of both
    // figures, outfits included, fades with the avatar's distance.
    for (auto* part : avatar->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        // One component for each renderer, all on the avatar itself, so they measure the same
        // distance to the camera. The argument true takes in parts that are hidden now. This has
        // to come after both figures are built, as a renderer added later gets no fade.
        auto* fade = avatar->AddComponent<PlayerTransparency>();
        fade->cameraTransform = camera;
        fade->playerRenderer = part;
    }
    // The avatar is the player, not either figure, so whatever follows it works with both
    // teachers.
    controller->player = avatar;
    return shown;
}

// ---- the screen ------------------------------------------------------------------------

GameObject* Panel(const char* name, Transform* parent, Vector2 size, Color c = pal::Get(pal::kNavy)) {
    // A centred box that starts hidden, used for the ad break, its notice and the class shop. The
    // caller has to store the result, since showing it later goes through that field.
    GameObject* go = UiBox(name, parent, kCentre, {0, 0}, size, c);
    go->SetActive(false);
    return go;
}

// The lesson's pay after a room's mini-game: coins burst out in the middle of
// the screen and fly one by one into the cash badge, 1 cash each. Everything
// hangs off the badge's centre, so the coins, their ring and the target share
// one space. Shown by the controller after the mini-game (its cash panel); it
// hides itself once the coins are in.
GameObject* BuildCoinFountain(Transform* hud) {
    // Used for the coins and again for the ring, so there are as many spots as coins.
    constexpr int kCoins = 10;
    // The middle of the screen, seen from the badge (top right, 96 x 44 in from the corner).
    const Vector2 middle(-(kReferenceSize.x / 2 - 96), -(kReferenceSize.y / 2 - 44) + 60);
    // Centred on the badge with no size, so a child's position is simply its offset from the
    // badge's centre.
    GameObject* go = Node("CoinFountain", hud, kCentre, {0, 0}, {0, 0});
    for (int i = 0; i < kCoins; ++i)
        Icon("FountainCoin", go->transform(), kCentre, middle, {44, 44}, engine::sprites::kCoin,
             pal::Get(pal::kYellow))
            ->gameObject()
            ->SetActive(false);
    GameObject* start = Node("CoinStart", go->transform(), kCentre, middle, {0, 0});
    GameObject* ring = Node("CoinRing", go->transform(), kCentre, {0, 0}, {0, 0});
    for (int i = 0; i < kCoins; ++i) {
        // The spots are 36 degrees apart on a circle of radius 95: number 0 is right of the middle
        // at (95, 0), number 5 opposite it at (-95, 0).
        const float a = static_cast<float>(i) / kCoins * 2 * 3.14159265f;
        Node("Spot", ring->transform(), kCentre, middle + Vector2(std::cos(a), std::sin(a)) * 95.0f, {0, 0});
    }
    // Over the badge's coin icon; the badge itself pulses as each coin lands.
    GameObject* target = Node("CoinTarget", hud, kCentre, {-55, 0}, {0, 0});
    auto* fountain = go->AddComponent<HintCollectionControll>();
    fountain->StartingPosition = start->transform();
    fountain->CentrePosition = ring->transform();
    // The target's -55 comes from the badge: it is 170 wide, so its left edge is at -85, and the
    // coin icon sits 30 in from there. The target hangs on the badge and not on the fountain, so
    // it stays active when the fountain hides.
    fountain->TargetPosition = target->transform();
    go->SetActive(false);
    return go;
}

// Builds a canvas of its own, outside the school's root, and stores each panel in the controller,
// the sheet or the shop. Most panels start hidden and are shown through those fields. rulesOf
// supplies the ages printed in the admission rules.
void BuildScreen(IdleGameController* controller, AdmisstionSheet* sheet, IdleClassShop* shop,
                 const std::shared_ptr<Hopper::Actors::InputChannel>& channel,
                 const AdmissionCriteria& rulesOf) {
    // The button handlers capture this handle instead of the bare pointer and test it at each tap,
    // so a tap does nothing once the controller is gone.
    engine::Ref<IdleGameController> ref(controller);
    const ButtonStyle button = ClassroomButton();
    Transform* ct = MakeCanvas("SchoolCanvas", 20)->transform();

    // The joystick panel: the stick is its first child and covers the screen without catching taps.
    GameObject* panel = Node("JoystickPanel", ct, kCentre, {0, 0}, kReferenceSize);
    // Stretch makes the panel follow the canvas on screens of another shape; the reference size
    // given above is just its starting value.
    panel->GetComponent<engine::RectTransform>()->Stretch();
    GameObject* stickGo = Node("Joystick", panel->transform(), kCentre, {0, 0}, kReferenceSize);
    stickGo->GetComponent<engine::RectTransform>()->Stretch();
    GameObject* base = Node("Base", stickGo->transform(), {0.5f, 0.25f}, {0, 0}, {120, 120});
    Icon("Ring", base->transform(), kCentre, {0, 0}, {120, 120}, engine::sprites::kCircle,
         pal::Get(pal::kChalk, 0.35f));
    // The group fades the ring and the knob together at 0.8, on top of their own alpha. It is also
    // what the stick receives as its _background.
    auto* group = base->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0.8f);
    // The knob goes first among the base's children: the stick moves its first child.
    GameObject* knob = Node("Knob", base->transform(), kCentre, {0, 0}, {56, 56});
    Icon("KnobFace", knob->transform(), kCentre, {0, 0}, {56, 56}, engine::sprites::kCircle,
         pal::Get(pal::kBlue, 0.85f));
    // The ring was added first, so the knob is child 1 until this line moves it to the front.
    // Another child added before the knob would make GetChild(1) pick the wrong one.
    base->transform()->GetChild(1)->SetSiblingIndex(0);
    auto* stick = stickGo->AddComponent<Hopper::Actors::UIJoystick>();
    stick->_background = group;
    // The same channel object was given to the avatar, and this is the link between them: with a
    // second channel the stick would move and the teacher would stand still.
    stick->inputChannel = channel;
    // Just the stick is switched off, the panel around it stays active. The stick and the walking
    // hint can so be shown one by one, and hiding the panel takes both away.
    stickGo->SetActive(false);
    controller->panelJoyStick = panel;

    // The finger hint rides on the joystick panel, so it goes whenever the stick does.
    GameObject* hint = Node("WalkHint", panel->transform(), kBottom, {0, 90}, {420, 120});
    Icon("Finger", hint->transform(), kTop, {0, -30}, {70, 70}, engine::sprites::kJoystick,
         pal::Get(pal::kChalk));
    Term("Text", hint->transform(), kBottom, {0, 20}, {420, 44}, "DragToWalk", TextStyle(28).Bold());
    hint->SetActive(false);
    controller->infinityTutorial = hint;

    // Cash in the top-right corner; the label's parent is the HUD.
    GameObject* hud = UiBox("CashHud", ct, {1, 1}, {-96, -44}, {170, 60}, pal::Get(pal::kNavy));
    Icon("Coin", hud->transform(), {0, 0.5f}, {30, 0}, {40, 40}, engine::sprites::kCoin,
         pal::Get(pal::kYellow));
    controller->textTotalPrice =
        Label("Cash", hud->transform(), kCentre, {18, 0}, {110, 48}, "0", TextStyle(30).Bold().OneLine());
    controller->panelCash = BuildCoinFountain(hud->transform());

    // Back to the classroom, with the hint that points at it once.
    auto* play = MakeButton(
        "PlayButton", ct, {0, 1}, {84, -44}, {148, 64}, "ToClassroom", pal::Get(pal::kBlue),
        [ref] {
            if (!ref) return;
            ref->OnClickButtonSound();
            ref->OnClickGamePlay();
        },
        button);
    // In line with the button and 76 below it. The group stays active and only the hand inside is
    // hidden, so the controller needs a single handle for the hint.
    GameObject* homeGroup = Node("HomeHint", ct, {0, 1}, {84, -120}, {80, 80});
    GameObject* handHome = Icon("Hand", homeGroup->transform(), kCentre, {0, 0}, {64, 64},
                                engine::sprites::kArrow, pal::Get(pal::kYellow))
                               ->gameObject();
    handHome->transform()->SetLocalEulerAngles({0, 0, 90});
    handHome->SetActive(false);
    controller->handHome = handHome;
    (void)play;

    // Standing up from the counter.
    GameObject* exit =
        MakeButton(
            "ExitCounterButton", ct, kBottom, {0, 70}, {240, 70}, "StandUp", pal::Get(pal::kCoral),
            [ref] {
                if (!ref) return;
                ref->OnClickButtonSound();
                ref->ExitFromCounter();
            },
            button)
            ->gameObject();
    exit->SetActive(false);
    controller->btnExitCounter = exit;

    // The admission card, flown in from below.
    Transform* cardLayer = Node("CardLayer", ct, kCentre, {0, 0}, kReferenceSize)->transform();
    // The start and end poses are empty nodes that just hold a position, size and turn: the card
    // begins 640 below the centre at 30 percent size and tilted by 25 degrees. They are siblings
    // of the card, so they stay put while it moves.
    GameObject* startPose = Node("CardStart", cardLayer, kCentre, {0, -640}, {10, 10});
    startPose->transform()->SetLocalScale(Vector3(0.3f));
    startPose->transform()->SetLocalEulerAngles({0, 0, -25});
    GameObject* endPose = Node("CardEnd", cardLayer, kCentre, {0, 60}, {10, 10});
    // Built at the same place as CardEnd, so the layout here is what the player sees when the
    // flight is over.
    GameObject* card = UiBox("AdmissionCard", cardLayer, kCentre, {0, 60}, {380, 500}, pal::Get(pal::kCream));
    Transform* cd = card->transform();
    UiBox("Header", cd, kTop, {0, -40}, {380, 80}, pal::Get(pal::kBlue), engine::sprites::kRounded,
          Taps::Ignore);
    Term("Title", cd, kTop, {0, -40}, {340, 56}, "AdmissionCard", TextStyle(32).Bold());
    UiBox("Photo", cd, kTop, {-100, -170}, {140, 140}, pal::Get(pal::kSky), engine::sprites::kRounded,
          Taps::Ignore);
    // A first picture to fill the frame; the sheet holds this image as imageFace and can put
    // another face in.
    engine::Image* face = Icon("Face", cd, kTop, {-100, -170}, {120, 120}, engine::sprites::kFaces[0]);
    const Color ink = pal::Get(pal::kNavy);
    // The term serves as translation key and, with "Caption" added, as the object's name. A value
    // goes 32 below its caption: "Age" at -190 has its value at -222.
    auto row = [&](const char* term, float y) {
        Term(std::string(term) + "Caption", cd, kTop, {70, y}, {170, 34}, term,
             TextStyle(22).Colour(ink).Align(engine::TextAnchor::MiddleLeft));
    };
    row("Name", -120);
    sheet->TextName = Term("NameValue", cd, kTop, {70, -152}, {170, 36}, "",
                           TextStyle(26).Bold().Colour(ink).Align(engine::TextAnchor::MiddleLeft));
    row("Age", -190);
    // Age is a plain label because a number needs no translation. Name, grade and record are made
    // with Term, so the sheet can give them keys that follow the chosen language.
    sheet->TextAge = Label("AgeValue", cd, kTop, {70, -222}, {170, 36}, "",
                           TextStyle(26).Bold().Colour(ink).Align(engine::TextAnchor::MiddleLeft));
    Term("GradeCaption", cd, kTop, {-100, -270}, {150, 34}, "Grade", TextStyle(22).Colour(ink));
    sheet->TextGrade =
        Term("GradeValue", cd, kTop, {-100, -302}, {170, 36}, "", TextStyle(26).Bold().Colour(ink).OneLine());
    Term("RecordCaption", cd, kTop, {90, -270}, {170, 34}, "Record", TextStyle(22).Colour(ink));
    sheet->TextRecord =
        Term("RecordValue", cd, kTop, {90, -302}, {190, 36}, "", TextStyle(26).Bold().Colour(ink));
    engine::Ref<AdmisstionSheet> sheetRef(sheet);
    MakeButton(
        "RejectButton", cd, kBottom, {-90, 60}, {160, 70}, "Reject", pal::Get(pal::kCoral),
        [sheetRef] {
            // Both buttons end in the same method: false turns the student away, true from the
            // button below admits.
            if (sheetRef) sheetRef->CheckAdmission(false);
        },
        button);
    MakeButton(
        "AdmitButton", cd, kBottom, {90, 60}, {160, 70}, "Admit", pal::Get(pal::kGreen),
        [sheetRef] {
            if (sheetRef) sheetRef->CheckAdmission(true);
        },
        button);
    card->SetActive(false);
    sheet->imageFace = face;
    // testPaperObj and the controller's admissionSheetObject are the same card, once as a
    // transform and once as an object, so hiding it through one hides it for the other.
    sheet->testPaperObj = cd;
    sheet->testPaperStartPos = startPose->transform();
    sheet->testPaperEndPos = endPose->transform();
    controller->admissionSheetObject = card;
    // A child of the canvas and not of the card, so the fine can stay on the screen after the card
    // has been put away.
    engine::Text* fine = Label("FineText", ct, kCentre, {0, 330}, {300, 130}, "",
                               TextStyle(48).Bold().Colour(pal::Get(pal::kCoral)));
    fine->gameObject()->SetActive(false);
    sheet->FineText = fine;

    // The admission rules, shown on the first visit to the counter.
    GameObject* criteria = Node("CriteriaPanel", ct, kCentre, {0, 0}, kReferenceSize);
    criteria->GetComponent<engine::RectTransform>()->Stretch();
    FullScreenImage("Shade", criteria->transform(), Color(0, 0, 0, 0.45f));
    // As with the card, both markers are siblings of the box that moves between them, here from
    // 400 below the centre up to 20 above it.
    GameObject* rulesStart = Node("RulesStart", criteria->transform(), kCentre, {0, -400}, {10, 10});
    GameObject* rulesEnd = Node("RulesEnd", criteria->transform(), kCentre, {0, 20}, {10, 10});
    GameObject* rules =
        UiBox("Rules", criteria->transform(), kCentre, {0, 20}, {440, 460}, pal::Get(pal::kNavy));
    Term("Title", rules->transform(), kTop, {0, -46}, {400, 56}, "AdmissionRulesTitle", TextStyle(32).Bold());
    engine::Localize* text =
        Term("Rules", rules->transform(), kCentre, {0, 20}, {390, 220}, "AdmissionRules", TextStyle(26));
    // The ages come from the criteria loaded with the student records, so the text follows the
    // data instead of repeating its numbers.
    text->SetParameterValue("MIN", rulesOf.minAge);
    text->SetParameterValue("MAX", rulesOf.maxAge);
    GameObject* tap = Term("TapHint", rules->transform(), kBottom, {0, 120}, {380, 36}, "TapToContinue",
                           TextStyle(22).Colour(pal::Get(pal::kYellow)))
                          ->gameObject();
    auto* cont = MakeButton(
        "TapToContinueButton", rules->transform(), kBottom, {0, 60}, {240, 66}, "Continue",
        pal::Get(pal::kGreen),
        [ref] {
            if (ref) ref->TapToContinue();
        },
        button);
    // The component sits on the box itself, while the controller shows and hides the whole panel
    // around it, shade included.
    auto* animate = rules->AddComponent<UIAnimate>();
    animate->startTransform = rulesStart->GetComponent<engine::RectTransform>();
    animate->endTransform = rulesEnd->GetComponent<engine::RectTransform>();
    animate->tapToPlay = tap;
    animate->targetButton = cont->gameObject();
    criteria->SetActive(false);
    controller->panelCriteria = criteria;
    controller->uiAnimate = animate;
    controller->ExitFromCounterObject = {card, criteria};

    // The timed break and the short notice before an interstitial.
    GameObject* adBreak = Panel("AdBreakPanel", ct, {440, 320});
    Term("Title", adBreak->transform(), kTop, {0, -70}, {400, 90}, "AdBreakTitle", TextStyle(32).Bold());
    MakeButton(
        "AdBreakContinueButton", adBreak->transform(), kBottom, {0, 70}, {240, 70}, "Continue",
        pal::Get(pal::kGreen),
        [ref] {
            if (ref) ref->OnClickAdsBreakPanel();
        },
        button);
    controller->panelAdBreak45Sec = adBreak;
    // The notice has no button, so a player can't close it; taking it down is left to the code
    // that holds panelAdBreak.
    GameObject* notice = Panel("AdBreakNotice", ct, {320, 110});
    Term("Text", notice->transform(), kCentre, {0, 0}, {300, 80}, "AdBreakNotice", TextStyle(30).Bold());
    controller->panelAdBreak = notice;

    // The cash case's offer.
    GameObject* offer = UiBox("CashCasePanel", ct, kBottom, {0, 260}, {360, 200}, pal::Get(pal::kPurple));
    Term("Title", offer->transform(), kTop, {0, -40}, {330, 50}, "CashCaseOffer", TextStyle(28).Bold());
    auto* get = MakeButton(
        "CashCaseButton", offer->transform(), kBottom, {0, 55}, {220, 70}, "Get200", pal::Get(pal::kGreen),
        [ref] {
            if (ref) ref->OnClickCashCase();
        },
        button);
    Icon("AdBadge", get->transform(), {1, 1}, {-6, -6}, {30, 30}, engine::sprites::kAdBadge);
    offer->SetActive(false);
    controller->panelCashCase = offer;

    // The class shop's offer.
    engine::Ref<IdleClassShop> shopRef(shop);
    GameObject* unlock = Panel("ClassShopPanel", ct, {440, 560});
    Transform* ut = unlock->transform();
    shop->textClassName = Term("Title", ut, kTop, {0, -46}, {400, 56}, "", TextStyle(30).Bold().OneLine());
    // The first entry of classSprite below, shown until the shop picks the picture of the room on
    // offer.
    shop->imgClass = Icon("Picture", ut, kTop, {0, -180}, {200, 170}, "class/Food");
    Icon("Coin", ut, kCentre, {-60, -30}, {40, 40}, engine::sprites::kCoin, pal::Get(pal::kYellow));
    shop->textClassPrice = Label("Price", ut, kCentre, {20, -30}, {140, 48}, "", TextStyle(34).Bold());
    // Taps pass through this strip. It starts hidden and is handed over apart from the panel, so
    // the shop can show it without rebuilding the offer.
    GameObject* enough = UiBox("NotEnoughCash", ut, kCentre, {0, -82}, {360, 44}, pal::Get(pal::kCoral),
                               engine::sprites::kRounded, Taps::Ignore);
    Term("Text", enough->transform(), kCentre, {0, 0}, {340, 40}, "NotEnoughCash", TextStyle(22).Bold());
    enough->SetActive(false);
    MakeButton(
        "BuyClassButton", ut, kBottom, {-100, 130}, {180, 70}, "Buy", pal::Get(pal::kGreen),
        [shopRef] {
            if (shopRef) shopRef->UnlockClass();
        },
        button);
    auto* free = MakeButton(
        "FreeClassButton", ut, kBottom, {100, 130}, {180, 70}, "WatchAd", pal::Get(pal::kPurple),
        [shopRef] {
            if (shopRef) shopRef->OnClickUnlockReword();
        },
        button);
    Icon("AdBadge", free->transform(), {1, 1}, {-6, -6}, {30, 30}, engine::sprites::kAdBadge);
    MakeButton(
        "CloseClassButton", ut, kBottom, {0, 48}, {180, 56}, "Close", pal::Get(pal::kGrey),
        [shopRef] {
            if (shopRef) shopRef->CancelUnlockClass();
        },
        button);
    shop->panelUnlockClass = unlock;
    shop->panelEnoughClass = enough;
    // The controller holds this same panel, so the shop and the controller switch one shared
    // object: when either hides the joystick it is hidden for both.
    shop->panelJoyStick = panel;
    // The rooms' pictures are the classroom mode's class pictures of the same subjects.
    shop->classSprite = {"class/Food", "class/Geography", "class/GeneralKnowledge", "class/TvFilm"};
}

// ---- decorations, wanderers, solar panels ------------------------------------------------

// Shows a shop item's paid share ("_FillAmount") as a bar under its price.
class FillBar : public engine::Component {
public:
    // The item's fillMaterial is this same object, which is how the paid share gets from the item
    // to the bar.
    std::shared_ptr<engine::Material> material;
    engine::Ref<Transform> bar;
    void LateUpdate() override {
        if (!material || !bar) return;
        // Clamped so that a share below 0 or above 1 can't draw the bar outside its frame.
        const float f = std::clamp(material->GetFloat("_FillAmount", 0), 0.0f, 1.0f);
        if (f == shown_) return;
        shown_ = f;
        // The lower limit keeps the scale from reaching zero, which would flatten the bar's
        // transform to nothing.
        bar->SetLocalScale({std::max(f, 0.001f), 1, 1});
        // Moving the centre left by half of what is lacking keeps the left end in place. At f =
        // 0.25 the centre is at -0.375 and the bar runs from -0.5 to -0.25.
        bar->SetLocalPosition({-(1 - f) * 0.5f, 0, 0});
    }

private:
    // Lies outside 0 to 1, so the first LateUpdate with a material and a bar sets the bar even
    // when nothing has been paid.
    float shown_ = -1;
};

// One piece that can be bought: its object name, its place on the floor, its full price and the
// palette colour it takes once it is done.
struct Decoration {
    const char* name;
    Vector3 at;
    int price;
    unsigned colour;
};
// What the hall can be dressed with, in the order the items are numbered.
const Decoration kDecorations[] = {
    {"Globe", {-6, 0, -10.3f}, 150, pal::kBlue},
    {"TrophyCase", {4.5f, 0, -10.3f}, 300, pal::kYellow},
    {"Fountain", {-9, 0, -4.2f}, 500, pal::kSky},
};

// The place in the table becomes the ItemId, so an entry put in the middle renumbers the ones
// after it.
void BuildDecorations(Transform* root) {
    int id = 0;
    for (const Decoration& d : kDecorations) {
        GameObject* go = GameObject::Create(d.name, root);
        go->transform()->SetPosition(d.at);
        auto* trigger = go->AddComponent<engine::BoxCollider>();
        // Twice as wide as the 0.9 m body, so the teacher can pay from beside it. As a trigger it
        // doesn't stop anyone.
        trigger->SetSize({1.8f, 1.2f, 1.8f});
        trigger->SetCenter({0, 0.6f, 0});
        trigger->SetIsTrigger(true);
        auto* nav = go->AddComponent<engine::NavMeshSource>();
        nav->SetKind(engine::NavMeshSourceKind::Obstacle);
        // Size and centre are given by hand because this object is an unscaled parent; the visible
        // body is a child with a scale of its own.
        nav->SetSize({1.0f, 1.2f, 1.0f});
        nav->SetCenter({0, 0.6f, 0});
        // The body starts in the grey, half see-through ghost. The coloured material is made now
        // but just handed to the item as mtrDecore.
        auto ghost = engine::Material::Create(pal::Get(pal::kGrey, 0.55f), "DecorGhost");
        auto done = engine::Material::Create(pal::Get(d.colour), "Decor");
        GameObject* body = Prop("Body", engine::PrimitiveType::Box, {0, 0.5f, 0}, {0.9f, 1.0f, 0.9f},
                                pal::Get(d.colour), go->transform());
        // The shape depends on the name in the table, so renaming an entry there turns it back
        // into a plain box. "TrophyCase" matches neither test and keeps the box.
        if (std::string(d.name) == "Globe") {
            body->GetComponent<engine::MeshRenderer>()->SetPrimitive(engine::PrimitiveType::Sphere);
            body->transform()->SetLocalPosition({0, 0.75f, 0});
        } else if (std::string(d.name) == "Fountain") {
            body->GetComponent<engine::MeshRenderer>()->SetPrimitive(engine::PrimitiveType::Cylinder);
            body->transform()->SetLocalScale({1.2f, 0.35f, 1.2f});
            body->transform()->SetLocalPosition({0, 0.35f, 0});
        }
        auto* renderer = body->GetComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(ghost);
        GameObject* glow = Prop("Glow", engine::PrimitiveType::Cylinder, {0, 0.01f, 0}, {1.7f, 0.01f, 1.7f},
                                pal::Get(pal::kYellow, 0.6f), go->transform());
        GameObject* confetti = Prop("Confetti", engine::PrimitiveType::Sphere, {0, 1.6f, 0}, Vector3(0.25f),
                                    pal::Get(pal::kPink), go->transform());
        confetti->SetActive(false);
        GameObject* label = GameObject::Create("Price", go->transform());
        label->transform()->SetLocalPosition({0, 1.9f, 0});
        auto* text = label->AddComponent<engine::TextMesh3D>();
        text->characterSize = 0.45f;
        text->color = pal::Get(pal::kChalk);
        // Turning this object turns the price, its backing and the bar together, since they are
        // all its children.
        label->AddComponent<FaceCamera>();
        // A card behind the price and its bar, so they read over the floor and the walls.
        Prop("Backing", engine::PrimitiveType::Box, {0, -0.08f, 0.05f}, {1.75f, 0.8f, 0.02f},
             pal::Get(pal::kNavy), label->transform());
        GameObject* barBack = Prop("FillBack", engine::PrimitiveType::Box, {0, -0.35f, 0},
                                   {1.2f, 0.14f, 0.04f}, pal::Get(pal::kCream), label->transform());
        // A child of the bar's back, so a scale of 1 means its full width and the ends are at -0.5
        // and 0.5. FillBar's sums rely on these units.
        GameObject* barFill = Prop("Fill", engine::PrimitiveType::Box, {0, 0, -0.03f}, {1, 1, 1},
                                   pal::Get(pal::kGreen), barBack->transform());
        // No renderer uses this material here. It just carries "_FillAmount" from the item to
        // FillBar; the bar's visible colour comes from its Prop.
        auto fill = engine::Material::Create(pal::Get(pal::kGreen), "DecorFill");
        auto* bar = label->AddComponent<FillBar>();
        bar->material = fill;
        bar->bar = barFill->transform();
        GameObject* end = Point("CashEnd", go->transform(), {0, 0.8f, 0}, 0);
        auto* item = go->AddComponent<ShopItem>();
        item->ItemId = id;
        // True for the first entry alone. It goes by number and not by name, so a different first
        // entry would take it over.
        item->readsSharedRemainingPrice = id == 0;
        item->totalPrice = d.price;
        item->fillMaterial = fill;
        item->cashEndPoint = end->transform();
        item->priceText = text;
        item->meshRenderer = renderer;
        item->mtrDecore = done;
        item->radialEffect = glow;
        item->confitte = confetti;
        ++id;
    }
}

engine::Prefab CashBundle() {
    return engine::Prefab("CashBundle", [] {
        GameObject* go = GameObject::Create("CashBundle");
        Prop("Note", engine::PrimitiveType::Box, {0, 0, 0}, {0.34f, 0.06f, 0.18f}, pal::Get(pal::kGreen),
             go->transform());
        // The band is a centimetre larger than the note in height and depth, so it shows around it
        // instead of flickering in the same surface.
        Prop("Band", engine::PrimitiveType::Box, {0, 0, 0}, {0.08f, 0.07f, 0.19f}, pal::Get(pal::kYellow),
             go->transform());
        return go;
    });
}

// Makes one wanderer for each route, walking the corridor from opposite ends. They are returned
// still undressed, for the caller to put in the pool.
std::vector<AIWander*> BuildWanderers(Transform* root) {
    std::vector<AIWander*> out;
    const std::vector<std::vector<Vector3>> routes = {
        {{-14, 0, 0}, {-6, 0, -0.6f}, {2, 0, 0.5f}, {10, 0, -0.5f}},
        {{14, 0, 0.4f}, {6, 0, -0.4f}, {-2, 0, 0.6f}, {-10, 0, 0}},
    };
    int n = 0;
    for (const auto& route : routes) {
        GameObject* go = GameObject::Create("Wanderer" + std::to_string(n++), root);
        // Starts on the first point of its route, which is also its first target.
        go->transform()->SetPosition(route[0]);
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        agent->SetRadius(0.3f);
        agent->SetSpeed(1.4f);
        agent->SetStoppingDistance(0.1f);
        auto* wander = go->AddComponent<AIWander>();
        // The targets hang on the root. Under the wanderer they would move along with it and never
        // be reached.
        for (const Vector3& p : route)
            wander->targetPositions.push_back(Point("Target", root, p, 0)->transform());
        go->AddComponent<FigureWalkPoser>();
        go->SetActive(false); // the pool dresses and wakes them
        out.push_back(wander);
    }
    return out;
}

// A shed by the entrance with dusty solar panels on its roof, wiped with the finger.
void BuildSolarPanels(Transform* root) {
    Wall("Shed", root, {14, 0.7f, -8}, {2.6f, 1.4f, 2.4f}, pal::Get(pal::kWood));
    // Both masks start at 1 throughout. The base has the same 32 x 20 cells as the paintable mesh
    // below, so keep the two sizes equal.
    DirtMask base(32, 20, 1.0f);
    DirtMask brush(8, 8, 1.0f);
    // Sets a round patch of the brush to 0: the cells within the square root of 12, about 3.46, of
    // the centre at 3.5. Cell (1, 2) gives 6.25 + 2.25 = 8.5 and is cleared; the corner (1, 1)
    // gives 12.5 and stays 1, as does the outer edge.
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i)
            if ((i - 3.5f) * (i - 3.5f) + (j - 3.5f) * (j - 3.5f) <= 12) brush.at(i, j) = 0;
    for (int k = 0; k < 2; ++k) {
        // The panels are centred at x = 13.35 and 14.65, 0.65 to either side of the shed's middle.
        // Being 1.2 wide they leave a 0.1 m gap, and at y = 1.75 they are above the roof at 1.4.
        GameObject* panel = Prop("SolarPanel", engine::PrimitiveType::Quad, {13.35f + 1.3f * k, 1.75f, -8},
                                 {1.2f, 1.6f, 1}, pal::Get(pal::kNavy), root);
        panel->transform()->SetEulerAngles({60, 0, 0});
        panel->AddComponent<engine::QuadCollider>();
        auto* paint = panel->AddComponent<engine::PaintableMesh>(32, 20);
        paint->paintColor = pal::Get(pal::kWoodDark, 0.85f);
        // The painted layer is off at the start; the solar panel gets it as its view.
        paint->SetEnabled(false);
        auto* solar = panel->AddComponent<SolarPanel>();
        solar->dirtMaskTextureBase = base;
        solar->dirtBrush = brush;
        solar->view = paint;
    }
}

} // namespace

// The persistent objects and the main camera come first, then the controller, the world and
// everything in it, and the screen last, once the channel and the records it needs exist.
void BuildSchoolScene(engine::Scene&) {
    shell::BuildPersistentObjects();

    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    // The same place, tilt and field of view as PlayerCam below, so the picture doesn't jump or
    // glide when the follow camera takes over.
    camGo->transform()->SetPosition(kTeacherStart + Vector3(0, 13, -7));
    camGo->transform()->SetEulerAngles({60, 0, 0});
    camGo->AddComponent<engine::Camera>()->SetFieldOfView(55);
    camGo->AddComponent<engine::CameraBrain>();

    // Lasts until the function returns, so the school and all that follows is built inside this
    // scope, while the persistent objects and the camera were built before it.
    engine::Runtime::BuildScope scope(engine::Runtime::Current());
    GameObject* world = GameObject::Create("School");
    Transform* root = world->transform();

    // Created outside the "School" object on purpose of order: mainGameObj points at the world,
    // and the controller stays active when that is switched off.
    GameObject* controllerGo = GameObject::Create("IdleGameController");
    auto* controller = controllerGo->AddComponent<IdleGameController>();
    auto* sheet = controllerGo->AddComponent<AdmisstionSheet>();
    auto* shop = controllerGo->AddComponent<IdleClassShop>();
    controller->admisstionSheet = sheet;
    controller->idleClassShop = shop;
    controller->mainGameObj = world;
    controller->AdmissionCardAudioClip = engine::ClipSynth::Whoosh();
    controller->perfectMarkingAudioClip = engine::ClipSynth::Cheer();
    controller->badMarkingAudioClip = engine::ClipSynth::Buzzer();
    controller->ConfettiClip = engine::ClipSynth::Cheer();
    controller->NewTaskClip = engine::ClipSynth::Bell();
    controller->CoinsClip = engine::ClipSynth::Coin();

    // The rooms' mini-games: the sorting levels, where this build has them.
    content::classroom::RegisterLevelTemplates();
    engine::JsonReader tuning("the school's mini-games");
    for (LevelType type : {LevelType::BookSorting, LevelType::SortThePencils, LevelType::GeometryBoxSorting,
                           LevelType::SortTheCrayons}) {
        // Relies on the registration just above. A level without a template gives null here, and
        // the two lines below allow for that.
        const LevelTemplate* t = LevelTemplates::Find(type);
        // Both lists get an entry in every round, an empty prefab or a null when there is no
        // template, so an index means the same game in both. The order of the types in the loop
        // sets that index.
        controller->miniGamesObj.push_back(t ? t->prefab : engine::Prefab());
        // The values are made from an empty JSON object, so no tuning from a data file goes into
        // them.
        controller->miniGameValues.push_back(
            t && t->makeValues ? t->makeValues(engine::Json::object(), tuning, std::string(ToString(type)))
                               : nullptr);
    }

    // Loaded once and used twice: the records go to the sheet, and the criteria go to the rules
    // text at the end.
    StudentRecordSet records = StudentRecordSet::Load();
    sheet->studentRecord = records.records;

    BuildShell(root);
    GameObject* handlerGo = GameObject::Create("StudentHandler", root);
    auto* handler = handlerGo->AddComponent<StudentHandler>();
    // Makes an empty object under the handler to serve as a list: a student is in it by being its
    // child.
    auto lists = [&](const char* name) {
        return GameObject::Create(name, handlerGo->transform())->transform();
    };
    handler->activeStudentList = lists("ActiveStudents");
    handler->waitingStudentList = lists("WaitingStudents");
    handler->dectiveStudentList = lists("LeftStudents");
    handler->admisionParent = lists("AdmissionLine");
    BuildRooms(root, handler, controller);
    BuildReception(root, handler);

    // Shared by the avatar and the joystick, which are built far apart; both have to be given this
    // one object.
    auto channel = std::make_shared<Hopper::Actors::InputChannel>();
    Teacher* teacher = BuildTeacherAvatar(root, controller, channel, camGo->transform());

    // Cameras: the follow camera over the teacher's shoulder and the counter's own view.
    GameObject* follow =
        VirtualCam("PlayerCam", root, kTeacherStart + Vector3(0, 13, -7), {60, 0, 0}, 20, 55);
    auto* followCam = follow->GetComponent<engine::VirtualCamera>();
    followCam->follow = controller->player->transform();
    // 13 up and 7 back is an angle of about 62 degrees, so the camera's tilt of 60 keeps the
    // teacher close to the middle of the picture.
    followCam->followOffset = {0, 13, -7};
    follow->SetActive(true);
    controller->playerCam = followCam;
    GameObject* counter = VirtualCam("CounterCam", root, kCounterCamAt, kCounterCamEuler, 10, 50);
    counter->SetActive(true);
    controller->playerCounterCam = counter->GetComponent<engine::VirtualCamera>();
    // Has to come after the counter camera, since the hand hangs on it.
    controller->firstPersonHand = BuildHand(counter->transform());
    (void)teacher;

    // The pool: every student of the visit, built once, parked with the ones who left.
    GameObject* poolGo = GameObject::Create("StudentPool", root);
    auto* pool = poolGo->AddComponent<StudentPool>();
    // The container brings the agent and the behaviour, the model templates bring the looks; the
    // pool is given both and puts them together.
    pool->studentContainerTemplate = StudentContainer();
    pool->studentTemplates = content::students::StudentModelTemplates();
    pool->studentAnim = StudentAnim();
    pool->AiWanderAnim = StudentAnim();
    pool->modelScale = 1.0f;
    // These four parents are the handler's own lists, so a student the pool moves from one to
    // another has moved for the handler too.
    pool->inactiveParent = handler->dectiveStudentList;
    pool->activeParent = handler->activeStudentList;
    pool->waitingParent = handler->waitingStudentList;
    pool->admisionParent = handler->admisionParent;

    for (AIWander* w : BuildWanderers(root))
        pool->aIWanderStudent.push_back(w);
    BuildDecorations(root);
    BuildSolarPanels(root);
    // A sponsored board by the south wall: walking up to it shows an in-scene native ad.
    content::services::BuildNativeAdBoard(root, {-3.6f, 0, -4.0f}, 0);
    GameObject* cashGo = GameObject::Create("CashPooling", root);
    auto* cash = cashGo->AddComponent<CashPooling>();
    cash->cashTemplate = CashBundle();
    // Bundles in flight and bundles at rest get separate parents, both under the pooling object.
    cash->activeParent = GameObject::Create("FlyingCash", cashGo->transform())->transform();
    cash->inactiveParent = GameObject::Create("IdleCash", cashGo->transform())->transform();

    BuildScreen(controller, sheet, shop, channel, records.criteria);
}

} // namespace content::school
