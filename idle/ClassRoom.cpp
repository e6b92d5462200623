/*
 * Keeps a classroom's lock state, finds and frees its chairs, and plays the unlock sequence. The
 * lock lives in PlayerPrefs and not in a field, so Start, the seat search and the buy pad all read
 * the same stored value. Seating takes two steps: isSpaceAvailable picks a chair index, then
 * GetEmptyChair turns it into a transform. The unlock routine moves the camera to the room,
 * removes the lock and later hands the view back.
 */
#include "idle/ClassRoom.h"

#include "idle/IdleGameController.h"
#include "idle/Student.h"
#include "idle/StudentHandler.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/settings/SoundManager.h"

// The key uses the enum's number, so a subject with value 2 is stored under "Class2"; renumbering
// the enum would attach saved locks to other rooms.
std::string Class::KeyOf(IdleClassShop::ClassStatus subject) {
    return "Class" + std::to_string(static_cast<int>(subject));
}

bool Class::isClassLock() const {
    return engine::PlayerPrefs::GetString(KeyOf(className), "Yes") == "Yes";
}

// The store is written before the handler is told, so a seat search started from there already
// sees the new state.
void Class::SetClassLock(bool locked) {
    engine::PlayerPrefs::SetString(KeyOf(className), locked ? "Yes" : "No");
    if (StudentHandler::instance) StudentHandler::instance->CheckWaitingStudent();
}

void Class::StoreUnlocked() {
    engine::PlayerPrefs::SetString(KeyOf(className), "No");
}

void ClassRoom::Start() {
    const bool locked = isClassLock();
    if (lockObject) lockObject->SetActive(locked);
    if (miniGame) miniGame->SetActive(!locked);
}

// Besides answering, this remembers the first free chair: with chairs 0 and 1 taken and 2 free,
// the index becomes 2. Nothing is reserved, so the caller must set the chair's student before the
// next search. When it returns false the index keeps its former value.
bool ClassRoom::isSpaceAvailable() {
    if (isClassLock()) return false;
    for (std::size_t i = 0; i < chair.size(); ++i) {
        if (!chair[i].student) {
            classRoomChairIndex = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

// The range test also covers a room without chairs, where the starting index 0 is already out of
// range.
engine::Transform* ClassRoom::GetEmptyChair() const {
    if (classRoomChairIndex < 0 || classRoomChairIndex >= static_cast<int>(chair.size())) return nullptr;
    return chair[static_cast<std::size_t>(classRoomChairIndex)].chair.get();
}

void ClassRoom::FreeChair(const Student* student) {
    for (auto& c : chair)
        if (c.student.get() == student) c.student = nullptr;
}

engine::Routine ClassRoom::UnlockClassRoutine() {
    IdleGameController* controller = IdleGameController::Instance.get();
    if (virtualCam) virtualCam->SetPriority(20);
    if (controller && controller->playerCam) controller->playerCam->SetPriority(10);
    isArrowActive = false;
    if (arrow) arrow->SetActive(false);
    co_await engine::wait::Seconds(1);
    if (lockMaterial && lockMaterial->sharedMaterial()) {
        // Both lambdas hold the material themselves, so the fade does not reach through the
        // renderer on each step.
        auto material = lockMaterial->sharedMaterial();
        engine::Tweens::To<float>([material] { return material->color().a; },
                                  [material](float a) {
                                      engine::Color c = material->color();
                                      c.a = a;
                                      material->SetColor(c);
                                  },
                                  0.0f, 0.5f)
            .SetTarget(lockMaterial.get());
    }
    if (lockImage) engine::DOScale(lockImage.get(), 0.0f, 0.35f);
    if (confetti) confetti->SetActive(true);
    if (controller) SoundManager::PlaySfx(controller->ConfettiClip);
    if (HapticFeedbackManager::Instance) HapticFeedbackManager::Instance->TapPeekVibrate();
    // The room opens for students here, one second in, while the camera is still on it.
    SetClassLock(false);
    co_await engine::wait::Seconds(2);
    // Fetched again because the controller may have gone during the wait.
    controller = IdleGameController::Instance.get();
    if (controller && controller->playerCam) controller->playerCam->SetPriority(20);
    if (controller && controller->idleClassShop) controller->idleClassShop->ResetAfterUnlockClass();
    if (virtualCam) virtualCam->SetPriority(10);
    if (lockObject) lockObject->SetActive(false);
    co_await engine::wait::Seconds(5);
    // The pad appears about 8 s after the start: 1 + 2 + 5.
    if (miniGame) miniGame->SetActive(true);
}

// Static with a Ref to the room, so the wait does not depend on the room still being there at the
// end.
engine::Routine ClassRoom::CheckMiniGameCanOpen(engine::Ref<ClassRoom> room) {
    co_await engine::wait::Seconds(5);
    if (room && room->miniGame) room->miniGame->SetActive(true);
}
