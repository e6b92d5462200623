#pragma once

#include "content/workshop/WorkshopData.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Text;
class Transform;
} // namespace engine
namespace Hopper::Gathering {
class GatherableSource;
}
namespace Hopper::LevelGeneration {
class LevelGenerator;
}
namespace Hopper::Processors::Transformers {
class Transformer;
}
namespace Hopper::Interactables {
class GatheringToolSeller;
class Unlocker;
} // namespace Hopper::Interactables
namespace Hopper::Storage {
class Inventory;
}
namespace Hopper::Workers {
class WorkerAssigner;
class WorkerManager;
} // namespace Hopper::Workers

namespace content::workshop {

// The workshop's own rules around the Hopper pieces: it opens the stations
// the save says are open (and re-hires their helpers), records every station
// paid for and every tool bought, keeps the counters, shows the cash and
// the load on the HUD, offers the tool on the stand the teacher stands at,
// and takes the teacher back to the classroom.
class WorkshopController : public engine::Component {
public:
    static engine::Ref<WorkshopController> Instance;

    struct Station {
        engine::Ref<engine::GameObject> opened; // shown once paid
        engine::Ref<Hopper::Interactables::Unlocker> unlocker;
        std::vector<engine::Ref<Hopper::Workers::WorkerAssigner>> assigners; // a helper's hires
        engine::Ref<Hopper::Processors::Transformers::Transformer> machine;  // a machine's
        engine::Ref<engine::Transform> inputPad, outputPad;                  // a machine's
    };

    WorkshopData data;
    std::vector<Station> stations; // in the data's station order
    std::vector<engine::Ref<Hopper::Interactables::GatheringToolSeller>> toolSellers; // by tool (none for 0)
    std::vector<engine::Ref<engine::GameObject>> toolStands;                          // the tool on show
    std::vector<engine::Ref<engine::Transform>> toolPads;                             // by tool (none for 0)
    std::vector<engine::Ref<Hopper::Gathering::GatherableSource>> sources;            // the fixed ones
    std::vector<engine::Ref<engine::Transform>> sellerPads; // the paper buyer's, then the shop's
    engine::Ref<engine::Transform> storeroomDoor;
    std::shared_ptr<Hopper::LevelGeneration::LevelGenerator> storeroomGenerator;
    engine::Ref<engine::Transform> player;
    engine::Ref<Hopper::Storage::Inventory> playerInventory;
    std::shared_ptr<Hopper::Workers::WorkerManager> workerManager;
    engine::Ref<engine::Text> cashText;
    engine::Ref<engine::Text> loadText;
    engine::Ref<engine::GameObject> buyPanel;
    engine::Ref<engine::Text> buyText;

    bool StationOpen(int index) const;
    // Paid for: opens it, remembers it, hires its helpers.
    void OpenStation(int index);
    // The teacher stands at tool stand `tool` (or left it: -1).
    void StandAtTool(int tool);
    int toolOffered() const { return toolOffered_; }
    // The buy button: the offered tool, when the cash covers it.
    bool BuyOfferedTool();
    void BackToClassroom();
    int workersHired() const { return workersHired_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Open(int index, bool hire);
    void ShowTools();

    int toolOffered_ = -1;
    int shownCash_ = -1;
    int shownLoad_ = -1;
    int workersHired_ = 0;
    engine::Subscription toolsChanged_;
};

} // namespace content::workshop
