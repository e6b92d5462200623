/*
 * Writes the variable's value to the label once in Start, because the subscription reports only
 * later sets, and again at each ValueSet while enabled.
 */
#include "hopper/Data/IntVariableMonitor.h"

#include <string>

namespace Hopper::Data {

void IntVariableMonitor::Start() {
    if (_monitorVariable) Show(_monitorVariable->RuntimeValue());
}

void IntVariableMonitor::OnEnable() {
    if (_monitorVariable)
        subscription_ = engine::Subscription(_monitorVariable->ValueSet, [this](int v) { Show(v); });
}

void IntVariableMonitor::OnDisable() {
    subscription_.Reset();
}

void IntVariableMonitor::Show(int value) {
    if (_monitorText) _monitorText->SetText(std::to_string(value));
}

} // namespace Hopper::Data
