/*
 * Tests the school's paid parts: buying rooms, standing on pads, the cash case, decorations paid
 * drop by drop, and the mini-game a room starts. The fixtures open a fresh preference store, load
 * the real school scene and reach it through the static controller and student handler. Pads and
 * decorations are mostly driven by calling their trigger methods with the teacher's collider, then
 * stepping time to just before and just after a deadline. Cash, preferences and remote settings
 * are shared static state, so fixtures reset them and tests compare differences or set the cash
 * first. Three tests outside the fixtures make their own store and runtime, one of them across a
 * killed process.
 */
#include "content/Scenes.h"
#include "idle/CashCase.h"
#include "idle/ClassRoom.h"
#include "idle/FillTrigger.h"
#include "idle/HintCollectionControll.h"
#include "idle/IdleClassShop.h"
#include "idle/IdleGameController.h"
#include "idle/ShopItem.h"
#include "idle/StudentHandler.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterBody.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/levels/sorting/SortingLevel.h"
#include "game/progress/GameData.h"
#include "services/ServiceBackends.h"
#include "services/ZPRemoteConfig.h"
#include "tests/support/EngineTest.h"

#include <algorithm>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
using Status = IdleClassShop::ClassStatus;

namespace {

class RoomsTest : public sdtest::EngineTest {
protected:
    RoomsTest() {
        PlayerPrefs::Open(dataDir.path()); // a fresh store: every room locked, no cash
        GameData::ResetMemoryState();
        // The timed ad break would freeze the world in the middle of a test, so its limit is moved
        // far beyond any time stepped here.
        ZPRemoteConfig::schl_timerad = 100000;
        content::RegisterScenes(rt);
        rt.LoadScene(content::kSchoolScene);
        Frames(1);
    }
    // The remote settings are static and would leak into the next test. The store is closed here,
    // while the base class still owns its directory.
    ~RoomsTest() override {
        ZPRemoteConfig::ResetToDefaults();
        PlayerPrefs::Close();
    }
    IdleClassShop& shop() { return *IdleGameController::Instance->idleClassShop; }
    // A room's status number is also its place in the handler's list and the digit in its
    // preference key, so reordering either one breaks the match.
    ClassRoom& room(Status s) { return *StudentHandler::instance->room[std::size_t(s)]; }
    GameObject& teacher() { return *IdleGameController::Instance->player; }
    void PutTeacher(Vector3 at) {
        // Without this the body would keep its old speed and drift away from the place it has just
        // been put.
        teacher().GetComponent<CharacterBody>()->body()->SetVelocity(Vector3(0));
        teacher().transform()->SetPosition(at);
    }
};

// (room, price, event prefix)
TEST_F(RoomsTest, PriceAndEventTableByRoom) {
    struct Case {
        Status room;
        int price;
        const char* event;
    };
    const Case cases[] = {{Status::Food, 1000, "SU_Food_Class"},
                          {Status::Geography, 750, "SU_Geography_Class"},
                          {Status::GeneralKnowledge, 200, "SU_GK_Class"},
                          {Status::FilmTV, 1000, "SU_TV_Class"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.room));
        EXPECT_TRUE(room(c.room).isClassLock()) << "a fresh install has every room locked";
        shop().OpenClassUnlockPanel(&room(c.room), c.room);
        EXPECT_EQ(shop().ItemPrice, c.price);
        EXPECT_EQ(shop().classEventName[std::size_t(c.room)], c.event);
        EXPECT_EQ(Class::KeyOf(c.room), "Class" + std::to_string(int(c.room)));
        // Closing the panel without buying leaves the room locked and the offer cleared before the
        // next room is opened.
        shop().CancelUnlockClass();
    }
}

TEST_F(RoomsTest, TwoHundredBuysGeneralKnowledgeAndOneNinetyNineDoesNot) {
    // The order matters: 199 is refused and leaves the room locked, so the second pass can still
    // buy it. With 200 the price is met exactly and the cash ends at 0.
    for (int cash : {199, 200}) {
        SCOPED_TRACE(cash);
        GameData::SetCash(cash);
        shop().OpenClassUnlockPanel(&room(Status::GeneralKnowledge), Status::GeneralKnowledge);
        shop().UnlockClass();
        const bool bought = cash >= 200;
        EXPECT_EQ(GameData::Cash(), bought ? 0 : 199);
        EXPECT_EQ(shop().panelEnoughClass->activeSelf(), !bought);
        // Stored with the payment, not a second later.
        EXPECT_EQ(PlayerPrefs::GetString("Class2", "Yes"), bought ? "No" : "Yes");
        shop().CancelUnlockClass();
    }
    // A second purchase of the open room is refused and costs nothing.
    GameData::SetCash(500);
    // The 500 would cover the price of 200, so what refuses the sale here is the room being open
    // already.
    shop().OpenClassUnlockPanel(&room(Status::GeneralKnowledge), Status::GeneralKnowledge);
    shop().UnlockClass();
    EXPECT_EQ(GameData::Cash(), 500);
}

TEST_F(RoomsTest, UnlockSequenceShowsTheMiniGamePadLater) {
    GameData::SetCash(1000);
    ClassRoom& r = room(Status::Geography);
    // The arrow is switched on by hand, so that finding it off later shows that the purchase
    // cleared it.
    r.arrow->SetActive(true);
    shop().OpenClassUnlockPanel(&r, Status::Geography);
    shop().UnlockClass();
    EXPECT_FALSE(r.arrow->activeSelf()) << "unlocking clears the room's arrow";
    EXPECT_EQ(r.virtualCam->priority(), 20);
    // By 3.1 s after the purchase the room's camera has fallen back from priority 20 to 10 and the
    // lock is gone. The pad is still hidden then and is shown by 8.1 s.
    Advance(1.1);
    Advance(2.0);
    EXPECT_EQ(r.virtualCam->priority(), 10);
    EXPECT_FALSE(r.lockObject->activeSelf());
    EXPECT_FALSE(r.miniGame->activeSelf());
    Advance(5.0);
    EXPECT_TRUE(r.miniGame->activeSelf());
}

TEST_F(RoomsTest, RewardedUnlockKeepsTheCash) {
    GameData::SetCash(30);
    shop().OpenClassUnlockPanel(&room(Status::Food), Status::Food);
    // The room costs 1000, so 30 could not have paid for it. The stored key is checked without
    // stepping a frame, so the reward must unlock and save within this call.
    shop().OnClickUnlockReword(); // no ad back end: the reward comes at once
    EXPECT_EQ(GameData::Cash(), 30);
    EXPECT_EQ(PlayerPrefs::GetString("Class0", "Yes"), "No");
}

// Leave at 1.9 s: nothing; stay 2.0 s: the action. The pad hears the
// teacher's collider directly, so the times are exact.
TEST_F(RoomsTest, CounterPadTiming) {
    CounterFillTrigger* pad = rt.FindObjectsOfType<CounterFillTrigger>().at(0);
    Collider* body = teacher().GetComponent<Collider>();
    // If the teacher stood on a pad, physics would send trigger events of its own and disturb the
    // exact times below.
    PutTeacher({10, 0, 8}); // far from every pad
    Frames(2);
    IdleGameController& c = *IdleGameController::Instance;
    for (double stay : {1.9, 2.0}) {
        SCOPED_TRACE(stay);
        pad->OnTriggerEnter(*body);
        EXPECT_TRUE(pad->filling());
        Advance(stay);
        // This is read before the exit call, which may itself change the seat and the timer. The
        // flag is off while the teacher sits, so off means that the pad acted.
        const bool acted = !c.isTimerStartForAdsActive; // the seat was taken
        pad->OnTriggerExit(*body);
        EXPECT_EQ(acted, stay >= 2.0);
        // Leaving puts the ring back to a full 360 degrees, whether or not the action was reached.
        EXPECT_FLOAT_EQ(pad->currentArc1(), 360);
    }
}

TEST_F(RoomsTest, CounterArrowComesBackOnceSomeoneWaits) {
    CounterFillTrigger* pad = rt.FindObjectsOfType<CounterFillTrigger>().at(0);
    Collider* body = teacher().GetComponent<Collider>();
    PutTeacher({10, 0, 8});
    Frames(1);
    EXPECT_TRUE(pad->arrow->activeSelf()) << "shown until the first visit";
    pad->OnTriggerEnter(*body);
    EXPECT_FALSE(pad->arrow->activeSelf());
    pad->OnTriggerExit(*body);
    Advance(2.9);
    EXPECT_FALSE(pad->arrow->activeSelf());
    // At 3 s the line is still empty (the first student walks up): tested again every 2 s.
    Advance(0.2);
    // Either result is accepted, as long as the arrow agrees with the line: at 3.1 s the first
    // student may or may not have arrived.
    EXPECT_EQ(pad->arrow->activeSelf(), !StudentHandler::instance->IsNoStudentInAdmissionRow());
    // Six seconds cover several of the two-second tests and give the first student time to reach
    // the counter.
    Advance(6);
    EXPECT_TRUE(pad->arrow->activeSelf());
}

// The fill is drawn through the material, so a pad sharing one would show another pad's progress.
// Shared pointers compare by identity, so two materials with equal contents still count as
// different.
TEST_F(RoomsTest, PadsHaveTheirOwnRingMaterial) {
    std::vector<std::shared_ptr<Material>> seen;
    for (auto* p : rt.FindObjectsOfType<RadialFillController>())
        seen.push_back(p->spriteRenderer->sharedMaterial());
    ASSERT_EQ(seen.size(), 4u);
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_NE(seen[i], seen[0]);
}

TEST_F(RoomsTest, CashCaseGivesTwoHundredAndRestsFifteenSeconds) {
    CashCase* box = rt.FindObjectsOfType<CashCase>().at(0);
    // Here the teacher really stands on the box, so the panel is opened by the physics trigger and
    // not by a direct call. The three frames give physics time to report the contact.
    PutTeacher(box->transform()->position());
    Frames(3);
    ASSERT_TRUE(IdleGameController::Instance->panelCashCase->activeSelf());
    const int before = GameData::Cash();
    IdleGameController::Instance->OnClickCashCase();
    EXPECT_EQ(GameData::Cash() - before, 200);
    EXPECT_FALSE(box->isCashCaseAvailable);
    // The two steps bracket the rest time: at 14.9 s the box is still empty, and at 15.1 s it can
    // be taken again.
    Advance(14.9);
    EXPECT_FALSE(box->isCashCaseAvailable);
    Advance(0.2);
    EXPECT_TRUE(box->isCashCaseAvailable);
}

// A decoration paid drop by drop.
class ShopItemTest : public RoomsTest {
protected:
    // Finds a decoration by its id, since the order in which the scene returns objects is no
    // guide. The result is null when no item has that id, so check it before use.
    ShopItem* Item(int index = 0) {
        auto items = rt.FindObjectsOfType<ShopItem>();
        for (ShopItem* i : items)
            if (i->ItemId == index) return i;
        return nullptr;
    }
};

TEST_F(ShopItemTest, PaymentInFlightLandsAfterTheJump) {
    ShopItem* item = Item();
    ASSERT_NE(item, nullptr);
    Collider* body = teacher().GetComponent<Collider>();
    PutTeacher({10, 0, 8});
    Frames(2);
    GameData::SetCash(1000);
    const int price = item->remainingPrice();
    item->OnTriggerEnter(*body);
    ASSERT_TRUE(item->isPlayerInside);
    // The first drop leaves within the enter call itself, before any time has passed. It is
    // counted as in flight and charged when it lands 0.4 s later.
    EXPECT_EQ(item->dropsInFlight(), 1);
    Advance(0.39);
    EXPECT_EQ(item->remainingPrice(), price); // paid when it lands
    EXPECT_EQ(GameData::Cash(), 1000);
    Advance(0.02);
    EXPECT_EQ(item->remainingPrice(), price - 10);
    EXPECT_EQ(GameData::Cash(), 990);
    // A drop every 0.2 s: after 1 s, five have started and three have landed.
    Advance(0.6 - 0.02);
    EXPECT_EQ(item->remainingPrice(), price - 30);
    // Leaving stops new drops; the ones in the air still pay.
    const int inAir = item->dropsInFlight();
    // Drops left at 0, 0.2, 0.4, 0.6 and 0.8 s, and those from the first three have landed by 0.99
    // s, so 5 - 3 = 2 are in the air. They land at about 1.0 and 1.2 s, which makes 50 paid in
    // all.
    EXPECT_EQ(inAir, 2);
    item->OnTriggerExit(*body);
    Advance(1);
    EXPECT_EQ(item->remainingPrice(), price - 50);
    EXPECT_EQ(item->dropsInFlight(), 0);
    EXPECT_EQ(GameData::Cash(), 950);
}

TEST_F(ShopItemTest, LastDropsWithLittleCashEndAtZeroAndFinishTheItem) {
    ShopItem* item = Item();
    Collider* body = teacher().GetComponent<Collider>();
    PutTeacher({10, 0, 8});
    Frames(2);
    item->SetRemainingPrice(20);
    GameData::SetCash(15);
    item->OnTriggerEnter(*body);
    // The two drops needed land at about 0.4 and 0.6 s, so this leaves time for a surplus drop to
    // show up as a negative price or balance.
    Advance(1.5);
    EXPECT_EQ(GameData::Cash(), 0);       // the second drop had only 5 to take
    EXPECT_EQ(item->remainingPrice(), 0); // but each landed drop lowers the price by 10
    EXPECT_FALSE(item->isDecoreLock());
    // A bought item ignores the player.
    item->OnTriggerExit(*body);
    GameData::SetCash(100);
    // The exit above ended the first visit, so this is a fresh entry with cash at hand. Only the
    // item being bought can keep drops from starting.
    item->OnTriggerEnter(*body);
    Advance(1);
    EXPECT_EQ(item->dropsInFlight(), 0);
    EXPECT_EQ(GameData::Cash(), 100);
}

TEST_F(ShopItemTest, ItemsKeepTheirOwnRemainingPrice) {
    ShopItem* a = Item(0);
    ShopItem* b = Item(1);
    ASSERT_TRUE(a && b);
    a->SetRemainingPrice(0);
    a->SetIsDecoreLock(false);
    // Nothing has been paid for the second item in this fresh store, so it still asks its full
    // price. A key shared between items would have given it the first one's zero.
    EXPECT_EQ(b->remainingPrice(), b->totalPrice) << "paying one leaves the other's price alone";
}

TEST(DecorationPriceTest, OldSharedKeyGoesToTheFirstItemOnce) {
    sdtest::TempDir dir;
    Runtime rt;
    PlayerPrefs::Open(dir.path());
    PlayerPrefs::SetInt("remainingPrice", 40);
    auto* go = GameObject::Create("item");
    auto* item = go->AddComponent<ShopItem>();
    item->ItemId = 3;
    item->totalPrice = 100;
    item->readsSharedRemainingPrice = true;
    // The component starts on its first frame, so its id, price and flag must be set before this
    // step. Starting moves the 40 to the item and deletes the shared key, so no other item can
    // take the same sum again.
    rt.StepFrames(1, 1.0 / 60);
    EXPECT_EQ(item->remainingPrice(), 40);
    EXPECT_FALSE(PlayerPrefs::HasKey("remainingPrice"));
}

TEST(DeductFromTotalTest, NeverRaisesANegativeBalance) {
    sdtest::TempDir dir;
    Runtime rt;
    PlayerPrefs::Open(dir.path());
    auto* c = GameObject::Create("c")->AddComponent<IdleGameController>();
    // Each row is charged 500: 300 and 5 stop at 0, and 600 leaves 100. A negative balance stays
    // as it is, since clamping -15 - 500 to 0 would hand the player 15.
    const std::pair<int, int> cases[] = {{300, 0}, {-15, -15}, {5, 0}, {600, 100}};
    for (auto [cash, after] : cases) {
        GameData::SetCash(cash);
        c->DeductFromTotal(cash == 600 ? 500 : 500);
        EXPECT_EQ(GameData::Cash(), after) << cash;
    }
}

// A paid room and a half-paid decoration survive the process being killed.
TEST(SchoolSurvivesKillTest, PaidRoomAndHalfPaidDecoration) {
    sdtest::TempDir dir;
    // The child gets its own copy of memory, so the two processes share nothing but the files in
    // this directory. Each builds its runtime after the fork, and what the parent reads must have
    // come from disk.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Runtime rt;
        PlayerPrefs::Open(dir.path());
        content::RegisterScenes(rt);
        rt.LoadScene(content::kSchoolScene);
        rt.StepFrames(2, 1.0 / 60);
        // The room costs 200, so 260 leaves the 60 that the parent expects to find.
        GameData::SetCash(260);
        IdleClassShop* shop = IdleGameController::Instance->idleClassShop.get();
        ClassRoom* gk = StudentHandler::instance->room[2].get();
        shop->OpenClassUnlockPanel(gk, Status::GeneralKnowledge);
        shop->UnlockClass();
        // Half the price is an integer division here and in the parent's check, so the two agree
        // for an odd price as well.
        for (ShopItem* i : rt.FindObjectsOfType<ShopItem>())
            if (i->ItemId == 0) i->SetRemainingPrice(i->totalPrice / 2);
        rt.StepFrames(1, 1.0 / 60); // the frame's writes are committed at its end
        // SIGKILL cannot be caught: no destructor runs and the store is not closed. What survives
        // is what the frame above had already committed.
        kill(getpid(), SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // This holds only if a signal ended the child. A child that exited in some other way fails
    // here, before its store is judged.
    ASSERT_TRUE(WIFSIGNALED(status));
    Runtime rt;
    PlayerPrefs::Open(dir.path());
    // The key and the cash are read before the scene loads, so starting the school cannot have
    // repaired or rewritten them.
    EXPECT_EQ(PlayerPrefs::GetString("Class2", "Yes"), "No");
    EXPECT_EQ(GameData::Cash(), 60);
    content::RegisterScenes(rt);
    rt.LoadScene(content::kSchoolScene);
    rt.StepFrames(2, 1.0 / 60);
    for (ShopItem* i : rt.FindObjectsOfType<ShopItem>())
        if (i->ItemId == 0) {
            EXPECT_EQ(i->remainingPrice(), i->totalPrice / 2);
        }
    EXPECT_FALSE(StudentHandler::instance->room[2]->isClassLock());
}

} // namespace

namespace {

// Remembers every event the game sends.
class EventLog : public IAnalyticsSink {
public:
    std::vector<std::string> events;
    void CustomEvent(const std::string& e) override { events.push_back(e); }
    // Looks for the whole event name, wherever it stands in the sequence.
    bool Has(const std::string& e) const {
        return std::find(events.begin(), events.end(), e) != events.end();
    }
};

// The analysis manager hands the slot back to the sink it found when it is destroyed, so the
// event log must outlive the runtime and leave the slot only after it.
struct EventLogSlot {
    EventLogSlot() { ServiceBackends::Analytics().Register(&log); }
    ~EventLogSlot() { ServiceBackends::Analytics().Unregister(&log); }
    EventLog log;
};

// A room bought in an earlier visit: its mini-game pad starts the room's game inside the school.
class MiniGameTest : public EventLogSlot, public sdtest::EngineTest {
protected:
    // The slot is the first base class, so the log is registered before the runtime is built and
    // removed after the runtime is gone.
    MiniGameTest() {
        PlayerPrefs::Open(dataDir.path());
        GameData::ResetMemoryState();
        ZPRemoteConfig::schl_timerad = 100000;
        // Written before the scene loads, so the room comes up already open and shows its pad
        // without the unlocking sequence.
        PlayerPrefs::SetString("Class0", "No"); // Food: Sort the pencils
        content::RegisterScenes(rt);
        rt.LoadScene(content::kSchoolScene);
        Frames(1);
    }
    ~MiniGameTest() override {
        ZPRemoteConfig::ResetToDefaults();
        PlayerPrefs::Close();
    }
    // Both base classes have a member called log, so the bare name would be ambiguous. This
    // reference hides them both and picks the event log.
    EventLog& log = EventLogSlot::log;
};

TEST_F(MiniGameTest, FoodPadPlaysSortThePencilsAndComesBack) {
    IdleGameController& c = *IdleGameController::Instance;
    ClassRoom& food = *StudentHandler::instance->room[0];
    ASSERT_TRUE(food.miniGame->activeSelf()) << "an open room shows its pad";
    auto* pad = food.miniGame->GetComponentInChildren<MiniGameFillTrigger>();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->miniGame, IdleGameController::MiniGame::PenSort);
    Collider* body = c.player->GetComponent<Collider>();
    c.player->transform()->SetPosition({10, 0, 8});
    Frames(2);
    pad->OnTriggerEnter(*body);
    // Two seconds on the pad start the game, but the level itself appears a little later, within
    // the next 0.8 s.
    Advance(2.0);
    EXPECT_FALSE(food.miniGame->activeSelf()) << "the pad goes while its game runs";
    EXPECT_EQ(c.currentGame, IdleGameController::CurrentGame::MiniGame);
    EXPECT_TRUE(log.Has("SU_Food_Class_Lec_Start"));
    Advance(0.8);
    ASSERT_TRUE(c.currentLevel);
    EXPECT_EQ(c.currentLevel->type, LevelType::SortThePencils);
    EXPECT_FALSE(c.mainGameObj->activeSelf()) << "the school is put away under the game";
    // Finishing the level hands back to the school.
    auto* sorting = dynamic_cast<SortingLevel*>(c.currentLevel.get());
    ASSERT_NE(sorting, nullptr);
    sorting->LevelFinished();
    // The completion event is sent inside the call above, since no time has been stepped since
    // then.
    EXPECT_TRUE(log.Has("SU_Food_Class_Lec_Cmplt"));
    // The school is back within 4.9 s of the finish, while the food pad is still resting. Another
    // 5.1 s brings it back.
    Advance(4.9);
    EXPECT_FALSE(c.currentLevel);
    EXPECT_TRUE(c.mainGameObj->activeSelf());
    EXPECT_EQ(c.currentGame, IdleGameController::CurrentGame::IdleGame);
    EXPECT_FALSE(food.miniGame->activeSelf());
    Advance(5.1);
    EXPECT_TRUE(food.miniGame->activeSelf()) << "the pad is back 5 s after the game";
    // A stray end with no game running changes nothing.
    c.EndMiniGame();
    EXPECT_EQ(c.currentGame, IdleGameController::CurrentGame::IdleGame);
}

// The lesson's pay: once the game is over its coins burst out and fly into
// the cash badge one by one, 1 cash each, and the burst puts itself away.
TEST_F(MiniGameTest, TheLessonEndsWithCoinsFlyingIntoTheCashBadge) {
    IdleGameController& c = *IdleGameController::Instance;
    ClassRoom& food = *StudentHandler::instance->room[0];
    auto* pad = food.miniGame->GetComponentInChildren<MiniGameFillTrigger>();
    ASSERT_NE(pad, nullptr);
    pad->OnTriggerEnter(*c.player->GetComponent<Collider>());
    // The first part is the stay on the pad, the second the wait until the level exists. Reading
    // the current level sooner could find none.
    Advance(2.0 + 0.8);
    auto* sorting = dynamic_cast<SortingLevel*>(c.currentLevel.get());
    ASSERT_NE(sorting, nullptr);
    GameObject* fountain = c.panelCash.get();
    ASSERT_NE(fountain, nullptr);
    auto* coins = fountain->GetComponent<HintCollectionControll>();
    ASSERT_NE(coins, nullptr);
    ASSERT_TRUE(coins->TargetPosition);
    EXPECT_TRUE(coins->TargetPosition->IsChildOf(c.textTotalPrice->transform()->parent()))
        << "the coins fly to the cash badge";
    EXPECT_FALSE(fountain->activeInHierarchy());
    const int before = GameData::Cash();
    sorting->LevelFinished();
    Advance(1.05); // the closing routine shows the cash panel after 1 s
    EXPECT_TRUE(fountain->activeInHierarchy());
    EXPECT_EQ(GameData::Cash(), before);
    // Together with the step above this is 3.05 s after the finish, enough for the one-second wait
    // and for all ten coins to land.
    Advance(2.0);
    EXPECT_EQ(GameData::Cash(), before + 10) << "ten coins, one cash each";
    EXPECT_EQ(c.textTotalPrice->text(), std::to_string(before + 10));
    EXPECT_FALSE(fountain->activeSelf()) << "the burst puts itself away";
    // The last coin ended on the badge's coin.
    const Vector3 last = fountain->transform()->GetChild(9)->position();
    EXPECT_LT(glm::length(last - coins->TargetPosition->position()), 1e-3f);
}

} // namespace
