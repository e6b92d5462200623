#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

// A polyline drawn as a camera-facing ribbon (strokes, laser lines).
class LineRenderer : public Component {
public:
    bool wantsUpdate() const override { return false; }

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int n);
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, const Vector3& p); // out of range: logged, ignored
    void SetPositions(const std::vector<Vector3>& points);
    const std::vector<Vector3>& positions() const { return positions_; }

    float startWidth = 0.1f;
    float endWidth = 0.1f;
    void SetWidth(float w) { startWidth = endWidth = w; }
    Color startColor = Color::White();
    Color endColor = Color::White();
    void SetColor(const Color& c) { startColor = endColor = c; }
    // World points as given, or points in this object's local space.
    bool useWorldSpace = true;
    bool loop = false;

    std::uint64_t version() const { return version_; }

private:
    std::vector<Vector3> positions_;
    std::uint64_t version_ = 1;
};

} // namespace engine
