#pragma once

#include <string>

// Cash as players read it: "$12", and a debt as "-$3" rather than "$-3", the
// way the completion panel writes a loss.
inline std::string CashLabel(long long amount) {
    return (amount < 0 ? "-$" : "$") + std::to_string(amount < 0 ? -amount : amount);
}
