/*
 * Arithmetic on amounts stored as a number and a power-of-ten step. Two operands are first brought
 * to one symbol by AlignedTo, then combined as doubles, and the result goes through AutoTrimNumber
 * so that it is normalised again. The ordering operators align in the same way but build no new
 * value.
 */
#include "hopper/Data/SymbolicFloat.h"

#include <algorithm>
#include <cmath>

namespace Hopper::Data {

namespace {

// Digit step shared by two operands: a normalised legacy value may carry 0.
int StepOf(const SymbolicFloat& a, const SymbolicFloat& b) {
    return a.Digits() > 0 ? a.Digits() : b.Digits();
}

// b's number expressed at a's symbol.
double AlignedTo(const SymbolicFloat& a, const SymbolicFloat& b) {
    const int step = StepOf(a, b);
    return static_cast<double>(b.Number()) *
           std::pow(10.0, static_cast<double>(b.Symbol() - a.Symbol()) * step);
}

} // namespace

// With 3 digits, 2 500 000 has e = 6 and d = 2, giving 2.5 at symbol + 2. The negated test also
// catches NaN. Numbers below 1 give a negative d and return unchanged, so the symbol is never
// lowered.
SymbolicFloat SymbolicFloat::AutoTrimNumber(SymbolicFloat value) {
    const double number = value._number;
    if (!(number > 0) || !std::isfinite(number) || value._digits < 1) return value;
    const double e = std::floor(std::log10(number));
    // Whole steps only: 999 (e = 2) is still below one step of 3 digits.
    const int d = static_cast<int>(std::floor(e / value._digits));
    if (d < 1) return value;
    const double scaled = number / std::pow(10.0, static_cast<double>(value._digits) * d);
    return SymbolicFloat(value._symbol + d, static_cast<float>(scaled), value._digits);
}

// 2 at symbol 1 against 500 at symbol 0, with 3 digits: 0.004 x 1000 = 4. The scaling uses this
// value's own digit step, not StepOf.
float SymbolicFloat::HowBig(const SymbolicFloat& b) const {
    double ratio = static_cast<double>(_number) / b._number;
    if (_symbol != b._symbol) ratio *= std::pow(10.0, static_cast<double>(_symbol - b._symbol) * _digits);
    return static_cast<float>(ratio);
}

int SymbolicFloat::CompareTo(const SymbolicFloat& other) const {
    if (_symbol > other._symbol) return 1;
    if (_symbol < other._symbol) return -1;
    if (_number > other._number) return 1;
    if (_number < other._number) return -1;
    return 0;
}

// The smaller symbol is aligned to the larger: 1.5 at symbol 1 plus 500 at symbol 0 is 1.5 + 0.5 =
// 2 at symbol 1.
SymbolicFloat operator+(const SymbolicFloat& a, const SymbolicFloat& b) {
    const SymbolicFloat& big = a.Symbol() >= b.Symbol() ? a : b;
    const SymbolicFloat& small = a.Symbol() >= b.Symbol() ? b : a;
    const double sum = big.Number() + AlignedTo(big, small);
    return SymbolicFloat::AutoTrimNumber(SymbolicFloat(big.Symbol(), static_cast<float>(sum), StepOf(a, b)));
}

// Works at a's symbol even when b's is larger, and clamps at zero. 1 at symbol 1 minus 500 at
// symbol 0 stays 0.5 at symbol 1.
SymbolicFloat operator-(const SymbolicFloat& a, const SymbolicFloat& b) {
    const double difference = std::max(0.0, a.Number() - AlignedTo(a, b));
    return SymbolicFloat::AutoTrimNumber(
        SymbolicFloat(a.Symbol(), static_cast<float>(difference), StepOf(a, b)));
}

SymbolicFloat operator*(const SymbolicFloat& a, float factor) {
    return SymbolicFloat::AutoTrimNumber(SymbolicFloat(a.Symbol(), a.Number() * factor, a.Digits()));
}

bool operator>=(const SymbolicFloat& a, const SymbolicFloat& b) {
    return a.Number() >= AlignedTo(a, b);
}

bool operator<=(const SymbolicFloat& a, const SymbolicFloat& b) {
    return a.Number() <= AlignedTo(a, b);
}

} // namespace Hopper::Data
