#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

#include <vector>

// Switches groups of objects with this one: its activeObject go on when it
// is enabled, its DisableObject go off when it is disabled.
class ActiveOnEnable : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> activeObject;
    std::vector<engine::Ref<engine::GameObject>> DisableObject;

    void OnEnable() override;
    void OnDisable() override;
    bool wantsUpdate() const override { return false; }
};

// Fills a test scene with students at start.
class Spawner : public engine::Component {
public:
    engine::Prefab studentTemplate;
    int numberOfStudents = 5;

    void Start() override;
    bool wantsUpdate() const override { return false; }
};

// Marks the student container template; it has no behaviour of its own.
class CheckStudentIdle : public engine::Component {
public:
    bool wantsUpdate() const override { return false; }
};
