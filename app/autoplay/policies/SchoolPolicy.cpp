#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/policies/LevelPolicies.h"
#include "app/autoplay/policies/Walking.h"

#include "idle/AdmisstionSheet.h"
#include "idle/CashCase.h"
#include "idle/ClassRoom.h"
#include "idle/FillTrigger.h"
#include "idle/IdleClassShop.h"
#include "idle/IdleGameController.h"
#include "idle/StudentHandler.h"
#include "services/StandInNativeAd.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "game/flow/GameManager.h"
#include "game/level/Level.h"
#include "game/progress/GameData.h"
#include "hopper/Actors/UIJoystick.h"

#include <cmath>
#include <map>
#include <vector>

// The automatic player's school visits: every other evening, from the day start menu,
// it goes to the school, collects the cash case, sits at the counter and
// judges the cards by the rules (with a player's share of mistakes), buys a
// room it can afford and plays its mini-game, then goes back to class. It
// walks by holding the joystick toward the next corner of the path.
namespace autoplay {
namespace {

using walking::LetGo;

// Game seconds a visit lasts before the teacher heads back.
constexpr double kVisitSeconds = 60;
// Game seconds a visit may run over to look at the sponsored board.
constexpr double kBoardGrace = 20;
// How close counts as standing on a pad.
constexpr float kOnTarget = 0.3f;

struct Visit {
    std::uint64_t run = 0; // the automatic player's run this belongs to
    engine::Ref<IdleGameController> controller;
    double startedAt = 0;
    bool cashTaken = false;
    int lastDayVisited = -1;
    std::vector<int> gamesPlayed;
    std::vector<engine::Ref<ClassRoom>> lockedRooms; // seen locked, not yet counted open
    engine::Ref<Level> game;                         // the mini-game last seen running
    double onPadSince = -1;                          // standing on a mini-game pad since
    engine::Vector2 stickAt{0};                      // where the walking finger went down
    int gamesStarted = 0;                            // rooms' mini-games begun on this visit
    std::map<int, int> playsByRoom;                  // the run's mini-games by room, every visit
    bool seated = false;                             // at the counter last time
    int judgedSinceSeated = 0;                       // cards decided since sitting down
    bool boardDone = false;                          // the sponsored board looked at on this visit
    double atBoardSince = -1;                        // standing at the board since
};

Visit& State(const AutoPlayer& player) {
    static Visit visit;
    if (visit.run != player.run()) {
        visit = Visit{};
        visit.run = player.run();
        // A new run plays as a fresh start of the game: the first visit shows the finger hint.
        IdleGameController::isGameStart = true;
    }
    return visit;
}

bool Active(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}

engine::GameObject* Named(const char* name) {
    for (engine::Transform* t : engine::Runtime::Current().FindObjectsOfType<engine::Transform>())
        if (t->gameObject()->name() == name && t->gameObject()->activeInHierarchy()) return t->gameObject();
    return nullptr;
}

// Where the stick's base is, as a player sees it: where the finger went down,
// or, when the stick came back under a finger held through a panel, where
// the finger was then. Every drag is measured from it: measured from anywhere
// else, the offset alone pushes the teacher off the path for as long as the
// finger stays down.
engine::Vector2 StickBase(AutoPlayer& player, Visit& v) {
    if (!player.holding()) {
        v.stickAt = walking::Anchor();
        return v.stickAt;
    }
    IdleGameController* c = IdleGameController::Instance.get();
    engine::Transform* panel = c && c->panelJoyStick ? c->panelJoyStick->transform() : nullptr;
    auto* stick = panel && panel->childCount() > 0
                      ? panel->GetChild(0)->GetComponent<Hopper::Actors::UIJoystick>()
                      : nullptr;
    // Until the stick has taken the press its base is the last one's.
    if (stick && stick->isActiveAndEnabled() && stick->touchTime() > 0) return stick->neutralPosition();
    return v.stickAt;
}

// Holds the joystick toward `target` along the navigation mesh; false once there.
bool WalkTo(AutoPlayer& player, Visit& v, const engine::Vector3& from, const engine::Vector3& target) {
    return walking::WalkTo(player, from, target, kOnTarget, [&player, &v] {
        const engine::Vector2 base = StickBase(player, v); // sets where a fresh press goes down
        return walking::Stick{v.stickAt, base};
    });
}

// The pad of the open room to play next, if one is up: one mini-game a visit
// (the rest of it is for the counter), the room played least so far first.
MiniGameFillTrigger* PadToPlay(const IdleGameController& c, const Visit& v) {
    StudentHandler* handler = StudentHandler::instance.get();
    if (!handler || v.gamesStarted > 0) return nullptr;
    MiniGameFillTrigger* best = nullptr;
    int fewest = 0;
    for (const auto& room : handler->room) {
        if (!room || room->isClassLock() || !Active(room->miniGame)) continue;
        const int subject = static_cast<int>(room->className);
        if (std::find(v.gamesPlayed.begin(), v.gamesPlayed.end(), subject) != v.gamesPlayed.end()) continue;
        auto* pad = room->miniGame->GetComponentInChildren<MiniGameFillTrigger>();
        const auto game = pad ? static_cast<std::size_t>(pad->miniGame) : 0;
        if (!pad || !pad->classRoom || game >= c.miniGamesObj.size() || !c.miniGamesObj[game]) continue;
        const auto it = v.playsByRoom.find(subject);
        const int plays = it == v.playsByRoom.end() ? 0 : it->second;
        if (!best || plays < fewest) {
            best = pad;
            fewest = plays;
        }
    }
    return best;
}

bool InSchool(AutoPlayer& player) {
    IdleGameController* c = IdleGameController::Instance.get();
    Visit& v = State(player);
    if (!(v.controller == c)) {
        Visit fresh;
        fresh.run = v.run;
        fresh.controller = c;
        fresh.startedAt = engine::Time::time();
        fresh.lastDayVisited = v.lastDayVisited;
        fresh.playsByRoom = v.playsByRoom;
        v = fresh;
        player.Tally("school visits");
        if (StudentHandler* h = StudentHandler::instance.get())
            for (const auto& room : h->room)
                if (room && room->isClassLock()) v.lockedRooms.push_back(room);
    }
    // A room seen locked that is open now was bought on this visit.
    for (auto it = v.lockedRooms.begin(); it != v.lockedRooms.end();) {
        if (*it && !(*it)->isClassLock()) {
            player.Tally("rooms unlocked");
            it = v.lockedRooms.erase(it);
        } else {
            ++it;
        }
    }
    // A mini-game inside the school plays by its own policy.
    if (Level* level = c->currentLevel.get()) {
        if (!(v.game == level)) {
            v.game = level;
            v.gamesPlayed.push_back(static_cast<int>(c->CurrentClassRoomOfMiniGame
                                                         ? c->CurrentClassRoomOfMiniGame->className
                                                         : IdleClassShop::ClassStatus::Food));
            v.onPadSince = -1;
            ++v.gamesStarted;
            ++v.playsByRoom[v.gamesPlayed.back()];
            player.Tally("school mini-games");
        }
        if (LetGo(player)) return true;
        if (const LevelPolicy* policy = Policies::Find(level->type)) (*policy)(*level, player);
        return true;
    }
    // The first touch only puts the finger hint away and brings the stick.
    if (Active(c->infinityTutorial)) {
        // A touch: down, and up a frame later.
        if (!LetGo(player)) {
            player.Hold(walking::Anchor(), walking::Anchor());
            player.ReleaseHold();
        }
        return true;
    }
    if (Active(c->panelAdBreak45Sec)) {
        if (LetGo(player)) return true;
        return player.TapNamed("AdBreakContinueButton");
    }
    IdleClassShop* shop = c->idleClassShop.get();
    if (shop && Active(shop->panelUnlockClass)) {
        if (LetGo(player)) return true;
        if (GameData::Cash() >= shop->ItemPrice && player.TapNamed("BuyClassButton")) return true;
        return player.TapNamed("CloseClassButton");
    }
    if (Active(c->panelCashCase) && !v.cashTaken) {
        if (LetGo(player)) return true;
        if (player.TapNamed("CashCaseButton")) v.cashTaken = true;
        return true;
    }
    if (Active(c->panelCriteria)) {
        if (LetGo(player)) return true;
        player.TapNamed("TapToContinueButton"); // shown once the panel is in place
        return true;
    }
    AdmisstionSheet* sheet = c->admisstionSheet.get();
    if (sheet && sheet->awaitingDecision()) {
        if (LetGo(player)) return true;
        const StudentRecord* rec = sheet->shownRecord();
        const bool right = rec ? rec->canAdmission : true;
        const bool admit = player.Chance() < player.accuracy ? right : !right;
        if (player.TapNamed(admit ? "AdmitButton" : "RejectButton")) {
            player.Tally(admit ? "students admitted" : "students rejected");
            ++v.judgedSinceSeated;
        }
        return true;
    }
    const bool seated = c->player && !c->player->activeSelf();
    if (seated != v.seated) {
        v.seated = seated;
        v.judgedSinceSeated = 0;
    }
    if (seated) {
        if (LetGo(player)) return true;
        // Up again once the line is done (the controller stands the teacher up
        // itself), at the end of the visit, or when a room's game waits and the
        // card in hand is decided.
        const bool gameWaits = v.judgedSinceSeated > 0 && PadToPlay(*c, v);
        if ((engine::Time::time() - v.startedAt > kVisitSeconds || gameWaits) && Active(c->btnExitCounter))
            return player.TapNamed("ExitCounterButton");
        return true;
    }
    if (!c->player) return false;
    const engine::Vector3 at = c->player->transform()->position();
    // The visit's time is up; a board still to look at after the room's game holds it a little longer.
    const double visited = engine::Time::time() - v.startedAt;
    const bool boardToSee = !v.boardDone && v.gamesStarted > 0 && visited < kVisitSeconds + kBoardGrace;
    if (visited > kVisitSeconds && !boardToSee) {
        if (LetGo(player)) return true;
        return player.TapNamed("PlayButton");
    }
    // Where to go next: the cash case, a room it can buy, a mini-game to play, the counter.
    if (!v.cashTaken)
        if (engine::GameObject* box = Named("CashCase"))
            if (auto* cc = box->GetComponent<CashCase>(); cc && cc->isCashCaseAvailable) {
                WalkTo(player, v, at, box->transform()->position());
                return true;
            }
    StudentHandler* handler = StudentHandler::instance.get();
    if (handler && shop) {
        for (const auto& room : handler->room) {
            if (!room || !room->isClassLock()) continue;
            if (GameData::Cash() < shop->classPrice[static_cast<std::size_t>(room->className)]) continue;
            if (engine::Transform* pad = room->transform()->Find("BuyPad")) {
                WalkTo(player, v, at, pad->position());
                return true;
            }
        }
        if (MiniGameFillTrigger* pad = PadToPlay(*c, v)) {
            const int subject = static_cast<int>(pad->classRoom->className);
            if (WalkTo(player, v, at, pad->transform()->position())) {
                v.onPadSince = -1;
                return true;
            }
            // On the pad: wait for its ring (2 s); a game that does not start is given up.
            const double now = engine::Time::time();
            if (v.onPadSince < 0) v.onPadSince = now;
            if (now - v.onPadSince > 4) {
                v.gamesPlayed.push_back(subject);
                v.onPadSince = -1;
            }
            return true;
        }
    }
    // Once a visit, after the room's game: a look at the sponsored board, whose card shows while
    // the teacher stands by it (a few seconds; an ad that does not come is given up).
    if (!v.boardDone && v.gamesStarted > 0)
        if (engine::GameObject* board = Named("NativeAdBoard")) {
            const engine::Vector3 front = board->transform()->TransformPoint({0, 0, -0.9f});
            if (WalkTo(player, v, at, front)) {
                v.atBoardSince = -1;
                return true;
            }
            const double now = engine::Time::time();
            if (v.atBoardSince < 0) v.atBoardSince = now;
            auto* holder = board->GetComponent<StandInNativeAdHolder>();
            const bool cardShown = holder && holder->card && holder->card->enabled();
            if ((cardShown && now - v.atBoardSince > 2) || now - v.atBoardSince > 6) {
                v.boardDone = true;
                if (cardShown) player.Tally("sponsored board looks");
            }
            return true;
        }
    if (engine::GameObject* pad = Named("CounterPad")) {
        const bool lineWaiting = handler && !handler->IsNoStudentInAdmissionRow();
        // Stand just off the pad until someone waits, then step on it.
        const engine::Vector3 spot =
            pad->transform()->position() + engine::Vector3(lineWaiting ? 0 : 1.6f, 0, 0);
        WalkTo(player, v, at, spot);
        return true;
    }
    return false;
}

bool SchoolPolicy(AutoPlayer& player) {
    if (IdleGameController::Instance) return InSchool(player);
    // Between days: the day start menu is the moment to visit the school.
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return false;
    const bool dayMenu = Active(gm->ShopMenuPanel) || Active(gm->startMenu);
    Visit& v = State(player);
    // Every other day: coming back opens the next day at once, and the other
    // evenings are for the new games and the outfit shop.
    const int day = GameManager::PreviewDayNum();
    if (!dayMenu || day % 2 == 0 || v.lastDayVisited == day) return false;
    if (!player.TapNamed("SchoolButton")) return false;
    v.lastDayVisited = day;
    return true;
}

} // namespace

void RegisterSchoolPolicy() {
    Policies::RegisterScene("school", SchoolPolicy);
}

} // namespace autoplay
