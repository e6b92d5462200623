/*
 * Keeps a table of callbacks that wait for a dialog's answer, keyed by request id, and runs each
 * when its answer arrives. A Show call for a dialog makes an id, stores the callback and hands the
 * request to the platform's dialogs. The answer comes back through the Invoke functions, either
 * directly or as a text payload that is split into id and value first. Both routes take the entry
 * out of the table under the lock, so a request is answered once. Toasts bypass the table because
 * nothing answers them.
 */
#include "services/NativePopups.h"

#include "services/ServiceBackends.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <exception>
#include <map>
#include <mutex>
#include <random>
#include <variant>

engine::Ref<NativePopups> NativePopups::_instance;

namespace {

using OnOk = std::function<void()>;
using OnBool = std::function<void(bool)>;
using OnBoolString = std::function<void(bool, std::string)>;
using Req = std::variant<OnOk, OnBool, OnBoolString>;

// Guards every access to the table below and is released before a callback runs.
std::mutex g_mutex;
// The transparent comparator lets find take a string_view without building a string.
std::map<std::string, Req, std::less<>>& Reqs() {
    static std::map<std::string, Req, std::less<>> reqs;
    return reqs;
}

// Moves the request out and erases it under the lock, so that the caller runs the callback
// unlocked. A callback can then open another dialog, which locks this same non-recursive mutex,
// without a deadlock. An unknown or already answered id gives nullopt.
std::optional<Req> Take(std::string_view id) {
    std::lock_guard lock(g_mutex);
    auto it = Reqs().find(id);
    if (it == Reqs().end()) return std::nullopt;
    Req r = std::move(it->second);
    Reqs().erase(it);
    return r;
}

// Keeps an exception thrown by a callback from reaching whoever delivered the answer, which may be
// the platform's UI thread.
template <class F> void RunGuarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("NativePopups: answer handler failed: ") + e.what());
    } catch (...) {
        engine::Log::Error("NativePopups: answer handler failed.");
    }
}

// Registers the request, then asks the platform for the dialog. A dialog that
// cannot be built is answered at once as if cancelled, so no caller waits
// for an answer that can never come.
void Open(NativeDialogRequest request, Req req) {
    {
        // Registration comes first because the platform may answer from another thread before its
        // Open call returns, and an answer without an entry is dropped.
        std::lock_guard lock(g_mutex);
        Reqs().emplace(request.id, std::move(req));
    }
    bool built = false;
    if (INativeDialogs* dialogs = ServiceBackends::Dialogs().get()) {
        try {
            built = dialogs->Open(request);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("NativePopups: the dialog could not be built: ") + e.what());
        } catch (...) {
            engine::Log::Error("NativePopups: the dialog could not be built.");
        }
    } else {
        engine::Log::WarningOnce("NativePopups.none",
                                 "NativePopups: no dialogs on this platform; answered as cancelled.");
    }
    if (built) return;
    // If the dialog was answered before its Open failed, the id is already gone and these calls do
    // nothing.
    switch (request.kind) {
    case NativeDialogRequest::Kind::Alert:
        NativePopups::InvokeOk(request.id);
        break;
    case NativeDialogRequest::Kind::Confirm:
        NativePopups::InvokeBool(request.id, false);
        break;
    case NativeDialogRequest::Kind::Prompt:
        NativePopups::InvokeBoolString(request.id, false, {});
        break;
    }
}

} // namespace

bool NativePopups::Answer(const NativeDialogRequest& request, bool ok, std::string text) {
    switch (request.kind) {
    case NativeDialogRequest::Kind::Alert:
        return InvokeOk(request.id); // its only button
    case NativeDialogRequest::Kind::Confirm:
        return InvokeBool(request.id, ok);
    case NativeDialogRequest::Kind::Prompt:
        // A cancelled prompt drops the text, so its callback gets an empty string.
        return InvokeBoolString(request.id, ok, ok ? std::move(text) : "");
    }
    return false;
}

std::pair<std::string, std::string> NativePopups::SplitPayload(std::string_view payload) {
    // The search starts at index 1, so a leading bar is not a separator: "ab|OK" gives "ab" and
    // "OK", "a|b|c" gives "a" and "b|c", and "|x" stays whole with an empty value.
    const auto bar = payload.size() > 1 ? payload.find('|', 1) : std::string_view::npos;
    if (bar == std::string_view::npos) return {std::string(payload), {}};
    return {std::string(payload.substr(0, bar)), std::string(payload.substr(bar + 1))};
}

std::string NativePopups::NewRequestId() {
    static std::mutex m;
    static std::mt19937_64 rng{std::random_device{}()};
    // The generator is shared state, so threads take turns drawing from it.
    std::lock_guard lock(m);
    static const char* digits = "0123456789abcdef";
    std::string id(32, '0');
    // Each 64-bit draw fills 16 digits, four bits per digit with the lowest bits first: a draw
    // ending in hex 2f starts its half with "f2".
    std::uint64_t a = rng(), b = rng();
    for (int i = 0; i < 16; ++i) {
        id[i] = digits[(a >> (i * 4)) & 0xF];
        id[16 + i] = digits[(b >> (i * 4)) & 0xF];
    }
    return id;
}

std::size_t NativePopups::pendingCount() {
    std::lock_guard lock(g_mutex);
    return Reqs().size();
}

void NativePopups::ClearRequests() {
    std::lock_guard lock(g_mutex);
    Reqs().clear();
}

bool NativePopups::InvokeOk(std::string_view id) {
    auto r = Take(id);
    if (!r) return false;
    // The callback runs only if the stored one has this signature and is not empty; the request is
    // used up either way.
    if (auto* f = std::get_if<OnOk>(&*r); f && *f) RunGuarded(*f);
    return true;
}

bool NativePopups::InvokeBool(std::string_view id, bool value) {
    auto r = Take(id);
    if (!r) return false;
    if (auto* f = std::get_if<OnBool>(&*r); f && *f) RunGuarded([&] { (*f)(value); });
    return true;
}

bool NativePopups::InvokeBoolString(std::string_view id, bool value, std::string text) {
    auto r = Take(id);
    if (!r) return false;
    if (auto* f = std::get_if<OnBoolString>(&*r); f && *f) RunGuarded([&] { (*f)(value, std::move(text)); });
    return true;
}

void NativePopups::ShowToast(const std::string& message, bool longDuration) {
    if (INativeDialogs* dialogs = ServiceBackends::Dialogs().get()) {
        try {
            dialogs->ShowToast(message, longDuration);
        } catch (...) {
            engine::Log::Error("NativePopups: the toast could not be shown.");
        }
    }
}

void NativePopups::ShowAlert(const std::string& title, const std::string& message, const std::string& okText,
                             std::function<void()> onOk) {
    Open({NativeDialogRequest::Kind::Alert, NewRequestId(), title, message, okText, {}},
         Req(std::move(onOk)));
}

void NativePopups::ShowConfirm(const std::string& title, const std::string& message,
                               const std::string& okText, const std::string& cancelText,
                               std::function<void(bool)> onResult) {
    Open({NativeDialogRequest::Kind::Confirm, NewRequestId(), title, message, okText, cancelText},
         Req(std::move(onResult)));
}

void NativePopups::ShowPrompt(const std::string& title, const std::string& hint, const std::string& okText,
                              const std::string& cancelText,
                              std::function<void(bool, std::string)> onResult) {
    Open({NativeDialogRequest::Kind::Prompt, NewRequestId(), title, hint, okText, cancelText},
         Req(std::move(onResult)));
}

void NativePopups::Bootstrap() {
    if (_instance) return;
    // _instance is set by the component's Awake, not here.
    engine::GameObject::Create(BridgeGoName)->AddComponent<NativePopups>();
}

void NativePopups::OnAlertOk(std::string_view payload) {
    InvokeOk(SplitPayload(payload).first);
}

void NativePopups::OnConfirmResult(std::string_view payload) {
    auto [id, value] = SplitPayload(payload);
    // Only the exact text "OK" confirms; another value, or a payload without a bar, counts as a
    // cancel.
    InvokeBool(id, value == "OK");
}

void NativePopups::OnPromptResult(std::string_view payload) {
    auto [id, value] = SplitPayload(payload);
    // The payload carries no separate flag, so an empty value means cancelled: "id|" and "id" both
    // give false. This must be read before value is moved from.
    const bool ok = !value.empty();
    InvokeBoolString(id, ok, std::move(value));
}

void NativePopups::Awake() {
    // A second bridge removes its own object and leaves the first in place.
    if (_instance && _instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    _instance = this;
    gameObject()->SetName(BridgeGoName);
    engine::DontDestroyOnLoad(gameObject());
}

void NativePopups::OnDestroy() {
    // A duplicate that is being destroyed must not clear the reference to the surviving bridge.
    if (_instance == this) _instance.Reset();
}
