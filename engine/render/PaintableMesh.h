#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class MeshRenderer;

// A paint mask over a mesh's UV space (u right, v up, both 0..1). Each texel
// is painted (chalk, dirt, writing) or clean. Content paints the initial
// picture; brushes erase it; the counter compares what is left with what
// was there when the mask was last Commit()ed (the start of the level).
//
// The renderer draws the mask as a texture over the renderer's material:
// painted texels in paintColor, clean ones show the material. A disabled
// mask is still drawn; brushes leave it alone until it is enabled.
class PaintableMesh : public Component {
public:
    explicit PaintableMesh(int width = 256, int height = 256);
    bool wantsUpdate() const override { return false; }

    int width() const { return width_; }
    int height() const { return height_; }
    // Resizes and clears.
    void Resize(int width, int height);

    // Painting the picture. Radii are in u units and measured in texels, so
    // give the mask the board's aspect ratio for a round brush.
    void PaintSegment(Vector2 uvFrom, Vector2 uvTo, float radius);
    void PaintRect(Vector2 uvMin, Vector2 uvMax);
    void ClearMask();
    // Takes the current paint as the initial amount (remaining() reads 1).
    void Commit();

    // Erases every texel within radius of the segment, so a fast stroke
    // that moved far between two frames leaves no gap.
    void EraseSegment(Vector2 uvFrom, Vector2 uvTo, float radius);
    void EraseAt(Vector2 uv, float radius) { EraseSegment(uv, uv, radius); }

    // Painted texels now ÷ painted at Commit(); 0 for a board with nothing on it.
    float remaining() const;
    int paintedCount() const { return painted_; }
    int initialCount() const { return initial_; }
    bool IsPainted(Vector2 uv) const;
    bool IsPaintedTexel(int x, int y) const;

    // Closest point of the renderer's mesh to a point in this object's local
    // space, as UV. Returns false when there is no mesh or it is farther than maxDistance.
    bool LocalPointToUV(const Vector3& localPoint, float maxDistance, Vector2& uvOut) const;

    Color paintColor = Color::White();
    // Read by the renderer: 255 painted, 0 clean, row 0 at v = 0.
    const std::vector<std::uint8_t>& mask() const { return mask_; }
    std::uint64_t version() const { return version_; }

    Event<float> changed; // remaining() after a brush changed the mask

private:
    template <class Fn> void Segment(Vector2 a, Vector2 b, float radius, Fn&& fn);

    int width_, height_;
    std::vector<std::uint8_t> mask_;
    int painted_ = 0;
    int initial_ = 0;
    std::uint64_t version_ = 1;
};

// Erases a PaintableMesh where this object touches it: each frame it finds
// the nearest point of the board to its position and erases along the path
// from last frame's point. Lifting off the board (farther than touchDistance)
// ends the stroke.
class EraseBrush : public Component {
public:
    Ref<PaintableMesh> target;
    float radius = 0.06f;        // UV units
    float touchDistance = 0.25f; // world units from the board's surface
    Vector3 tipOffset{0};        // brush tip in this object's local space

    // Erase from the last point to uv now (for callers that ray-cast the board themselves).
    void StrokeTo(Vector2 uv);
    void EndStroke() { hasLast_ = false; }

    void LateUpdate() override;
    void OnDisable() override { hasLast_ = false; }

private:
    Vector2 last_{0};
    bool hasLast_ = false;
    // The last stroke: a dot at last_ (restedAt_), and the mask just after it.
    bool restedAt_ = false;
    std::weak_ptr<int> lastBoard_; // its lifetime token
    std::uint64_t lastVersion_ = 0;
    float lastRadius_ = 0;
};

// Keeps a number of the board's remaining writing (1 untouched, 0 clean)
// and tells listeners whenever it changes, formatted as a plain decimal.
class PaintCoverageCounter : public Component {
public:
    Ref<PaintableMesh> target;
    float value() const { return value_; }
    const std::string& text() const { return text_; }
    Event<const std::string&> textChanged;

    // "0.7340": four decimals, '.' separator whatever the locale.
    static std::string Format(float v);

    void Start() override { Refresh(); }
    void LateUpdate() override { Refresh(); }
    void Refresh();

private:
    float value_ = -1;
    std::string text_;
};

} // namespace engine
