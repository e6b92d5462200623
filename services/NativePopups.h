#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

// One dialog as the platform is asked to build it.
struct NativeDialogRequest {
    enum class Kind { Alert, Confirm, Prompt };
    Kind kind = Kind::Alert;
    std::string id;
    std::string title;
    std::string message; // the prompt's hint for Kind::Prompt
    std::string okText;
    std::string cancelText; // Confirm and Prompt
};

// The platform's own dialogs and toasts. A dialog's buttons answer through
// NativePopups::InvokeOk / InvokeBool / InvokeBoolString with its id, on
// whatever thread the platform uses for its UI.
class INativeDialogs {
public:
    virtual ~INativeDialogs() = default;
    virtual void ShowToast(const std::string& message, bool longDuration) = 0;
    // False (or an exception) when the dialog could not be built.
    virtual bool Open(const NativeDialogRequest& request) = 0;
};

// The bridge to the platform's dialogs: each dialog is registered under a
// request id and answered exactly once, by a click on one of its buttons or
// by an "id|value" text message addressed to the bridge. Answers may come
// from the platform's UI thread, so the request table is used under one
// lock and callers that touch game state move the work to the main thread.
class NativePopups : public engine::Component {
public:
    static constexpr const char* BridgeGoName = "NativePopupsBridgeGO";
    static engine::Ref<NativePopups> _instance;

    bool wantsUpdate() const override { return false; }

    static void ShowToast(const std::string& message, bool longDuration);
    static void ShowAlert(const std::string& title, const std::string& message, const std::string& okText,
                          std::function<void()> onOk);
    static void ShowConfirm(const std::string& title, const std::string& message, const std::string& okText,
                            const std::string& cancelText, std::function<void(bool)> onResult);
    static void ShowPrompt(const std::string& title, const std::string& hint, const std::string& okText,
                           const std::string& cancelText, std::function<void(bool, std::string)> onResult);
    // Creates the bridge object when none exists.
    static void Bootstrap();

    // The message path: "id|value".
    void OnAlertOk(std::string_view payload);
    void OnConfirmResult(std::string_view payload);
    void OnPromptResult(std::string_view payload);

    // Answers a pending request (removing it first, so a second answer does
    // nothing). True when the id was pending.
    static bool InvokeOk(std::string_view id);
    static bool InvokeBool(std::string_view id, bool value);
    static bool InvokeBoolString(std::string_view id, bool value, std::string text);

    // Answers `request` as its positive (ok) or negative button would.
    static bool Answer(const NativeDialogRequest& request, bool ok, std::string text = {});
    // Splits at the first '|' past index 0: ("id", "value"); none: (payload, "").
    static std::pair<std::string, std::string> SplitPayload(std::string_view payload);
    // A new id: 32 hexadecimal digits.
    static std::string NewRequestId();
    static std::size_t pendingCount();
    // Forgets every pending request (tests).
    static void ClearRequests();

    void Awake() override;
    void OnDestroy() override;
};
