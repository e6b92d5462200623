#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine

// A stand-alone five-star rating dialog that pauses the game while it is
// up. The "Rate" button stays off until a star is tapped; four or five
// stars show the final panel, and "Rate" then sends the player to the
// store's review (guarding against an app-open ad on the return) and
// remembers that the app was rated. "Later" just closes it.
class NativeAndroidRateDialogListener : public engine::Component {
public:
    std::string passiveStar; // sprite ids
    std::string activeStar;
    engine::Ref<engine::Text> title;
    // Each star's object is named after its index as digits ("0" ... "4").
    std::vector<engine::Ref<engine::Image>> stars;
    engine::Ref<engine::GameObject> finalPanel;
    engine::Ref<engine::Button> rateButton;
    engine::Ref<engine::Button> exitButton;
    int index = 1;
    std::string productName = "School Day";

    void starsClicked(engine::GameObject* starIndex);
    void rateInStoreClicked();
    void laterBtnClicked();
    // Whether a star was tapped since the dialog opened.
    bool starChosen() const { return starChosen_; }

    bool wantsUpdate() const override { return false; }
    void Start() override;

private:
    bool starChosen_ = false;
};

// A short overlay over the platform's own rating sheet: "Loading" for about
// 0.83 s of real time, then an OK that closes it. The game stays paused
// while it is up.
class IOSRateMenuSupportManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> txt_Loading;
    engine::Ref<engine::GameObject> txt_Ok;
    float timer = 1;
    static constexpr float kSpeed = 1.2f; // timer units per real second

    void okButtonCLicked();

    void Start() override;
    void Update() override;
};
