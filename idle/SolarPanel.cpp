/*
 * Rubs dirt off a mask under a held pointer and keeps a running total of what is left. Update
 * turns the pointer into a ray from the main camera, and a hit on this object passes its texture
 * coordinate to WipeAt, which drops short moves, stamps the brush and redraws the view. Awake must
 * run first: it copies the base mask into the working mask that the stamps change, so the base
 * stays as it was.
 */
#include "idle/SolarPanel.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/PaintableMesh.h"

#include <cmath>

float DirtMask::Sum() const {
    float s = 0;
    for (float g : green)
        s += g;
    return s;
}

void SolarPanel::Awake() {
    dirtMaskTexture_ = dirtMaskTextureBase;
    dirtAmountTotal = dirtAmount = dirtMaskTextureBase.Sum();
    Show();
}

float SolarPanel::GetDirtAmount() const {
    return dirtAmountTotal > 0 ? dirtAmount / dirtAmountTotal : 0;
}

void SolarPanel::WipeAt(engine::Vector2 uv) {
    const int x = static_cast<int>(uv.x * float(dirtMaskTexture_.width));
    const int y = static_cast<int>(uv.y * float(dirtMaskTexture_.height));
    // The distance is counted in pixels across plus pixels down: 3 and 4 make 7 and wipe, 3 and 3
    // make 6 and do not. A rejected move leaves the last position alone, so a slow drag adds up
    // until it is long enough.
    const int step =
        std::abs(x - int(lastPaintPixelPosition.x)) + std::abs(y - int(lastPaintPixelPosition.y));
    if (step < kMinStep) return;
    lastPaintPixelPosition = {float(x), float(y)};
    Stamp(x, y);
    Show();
}

void SolarPanel::Stamp(int x, int y) {
    DirtMask& mask = dirtMaskTexture_;
    for (int j = 0; j < dirtBrush.height; ++j)
        for (int i = 0; i < dirtBrush.width; ++i) {
            // Half the brush is taken off to centre it: a brush 5 wide covers x - 2 to x + 2.
            const int px = x + i - dirtBrush.width / 2;
            const int py = y - dirtBrush.height / 2 + j;
            // The brush hangs over the edge near the border: what is off the mask is skipped.
            if (px < 0 || py < 0 || px >= mask.width || py >= mask.height) continue;
            const float before = mask.at(px, py);
            const float after = dirtBrush.at(i, j) * before;
            mask.at(px, py) = after;
            // Taking off just the difference keeps the total equal to the mask's sum without
            // adding it up again: 0.8 under a brush value of 0.25 becomes 0.2, and 0.6 comes off.
            dirtAmount -= before - after;
        }
}

void SolarPanel::Show() {
    if (!view) return;
    const DirtMask& m = dirtMaskTexture_;
    if (view->width() != m.width || view->height() != m.height) view->Resize(m.width, m.height);
    view->ClearMask();
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (m.at(x, y) > 0.5f)
                view->PaintRect({(float(x)) / float(m.width), float(y) / float(m.height)},
                                {(float(x) + 1) / float(m.width), (float(y) + 1) / float(m.height)});
}

void SolarPanel::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Space)) isFlipped = !isFlipped;
    if (!engine::Input::GetMouseButton(0)) return;
    engine::Camera* cam = nullptr;
    for (engine::Camera* c : engine::Runtime::Current().FindObjectsOfType<engine::Camera>())
        if (c->gameObject()->CompareTag("MainCamera")) cam = c;
    if (!cam) return;
    const engine::Vector3 p = engine::Input::mousePosition();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(cam->ScreenPointToRay(p), hit, 200.0f)) return;
    if (!hit.collider || hit.collider->gameObject() != gameObject()) return;
    WipeAt(hit.textureCoord);
}
