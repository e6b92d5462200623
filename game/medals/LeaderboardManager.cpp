/*
 * Shows a made-up ranking around the player and animates the player's climb in it. Start hands out
 * rival names, and InitializeLeaderboard fills the rows from the stored rank and star count.
 * OpenPanel repeats that fill and, if enough new stars have come in, starts IncreaseRankAnimation
 * after a short delay. The climb moves a copy of the player's row over the list and stores the new
 * rank and star mark part-way through, so the next fill shows the result. ClosePanel stops the
 * delay and the climb and removes the copy.
 */
#include "game/medals/LeaderboardManager.h"
#include "engine/serialization/DataFileLoaders.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serialization/JsonReader.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/progress/GameData.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/StoredCounters.h"
#include "game/settings/HapticFeedbackManager.h"

#include <algorithm>

engine::Ref<LeaderboardManager> LeaderboardManager::Instance;

namespace {
void ClickFeedback() {
    SoundManager::PlayButtonClick();
    if (HapticFeedbackManager::Instance) HapticFeedbackManager::Instance->TapPopVibrate();
}

// A stored star count below zero (an old or damaged store) ranks as none.
int PlayerStars() {
    return std::max(GameData::Stars(), 0);
}

// The lambdas test a Ref, so a tween that outlives its text does nothing instead of touching a
// destroyed object. AnchoredTo below does the same.
engine::Tween TextTo(engine::Text* text, std::string to, float duration) {
    engine::Ref<engine::Text> ref(text);
    return engine::Tweens::To<std::string>([ref] { return ref ? ref->text() : std::string(); },
                                           [ref](const std::string& v) {
                                               if (ref) ref->SetText(v);
                                           },
                                           std::move(to), duration)
        .SetTarget(text)
        .SetEase(engine::Ease::Linear);
}

engine::Tween AnchoredTo(engine::RectTransform* rt, engine::Vector2 to, float duration) {
    engine::Ref<engine::RectTransform> ref(rt);
    return engine::Tweens::To<engine::Vector2>(
               [ref] { return ref ? ref->anchoredPosition() : engine::Vector2(0); },
               [ref](const engine::Vector2& v) {
                   if (ref) ref->SetAnchoredPosition(v);
               },
               to, duration)
        .SetTarget(rt);
}
} // namespace

int LeaderboardManager::myRank() {
    return StoredCounters::Read(PrefKeys::MyRank, 0);
}

void LeaderboardManager::SetMyRank(int value) {
    engine::PlayerPrefs::SetInt(PrefKeys::MyRank, value);
}

int LeaderboardManager::oldStars() {
    return StoredCounters::Read(PrefKeys::OldStars, 0);
}

void LeaderboardManager::SetOldStars(int value) {
    engine::PlayerPrefs::SetInt(PrefKeys::OldStars, value);
}

void LeaderboardManager::Awake() {
    Instance = this;
}

void LeaderboardManager::OnDestroy() {
    // Another instance may have taken over in Awake, and clearing then would drop the live one.
    if (Instance == this) Instance.Reset();
}

LeaderboardItem* LeaderboardManager::Row(int index) const {
    if (index < 0 || index >= rowCount()) return nullptr;
    return leaderboardItems[static_cast<std::size_t>(index)].get();
}

void LeaderboardManager::Start() {
    DestroyMyItem();
    WritePositionTexts();
    _names = names;
    for (int r = 0; r < rowCount(); ++r)
        if (LeaderboardItem* row = Row(r)) row->SetData(TakeName(true), 10, r);
    // The top places are rivals too, named from the same pool so no name shows twice.
    for (const auto& text : podiumNameTexts)
        if (text) text->SetText(TakeName(true));
    InitializeLeaderboard();
}

// The gap must be exceeded, not just reached: with starsGap 5 and 10 stars at the last climb, 15
// is not enough and 16 is.
bool LeaderboardManager::UpdateAvailable() const {
    return GameData::Stars() - oldStars() > starsGap;
}

void LeaderboardManager::WritePositionTexts() {
    const int stars = PlayerStars();
    // With 10 stars the first place shows 1469 + 1130 = +2599 and the second +2598, so the podium
    // rises with the player. The sum is done in long long, which keeps 113 times a large star
    // count from overflowing an int.
    for (std::size_t i = 0; i < positionTexts.size(); ++i)
        if (positionTexts[i])
            positionTexts[i]->SetText("+" + std::to_string(1469 - static_cast<long long>(i) + 113LL * stars));
}

std::string LeaderboardManager::TakeName(bool remove) {
    if (_names.empty()) {
        if (names.empty()) {
            engine::Log::WarningOnce("leaderboard-no-names", "Leaderboard has no rival names.", this);
            return "Rival";
        }
        // The list needs one more name than there are rows; reuse rather than fail.
        engine::Log::Error("Leaderboard ran out of rival names (" + std::to_string(names.size()) + " for " +
                               std::to_string(rowCount()) + " rows); names repeat.",
                           this);
        _names = names;
    }
    const auto pick = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(_names.size())));
    std::string chosen = _names[pick];
    // A name that is not removed can be drawn again. The row below the player's relies on this, as
    // it takes a new name on every fill and would otherwise drain the pool.
    if (remove) _names.erase(_names.begin() + static_cast<std::ptrdiff_t>(pick));
    return chosen;
}

void LeaderboardManager::InitializeLeaderboard() {
    const int n = rowCount();
    if (n < 2) {
        engine::Log::Error("Leaderboard needs at least 2 rows, has " + std::to_string(n) + ".", this);
        return;
    }
    int rank = myRank();
    if (rank == 0) {
        rank = engine::Random::Range(3500, 4000);
        SetMyRank(rank);
        engine::Log::Info("Leaderboard Rank Set First Time " + std::to_string(rank), this);
    } else if (rank < 0) {
        engine::Log::Warning("Stored leaderboard rank " + std::to_string(rank) + " is below 1; using 1.",
                             this);
        rank = 1;
        SetMyRank(rank);
    }
    const int stars = PlayerStars();
    if (LeaderboardItem* me = Row(n - 2)) {
        me->gameObject()->SetActive(true);
        me->SetData("ME", stars, rank);
        me->SetBackground(meBg);
    }
    if (LeaderboardItem* below = Row(n - 1)) {
        below->gameObject()->SetActive(true);
        below->SetData(TakeName(false), std::max(stars - 1, 0), rank + 1);
    }
    // While a climb is due the nearest rival leads by 1 star, otherwise by 11. With 40 stars the
    // row above the player shows 41 or 51, and rows further up add 1 at a time.
    const int s = stars + (UpdateAvailable() ? 1 : 11);
    for (int r = n - 3, k = 0; r >= 0; --r, ++k) {
        LeaderboardItem* row = Row(r);
        if (!row) continue;
        // With rank 3 the rows going up get 2, 1 and 0; the last is hidden, since SetData would
        // otherwise show it as a second #1.
        const int rowRank = rank - 1 - k;
        // Nobody ranks above first: the places above #1 stay empty.
        row->gameObject()->SetActive(rowRank >= 1);
        row->SetData(row->name, s + k, rowRank);
    }
    ScrollLeaderboardToItem(n, 0);
}

void LeaderboardManager::ScrollLeaderboardToItem(int index, float animateDur) {
    const int n = rowCount();
    if (!scroll || n == 0) return;
    // 1 is the top of the list and 0 the bottom: of 10 rows, index 2 gives 0.8, and index 10,
    // which InitializeLeaderboard would pass, gives 0, the end where the player's row sits.
    const float target = 1.0f - static_cast<float>(index) / static_cast<float>(n);
    // Killed before either branch, or a scroll still running would overwrite the position set
    // here.
    scrollTween_.Kill();
    if (animateDur <= 0) {
        scroll->SetVerticalNormalizedPosition(target);
        return;
    }
    engine::Ref<engine::ScrollRect> ref(scroll);
    scrollTween_ = engine::Tweens::To<float>([ref] { return ref ? ref->verticalNormalizedPosition() : 0.0f; },
                                             [ref](float v) {
                                                 if (ref) ref->SetVerticalNormalizedPosition(v);
                                             },
                                             target, animateDur)
                       .SetTarget(scroll.get());
}

void LeaderboardManager::OpenPanel() {
    if (UpdateAvailable()) WritePositionTexts();
    ClickFeedback();
    // The fill comes before the panel is shown and undoes what an earlier climb left in the rows,
    // such as the player's row in rival colours.
    InitializeLeaderboard();
    if (leaderboardPanel) leaderboardPanel->SetActive(true);
    openDelay_.Kill();
    engine::Ref<LeaderboardManager> self(this);
    openDelay_ = engine::Tweens::DelayedCall(kOpenDelay, [self] {
                     if (self && self->UpdateAvailable()) self->IncreaseRankAnimation();
                 }).SetTarget(this);
}

// Closing before the rise callback leaves rank and star mark unsaved, so the next opening plays
// the climb again; closing after it keeps the new rank.
void LeaderboardManager::ClosePanel() {
    ClickFeedback();
    openDelay_.Kill();
    climb_.Kill();
    DestroyMyItem();
    if (leaderboardPanel) leaderboardPanel->SetActive(false);
}

void LeaderboardManager::DestroyMyItem() {
    if (myItem) engine::Destroy(myItem->gameObject());
    myItem.Reset();
}

// Turns a row's place on screen into an anchored position for the copy, which is parented to the
// scroll itself. The copy must exist first: the result is zero if the row, the scroll or the copy
// is missing. A vertical example: a row centre at 100, an anchor point at 0 and a copy 80 high
// with its pivot at the top give 100 - 0 + 40 = 140.
engine::Vector2 LeaderboardManager::RowPositionInScroll(int row) const {
    LeaderboardItem* item = Row(row);
    auto* rowRt = item ? item->GetComponent<engine::RectTransform>() : nullptr;
    auto* scrollRt = scroll ? scroll->GetComponent<engine::RectTransform>() : nullptr;
    auto* myRt = myItem ? myItem->GetComponent<engine::RectTransform>() : nullptr;
    if (!rowRt || !scrollRt || !myRt) return engine::Vector2(0);
    // The row's centre in the scroll's space, as the copy's anchored position.
    const engine::Vector2 local = scrollRt->ScreenPointToLocalPoint(rowRt->screenRect().center());
    const engine::Rect area = scrollRt->rect();
    const engine::Vector2 anchorRef =
        engine::Vector2(area.x, area.y) + engine::Vector2(area.width, area.height) * myRt->anchorMin();
    const engine::Rect own = myRt->rect();
    const engine::Vector2 pivotFromCentre =
        (myRt->pivot() - engine::Vector2(0.5f)) * engine::Vector2(own.width, own.height);
    return local - anchorRef + pivotFromCentre;
}

// Fits the rivals' stars around the player's new place. With 100 stars and target row 2, row 3
// gets 97 and row 4 gets 96, while row 1 gets 102; SetStars raises counts below zero to 0.
void LeaderboardManager::ShiftRivalStars(int targetRow) {
    const int n = rowCount();
    const int stars = PlayerStars();
    for (int r = targetRow + 1, k = 0; r < n; ++r, ++k)
        if (LeaderboardItem* row = Row(r)) row->SetStars(stars - 3 - k);
    for (int r = targetRow, k = 0; r >= 0; --r, ++k)
        if (LeaderboardItem* row = Row(r)) row->SetStars(stars + 1 + k);
}

void LeaderboardManager::IncreaseRankAnimation() {
    const int n = rowCount();
    if (n < 4) {
        engine::Log::Error("Leaderboard needs at least 4 rows to climb, has " + std::to_string(n) + ".",
                           this);
        return;
    }
    climb_.Kill();
    DestroyMyItem();

    const int meRow = n - 2;
    const int oldRank = std::max(myRank(), 1);
    // A climb of n - 4 places, but never past first place.
    const int newRank = std::max(oldRank - (n - 4), 1);
    // One rank gained is one row up. With 10 rows, rank 3600 becomes 3594 and the target is row 8
    // - 6 = 2, the row InitializeLeaderboard gave rank 3594. From rank 3 the climb is 2 places and
    // ends at row 6.
    const int targetRow = meRow - (oldRank - newRank);
    LeaderboardItem* me = Row(meRow);

    // Without a copy the timeline still runs, so the new rank and star mark are stored and the
    // same stars do not trigger another climb.
    if (!rowTemplate) {
        engine::Log::Error("Leaderboard has no row template; the climb is not animated.", this);
    } else if (engine::GameObject* go = rowTemplate.Instantiate(scroll ? scroll->transform() : transform())) {
        myItem = go->GetComponent<LeaderboardItem>();
        if (!myItem) {
            engine::Log::Error("Leaderboard row template has no LeaderboardItem.", this);
            engine::Destroy(go);
        }
    }
    if (myItem) {
        if (me) myItem->SetData(me->name, me->starCount, me->rank);
        myItem->SetBackground(meBg);
        if (auto* rt = myItem->GetComponent<engine::RectTransform>())
            rt->SetAnchoredPosition(RowPositionInScroll(meRow));
        myItem->transform()->SetLocalScale(engine::Vector3(1));
    }
    if (me) me->SetBackground(otherBg);

    engine::Ref<LeaderboardManager> self(this);
    engine::Ref<LeaderboardItem> item = myItem;
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.SetTarget(this);
    if (item) {
        // The copy sits on top of the list while it climbs.
        item->transform()->SetAsLastSibling();
        seq.Append(engine::DOScale(item->transform(), 1.2f, 0.5f).SetEase(engine::Ease::OutBounce));
    } else {
        seq.AppendInterval(0.5f);
    }
    seq.AppendCallback([self] {
        if (self) SoundManager::PlaySfx(self->animStartAudioClip);
    });
    seq.AppendInterval(kRiseStart - 0.5f);
    // The list scrolls towards the target row while the copy rises just to the place of the row
    // above the player's, so the rows seem to pass beneath it.
    seq.AppendCallback([self, item, targetRow, newRank] {
        if (!self) return;
        LeaderboardManager& board = *self;
        const int stars = PlayerStars();
        board.ScrollLeaderboardToItem(targetRow, 1.0f);
        LeaderboardItem* target = board.Row(targetRow);
        if (item) {
            if (auto* rt = item->GetComponent<engine::RectTransform>()) {
                const float y = board.RowPositionInScroll(board.rowCount() - 3).y;
                AnchoredTo(rt, engine::Vector2(rt->anchoredPosition().x, y), 0.8f)
                    .SetEase(engine::Ease::Linear);
            }
            if (item->rankText && target && target->rankText)
                TextTo(item->rankText.get(), target->rankText->text(), 1.0f);
            if (item->starText) TextTo(item->starText.get(), "+" + std::to_string(stars), 1.0f);
            item->rank = target ? target->rank : newRank;
            item->starCount = stars;
        }
        if (target) target->SetStars(stars);
        // The two are saved together: the star mark alone would lose the climb, and the rank alone
        // would leave UpdateAvailable true and repeat it from the new rank.
        SetOldStars(GameData::Stars());
        SetMyRank(newRank);
    });
    seq.AppendInterval(kSettleStart - kRiseStart);
    // Inserted once the timeline is longer, so it does not move what follows.
    seq.InsertCallback(kStarsShift, [self, targetRow] {
        if (self) self->ShiftRivalStars(targetRow);
    });
    // The scroll started at 1.0 and lasts 1 second, so by 2.2 the target row is at rest and its
    // measured position is final.
    seq.AppendCallback([self, item, targetRow] {
        if (!self || !item) return;
        if (auto* rt = item->GetComponent<engine::RectTransform>())
            AnchoredTo(rt, self->RowPositionInScroll(targetRow), 0.5f).SetEase(engine::Ease::OutBack);
        engine::DOScale(item->transform(), 1.0f, 0.5f).SetEase(engine::Ease::InBack).SetTarget(item.get());
    });
    // The closing interval covers the 0.5 second moves started above, which run as tweens of their
    // own.
    seq.AppendInterval(kClimbEnd - kSettleStart);
    climb_ = seq;
}

std::vector<std::string> LeaderboardManager::LoadRivalNames(const std::string& relativePath) {
    std::vector<std::string> out;
    const std::optional<std::string> text = engine::Resources::LoadText(relativePath);
    if (!text) {
        engine::Log::Error("Leaderboard: cannot read " + relativePath + "; no rival names.");
        return out;
    }
    engine::Json root;
    std::string error;
    if (!engine::JsonFile::Parse(*text, relativePath, root, error)) {
        engine::Log::Error("Leaderboard: " + error);
        return out;
    }
    std::vector<std::string> errors;
    return RivalNamesFromJson(root, relativePath, errors);
}

// One empty name rejects the whole list: the result is then empty, and errors holds the reader's
// findings in place of its earlier content.
std::vector<std::string> LeaderboardManager::RivalNamesFromJson(const engine::Json& root,
                                                                const std::string& fileName,
                                                                std::vector<std::string>& errors) {
    engine::JsonReader reader(fileName);
    const auto list = reader.Require<std::vector<std::string>>(root, "names");
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].empty()) reader.Fail("names[" + std::to_string(i) + "]", "must not be empty");
    errors = reader.errors();
    if (!reader.ok()) return {};
    return list;
}

namespace {
// The check uses the same function that LoadRivalNames ends in, so both apply the same rules to
// the names.
const engine::DataFileLoaders::Registrar
    kNamesFile({"leaderboard/names.json", "",
                engine::JsonFileCheck([](const engine::Json& root, const std::string& fileName) {
                    std::vector<std::string> errors;
                    LeaderboardManager::RivalNamesFromJson(root, fileName, errors);
                    return errors;
                })});
} // namespace
