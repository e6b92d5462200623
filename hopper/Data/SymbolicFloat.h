#pragma once

namespace Hopper::Data {

// A large amount shown as a coefficient and a suffix step: 12.345 with
// symbol 1 and 3 digits per step means 12 345 ("12.35K" through a SymbolMap).
class SymbolicFloat {
public:
    SymbolicFloat() = default;
    SymbolicFloat(int symbol, float i, int digits) : _number(i), _symbol(symbol), _digits(digits) {}

    float Number() const { return _number; }
    void SetNumber(float number) { _number = number; }
    int Symbol() const { return _symbol; }
    void SetSymbol(int symbol) { _symbol = symbol; }
    int Digits() const { return _digits; }

    // Moves whole digit steps from the number into the symbol: 12 345 with
    // 3 digits becomes 12.345 at symbol + 1, while 999 stays as it is. A
    // number that is zero, negative or not finite, or a digit step below 1,
    // is returned unchanged. The digit step is kept, so the result still
    // compares and adds correctly (normalising twice changes nothing).
    static SymbolicFloat AutoTrimNumber(SymbolicFloat value);

    // How many times b fits in this.
    float HowBig(const SymbolicFloat& b) const;
    // 1 if this symbol is larger, -1 if smaller, else by number.
    int CompareTo(const SymbolicFloat& other) const;

    // Sound arithmetic on the represented amounts (number x 10^(symbol x
    // digits)); results are normalised. Amounts never go below zero.
    friend SymbolicFloat operator+(const SymbolicFloat& a, const SymbolicFloat& b);
    friend SymbolicFloat operator-(const SymbolicFloat& a, const SymbolicFloat& b);
    friend SymbolicFloat operator*(const SymbolicFloat& a, float factor);
    friend bool operator>=(const SymbolicFloat& a, const SymbolicFloat& b);
    friend bool operator<=(const SymbolicFloat& a, const SymbolicFloat& b);
    // Field-wise equality (the saved record).
    friend bool operator==(const SymbolicFloat& a, const SymbolicFloat& b) = default;

private:
    float _number = 0;
    int _symbol = 0;
    int _digits = 3;
};

} // namespace Hopper::Data
