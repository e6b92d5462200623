/*
 * Keeps the workshop scene in step with its save. Start reopens the saved stations and subscribes
 * to the tool list; after that OpenStation records a station in the save and then opens it. A
 * purchase goes through the tool's seller, and a change of the tool list comes back through the
 * subscription to refresh the stands and the offer. Update copies cash and load to the HUD.
 */
#include "content/workshop/WorkshopController.h"

#include "content/Scenes.h"
#include "content/workshop/WorkshopSave.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/ui/Text.h"
#include "hopper/Gathering/GatherableSource.h"
#include "hopper/Gathering/GatheringToolSeller.h"
#include "hopper/Interactables/Unlocker.h"
#include "hopper/Processors/Transformer.h"
#include "hopper/Storage/Inventory.h"
#include "hopper/Workers/WorkerMover.h"

#include <string>

namespace content::workshop {

engine::Ref<WorkshopController> WorkshopController::Instance;

void WorkshopController::Awake() {
    Instance = this;
}

void WorkshopController::OnDestroy() {
    // Clears the pointer only while it still names this object: a controller that woke up later
    // has already put itself there and must keep its place.
    if (Instance.get() == this) Instance = nullptr;
}

void WorkshopController::Start() {
    WorkshopSave::EnsureAutomaticSave();
    WorkshopVariables& v = WorkshopSave::Variables();
    const std::vector<int> open = v.stations.RuntimeValue() ? *v.stations.RuntimeValue() : std::vector<int>{};
    // Goes straight to Open, because OpenStation would return at once for a station the save
    // already lists. The range check matters since the save may come from other data: with four
    // stations, 3 opens and 4 is just logged.
    for (int index : open)
        if (index >= 0 && index < static_cast<int>(stations.size()))
            Open(index, true);
        else
            engine::Log::Warning("The save names workshop station " + std::to_string(index) +
                                 ", which this workshop does not have; it is ignored");
    toolsChanged_ =
        engine::Subscription(v.tools.ValueSet, [this](const Hopper::Data::IntList&) { ShowTools(); });
    ShowTools();
}

bool WorkshopController::StationOpen(int index) const {
    return WorkshopSave::Variables().stations.Contains(index);
}

// Out-of-range and already open stations are ignored, so a repeated call neither records a station
// twice nor hires again.
void WorkshopController::OpenStation(int index) {
    if (index < 0 || index >= static_cast<int>(stations.size()) || StationOpen(index)) return;
    WorkshopVariables& v = WorkshopSave::Variables();
    v.stations.AddElement(index);
    const int before = workersHired_;
    Open(index, true);
    // Adds only the hires that succeeded: if workersHired_ goes from 1 to 2, the saved count grows
    // by 1.
    v.workers.SetRuntimeValue(v.workers.RuntimeValue() + (workersHired_ - before));
}

// Does no range check of its own, so callers must pass a valid index.
void WorkshopController::Open(int index, bool hire) {
    Station& s = stations[static_cast<std::size_t>(index)];
    if (s.unlocker) s.unlocker->gameObject()->SetActive(false);
    if (s.opened) s.opened->SetActive(true);
    if (!hire) return;
    for (auto& a : s.assigners)
        if (a && a->Assign()) ++workersHired_;
}

void WorkshopController::ShowTools() {
    for (std::size_t i = 0; i < toolStands.size(); ++i)
        if (toolStands[i])
            toolStands[i]->SetActive(!WorkshopSave::Variables().tools.Contains(static_cast<int>(i)));
    // Judges the current offer again: once the tool is owned, the offer drops to -1 and the panel
    // closes.
    StandAtTool(toolOffered_);
}

// Tool 0 has no seller and is never offered. The same number indexes toolSellers and data.tools,
// so both must keep one order.
void WorkshopController::StandAtTool(int tool) {
    const bool offer = tool > 0 && tool < static_cast<int>(toolSellers.size()) && toolSellers[tool] &&
                       !toolSellers[tool]->Owned();
    toolOffered_ = offer ? tool : -1;
    if (buyPanel) buyPanel->SetActive(offer);
    if (offer && buyText) {
        const ToolKind& kind = data.tools[static_cast<std::size_t>(tool)];
        const std::string term = "WorkshopTool_" + kind.id; // the data names the tool, the tables its words
        std::string name;
        // Without a translation the id stands in, giving "hammer  $12" with the built-in data.
        if (!engine::LocalizationManager::TryGetTranslation(term, name)) name = kind.id;
        buyText->SetText(name + "  $" + std::to_string(kind.price));
    }
}

// The seller decides whether the purchase goes through; false also means that nothing is on offer.
bool WorkshopController::BuyOfferedTool() {
    if (toolOffered_ <= 0) return false;
    Hopper::Interactables::GatheringToolSeller* seller =
        toolSellers[static_cast<std::size_t>(toolOffered_)].get();
    return seller && seller->Buy();
}

void WorkshopController::BackToClassroom() {
    engine::SceneManager::LoadScene(kClassroomScene);
}

void WorkshopController::Update() {
    const int cash = WorkshopSave::Variables().cash.RuntimeValue();
    // The shown values start at -1, so even a cash of 0 is written on the first frame, and later
    // only changes touch the text.
    if (cashText && cash != shownCash_) {
        shownCash_ = cash;
        cashText->SetText("$" + std::to_string(cash));
    }
    if (Hopper::Storage::Inventory* inv = playerInventory.get(); inv && loadText) {
        const int load = static_cast<int>(inv->_inventoryVisible.Items.size());
        if (load != shownLoad_) {
            shownLoad_ = load;
            loadText->SetText(std::to_string(load) + "/" +
                              std::to_string(inv->_inventoryVisible._rowColumnHeight.GetCapacity()));
        }
    }
}

} // namespace content::workshop
