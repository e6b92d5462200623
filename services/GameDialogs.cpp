/*
 * Shows queued dialogs and toasts one after another on the game's UI. Open and ShowToast only
 * append to queues under the mutex; Update and the button clicks take entries out and touch the
 * UI. A dialog stays in current_ until Answer reports it and brings up the next, while toasts run
 * on their own timer beside it.
 */
#include "services/GameDialogs.h"

#include "services/ServiceBackends.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void GameDialogs::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    if (okButton) okButton->onClick.Add([this] { Answer(true); });
    if (cancelButton) cancelButton->onClick.Add([this] { Answer(false); });
    if (panel) panel->SetActive(false);
    if (toast) toast->SetActive(false);
    ServiceBackends::Dialogs().Register(this, gameObject());
}

void GameDialogs::OnDestroy() {
    ServiceBackends::Dialogs().Unregister(this);
}

bool GameDialogs::Open(const NativeDialogRequest& request) {
    // Without its card the dialog cannot be drawn: the caller answers it as cancelled.
    if (!panel || !title || !message || !okButton) return false;
    std::lock_guard lock(mutex_);
    waiting_.push_back(request);
    return true;
}

void GameDialogs::ShowToast(const std::string& text, bool longDuration) {
    std::lock_guard lock(mutex_);
    toasts_.emplace_back(text, longDuration);
}

void GameDialogs::Update() {
    if (!current_) ShowNext();
    const double now = engine::Time::unscaledTime();
    if (toastUntil_ >= 0 && now >= toastUntil_) {
        // -1 marks that no toast is up, so the next one can start in this same frame.
        toastUntil_ = -1;
        if (toast) toast->SetActive(false);
    }
    if (toastUntil_ < 0) {
        std::pair<std::string, bool> next;
        {
            std::lock_guard lock(mutex_);
            if (toasts_.empty()) return;
            next = std::move(toasts_.front());
            toasts_.pop_front();
        }
        if (toastText) toastText->SetText(next.first);
        if (toast) toast->SetActive(true);
        // A long toast started at 10.0 ends at 13.5, whatever the game's time scale.
        toastUntil_ = now + (next.second ? kLongToast : kShortToast);
    }
}

void GameDialogs::ShowNext() {
    {
        std::lock_guard lock(mutex_);
        if (waiting_.empty()) return;
        current_ = std::move(waiting_.front());
        waiting_.pop_front();
    }
    const bool two = current_->kind != NativeDialogRequest::Kind::Alert;
    // No null checks here: Open queues a request only when it finds panel, title and message set.
    title->SetText(current_->title);
    message->SetText(current_->message);
    if (okLabel) okLabel->SetText(current_->okText);
    if (cancelLabel) cancelLabel->SetText(current_->cancelText);
    if (cancelButton) cancelButton->gameObject()->SetActive(two);
    panel->SetActive(true);
}

void GameDialogs::Answer(bool ok) {
    if (!current_) return;
    const NativeDialogRequest r = std::move(*current_);
    // Moving out of an optional leaves it engaged, so it is emptied here, before the answer goes
    // out; a nested Answer then finds no dialog and returns.
    current_.reset();
    if (panel) panel->SetActive(false);
    // No text field on the desktop card: a prompt's OK answers with an empty text.
    NativePopups::Answer(r, ok);
    ShowNext();
}
