#pragma once

#include "engine/core/Object.h"
#include "hopper/Data/SymbolicFloat.h"

#include <string>
#include <vector>

namespace Hopper::Data {

// One suffix step ("K", "M", ...).
class Symbol : public engine::Object {
public:
    Symbol() = default;
    explicit Symbol(std::string value) : _value(std::move(value)) { SetName(_value); }
    const std::string& Value() const { return _value; }

private:
    std::string _value;
};

// The suffixes by magnitude step; index 0 is the smallest step.
class SymbolMap : public engine::Object {
public:
    SymbolMap() = default;
    explicit SymbolMap(std::vector<const Symbol*> symbols) : _symbols(std::move(symbols)) {}

    // The coefficient with exactly two decimals, then the symbol's text: "1.50K".
    // A symbol index outside the map shows no suffix and is logged.
    std::string GetSymbolizedValue(float coefficient, int symbolIndex) const;
    std::string GetSymbolizedValue(const SymbolicFloat& value) const {
        return GetSymbolizedValue(value.Number(), value.Symbol());
    }

    const std::vector<const Symbol*>& symbols() const { return _symbols; }
    void SetSymbols(std::vector<const Symbol*> symbols) { _symbols = std::move(symbols); }

private:
    std::vector<const Symbol*> _symbols;
};

} // namespace Hopper::Data
