#pragma once

#include "services/NativePopups.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <deque>
#include <mutex>
#include <optional>

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

// The desktop's system dialogs, drawn in the game's own UI: a card with a
// title, a message and one or two buttons, answered by the player; toasts
// as a short strip near the bottom. Requests may arrive from any thread and
// wait their turn; one dialog is shown at a time.
class GameDialogs : public engine::Component, public INativeDialogs {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> message;
    engine::Ref<engine::Button> okButton;
    engine::Ref<engine::Text> okLabel;
    engine::Ref<engine::Button> cancelButton;
    engine::Ref<engine::Text> cancelLabel;
    engine::Ref<engine::GameObject> toast;
    engine::Ref<engine::Text> toastText;

    // Toast lengths in seconds of real time.
    static constexpr double kShortToast = 2.0;
    static constexpr double kLongToast = 3.5;

    void ShowToast(const std::string& text, bool longDuration) override;
    bool Open(const NativeDialogRequest& request) override;

    // The dialog on screen, if any (the automatic player reads it).
    bool showing() const { return current_.has_value(); }
    const NativeDialogRequest* current() const { return current_ ? &*current_ : nullptr; }
    void Answer(bool ok);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void ShowNext();
    std::mutex mutex_;
    std::deque<NativeDialogRequest> waiting_;
    std::deque<std::pair<std::string, bool>> toasts_;
    std::optional<NativeDialogRequest> current_;
    double toastUntil_ = -1;
};
