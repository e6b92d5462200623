#pragma once

#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A UTF-8 label laid out in its rect by the renderer. fontSize is in canvas
// units (the renderer multiplies by the canvas scale). With best fit the
// renderer picks the largest size in [resizeTextMinSize, resizeTextMaxSize]
// that fits. A localized text carries a Localize component beside it, which
// writes the translated term (with its parameters) into text.
class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string value) { text_ = std::move(value); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size > 0 ? size : 1; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool bold() const { return bold_; }
    void SetBold(bool value) { bold_ = value; }
    bool italic() const { return italic_; }
    void SetItalic(bool value) { italic_ = value; }
    bool resizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool value) { bestFit_ = value; }
    int resizeTextMinSize() const { return minSize_; }
    void SetResizeTextMinSize(int size) { minSize_ = size > 0 ? size : 1; }
    int resizeTextMaxSize() const { return maxSize_; }
    void SetResizeTextMaxSize(int size) { maxSize_ = size > 0 ? size : 1; }
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode m) { horizontalOverflow_ = m; }
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode m) { verticalOverflow_ = m; }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float v) { lineSpacing_ = v; }

private:
    std::string text_;
    int fontSize_ = 36;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    bool bold_ = false;
    bool italic_ = false;
    bool bestFit_ = false;
    int minSize_ = 10;
    int maxSize_ = 72;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    float lineSpacing_ = 1.0f;
};

} // namespace engine
