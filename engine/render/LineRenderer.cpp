/*
 * Holds the points of a line and raises a version number whenever they are set, so a reader can
 * tell that its copy is stale. SetPosition never lengthens the line; SetPositionCount or
 * SetPositions must make room first.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <string>

namespace engine {

void LineRenderer::SetPositionCount(int n) {
    // New points repeat the last one, so growing adds zero-length segments and not a jump to the
    // origin. A negative count empties the line.
    positions_.resize(n < 0 ? 0 : static_cast<std::size_t>(n),
                      positions_.empty() ? Vector3(0) : positions_.back());
    ++version_;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3(0);
    return positions_[index];
}

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index < 0 || index >= positionCount()) {
        Log::Warning("LineRenderer.SetPosition: index " + std::to_string(index) + " out of range (count " +
                         std::to_string(positionCount()) + ")",
                     gameObject());
        return;
    }
    positions_[index] = p;
    ++version_;
}

void LineRenderer::SetPositions(const std::vector<Vector3>& points) {
    positions_ = points;
    ++version_;
}

} // namespace engine
