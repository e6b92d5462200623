#pragma once

#include "idle/IdleClassShop.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class MeshRenderer;
class Transform;
class VirtualCamera;
} // namespace engine
class Student;

// One classroom of the school: its subject, its chairs and who sits on them,
// the lock that covers it until it is bought (stored as "Class<n>" = "Yes" or
// "No"), its buy-pad arrow and its mini-game pad.
class Class : public engine::Component {
public:
    struct Chairs {
        engine::Ref<engine::Transform> chair;
        engine::Ref<Student> student;
    };

    IdleClassShop::ClassStatus className = IdleClassShop::ClassStatus::Food;
    engine::Ref<engine::VirtualCamera> virtualCam;
    engine::Ref<engine::GameObject> lockObject;
    engine::Ref<engine::GameObject> arrow;
    engine::Ref<engine::GameObject> confetti;
    engine::Ref<engine::GameObject> miniGame;
    engine::Ref<engine::Transform> lockImage;
    engine::Ref<engine::Transform> BoardPosition;
    engine::Ref<engine::MeshRenderer> lockMaterial;
    std::vector<Chairs> chair;
    bool isArrowActive = false;
    int classRoomChairIndex = 0;

    static std::string KeyOf(IdleClassShop::ClassStatus subject);
    // Read from the store on every call; a missing key is locked.
    bool isClassLock() const;
    // Stores "Yes" or "No", then seats waiting students.
    void SetClassLock(bool locked);
    // Stores the unlock without seating anyone yet (the payment's own write).
    void StoreUnlocked();

    bool wantsUpdate() const override { return false; }
};

// A classroom with its behaviour: free chairs, the unlock sequence and the
// mini-game pad coming back after a game.
class ClassRoom : public Class {
public:
    bool isSpaceAvailable();
    engine::Transform* GetEmptyChair() const;
    // Empties the chair the student holds.
    void FreeChair(const Student* student);
    engine::Routine UnlockClassRoutine();
    // Waits 5 s (scaled) and shows the room's mini-game pad.
    static engine::Routine CheckMiniGameCanOpen(engine::Ref<ClassRoom> room);

    void Start() override;
};
