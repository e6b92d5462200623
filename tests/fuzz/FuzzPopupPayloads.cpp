// Pop-up payloads ("id|value") as the platform's dialogs send them back:
// any bytes, for a pending alert, confirm and prompt. An answer to an unknown
// id does nothing; a second answer does nothing; nothing crashes.
#include "engine/core/Runtime.h"
#include "services/NativePopups.h"
#include "services/ServiceBackends.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

class OpeningDialogs : public INativeDialogs {
public:
    std::string lastId;
    void ShowToast(const std::string&, bool) override {}
    bool Open(const NativeDialogRequest& request) override {
        lastId = request.id;
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sdfuzz::Quiet();
    static engine::Runtime runtime;
    static OpeningDialogs dialogs;
    static const bool ready = [] {
        ServiceBackends::Dialogs().Register(&dialogs);
        NativePopups::Bootstrap();
        return true;
    }();
    (void)ready;
    NativePopups* popups = NativePopups::_instance.get();
    sdfuzz::Require(popups != nullptr);
    const std::string payload = sdfuzz::Text(data, size);
    int answered = 0;
    NativePopups::ShowAlert("t", "m", "ok", [&] { ++answered; });
    const std::string alertId = dialogs.lastId;
    NativePopups::ShowConfirm("t", "m", "ok", "no", [&](bool) { ++answered; });
    const std::string confirmId = dialogs.lastId;
    NativePopups::ShowPrompt("t", "h", "ok", "no", [&](bool, std::string) { ++answered; });
    const std::string promptId = dialogs.lastId;

    popups->OnAlertOk(payload);
    popups->OnConfirmResult(payload);
    popups->OnPromptResult(payload);
    popups->OnAlertOk(alertId + "|" + payload);
    popups->OnConfirmResult(confirmId + "|" + payload);
    popups->OnPromptResult(promptId + "|" + payload);
    popups->OnConfirmResult(confirmId + "|" + payload); // a second answer
    NativePopups::ClearRequests();
    return 0;
}
