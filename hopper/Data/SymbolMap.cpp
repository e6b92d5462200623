/*
 * Turns a coefficient and a step index into display text, falling back to the bare number when the
 * map has no symbol for that step.
 */
#include "hopper/Data/SymbolMap.h"

#include "engine/core/Log.h"

#include <cstdio>

namespace Hopper::Data {

std::string SymbolMap::GetSymbolizedValue(float coefficient, int symbolIndex) const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(coefficient));
    std::string text = buffer;
    // The range is tested before the element is read, and a null entry counts as missing too. The
    // log key joins map name and index, which keeps different gaps apart.
    if (symbolIndex < 0 || symbolIndex >= static_cast<int>(_symbols.size()) || !_symbols[symbolIndex]) {
        engine::Log::WarningOnce("SymbolMap:" + name() + ":" + std::to_string(symbolIndex),
                                 "Symbol map " + name() + " has no symbol " + std::to_string(symbolIndex),
                                 this);
        return text;
    }
    return text + _symbols[symbolIndex]->Value();
}

} // namespace Hopper::Data
