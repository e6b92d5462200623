#include "content/kit/builders/PupilProps.h"

#include "engine/render/Mesh.h"
#include "engine/render/Palette.h"

#include <algorithm>
#include <array>
#include <cmath>

using engine::Color;
using engine::MeshBuilder;
using engine::PrimitiveType;
using engine::Quaternion;
using engine::Vector3;

namespace content::kit {

namespace {
Color Grey(float k) {
    return {k, k, k, 1};
}

// The pupil's shirt front (engine/render/Figure.cpp: the body capsule at
// y 0.7, 0.18 round across and 0.13 deep): its depth at x across the chest.
float ChestZ(float x) {
    constexpr float kHalfWidth = 0.18f, kDepth = 0.13f;
    const float u = std::min(std::abs(x) / kHalfWidth, 0.95f);
    return kDepth * std::sqrt(1 - u * u);
}

struct Blob {
    float x, y, size;
};
} // namespace

std::shared_ptr<const engine::Mesh> BackpackMesh() {
    static const auto mesh = [] {
        MeshBuilder b;
        const Color body = Color::White(), flap = Grey(0.8f), strap = Grey(0.55f);
        const float w = 0.32f, d = 0.18f;
        b.AppendPrimitive(PrimitiveType::Capsule, {0, 0.22f, 0}, {w, 0.19f, d}, Quaternion(1, 0, 0, 0), body);
        b.AppendBox({0, 0.11f, 0}, {w, 0.22f, d}, body);
        // The flap over the top front, the front pocket with its zip, the handle and the straps.
        b.AppendBox({0, 0.31f, d * 0.5f + 0.005f}, {w * 0.86f, 0.16f, 0.03f}, flap);
        b.AppendBox({0, 0.12f, d * 0.5f + 0.02f}, {w * 0.7f, 0.15f, 0.06f}, flap);
        b.AppendBox({0, 0.16f, d * 0.5f + 0.052f}, {w * 0.5f, 0.015f, 0.005f}, strap);
        b.AppendBox({0, 0.43f, 0}, {0.1f, 0.03f, 0.03f}, strap);
        for (float x : {-0.08f, 0.08f})
            b.AppendBox({x, 0.2f, -d * 0.5f - 0.01f}, {0.05f, 0.34f, 0.02f}, strap);
        return b.Build("Backpack");
    }();
    return mesh;
}

std::shared_ptr<const engine::Mesh> StainMesh(int i) {
    // Three splats: high on the left, low on the right, across the middle.
    static const std::array<std::array<Blob, 6>, kStainCount> kSplats = {{
        {{{-0.07f, 0.78f, 0.11f},
          {-0.02f, 0.81f, 0.07f},
          {-0.11f, 0.73f, 0.06f},
          {-0.04f, 0.72f, 0.08f},
          {-0.12f, 0.82f, 0.045f},
          {0.01f, 0.75f, 0.04f}}},
        {{{0.07f, 0.64f, 0.11f},
          {0.11f, 0.69f, 0.07f},
          {0.03f, 0.6f, 0.08f},
          {0.1f, 0.59f, 0.06f},
          {0.01f, 0.69f, 0.05f},
          {0.13f, 0.63f, 0.045f}}},
        {{{-0.02f, 0.6f, 0.1f},
          {-0.09f, 0.62f, 0.08f},
          {0.05f, 0.63f, 0.08f},
          {-0.05f, 0.55f, 0.06f},
          {0.08f, 0.57f, 0.05f},
          {-0.12f, 0.57f, 0.045f}}},
    }};
    // The blobs grown about their own centres, so the splat reads from the door.
    constexpr float kGrow = 1.5f;
    static const std::array<std::shared_ptr<const engine::Mesh>, kStainCount> meshes = [] {
        std::array<std::shared_ptr<const engine::Mesh>, kStainCount> out;
        for (int s = 0; s < kStainCount; ++s) {
            MeshBuilder b;
            for (const Blob& blob : kSplats[static_cast<std::size_t>(s)])
                b.AppendPrimitive(PrimitiveType::Sphere, {blob.x, blob.y, ChestZ(blob.x) - 0.004f},
                                  {blob.size * kGrow, blob.size * kGrow * 0.9f, 0.03f});
            out[static_cast<std::size_t>(s)] = b.Build("Stain");
        }
        return out;
    }();
    return meshes[static_cast<std::size_t>(std::clamp(i, 0, kStainCount - 1))];
}

Color MudColour() {
    const Color c = engine::palette::Get(engine::palette::kWoodDark);
    return {c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, 1};
}

} // namespace content::kit
