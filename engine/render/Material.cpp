/*
 * Stores surface settings and raises the version in each setter here, so cached copies can be
 * checked for staleness. Float parameters are found by a linear search on their name.
 */
#include "engine/render/Material.h"

namespace engine {

void Material::SetColor(const Color& c) {
    color_ = c;
    ++version_;
}

float Material::GetFloat(std::string_view param, float fallback) const {
    for (const auto& [key, value] : floats_)
        if (key == param) return value;
    return fallback;
}

void Material::SetFloat(std::string_view param, float value) {
    ++version_;
    // Overwriting an existing entry keeps each name unique, which lets GetFloat stop at its first
    // match.
    for (auto& [key, v] : floats_) {
        if (key == param) {
            v = value;
            return;
        }
    }
    floats_.emplace_back(std::string(param), value);
}

bool Material::HasFloat(std::string_view param) const {
    for (const auto& entry : floats_)
        if (entry.first == param) return true;
    return false;
}

void Material::SetTexture(std::string id) {
    texture_ = std::move(id);
    ++version_;
}

void Material::SetShaded(bool s) {
    shaded_ = s;
    ++version_;
}

} // namespace engine
