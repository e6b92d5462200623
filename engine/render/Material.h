#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Surface data the renderer reads. Named float parameters ("_FillAmount",
// "_Arc1") are what tweens and shaders animate; the few a material has are
// kept in a small vector, so a lookup is a short scan with no allocation.
class Material {
public:
    Material() = default;
    explicit Material(Color color, std::string name = "Material") : name_(std::move(name)), color_(color) {}
    static std::shared_ptr<Material> Create(Color color, std::string name = "Material") {
        return std::make_shared<Material>(color, std::move(name));
    }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    Color color() const { return color_; }
    void SetColor(const Color& c);

    float GetFloat(std::string_view param, float fallback = 0.0f) const;
    void SetFloat(std::string_view param, float value);
    bool HasFloat(std::string_view param) const;
    const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }

    // Procedural texture id (see docs/ART.md), empty for none.
    const std::string& texture() const { return texture_; }
    void SetTexture(std::string id);

    // Shaded: lit by the sun with soft ambient. Flat: the colour as is (UI-like props, faces).
    bool shaded() const { return shaded_; }
    void SetShaded(bool s);

    // Bumped on every change (GPU caches and tests).
    std::uint64_t version() const { return version_; }

private:
    std::string name_ = "Material";
    Color color_ = Color::White();
    std::vector<std::pair<std::string, float>> floats_;
    std::string texture_;
    bool shaded_ = true;
    std::uint64_t version_ = 1;
};

} // namespace engine
