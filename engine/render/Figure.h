#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <array>
#include <string>

namespace engine {

class GameObject;
class Transform;

// Faces in the order of the game's shared Expression values.
enum class FaceExpression { Happy = 0, Idle, Mouth, Nerd, Shocked, TeethFace, HappyTeeth, Sad, Angry };
constexpr int kFaceExpressionCount = 9;

enum class HairStyle { Short, Long, Bun, Bald, Spiky };

// How one pupil or teacher looks (docs/ART.md).
struct FigureLook {
    Color skin = Color::FromHex(0xFFD9B8);
    Color hair = Color::FromHex(0x6B4226);
    Color top = Color::FromHex(0x3D8BFF);
    Color bottom = Color::FromHex(0x24305E);
    Color shoes = Color::FromHex(0x2A2A35);
    HairStyle hairStyle = HairStyle::Short;
    bool skirt = false;
    bool glasses = false;
    bool tie = false;
    float height = 1.0f; // pupils 1.0 (1.3 world units tall), teachers 1.35
    FaceExpression expression = FaceExpression::Idle;
};

// Root component of a built figure. Its named parts (children of the root):
//   Body, Head (with Hair, Face/<one object per expression>), ArmL, ArmR,
//   LegL, LegR, and optional Glasses, Tie. Arms and legs pivot at the
//   shoulder and hip so an animator can swing them.
class Figure : public Component {
public:
    bool wantsUpdate() const override { return false; }

    // Shows exactly the face of the value; a value out of range hides all.
    void SetExpression(int index);
    int expression() const { return expression_; }

    std::array<Ref<GameObject>, kFaceExpressionCount> faces;
    Ref<Transform> body, head, armL, armR, legL, legR;

private:
    int expression_ = -1;
};

// Builds figures from primitives.
class FigureBuilder {
public:
    // A new figure named `name` under parent (or at the scene root), feet at
    // its origin, facing its forward (+Z).
    static Figure* Build(const FigureLook& look, const std::string& name = "Figure",
                         Transform* parent = nullptr);
};

} // namespace engine
