/*
 * Keeps one byte per texel, 255 painted or 0 clean, next to a running count of painted texels, so
 * the share left is a division and not a scan. Content paints first and Commit() then fixes the
 * amount to compare with; erasing lowers the count from there. EraseBrush turns its tip's world
 * position into a UV through the closest point on the mesh, and hands the board a segment from the
 * previous UV to this one. PaintCoverageCounter polls remaining() and publishes text when the
 * number moves. Every write to the mask has to keep painted_ in step and raise version_, which is
 * how readers notice a change.
 */
#include "engine/render/PaintableMesh.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace engine {

PaintableMesh::PaintableMesh(int width, int height) : width_(0), height_(0) {
    Resize(width, height);
}

void PaintableMesh::Resize(int width, int height) {
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        Log::Error("PaintableMesh: mask size " + std::to_string(width) + "x" + std::to_string(height) +
                   " refused; using 256x256");
        width = height = 256;
    }
    width_ = width;
    height_ = height;
    mask_.assign(static_cast<std::size_t>(width) * height, 0);
    painted_ = 0;
    // With no initial amount, remaining() reads 0 until the next Commit().
    initial_ = 0;
    ++version_;
}

// Visits every texel whose centre lies within radius of the segment a-b.
// Distances are measured in texels (radius given in u units, times the
// width), so the brush is round on the board when the mask has the board's
// aspect ratio, which is how content sizes it.
template <class Fn> void PaintableMesh::Segment(Vector2 a, Vector2 b, float radius, Fn&& fn) {
    // Written as a negation so that a NaN radius is refused along with a negative one. Non-finite
    // ends must go too, since they have no texel index to convert to.
    if (!(radius >= 0) || !std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) ||
        !std::isfinite(b.y))
        return;
    const Vector2 size(static_cast<float>(width_), static_cast<float>(height_));
    const Vector2 pa = a * size, pb = b * size;
    // A radius of 0.06 on a mask 256 wide is 15.36 texels. The half-texel minimum keeps a tiny or
    // zero radius from shrinking to nothing.
    const float r = std::max(radius * size.x, 0.5f);
    // Only the segment's bounding box, grown by the radius and clipped to the mask, is scanned. A
    // stroke wholly outside gives an empty box and returns below.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(pa.x, pb.x) - r)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max(pa.x, pb.x) + r)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(pa.y, pb.y) - r)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max(pa.y, pb.y) + r)));
    if (x0 > x1 || y0 > y1) return;
    const Vector2 ab = pb - pa;
    const float len2 = glm::dot(ab, ab);
    const float r2 = r * r;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const Vector2 p(x + 0.5f, y + 0.5f);
            // Projects the texel centre on the segment; clamping t gives the stroke round ends.
            // From (10,10) to (20,10), the centre (25.5,10.5) has t = 1.55, clamped to 1, so it is
            // measured from the end point. A dot has zero length and takes t = 0 to avoid dividing
            // by zero.
            const float t = len2 > 0 ? std::clamp(glm::dot(p - pa, ab) / len2, 0.0f, 1.0f) : 0.0f;
            const Vector2 d = p - (pa + ab * t);
            if (glm::dot(d, d) <= r2) fn(mask_[static_cast<std::size_t>(y) * width_ + x]);
        }
    }
}

void PaintableMesh::PaintSegment(Vector2 uvFrom, Vector2 uvTo, float radius) {
    Segment(uvFrom, uvTo, radius, [this](std::uint8_t& m) {
        // Only a texel that turns from clean to painted counts, so overlapping strokes don't count
        // it twice.
        if (!m) {
            m = 255;
            ++painted_;
        }
    });
    ++version_;
}

void PaintableMesh::PaintRect(Vector2 uvMin, Vector2 uvMax) {
    // Rounds outwards, so a partly covered texel is painted whole; the upper bounds are exclusive.
    // On a width of 256, u from 0.1 to 0.2 gives 25 to 52, which paints columns 25 to 51.
    const int x0 = std::clamp(static_cast<int>(std::floor(uvMin.x * width_)), 0, width_);
    const int x1 = std::clamp(static_cast<int>(std::ceil(uvMax.x * width_)), 0, width_);
    const int y0 = std::clamp(static_cast<int>(std::floor(uvMin.y * height_)), 0, height_);
    const int y1 = std::clamp(static_cast<int>(std::ceil(uvMax.y * height_)), 0, height_);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            auto& m = mask_[static_cast<std::size_t>(y) * width_ + x];
            if (!m) {
                m = 255;
                ++painted_;
            }
        }
    ++version_;
}

void PaintableMesh::ClearMask() {
    std::fill(mask_.begin(), mask_.end(), 0);
    // initial_ stays as committed, so remaining() drops to 0 here. No changed event is sent; only
    // EraseSegment sends it.
    painted_ = 0;
    ++version_;
}

void PaintableMesh::Commit() {
    // Call it after the picture is painted: paint added later can push remaining() above 1. The
    // texels don't change, so the version stays.
    initial_ = painted_;
}

void PaintableMesh::EraseSegment(Vector2 uvFrom, Vector2 uvTo, float radius) {
    const int before = painted_;
    Segment(uvFrom, uvTo, radius, [this](std::uint8_t& m) {
        if (m) {
            m = 0;
            --painted_;
        }
    });
    // A stroke over clean texels leaves the version alone and wakes no listener. The version goes
    // up before the event, so a listener already sees the new one.
    if (painted_ != before) {
        ++version_;
        changed.Invoke(remaining());
    }
}

float PaintableMesh::remaining() const {
    if (initial_ <= 0) return 0.0f;
    return static_cast<float>(painted_) / static_cast<float>(initial_);
}

bool PaintableMesh::IsPaintedTexel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    return mask_[static_cast<std::size_t>(y) * width_ + x] != 0;
}

bool PaintableMesh::IsPainted(Vector2 uv) const {
    // Floor, not a plain cast: a cast would round u = -0.001 up to column 0 and report a point off
    // the board as inside. At u = 1 the column equals the width, which reads as unpainted.
    return IsPaintedTexel(static_cast<int>(std::floor(uv.x * width_)),
                          static_cast<int>(std::floor(uv.y * height_)));
}

namespace {
// Closest point on triangle abc to p (Ericson, Real-Time Collision Detection 5.1.5), as barycentrics.
Vector3 ClosestBarycentric(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    // Tries the corners and edges, and takes the inside of the face only when none of them
    // matches. The dot products tell which region p projects into.
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return {1, 0, 0};
    const Vector3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return {0, 1, 0};
    const float vc = d1 * d4 - d3 * d2;
    // Nearest to edge ab. With a (0,0,0), b (4,0,0), c (0,4,0) and p (1,-1,0), d1 = 4 and d3 =
    // -12, so v = 4/16 and the weights are 0.75, 0.25, 0.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        const float v = d1 / (d1 - d3);
        return {1 - v, v, 0};
    }
    const Vector3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return {0, 0, 1};
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        const float w = d2 / (d2 - d6);
        return {1 - w, 0, w};
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        const float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return {0, 1 - w, w};
    }
    const float denom = 1.0f / (va + vb + vc);
    const float v = vb * denom, w = vc * denom;
    return {1 - v - w, v, w};
}
} // namespace

bool PaintableMesh::LocalPointToUV(const Vector3& localPoint, float maxDistance, Vector2& uvOut) const {
    const auto* renderer = GetComponent<MeshRenderer>();
    const Mesh* mesh = renderer ? renderer->mesh().get() : nullptr;
    // The UV is blended with the same indices as the position, so each vertex needs its own UV.
    if (!mesh || mesh->uv.size() != mesh->vertices.size()) return false;
    float best = std::numeric_limits<float>::max();
    bool found = false;
    const auto& v = mesh->vertices;
    for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        const auto ia = mesh->indices[i], ib = mesh->indices[i + 1], ic = mesh->indices[i + 2];
        if (ia >= v.size() || ib >= v.size() || ic >= v.size()) continue;
        const Vector3 bc = ClosestBarycentric(localPoint, v[ia], v[ib], v[ic]);
        const Vector3 q = v[ia] * bc.x + v[ib] * bc.y + v[ic] * bc.z;
        const float d = glm::length(q - localPoint);
        // Strictly less, so when triangles tie, as on a shared edge, the first in index order
        // gives the UV.
        if (d < best) {
            best = d;
            uvOut = mesh->uv[ia] * bc.x + mesh->uv[ib] * bc.y + mesh->uv[ic] * bc.z;
            found = true;
        }
    }
    // uvOut may have been written even when the point is too far, so callers should read it only
    // on true.
    return found && best <= maxDistance;
}

void EraseBrush::StrokeTo(Vector2 uv) {
    PaintableMesh* board = target.get();
    if (!board) return;
    // The first touch has no previous point and erases a dot instead of a line.
    const Vector2 from = hasLast_ ? last_ : uv;
    // A brush resting on the very disc it erased last time, on a mask nobody
    // changed since, has nothing left to erase: skip the same work.
    const bool again = hasLast_ && restedAt_ && last_ == uv && !lastBoard_.expired() &&
                       lastBoard_.lock() == board->lifetimeToken() && board->version() == lastVersion_ &&
                       radius == lastRadius_;
    if (!again) board->EraseSegment(from, uv, radius);
    last_ = uv;
    hasLast_ = true;
    // Only a dot counts as resting. After a moving stroke, the next call at the same point still
    // erases once, and later ones are skipped.
    restedAt_ = from == uv;
    lastBoard_ = board->lifetimeToken();
    // Read after erasing, so the brush's own change isn't taken for someone else's.
    lastVersion_ = board->version();
    lastRadius_ = radius;
}

void EraseBrush::LateUpdate() {
    PaintableMesh* board = target.get();
    if (!board || !board->isActiveAndEnabled()) {
        // Forgetting the last point stops the next touch from drawing a line across the gap.
        hasLast_ = false;
        return;
    }
    const Vector3 tip = transform()->TransformPoint(tipOffset);
    const Transform* bt = board->transform();
    const Vector3 local = bt->InverseTransformPoint(tip);
    // touchDistance is in world units; the mesh search runs in the board's
    // local space, so convert with the board's smallest scale.
    const Vector3 s = glm::abs(bt->lossyScale());
    // At a uniform scale of 2, a touchDistance of 0.25 becomes 0.125 local units. A board
    // flattened to zero depth uses its x scale instead, since a zero would make the reach
    // enormous.
    const float minScale = std::max(1e-6f, std::min({s.x, s.y, s.z > 0 ? s.z : s.x}));
    Vector2 uv;
    if (!board->LocalPointToUV(local, touchDistance / minScale, uv)) {
        hasLast_ = false;
        return;
    }
    StrokeTo(uv);
}

std::string PaintCoverageCounter::Format(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(std::clamp(v, 0.0f, 1.0f)));
    // snprintf follows the C locale, which the program never changes; make sure anyway.
    for (char* c = buf; *c; ++c)
        if (*c == ',') *c = '.';
    return buf;
}

void PaintCoverageCounter::Refresh() {
    const PaintableMesh* board = target.get();
    // Polling also catches painting, clearing and Commit(), which send no changed event. A missing
    // board reads as 0.
    const float v = board ? board->remaining() : 0.0f;
    // value_ starts at -1, which remaining() can't return, so the first call always publishes. The
    // raw numbers are compared, so a change too small for four decimals still sends the same text
    // again.
    if (v == value_) return;
    value_ = v;
    text_ = Format(v);
    textChanged.Invoke(text_);
}

} // namespace engine
