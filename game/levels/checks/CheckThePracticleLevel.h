#pragma once

#include "game/levels/checks/DoorCheckLevel.h"
#include "game/levels/checks/PracticleData.h"
#include "game/levels/checks/PracticleStudent.h"

#include <vector>

namespace engine {
class Image;
class Localize;
class ParticleSystem;
} // namespace engine

// Pupils queue at the door, each carrying a piece of practical work for the
// class's subject; a panel shows the assignment and a picture of the work that
// meets it. Accepting wrong work is fined 10; refusing right work makes the
// pupil angry and the teacher pays 20 or sends the pupil to detention (a
// rewarded ad). After the second of more than two pupils the break panel
// offers to go on or end the class.
class CheckThePracticleLevel : public FinedDoorCheck<PracticleStudent> {
public:
    CheckThePracticleLevel();

    engine::Ref<engine::ParticleSystem> scanParticles;
    engine::Ref<engine::GameObject> correctParticleBg;
    engine::Ref<engine::Localize> questionText;
    engine::Ref<engine::Image> correctPracticleImage;
    std::vector<PracticleData> practicles;
    // The tap-to-start prompt; put away when the class ends before it is tapped.
    engine::Ref<engine::GameObject> tapToStartPrompt;

    static constexpr int kAcceptFine = 10;
    // Timeline, seconds of real time.
    static constexpr float kButtonsAfterArrival = 0.8f;
    static constexpr float kLeaveDelay = 2.0f;

    // The work of the pupil being checked; null once the index is past the list.
    const PracticleData* currentPracticle() const;

    void StartLevel() override;

    void AllowButton() override;
    void DontAllowButton() override;

    void SpawnStudents();
    void StartStudentAction() override;

private:
    // The selected subject's assignment into the panel and the works list;
    // false when the subject has none to check.
    bool ReadAssignment();
    void Arrive() override;
    void BeforeResult() override;
};
