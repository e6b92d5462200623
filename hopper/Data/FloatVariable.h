#pragma once

#include "hopper/Data/Saveable.h"

namespace Hopper::Data {

// Any float may be held at run time; the save manager never writes a NaN or
// an infinity to the file (it keeps the last saved value instead).
class FloatVariable final : public Saveable<float> {
public:
    FloatVariable() { OnEnable(); }
    FloatVariable(std::string name, std::string saveId, float initialValue = 0)
        : Saveable(std::move(name), std::move(saveId), initialValue) {
        OnEnable();
    }
};

} // namespace Hopper::Data
