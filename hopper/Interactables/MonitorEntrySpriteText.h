#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Image;
class MeshRenderer;
class Text;
class TextMesh3D;
} // namespace engine

namespace Hopper::Interactables {

// One picture and number of a monitor: on the screen (an image and a label)
// or in the world (a quad showing the sprite and a 3D text), whichever is set.
class MonitorEntrySpriteText : public engine::Component {
public:
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::MeshRenderer> _worldImage;
    engine::Ref<engine::TextMesh3D> _worldText;

    void Initialize(const std::string& sprite, const std::string& text);
    void SetText(const std::string& text);
    bool wantsUpdate() const override { return false; }
};

} // namespace Hopper::Interactables
