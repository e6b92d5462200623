/*
 * Tests how popup requests are opened, answered once and forgotten. The fixture registers a
 * scripted dialog backend, so an alert, confirm or prompt shown there becomes an entry in its
 * opened list, and the test answers by that entry's id, either through the static Invoke calls or
 * through a bridge object that takes "id|value" messages. Unanswered requests sit in a static
 * table that outlives a test, which is why the fixture empties it before and after. The last test
 * builds the real card instead and presses its buttons.
 */
#include "services/NativePopups.h"
#include "services/GameDialogs.h"
#include "services/doubles/ScriptedDevice.h"

#include "tests/services/ServicesTest.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class NativePopupsTest : public ServicesTest {
protected:
    NativePopupsTest() {
        // The table is static, so a request left by an earlier test would upset the pendingCount
        // checks here.
        NativePopups::ClearRequests();
        ServiceBackends::Dialogs().Register(&dialogs);
    }
    // Callbacks capture the test's locals by reference. The prompt test ends with one request
    // unanswered, and its callback must not outlive those locals.
    ~NativePopupsTest() override { NativePopups::ClearRequests(); }
    ScriptedDialogs dialogs;
};

TEST(NativePopupsPayload, SplitsAtTheFirstBarPastTheStart) {
    struct Case {
        const char* payload;
        const char* id;
        const char* value;
    };
    // The search for the bar starts at index 1, so a leading bar belongs to the id. "||" splits at
    // index 1 into "|" and an empty value, while "|x" has no later bar and is all id. Further bars
    // stay in the value, as in "a|b|c".
    const Case cases[] = {{"id|ok", "id", "ok"}, {"id|", "id", ""},      {"|x", "|x", ""},
                          {"id", "id", ""},      {"", "", ""},           {"a|b|c", "a", "b|c"},
                          {"||", "|", ""},       {"id|OK|", "id", "OK|"}};
    for (const Case& c : cases) {
        const auto [id, value] = NativePopups::SplitPayload(c.payload);
        EXPECT_EQ(id, c.id) << c.payload;
        EXPECT_EQ(value, c.value) << c.payload;
    }
}

TEST(NativePopupsPayload, RequestIdsAre32HexDigitsAndDistinct) {
    const std::string a = NativePopups::NewRequestId(), b = NativePopups::NewRequestId();
    EXPECT_EQ(a.size(), 32u);
    // npos means no character fell outside the set, so an upper-case digit or a dash would fail
    // here.
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(a, b);
}

TEST_F(NativePopupsTest, AnAlertIsAnsweredOnceHoweverOftenItIsPressed) {
    int oks = 0;
    NativePopups::ShowAlert("Try Later", "Ad is Not Available right now.", "OK", [&] { ++oks; });
    ASSERT_EQ(dialogs.opened.size(), 1u);
    const NativeDialogRequest r = dialogs.opened[0];
    EXPECT_EQ(r.title, "Try Later");
    EXPECT_EQ(r.okText, "OK");
    EXPECT_TRUE(NativePopups::InvokeOk(r.id));
    EXPECT_FALSE(NativePopups::InvokeOk(r.id));
    NativePopups bridge; // the message path after the click
    // The value after the bar is empty for an alert. The click has already used up the request, so
    // this message finds nothing to answer and oks stays at 1.
    bridge.OnAlertOk(r.id + "|");
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(NativePopups::pendingCount(), 0u);
}

TEST_F(NativePopupsTest, ConfirmMessagesCompareOkExactly) {
    std::vector<bool> answers;
    NativePopups bridge;
    NativePopups::ShowConfirm("t", "m", "Yes", "No", [&](bool v) { answers.push_back(v); });
    NativePopups::ShowConfirm("t", "m", "Yes", "No", [&](bool v) { answers.push_back(v); });
    ASSERT_EQ(dialogs.opened.size(), 2u);
    bridge.OnConfirmResult(dialogs.opened[0].id + "|OK");
    // A value other than exactly "OK" still answers the request, with false; it is not ignored.
    bridge.OnConfirmResult(dialogs.opened[1].id + "|ok");
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

TEST_F(NativePopupsTest, PromptMessagesAnswerWhetherTextCame) {
    std::vector<std::pair<bool, std::string>> answers;
    NativePopups bridge;
    for (int i = 0; i < 3; ++i)
        NativePopups::ShowPrompt("Name", "your name", "OK", "Cancel",
                                 [&](bool ok, std::string s) { answers.emplace_back(ok, s); });
    // An empty value counts as a cancel, so the callback gets false and an empty string, while
    // "Ada" gives true and the text.
    bridge.OnPromptResult(dialogs.opened[0].id + "|");
    bridge.OnPromptResult(dialogs.opened[1].id + "|Ada");
    bridge.OnPromptResult("|" + dialogs.opened[2].id); // the whole payload is the id: nothing answered
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], (std::pair<bool, std::string>{false, ""}));
    EXPECT_EQ(answers[1], (std::pair<bool, std::string>{true, "Ada"}));
    EXPECT_EQ(NativePopups::pendingCount(), 1u);
}

TEST_F(NativePopupsTest, AnswersFromAnotherThreadReachTheCallerOnce) {
    // Atomic because the callbacks run on whichever thread answers, and two threads are answering
    // at once.
    std::atomic<int> yes{0}, no{0};
    std::atomic<std::thread::id> answeredOn{};
    for (int i = 0; i < 20; ++i)
        NativePopups::ShowConfirm("t", "m", "OK", "Cancel", [&](bool v) {
            answeredOn = std::this_thread::get_id();
            (v ? yes : no)++;
        });
    // The list is copied before the threads start, so both walk the same fixed set of ids.
    const auto opened = dialogs.openedCopy();
    // Two threads race to answer every request; each is answered once.
    std::thread a([&] {
        for (const auto& r : opened)
            NativePopups::InvokeBool(r.id, true);
    });
    std::thread b([&] {
        for (const auto& r : opened)
            NativePopups::InvokeBool(r.id, false);
    });
    a.join();
    b.join();
    // Which thread wins each request is left to chance, so only the sum is fixed: 20 requests give
    // 20 answers, not 40.
    EXPECT_EQ(yes + no, 20);
    // The callback runs directly on the answering thread; it is not carried over to the thread
    // that showed the popup. A callback that touches game objects has to allow for that.
    EXPECT_NE(answeredOn.load(), std::this_thread::get_id());
    EXPECT_EQ(NativePopups::pendingCount(), 0u);
    NativePopups::ShowAlert("t", "m", "OK", [&] { ++yes; });
    // The alert was opened last, so it is at the back of the list. The count is read straight
    // afterwards, so the press must be complete when this call returns.
    dialogs.PressFromOtherThread(dialogs.openedCopy().back(), true);
    EXPECT_EQ(yes + no, 21);
}

TEST_F(NativePopupsTest, ADialogThatCannotBeBuiltIsAnsweredAsCancelled) {
    int oks = 0;
    std::vector<bool> confirms;
    std::vector<std::pair<bool, std::string>> prompts;
    // Two ways to fail are covered: the backend reporting failure for the alert and confirm, then
    // throwing for the prompt. An alert has no negative answer, so its callback simply runs; the
    // other two receive false.
    dialogs.failToBuild = true;
    NativePopups::ShowAlert("t", "m", "OK", [&] { ++oks; });
    NativePopups::ShowConfirm("t", "m", "OK", "No", [&](bool v) { confirms.push_back(v); });
    dialogs.failToBuild = false;
    dialogs.throwOnBuild = true;
    NativePopups::ShowPrompt("t", "h", "OK", "No",
                             [&](bool v, std::string s) { prompts.emplace_back(v, s); });
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(confirms, std::vector<bool>{false});
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_FALSE(prompts[0].first);
    EXPECT_EQ(NativePopups::pendingCount(), 0u) << "nothing waits for ever";
}

TEST_F(NativePopupsTest, AThrowingCallbackIsLoggedAndTheRequestStillGoes) {
    NativePopups::ShowAlert("t", "m", "OK", [] { throw std::runtime_error("boom"); });
    // The exception stays inside the call, which still returns true because the request was found
    // and answered.
    EXPECT_TRUE(NativePopups::InvokeOk(dialogs.opened[0].id));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "boom"));
    EXPECT_EQ(NativePopups::pendingCount(), 0u);
}

TEST_F(NativePopupsTest, ASecondBridgeDestroysItselfAndTheFirstStays) {
    auto* first = engine::GameObject::Create("Bridge")->AddComponent<NativePopups>();
    // Held by a Ref, which tests false once its object is destroyed; a raw pointer would be left
    // dangling after the frame.
    engine::Ref<NativePopups> second(engine::GameObject::Create("Bridge2")->AddComponent<NativePopups>());
    Frames(1);
    EXPECT_EQ(NativePopups::_instance.get(), first);
    EXPECT_EQ(first->gameObject()->name(), NativePopups::BridgeGoName);
    EXPECT_FALSE(second) << "destroyed at the end of the frame";
}

// The desktop dialogs: the card shows the request and the player's tap answers it.
TEST_F(NativePopupsTest, GameDialogsDrawTheCardAndThePlayersTapAnswers) {
    std::optional<engine::Runtime::BuildScope> scope(rt); // fields first, as the builder sets them
    auto* go = engine::GameObject::Create("Dialogs");
    auto* d = go->AddComponent<GameDialogs>();
    auto make = [&](const char* name) { return engine::GameObject::Create(name, go->transform()); };
    d->panel = make("Panel");
    d->title = make("Title")->AddComponent<engine::Text>();
    d->message = make("Message")->AddComponent<engine::Text>();
    d->okButton = make("Ok")->AddComponent<engine::Button>();
    d->okLabel = make("OkLabel")->AddComponent<engine::Text>();
    d->cancelButton = make("Cancel")->AddComponent<engine::Button>();
    d->cancelLabel = make("CancelLabel")->AddComponent<engine::Text>();
    scope.reset();
    Frames(1);
    int alerts = 0;
    std::vector<bool> confirms;
    NativePopups::ShowAlert("No Internet Connection", "Check Your Internet Connection And Try Again.",
                            "Try Again", [&] { ++alerts; });
    NativePopups::ShowConfirm("Sure?", "Really", "Yes", "No", [&](bool v) { confirms.push_back(v); });
    Frames(1);
    ASSERT_TRUE(d->showing());
    EXPECT_TRUE(d->panel->activeSelf());
    EXPECT_EQ(d->title->text(), "No Internet Connection");
    EXPECT_EQ(d->okLabel->text(), "Try Again");
    EXPECT_FALSE(d->cancelButton->gameObject()->activeSelf()) << "an alert has one button";
    // One click answers the alert and puts up the waiting confirm within the same call, so the
    // checks below need no frame in between.
    d->okButton->onClick.Invoke();
    EXPECT_EQ(alerts, 1);
    ASSERT_TRUE(d->showing()) << "the waiting confirm comes next";
    EXPECT_EQ(d->title->text(), "Sure?");
    EXPECT_TRUE(d->cancelButton->gameObject()->activeSelf());
    // Nothing is waiting behind the confirm, so answering it also hides the panel.
    d->cancelButton->onClick.Invoke();
    EXPECT_EQ(confirms, std::vector<bool>{false});
    EXPECT_FALSE(d->showing());
    EXPECT_FALSE(d->panel->activeSelf());
}

} // namespace
