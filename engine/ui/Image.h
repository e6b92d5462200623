#pragma once

#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

// A sprite (by id; empty = a plain rect of the colour) drawn over the rect.
//
// Filled images show fillAmount (0..1, always clamped; NaN counts as 0) of
// the sprite. fillOrigin by method: Horizontal 0 left, 1 right; Vertical 0
// bottom, 1 top; Radial90 0 bottom-left, 1 top-left, 2 top-right, 3
// bottom-right (the corner the fan turns around); Radial180 and Radial360 0
// bottom, 1 left, 2 top, 3 right (where the sweep starts). fillClockwise
// gives the sweep direction of the radial methods.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string id) { sprite_ = std::move(id); }
    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool value) { fillClockwise_ = value; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value) { preserveAspect_ = value; }

private:
    std::string sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.0f;
    bool preserveAspect_ = false;
};

} // namespace engine
