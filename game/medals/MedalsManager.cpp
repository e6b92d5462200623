/*
 * Keeps medal progress and drives the medals panel, for callers holding this class and for the
 * flow, which reaches the same object through MedalsBase::instance. Awake registers both pointers
 * and makes sure a database exists, and Start then hands each bar its medal. Progress calls look
 * the medal up in the shared database and change its count only while it is locked. The panel
 * methods refresh the bars before showing them and pass on to the leaderboard when closing.
 */
#include "game/medals/MedalsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/medals/LeaderboardManager.h"
#include "game/medals/MedalBar.h"
#include "game/settings/HapticFeedbackManager.h"

engine::Ref<MedalsManager> MedalsManager::instance;

namespace {
void ClickFeedback() {
    SoundManager::PlayButtonClick();
    if (HapticFeedbackManager::Instance) HapticFeedbackManager::Instance->TapPopVibrate();
}

bool IsSortingLevel(LevelType type) {
    return type == LevelType::BookSorting || type == LevelType::SortThePencils ||
           type == LevelType::SortTheCrayons || type == LevelType::GeometryBoxSorting;
}
} // namespace

void MedalsManager::Awake() {
    instance = this;
    // Both pointers are set here and cleared in OnDestroy, since callers may reach the manager
    // through either one.
    MedalsBase::instance = this;
    if (!medalDatabase) {
        engine::Log::Error("MedalsManager has no medal database; medals stay locked.", this);
        medalDatabase = std::make_shared<MedalDatabase>();
    }
}

void MedalsManager::Start() {
    // Relies on Awake having replaced a null database, as the pointer is not checked here. On a
    // size mismatch no bar is set up at all, since pairing by position could not be trusted.
    if (medalbars.size() != medalDatabase->MedalDatas.size()) {
        engine::Log::Error("Medals panel has " + std::to_string(medalbars.size()) + " bars for " +
                               std::to_string(medalDatabase->MedalDatas.size()) + " medals; not set up.",
                           this);
        return;
    }
    for (std::size_t i = 0; i < medalbars.size(); ++i) {
        // The bar's position is read as the medal type, so bar 2 gets HonorMedal. A missing medal
        // costs only its own bar; the loop goes on.
        const MedalData* medal = Find(static_cast<MedalType>(i));
        if (!medal) {
            engine::Log::Error(
                "No medal of type " + std::to_string(i) + " for bar " + std::to_string(i) + ".", this);
            continue;
        }
        if (medalbars[i]) medalbars[i]->Setup(*medal);
    }
}

void MedalsManager::OnDestroy() {
    // The comparison keeps a manager destroyed late from clearing the registration of one that has
    // since taken its place.
    if (instance == this) instance.Reset();
    if (MedalsBase::instance == this) MedalsBase::instance.Reset();
}

const MedalData* MedalsManager::Find(MedalType medalType) const {
    return medalDatabase ? medalDatabase->Find(medalType) : nullptr;
}

bool MedalsManager::UpdateAvailable() const {
    if (!medalDatabase) return false;
    for (const auto& [type, medal] : medalDatabase->MedalDatas)
        if (!medal.Locked() && !medal.Claimed()) return true;
    return false;
}

void MedalsManager::OpenPanel() {
    ClickFeedback();
    UpdateUi();
    if (medalsPanel) medalsPanel->SetActive(true);
}

void MedalsManager::ClosePanel() {
    ClickFeedback();
    if (medalsPanel) medalsPanel->SetActive(false);
    // The leaderboard opens only after the medals panel is hidden, and only if it has an update to
    // show.
    if (LeaderboardManager* board = LeaderboardManager::Instance.get(); board && board->UpdateAvailable())
        board->OpenPanel();
}

void MedalsManager::UpdateUi() {
    for (auto& bar : medalbars)
        if (bar) bar->UpdateUi();
}

bool MedalsManager::IsMedalLocked(MedalType medalType) const {
    const MedalData* medal = Find(medalType);
    return !medal || medal->Locked();
}

void MedalsManager::IncreaseCount(MedalType medalType, int countToIncrease) {
    const MedalData* medal = Find(medalType);
    if (!medal) {
        engine::Log::Error("Medal " + std::string(ToString(medalType)) + " is not in the medal database.",
                           this);
        return;
    }
    // The lock is tested before adding, so one large step may carry the count past the target;
    // later calls then change nothing.
    if (medal->Locked()) medal->SetCompletedCount(medal->CompletedCount() + countToIncrease);
}

void MedalsManager::ResetMedalProgress(MedalType medalType) {
    const MedalData* medal = Find(medalType);
    if (!medal) {
        engine::Log::Error("Medal " + std::string(ToString(medalType)) + " is not in the medal database.",
                           this);
        return;
    }
    if (medal->Locked()) medal->Reset();
}

void MedalsManager::CheckForMedal(LevelType currentLevelType) {
    if (IsSortingLevel(currentLevelType)) IncreaseCount(MedalType::CreativeMentor, 1);
}

bool MedalsManager::LeaderboardUpdateAvailable() {
    LeaderboardManager* board = LeaderboardManager::Instance.get();
    return board && board->UpdateAvailable();
}

void MedalsManager::OpenLeaderboardPanel() {
    if (LeaderboardManager* board = LeaderboardManager::Instance.get()) board->OpenPanel();
}

int MedalsManager::ClaimedMedalCount() {
    int claimed = 0;
    if (medalDatabase)
        for (const auto& [type, medal] : medalDatabase->MedalDatas)
            claimed += medal.Claimed() ? 1 : 0;
    return claimed;
}
