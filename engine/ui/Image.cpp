/*
 * Keeps an image's fill settings within their valid ranges.
 */
#include "engine/ui/Image.h"

#include <cmath>

namespace engine {

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : math::Clamp01(amount);
}

void Image::SetFillOrigin(int origin) {
    // Set the fill method first: origin 3 is kept for Radial360 but becomes 0 for Horizontal.
    const int count = fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical ? 2 : 4;
    fillOrigin_ = origin >= 0 && origin < count ? origin : 0;
}

} // namespace engine
