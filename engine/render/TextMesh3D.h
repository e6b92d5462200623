#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <string>

namespace engine {

enum class TextAlignment3D { Left, Center, Right };

// Text placed in the world on the object's XY plane, read from -Z (like a quad).
// characterSize is the height of one line in world units.
class TextMesh3D : public Component {
public:
    bool wantsUpdate() const override { return false; }

    const std::string& text() const { return text_; }
    void SetText(std::string t) {
        if (t != text_) {
            text_ = std::move(t);
            ++version_;
        }
    }
    float characterSize = 0.5f;
    Color color = Color::White();
    TextAlignment3D alignment = TextAlignment3D::Center;
    bool bold = true;
    // A label at the side of the view slides back onto the screen, by up to
    // half its width (so it still stands over its anchor), and reads whole;
    // once its anchor is off the screen's side it is not drawn, never cut.
    bool keepOnScreen = false;
    void SetColor(const Color& c) { color = c; }

    std::uint64_t version() const { return version_; }

private:
    std::string text_;
    std::uint64_t version_ = 1;
};

} // namespace engine
