/*
 * Lets a physics test place a named box collider with one call and write trigger callbacks into a
 * list of strings that the test can compare.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

namespace sdtest {

// Records trigger messages as "name>other" / "name<other".
class TriggerLog : public engine::Component {
public:
    explicit TriggerLog(std::vector<std::string>* out) : out_(out) {}
    void OnTriggerEnter(engine::Collider& other) override {
        out_->push_back(gameObject()->name() + ">" + other.gameObject()->name());
    }
    void OnTriggerExit(engine::Collider& other) override {
        out_->push_back(gameObject()->name() + "<" + other.gameObject()->name());
    }

private:
    // Borrowed, so the vector must outlive the component. Several logs may share one vector, which
    // then also records the order of messages between objects.
    std::vector<std::string>* out_;
};

inline engine::BoxCollider* MakeBox(const std::string& name, const engine::Vector3& pos,
                                    const engine::Vector3& size = engine::Vector3(1)) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(pos);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    return box;
}

} // namespace sdtest
