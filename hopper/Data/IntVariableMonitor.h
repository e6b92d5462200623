/*
 * Links one int variable to one text label through a subscription held from OnEnable to OnDisable.
 * The setters only store their pointers, so the variable has to be set before OnEnable for its
 * changes to be followed, while a new label is filled at the next change.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "hopper/Data/IntVariable.h"

namespace Hopper::Data {

// Shows an int variable in a label, as plain decimal digits.
class IntVariableMonitor : public engine::Component {
public:
    void SetMonitorVariable(IntVariable* variable) { _monitorVariable = variable; }
    void SetMonitorText(engine::Text* text) { _monitorText = text; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    bool wantsUpdate() const override { return false; }

private:
    void Show(int value);

    IntVariable* _monitorVariable = nullptr;
    engine::Ref<engine::Text> _monitorText;
    engine::Subscription subscription_;
};

} // namespace Hopper::Data
