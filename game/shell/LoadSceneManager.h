#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace engine {
class AsyncOperation;
}

// Loads a named scene asynchronously `delay` seconds of game time after it starts.
class LoadSceneManager : public engine::Component {
public:
    float delay = 3;
    std::string sceneName = "MainMenu";

    void Start() override;
    void LoadScene();
    bool wantsUpdate() const override { return false; }

private:
    // The runtime only watches a load while someone holds its operation.
    std::shared_ptr<engine::AsyncOperation> operation_;
};
