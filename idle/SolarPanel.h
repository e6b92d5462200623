#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class PaintableMesh;
}

// A dirt mask: one "green" value per pixel, 1 dirty and 0 clean.
struct DirtMask {
    int width = 0;
    int height = 0;
    std::vector<float> green;

    DirtMask() = default;
    DirtMask(int w, int h, float value)
        : width(w), height(h), green(std::size_t(w) * std::size_t(h), value) {}
    float& at(int x, int y) { return green[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    float at(int x, int y) const { return green[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    float Sum() const;
};

// A dusty solar panel on the roof, wiped clean with the finger: each stamp of
// the brush multiplies the dirt under it by the brush's green. Stamps are
// clipped to the mask, and finger moves under 7 pixels do not wipe.
class SolarPanel : public engine::Component {
public:
    DirtMask dirtMaskTextureBase;
    DirtMask dirtBrush;
    bool isFlipped = false;
    // Shows the dirt: texels with dirt above half are painted.
    engine::Ref<engine::PaintableMesh> view;

    static constexpr int kMinStep = 7;

    // 1 as dirty as at start, 0 clean; 0 for a mask that had no dirt.
    float GetDirtAmount() const;
    // Wipes at a texture coordinate (0..1) of the panel.
    void WipeAt(engine::Vector2 uv);
    // Stamps the brush centred on a mask pixel, clipped to the mask.
    void Stamp(int x, int y);
    const DirtMask& dirtMaskTexture() const { return dirtMaskTexture_; }

    void Awake() override;
    void Update() override;

private:
    void Show();
    DirtMask dirtMaskTexture_;
    float dirtAmountTotal = 0;
    float dirtAmount = 0;
    engine::Vector2 lastPaintPixelPosition{-1000, -1000};
};
