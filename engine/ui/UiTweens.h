#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

#include <string>

namespace engine {

class Graphic;
class Image;
class Text;
class CanvasGroup;
class RectTransform;

// Tween shortcuts for UI elements. Each tween targets its element, so it dies
// quietly with it.
Tween DOFillAmount(Image* image, float to, float duration);
Tween DOColor(Graphic* graphic, const Color& to, float duration);
Tween DOFade(Graphic* graphic, float toAlpha, float duration);
Tween DOFade(CanvasGroup* group, float toAlpha, float duration);
// Types the text out character by character (UTF-8 aware).
Tween DOText(Text* text, std::string to, float duration);
Tween DOAnchorPos(RectTransform* rect, const Vector2& to, float duration);

} // namespace engine
