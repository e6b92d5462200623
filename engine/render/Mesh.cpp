/*
 * Generates the primitive shapes, merges meshes into composites and maintains the data derived
 * from their arrays. The builder functions only append vertices and indices; CreatePrimitive and
 * MeshBuilder::Build then call MarkChanged, which computes the bounds and moves the version.
 * Primitive keeps one finished copy of each shape, and AppendPrimitive transforms those copies
 * into the mesh under construction. Triangles are wound so that the cross product of their first
 * two edges points outward, and RecalculateNormals relies on that.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <atomic>
#include <cmath>
#include <mutex>

namespace engine {

namespace {
// Atomic, so meshes constructed on different threads still draw different ids.
std::atomic<std::uint64_t> gNextMeshId{1};

// Each quad gets four vertices of its own, so neighbouring faces share no normals and edges stay
// hard. The corners come counter-clockwise as seen from outside, and the index order a, c, b and
// a, d, c turns that into clockwise triangles.
void AddQuad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    // Must be read before the insert, as the new indices count from the old vertex total.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {a, b, c, d});
    m.normals.insert(m.normals.end(), {n, n, n, n});
    m.uv.insert(m.uv.end(), {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)});
    m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

void BuildBox(Mesh& m) {
    const float h = 0.5f;
    // Each face: a, b, c, d are bottom-left, bottom-right, top-right, top-left
    // seen from outside; triangles wind clockwise from outside (front faces of
    // a left-handed world). uv (0,0) at a.
    AddQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1}); // front (-Z)
    AddQuad(m, {h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});      // back (+Z)
    AddQuad(m, {-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0}); // left
    AddQuad(m, {h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});      // right
    AddQuad(m, {-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});      // top
    AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0}); // bottom
}

// A surface of revolution around Y: profile points (radius, y, normal in the
// radius/y plane) swept over `segments` steps.
struct ProfilePoint {
    // v is the texture coordinate along the profile, 0 at the bottom and 1 at the top.
    float r, y, nr, ny, v;
};
// The profile must run from bottom to top; the reverse order would turn the triangles inside out.
void Sweep(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const int rings = static_cast<int>(profile.size());
    for (int i = 0; i < rings; ++i) {
        // Runs one step past the last segment: the closing vertex repeats the first position but
        // has u = 1 instead of 0, so the texture does not run backwards across the seam. With 24
        // segments a ring has 25 vertices, hence the stride below.
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / segments;
            const float a = u * 2.0f * 3.14159265f;
            // The sweep starts at -Z and reaches +X after a quarter turn.
            const float cx = std::sin(a), cz = -std::cos(a);
            const auto& p = profile[i];
            m.vertices.emplace_back(p.r * cx, p.y, p.r * cz);
            // The tiny upward term gives normalize a nonzero length even for a zero profile
            // normal.
            m.normals.push_back(glm::normalize(Vector3(p.nr * cx, p.ny, p.nr * cz) + Vector3(0, 1e-9f, 0)));
            m.uv.emplace_back(u, p.v);
        }
    }
    const std::uint32_t stride = segments + 1;
    for (int i = 0; i + 1 < rings; ++i) {
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = base + i * stride + s, b = a + 1, c = a + stride, d = c + 1;
            // a and b lie on the lower ring, c and d directly above them.
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    }
}

void BuildSphereLike(Mesh& m, int segments, int arcSteps, float radius, float halfCylinder) {
    // Lower hemisphere, optional straight part, upper hemisphere.
    std::vector<ProfilePoint> profile;
    // 24 segments give 6 steps per quarter, so the profile has 2 * 7 = 14 rings.
    const int half = arcSteps > 0 ? arcSteps : std::max(3, segments / 4);
    const float total = 2 * halfCylinder + 2 * radius;
    // v follows height, not arc length: on the capsule y = 0.5 gives (0.5 + 0.5 + 0.5) / 2 = 0.75.
    auto vOf = [&](float y) { return (y + halfCylinder + radius) / total; };
    for (int i = 0; i <= half; ++i) {
        // The float factor comes first, so i / half is never computed as an integer division,
        // which would drop the fraction.
        const float t = -3.14159265f / 2 + 3.14159265f / 2 * i / half;
        const float y = -halfCylinder + radius * std::sin(t);
        profile.push_back({radius * std::cos(t), y, std::cos(t), std::sin(t), vOf(y)});
    }
    // Starts with a second ring at the widest radius. On a capsule the strip between the two rings
    // is the straight side; on a sphere they coincide and the strip has no area.
    for (int i = 0; i <= half; ++i) {
        const float t = 3.14159265f / 2 * i / half;
        const float y = halfCylinder + radius * std::sin(t);
        profile.push_back({radius * std::cos(t), y, std::cos(t), std::sin(t), vOf(y)});
    }
    Sweep(m, profile, segments);
}

void BuildCylinder(Mesh& m, int segments) {
    // The side has its own two rings with horizontal normals; the caps add separate vertices
    // because their normals point along Y.
    Sweep(m, {{0.5f, -1, 1, 0, 0}, {0.5f, 1, 1, 0, 1}}, segments);
    // Caps as fans.
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap ? 1.0f : -1.0f;
        const Vector3 n(0, y, 0);
        const auto center = static_cast<std::uint32_t>(m.vertices.size());
        m.vertices.emplace_back(0, y, 0);
        m.normals.push_back(n);
        m.uv.emplace_back(0.5f, 0.5f);
        for (int s = 0; s <= segments; ++s) {
            const float a = static_cast<float>(s) / segments * 2.0f * 3.14159265f;
            m.vertices.emplace_back(0.5f * std::sin(a), y, -0.5f * std::cos(a));
            m.normals.push_back(n);
            m.uv.emplace_back(0.5f + 0.5f * std::sin(a), 0.5f - 0.5f * std::cos(a));
        }
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = center + 1 + s, b = a + 1;
            // The two caps face opposite ways, so the fan order is reversed for the upper one.
            if (cap)
                m.indices.insert(m.indices.end(), {center, b, a});
            else
                m.indices.insert(m.indices.end(), {center, a, b});
        }
    }
}

void BuildPlane(Mesh& m) {
    // 10x10, u along +X, v along +Z.
    const float h = 5.0f;
    AddQuad(m, {-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, {0, 1, 0});
}

void BuildQuad(Mesh& m) {
    // 1x1 on XY facing -Z; u along +X, v along +Y.
    AddQuad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
}
} // namespace

Mesh::Mesh() : id_(gNextMeshId.fetch_add(1)) {
}

std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type, int segments, int arcSteps) {
    auto m = std::make_shared<Mesh>();
    // Fewer than 6 steps are raised to 6. With arcSteps 0 that still gives 3 steps per quarter,
    // since 6 / 4 = 1 falls below the minimum.
    segments = std::max(segments, 6);
    switch (type) {
    case PrimitiveType::Box:
        BuildBox(*m);
        m->name = "Box";
        break;
    case PrimitiveType::Sphere:
        BuildSphereLike(*m, segments, arcSteps, 0.5f, 0.0f);
        m->name = "Sphere";
        break;
    case PrimitiveType::Capsule:
        BuildSphereLike(*m, segments, arcSteps, 0.5f, 0.5f);
        m->name = "Capsule";
        break;
    case PrimitiveType::Cylinder:
        BuildCylinder(*m, segments);
        m->name = "Cylinder";
        break;
    case PrimitiveType::Plane:
        BuildPlane(*m);
        m->name = "Plane";
        break;
    case PrimitiveType::Quad:
        BuildQuad(*m);
        m->name = "Quad";
        break;
    }
    m->MarkChanged();
    return m;
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
    static std::array<std::shared_ptr<const Mesh>, 6> cache;
    static std::once_flag once;
    // The first call builds all six shapes, and concurrent callers wait until they are ready. The
    // array size and the loop limit must both match the number of PrimitiveType values, which also
    // serve as the index.
    std::call_once(once, [] {
        for (int i = 0; i < 6; ++i)
            cache[i] = CreatePrimitive(static_cast<PrimitiveType>(i));
    });
    return cache[static_cast<int>(type)];
}

void Mesh::MarkChanged() {
    if (vertices.empty()) {
        bounds_ = Bounds{};
    } else {
        // Seeded from a vertex and not from zero, so a mesh away from the origin gets a tight box:
        // y from 2 to 6 gives centre 4 and extent 2.
        Vector3 lo = vertices[0], hi = vertices[0];
        for (const auto& v : vertices) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        bounds_.center = (lo + hi) * 0.5f;
        bounds_.extents = (hi - lo) * 0.5f;
    }
    ++version_;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0));
    // Writing the test as i + 2 avoids unsigned underflow on an empty array and leaves out an
    // incomplete last triangle.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const auto a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // The cross product is left unnormalized: its length is twice the triangle's area, so
        // larger triangles weigh more in the average. Only vertices shared by index are smoothed
        // together.
        const Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        const float len = glm::length(n);
        // Vertices with no usable triangle get an upward normal instead of a division by zero.
        n = len > 0 ? n / len : Vector3(0, 1, 0);
    }
    ++version_;
}

int Mesh::BlendShapeIndex(const std::string& shapeName) const {
    // With duplicate names the first shape wins.
    for (std::size_t i = 0; i < blendShapes.size(); ++i)
        if (blendShapes[i].name == shapeName) return static_cast<int>(i);
    return -1;
}

bool Mesh::IsValid() const {
    const std::size_t n = vertices.size();
    auto fits = [n](std::size_t count) { return count == 0 || count == n; };
    if (!fits(normals.size()) || !fits(uv.size()) || !fits(colors.size())) return false;
    if (indices.size() % 3 != 0) return false;
    for (auto i : indices)
        if (i >= n) return false;
    for (const auto& shape : blendShapes)
        if (shape.deltaVertices.size() != n || !fits(shape.deltaNormals.size())) return false;
    return true;
}

// Copies the geometry with its indices shifted by the current vertex count. Blend shapes are not
// carried over.
MeshBuilder& MeshBuilder::Append(const Mesh& mesh, const Matrix4& transform, const Color& color) {
    Mesh& m = *mesh_;
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1)
    // the direction (1, 1, 0) becomes (0.5, 1, 0), which is then normalized.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // Keep the vertex colour array aligned with the vertices.
    if (m.colors.size() < base) m.colors.resize(base, Color::White());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        m.vertices.push_back(Vector3(transform * Vector4(mesh.vertices[i], 1)));
        const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0, 1, 0);
        const Vector3 tn = normalMatrix * n;
        const float len = glm::length(tn);
        m.normals.push_back(len > 0 ? tn / len : Vector3(0, 1, 0));
        m.uv.push_back(i < mesh.uv.size() ? mesh.uv[i] : Vector2(0));
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
        m.colors.push_back({c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a});
    }
    // A mirrored transform flips the winding.
    const bool flip = glm::determinant(glm::mat3(transform)) < 0;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t a = base + mesh.indices[i], b = base + mesh.indices[i + 1],
                            c = base + mesh.indices[i + 2];
        // Scale (-1, 1, 1) has determinant -1, for example; swapping two corners makes the
        // triangle face outward again.
        if (flip)
            m.indices.insert(m.indices.end(), {a, c, b});
        else
            m.indices.insert(m.indices.end(), {a, b, c});
    }
    return *this;
}

MeshBuilder& MeshBuilder::AppendPrimitive(PrimitiveType type, const Vector3& position, const Vector3& scale,
                                          const Quaternion& rotation, const Color& color) {
    const Matrix4 t =
        glm::translate(Matrix4(1), position) * glm::mat4_cast(rotation) * glm::scale(Matrix4(1), scale);
    return Append(*Mesh::Primitive(type), t, color);
}

std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) {
    auto out = std::move(mesh_);
    // A fresh mesh replaces the moved one, so the builder can be used again and never alters what
    // it handed out.
    mesh_ = std::make_shared<Mesh>();
    out->name = std::move(name);
    out->MarkChanged();
    return out;
}

} // namespace engine
