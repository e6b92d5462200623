#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

enum class RenderMode { ScreenSpaceOverlay };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// The root of a UI hierarchy, drawn over the 3D view. Canvases are drawn in
// ascending sortingOrder (ties: the one enabled first is drawn first); the
// one drawn last is hit first. A canvas nested under another is part of it
// unless overrideSorting is set, in which case it is drawn (and hit) as a
// canvas of its own order. Disabling a canvas hides its whole hierarchy.
//
// The scaler is built in: with ScaleWithScreenSize the scale factor is the
// logarithmic blend of width/refWidth and height/refHeight by
// matchWidthOrHeight (0 = match width, 1 = match height); with
// ConstantPixelSize it is constantScaleFactor. The root canvas's rect is the
// whole screen, in canvas units (screen pixels / scale factor).
class Canvas : public Component {
public:
    bool wantsUpdate() const override { return false; }

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value);
    RenderMode renderMode() const { return RenderMode::ScreenSpaceOverlay; }
    void SetRenderMode(RenderMode) {}

    ScaleMode uiScaleMode() const { return scaleMode_; }
    void SetUiScaleMode(ScaleMode mode) { scaleMode_ = mode; }
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 r);
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = math::Clamp01(m); }
    float constantScaleFactor() const { return constantScale_; }
    void SetConstantScaleFactor(float s) { constantScale_ = s > 0 ? s : 1.0f; }

    // Screen pixels per canvas unit, for the current screen (of the root canvas).
    float scaleFactor() const;
    static float ComputeScaleFactor(ScaleMode mode, Vector2 reference, float match, float constant,
                                    Vector2 screen);
    // The canvas's size in canvas units (the whole screen for a root canvas).
    Vector2 size() const;

    // Drawn as a canvas of its own (no canvas above, or overrideSorting).
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    ScaleMode scaleMode_ = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution_{1080.0f, 1920.0f};
    float match_ = 0.5f;
    float constantScale_ = 1.0f;
    std::uint64_t enableSeq_ = 0;
    bool registered_ = false;
};

} // namespace engine
