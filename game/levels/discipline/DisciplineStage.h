#pragma once

#include "engine/audio/AudioClip.h"

namespace engine {
class GameObject;
class Object;
} // namespace engine

// Steps the hunting levels (Find the cheater, Spot the fighting) share.
class DisciplineStage {
public:
    // The task banner pops from nothing over 0.5 s (OutBack), 0.2 s later runs
    // a 0.5 s InBack that keeps it whole, and goes (about 1.2 s in all).
    static void PopBanner(engine::GameObject* banner, engine::Object* owner);

    // The teacher shown at the end: "Happy" (or "Sad" with no catch) at once;
    // with a catch, 0.8 s later the shocked face, 0.5 s after that the cheer,
    // then the happy face.
    static void TeacherReacts(engine::GameObject* teacher, int correct, engine::AudioClipPtr hurray,
                              engine::Object* owner);
};
