/*
 * Bakes boxes into a Detour navigation mesh with Recast and moves the registered agents over it
 * with a Detour crowd. A bake voxelizes the boxes, builds polygons, swaps in the new mesh and
 * query, then rebuilds the crowd and places the agents again. Each frame UpdateCrowd steps the
 * crowd, settles pending paths, detects arrival and writes the transforms. Agents are linked both
 * ways: slot_ is their index in agents_, crowdIndex_ their index in the crowd, or -1 when not
 * placed. The crowd and the query point into the mesh, so they must go before it.
 */
#include "engine/nav/NavigationSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Set on walkable polygons by Bake and demanded by both the query filter and the crowd filter; the
// three places must agree or no polygon is found.
constexpr unsigned short kWalkFlag = 1;
// Limits both the polygons and the corners of one CalculatePath call.
constexpr int kMaxPath = 512;
constexpr int kInitialCrowd = 64;
// The crowd is created for this radius, so ParamsOf clamps larger agents to it.
constexpr float kMaxAgentRadius = 2.0f;
// With no stopping distance, an agent this close to its end snaps onto it.
constexpr float kArriveEpsilon = 0.05f;
// Half sizes of the search box around a point: 2 m sideways and 4 m up or down. Used to place
// agents and to find both ends of CalculatePath.
const float kPlaceExtents[3] = {2.0f, 4.0f, 2.0f};

// Recast and Detour objects come from their own allocators and must go back through the matching
// free function, not through delete.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};
// Lets the many early returns in Bake release whatever was built so far.
template <class T> using Owned = std::unique_ptr<T, RecastFree>;

// Recast logs through its context; only errors matter to us.
class BakeContext : public rcContext {
public:
    // Passing true enables logging; without it doLog would not be called.
    BakeContext() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int) override {
        if (category == RC_LOG_ERROR) Log::Error(std::string("Navigation bake: ") + msg);
    }
};

// Appends a box as 8 corners, 12 triangles and 12 area codes. Several boxes share the arrays, so
// base shifts the indices: the second box starts at vertex 8.
void AddBox(const NavMeshBox& box, unsigned char area, std::vector<float>& verts, std::vector<int>& tris,
            std::vector<unsigned char>& areas) {
    const int base = int(verts.size() / 3);
    const Vector3 h = box.size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs: i = 5 has bits 1 and 4 set, giving +x, -y, +z. The face
        // table below depends on this numbering.
        const Vector3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        const Vector3 p = box.center + box.rotation * local;
        verts.insert(verts.end(), {p.x, p.y, p.z});
    }
    // Counter-clockwise seen from outside (Recast's up-facing test uses this winding).
    static const int faces[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4}, {0, 2, 3}, {0, 3, 1},
                                     {4, 5, 7}, {4, 7, 6}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
    for (const auto& f : faces) {
        tris.insert(tris.end(), {base + f[0], base + f[1], base + f[2]});
        areas.push_back(area);
    }
}

// The world bounds of a box whose rotation maps axes onto axes; false for any
// other rotation (those go through the triangle rasterizer).
bool AxisAlignedBounds(const NavMeshBox& box, Vector3& lo, Vector3& hi) {
    // A quaternion that is not of unit length would scale the matrix and spoil the 0 or 1 test
    // below.
    const glm::mat3 r = glm::mat3_cast(glm::normalize(box.rotation));
    Vector3 half(0);
    for (int axis = 0; axis < 3; ++axis)
        for (int k = 0; k < 3; ++k) {
            // Column axis is where that box axis points, so each entry must be about 0 or about 1.
            // A box of size (4, 1, 2) turned 90 degrees about y gets half sizes (1, 0.5, 2): its x
            // extent moves to z and its z extent to x.
            const float c = std::abs(r[axis][k]);
            if (c > 1e-5f && c < 1 - 1e-5f) return false;
            if (c >= 0.5f) half[k] = box.size[axis] * 0.5f;
        }
    lo = box.center - half;
    hi = box.center + half;
    return true;
}

// True when every floor is a level box and no two floor heights are within a
// climb of each other: then no region joins two heights, every polygon is flat
// at its corners' height, and the detail mesh (the costliest bake stage after
// the voxel passes) would add nothing; Detour triangulates the polygons itself.
bool LevelFloors(const NavMeshBuilder& input, const NavMeshBuildSettings& s) {
    std::vector<float> tops;
    for (const NavMeshBox& box : input.boxes()) {
        if (box.kind != NavMeshSourceKind::Walkable || !(box.size.x > 0 && box.size.y >= 0 && box.size.z > 0))
            continue;
        Vector3 lo, hi;
        // One tilted floor is enough to need the detail mesh.
        if (!AxisAlignedBounds(box, lo, hi)) return false;
        tops.push_back(hi.y);
    }
    // Sorting lets one pass over neighbours compare the heights.
    std::sort(tops.begin(), tops.end());
    for (std::size_t i = 1; i < tops.size(); ++i) {
        const float step = tops[i] - tops[i - 1];
        // With the default settings a step above 0.05 m and up to 0.5 m returns false. The extra
        // voxel allows for rounding: tops 0.45 m apart may land only 4 voxels apart, which is
        // still within the climb. Storeys 3 m apart pass.
        if (step > s.cellHeight * 0.5f && step <= s.agentMaxClimb + s.cellHeight) return false;
    }
    return true;
}

// Fills the box's cells with one solid span each: far cheaper than clipping
// its twelve triangles against every cell, and solid through its interior.
void AddSolidBox(rcContext& ctx, rcHeightfield& hf, const Vector3& lo, const Vector3& hi, unsigned char area,
                 int mergeThreshold) {
    const float ics = 1.0f / hf.cs, ich = 1.0f / hf.ch;
    // Cells the box overlaps with some area; a box edge on a cell border leaves that cell out.
    const int x0 = std::max(0, int(std::floor((lo.x - hf.bmin[0]) * ics)));
    // With 0.5 m cells, a box from 0 to 1.0 covers cells 0 and 1: ceil(2) - 1 = 1, so cell 2,
    // which it merely touches, is left out. The clamps keep the loops inside the grid.
    const int x1 = std::min(hf.width - 1, int(std::ceil((hi.x - hf.bmin[0]) * ics)) - 1);
    const int z0 = std::max(0, int(std::floor((lo.z - hf.bmin[2]) * ics)));
    const int z1 = std::min(hf.height - 1, int(std::ceil((hi.z - hf.bmin[2]) * ics)) - 1);
    const int smin = std::clamp(int(std::floor((lo.y - hf.bmin[1]) * ich)), 0, RC_SPAN_MAX_HEIGHT - 1);
    // The lower limit smin + 1 gives a floor of zero height a span one voxel thick instead of an
    // empty one.
    const int smax = std::clamp(int(std::ceil((hi.y - hf.bmin[1]) * ich)), smin + 1, RC_SPAN_MAX_HEIGHT);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
            rcAddSpan(&ctx, hf, x, z, (unsigned short)smin, (unsigned short)smax, area, mergeThreshold);
}

} // namespace

// Member order matters: destruction runs in reverse, so the crowd and the query go before the mesh
// they point into.
struct NavigationSystem::Impl {
    Owned<dtNavMesh> mesh;
    Owned<dtNavMeshQuery> query;
    Owned<dtCrowd> crowd;
    dtQueryFilter filter;
    // Size of the last crowd created. It survives Clear, so the next bake starts with at least
    // that many places.
    int capacity = 0;
    int polygons = 0;
    // Shared scratch for CalculatePath, which writes to it although it is const, so calls on one
    // system must not overlap.
    std::vector<dtPolyRef> path = std::vector<dtPolyRef>(kMaxPath);
    // Bake scratch for rotated boxes, kept between bakes.
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
};

// Sets up the filter for mesh queries; the crowd has a filter of its own, set in RebuildCrowd.
NavigationSystem::NavigationSystem() : impl_(std::make_unique<Impl>()) {
    impl_->filter.setIncludeFlags(kWalkFlag);
    impl_->filter.setExcludeFlags(0);
}

NavigationSystem::~NavigationSystem() {
    // Agents can outlive the system, so their indices into it are withdrawn. With slot_ at -1 a
    // later RemoveAgent returns at once.
    for (NavMeshAgent* a : agents_) {
        a->slot_ = -1;
        a->crowdIndex_ = -1;
    }
}

NavigationSystem& NavigationSystem::Current() {
    return Runtime::Current().GetSystem<NavigationSystem>();
}

bool NavigationSystem::hasNavMesh() const {
    return impl_->mesh != nullptr;
}
int NavigationSystem::polygonCount() const {
    return impl_->polygons;
}

// ---------------------------------------------------------------- baking

bool NavigationSystem::Bake(const NavMeshBuilder& input, const NavMeshBuildSettings& s) {
    const auto started = std::chrono::steady_clock::now();
    // New results are built in locals, and the current mesh, query and crowd are replaced at the
    // very end. A bake that fails earlier therefore leaves the old mesh in use.
    Impl& m = *impl_;
    // Zero height is allowed, since a floor may be a flat plane. NaN sizes fail the comparisons
    // and are skipped.
    auto valid = [](const NavMeshBox& box) { return box.size.x > 0 && box.size.y >= 0 && box.size.z > 0; };
    // The bounds start inside out, so the first corner sets both. Obstacles widen them too, which
    // keeps tall walls inside the grid.
    Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    bool anyFloor = false;
    for (const NavMeshBox& box : input.boxes()) {
        if (!valid(box)) continue;
        anyFloor |= box.kind == NavMeshSourceKind::Walkable;
        const Vector3 h = box.size * 0.5f;
        for (int i = 0; i < 8; ++i) {
            const Vector3 p = box.center + box.rotation * Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y,
                                                                  (i & 4) ? h.z : -h.z);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    if (!anyFloor) {
        Log::Error("Navigation bake: no walkable floor in the input");
        return false;
    }

    const bool levelFloors = LevelFloors(input, s);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounding goes against the agent so that voxels never promise too much: height and radius
    // round up, climb rounds down. With the defaults, a radius of 0.4 m over 0.3 m cells is 1.33,
    // so 2 cells or 0.6 m are kept clear.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Recast counts region areas in cells: 1 m^2 at 0.3 m cells is 1 / 0.09, so 11 cells.
    cfg.minRegionArea = int(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = int(20 / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcVcopy(cfg.bmin, &lo.x);
    rcVcopy(cfg.bmax, &hi.x);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    BakeContext ctx;
    Owned<rcHeightfield> hf(rcAllocHeightfield());
    Owned<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    Owned<rcContourSet> cset(rcAllocContourSet());
    Owned<rcPolyMesh> pmesh(rcAllocPolyMesh());
    Owned<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    // From here ok carries the first failure forward: later stages are skipped and one check below
    // reports it.
    bool ok = hf && chf && cset && pmesh && dmesh &&
              rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    // Floors first, then obstacles, so a span an obstacle reaches into is never
    // walkable whatever the input order (a merge threshold of -1 keeps the obstacle's area).
    const float floorCos = std::cos(glm::radians(s.agentMaxSlope));
    for (const NavMeshSourceKind kind : {NavMeshSourceKind::Walkable, NavMeshSourceKind::Obstacle}) {
        if (!ok) break;
        const bool floor = kind == NavMeshSourceKind::Walkable;
        const int mergeThreshold = floor ? cfg.walkableClimb : -1;
        // Clearing keeps the capacity, so repeated bakes reuse the memory. The arrays hold the
        // rotated boxes of one kind at a time.
        m.verts.clear();
        m.tris.clear();
        m.areas.clear();
        for (const NavMeshBox& box : input.boxes()) {
            if (box.kind != kind || !valid(box)) continue;
            Vector3 boxLo, boxHi;
            if (AxisAlignedBounds(box, boxLo, boxHi)) {
                // Its top is level: walkable for any slope limit above 0.
                const unsigned char area = floor && floorCos < 1 ? RC_WALKABLE_AREA : RC_NULL_AREA;
                AddSolidBox(ctx, *hf, boxLo, boxHi, area, mergeThreshold);
                continue;
            }
            // Remembers where this box's triangles begin, so that the slope test marks its own 12
            // and no others. Indices are absolute, so the whole vertex array is passed.
            const std::size_t first = m.areas.size();
            AddBox(box, RC_NULL_AREA, m.verts, m.tris, m.areas);
            // Steep faces and undersides keep RC_NULL_AREA; obstacles skip the test and stay
            // unwalkable on every face.
            if (floor)
                rcMarkWalkableTriangles(nullptr, s.agentMaxSlope, m.verts.data(), int(m.verts.size() / 3),
                                        m.tris.data() + first * 3, 12, m.areas.data() + first);
        }
        if (!m.areas.empty())
            ok = rcRasterizeTriangles(&ctx, m.verts.data(), int(m.verts.size() / 3), m.tris.data(),
                                      m.areas.data(), int(m.areas.size()), *hf, mergeThreshold);
    }
    if (ok) {
        // This filter can make spans walkable, so the headroom filter has to run after it to rule
        // out those with too little space above.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
        // No ledge filter: a drop higher than the climb leaves the spans unconnected, and
        // erosion already keeps the agent radius from any unconnected edge.
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
        // Each stage feeds the next, and && stops at the first failure. Erosion comes before the
        // regions, so the polygons already keep the agent radius from walls and an agent's centre
        // may go right up to a polygon edge. The monotone partition needs no distance field, which
        // is why none is built.
        ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf) &&
             rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) &&
             rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
             rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) &&
             rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) &&
             (levelFloors || rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                                   cfg.detailSampleMaxError, *dmesh));
    }
    // The order of the test matters: pmesh may be null if its allocation failed, and !ok then ends
    // the check first.
    if (!ok || pmesh->npolys == 0) {
        Log::Error("Navigation bake produced no walkable area");
        return false;
    }
    // Recast leaves polygon flags at 0, and the filters would then refuse every polygon.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    // On level floors dmesh was never filled; the zeroed fields tell Detour to triangulate the
    // polygons itself.
    if (!levelFloors) {
        params.detailMeshes = dmesh->meshes;
        params.detailVerts = dmesh->verts;
        params.detailVertsCount = dmesh->nverts;
        params.detailTris = dmesh->tris;
        params.detailTriCount = dmesh->ntris;
    }
    // These are in world units, while the cfg values above are in voxels.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::Error("Navigation bake: the mesh is too large for one tile");
        return false;
    }
    // With DT_TILE_FREE_DATA a successful init makes the mesh the owner of data, which is then
    // freed with the tile.
    Owned<dtNavMesh> mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        Log::Error("Navigation bake: could not create the mesh");
        return false;
    }
    Owned<dtNavMeshQuery> query(dtAllocNavMeshQuery());
    // The number caps the search nodes; a search that runs out of them ends with a partial path.
    if (!query || dtStatusFailed(query->init(mesh.get(), 4096))) {
        Log::Error("Navigation bake: could not create the mesh query");
        return false;
    }
    // The old crowd points into the old mesh and query, so it goes first, then the query, then the
    // mesh.
    m.crowd.reset();
    m.query = std::move(query);
    m.mesh = std::move(mesh);
    m.polygons = pmesh->npolys;
    // Reuses the size the last crowd had grown to, and at least 64. This also places the agents
    // that were enabled before any mesh existed.
    RebuildCrowd(std::max(kInitialCrowd, impl_->capacity));
    lastBakeMs_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    Log::Debug("Navigation mesh baked: " + std::to_string(pmesh->npolys) + " polygons in " +
               std::to_string(lastBakeMs_) + " ms");
    return true;
}

bool NavigationSystem::BakeFromScene(const NavMeshBuildSettings& settings) {
    NavMeshBuilder input;
    for (NavMeshSource* src : Runtime::Current().FindObjectsOfType<NavMeshSource>())
        if (src->isActiveAndEnabled()) input.AddBox(src->worldBox());
    return Bake(input, settings);
}

// Agents stay in agents_ and keep hasPath_ and destination_, so the next bake can place them and
// ask for their paths again.
void NavigationSystem::Clear() {
    for (NavMeshAgent* a : agents_)
        a->crowdIndex_ = -1;
    impl_->crowd.reset();
    impl_->query.reset();
    impl_->mesh.reset();
    impl_->polygons = 0;
}

void NavigationSystem::OnSceneUnloading(Scene&) {
    Clear();
}

void NavigationSystem::OnSceneLoaded(Scene&) {
    // One active source is enough to start a bake, and BakeFromScene then gathers them all. With
    // none the current mesh is left as it is, for example one baked by hand.
    for (NavMeshSource* src : Runtime::Current().FindObjectsOfType<NavMeshSource>())
        if (src->isActiveAndEnabled()) {
            BakeFromScene({});
            return;
        }
}

// ---------------------------------------------------------------- crowd

namespace {
// Translates an agent's settings for the crowd; used when it is placed and again whenever a
// setting changes.
dtCrowdAgentParams ParamsOf(const NavMeshAgent* a) {
    dtCrowdAgentParams p{};
    p.radius = std::min(a->radius(), kMaxAgentRadius);
    p.height = a->height();
    p.maxAcceleration = a->acceleration();
    // A stopped agent keeps its target but may not move.
    p.maxSpeed = a->isStopped() ? 0.0f : a->speed();
    // The ranges grow with the figure: a radius of 0.5 m looks 6 m around for neighbours and 15 m
    // ahead for path shortcuts.
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.separationWeight = 2;
    // Index of the crowd filter that RebuildCrowd sets up.
    p.queryFilterType = 0;
    return p;
}
} // namespace

// Replaces the crowd with one of the given capacity and carries the agents over. Crowd indices
// from before the call are void afterwards. Without a mesh there is simply no crowd.
void NavigationSystem::RebuildCrowd(int capacity) {
    Impl& m = *impl_;
    m.crowd.reset();
    if (!m.mesh) return;
    m.crowd.reset(dtAllocCrowd());
    if (!m.crowd || !m.crowd->init(capacity, kMaxAgentRadius, m.mesh.get())) {
        Log::Error("Navigation: could not create the crowd");
        // Leaves a null crowd behind, which the other methods test for, rather than one that
        // failed to initialize.
        m.crowd.reset();
        return;
    }
    m.capacity = capacity;
    m.crowd->getEditableFilter(0)->setIncludeFlags(kWalkFlag);
    for (NavMeshAgent* a : agents_) {
        a->crowdIndex_ = -1;
        const Vector3 target = a->destination_;
        const bool hadPath = a->hasPath_;
        // A new crowd knows no paths, so an agent that had one asks for its destination again and
        // is pending until the next update.
        if (PlaceAgent(a, a->transform()->position()) && hadPath) RequestDestination(a, target);
    }
}

// Puts an agent into the crowd at the mesh point nearest to position and moves its transform
// there. The agent must already be in agents_, because a rebuild caused by a full crowd walks that
// list. False means no crowd or no mesh in reach.
bool NavigationSystem::PlaceAgent(NavMeshAgent* a, const Vector3& position) {
    Impl& m = *impl_;
    if (!m.crowd) return false;
    dtPolyRef ref = 0;
    float nearest[3];
    const float p[3] = {position.x, position.y, position.z};
    // The search also succeeds when nothing lies in the box and then leaves ref at 0, so both are
    // tested.
    if (dtStatusFailed(m.query->findNearestPoly(p, kPlaceExtents, &m.filter, &ref, nearest)) || !ref)
        return false;
    dtCrowdAgentParams params = ParamsOf(a);
    int index = m.crowd->addAgent(nearest, &params);
    if (index < 0) {
        // Full: a crowd twice the size takes everyone again (this agent included).
        RebuildCrowd(m.capacity * 2);
        // The rebuild has already tried to place this agent, so its index tells the outcome.
        return a->crowdIndex_ >= 0;
    }
    a->crowdIndex_ = index;
    a->transform()->SetPosition({nearest[0], nearest[1], nearest[2]});
    return true;
}

void NavigationSystem::AddAgent(NavMeshAgent* a) {
    // A slot means the agent is already registered; adding it twice would break the slot
    // bookkeeping.
    if (a->slot_ >= 0) return;
    a->slot_ = int(agents_.size());
    agents_.push_back(a);
    a->hasPath_ = a->pending_ = a->arrived_ = false;
    // The result may be ignored: without a mesh the agent stays registered and a later bake places
    // it.
    PlaceAgent(a, a->transform()->position());
}

void NavigationSystem::RemoveAgent(NavMeshAgent* a) {
    if (a->slot_ < 0) return;
    if (a->crowdIndex_ >= 0 && impl_->crowd) impl_->crowd->removeAgent(a->crowdIndex_);
    a->crowdIndex_ = -1;
    const std::size_t index = std::size_t(a->slot_);
    // The last agent fills the gap, so removal costs the same for any list length. Removing slot 0
    // from A, B, C gives C, B with C's slot_ set to 0. The order of agents_ is therefore not
    // stable.
    if (index + 1 != agents_.size()) {
        agents_[index] = agents_.back();
        agents_[index]->slot_ = int(index);
    }
    agents_.pop_back();
    a->slot_ = -1;
    a->hasPath_ = a->pending_ = false;
}

void NavigationSystem::AgentParamsChanged(NavMeshAgent* a) {
    // Nothing is lost for an agent not in the crowd: PlaceAgent reads the settings afresh.
    if (a->crowdIndex_ < 0 || !impl_->crowd) return;
    const dtCrowdAgentParams params = ParamsOf(a);
    impl_->crowd->updateAgentParameters(a->crowdIndex_, &params);
}

// Snaps the target to the mesh and hands it to the crowd, which plans the path during later
// updates. Each failure returns before the agent is touched, so a refused request leaves its
// earlier path in place.
bool NavigationSystem::RequestDestination(NavMeshAgent* a, const Vector3& target) {
    Impl& m = *impl_;
    if (a->crowdIndex_ < 0 || !m.crowd) return false;
    dtPolyRef ref = 0;
    float nearest[3];
    const float p[3] = {target.x, target.y, target.z};
    const float* extents = m.crowd->getQueryHalfExtents();
    if (dtStatusFailed(m.query->findNearestPoly(p, extents, &m.filter, &ref, nearest)) || !ref) {
        Log::Warning("SetDestination: no navigation mesh near the destination", a);
        return false;
    }
    if (!m.crowd->requestMoveTarget(a->crowdIndex_, ref, nearest)) return false;
    // destination_ keeps the point as asked, while pathEnd_ is the mesh point the agent will
    // really walk to.
    a->destination_ = target;
    a->pathEnd_ = Vector3(nearest[0], nearest[1], nearest[2]);
    a->hasPath_ = true;
    a->pending_ = true;
    a->arrived_ = false;
    // Provisional: UpdateCrowd replaces it once the crowd has planned the path and knows whether
    // it reaches the end.
    a->status_ = NavMeshPathStatus::PathComplete;
    return true;
}

void NavigationSystem::ResetPath(NavMeshAgent* a) {
    if (a->crowdIndex_ >= 0 && impl_->crowd) impl_->crowd->resetMoveTarget(a->crowdIndex_);
}

bool NavigationSystem::Warp(NavMeshAgent* a, const Vector3& position) {
    Impl& m = *impl_;
    if (!m.crowd) return false;
    const int old = a->crowdIndex_;
    // Leaves the crowd before joining it again, which frees a place for the new entry. The crowd
    // index may differ afterwards.
    if (old >= 0) m.crowd->removeAgent(old);
    a->crowdIndex_ = -1;
    a->hasPath_ = a->pending_ = a->arrived_ = false;
    if (PlaceAgent(a, position)) return true;
    Log::Warning("Warp: no navigation mesh near the position", a);
    // Stay where it was rather than falling off the mesh.
    if (old >= 0) PlaceAgent(a, a->transform()->position());
    return false;
}

bool NavigationSystem::AgentState(const NavMeshAgent* a, Vector3& position, Vector3& velocity) const {
    // The outputs stay untouched on failure; velocity() and nextPosition() rely on that for their
    // defaults.
    if (a->crowdIndex_ < 0 || !impl_->crowd) return false;
    const dtCrowdAgent* ag = impl_->crowd->getAgent(a->crowdIndex_);
    position = Vector3(ag->npos[0], ag->npos[1], ag->npos[2]);
    velocity = Vector3(ag->vel[0], ag->vel[1], ag->vel[2]);
    return true;
}

float NavigationSystem::RemainingDistance(const NavMeshAgent* a) const {
    Impl& m = *impl_;
    if (a->crowdIndex_ < 0 || !m.crowd) return 0;
    dtCrowdAgent* ag = m.crowd->getEditableAgent(a->crowdIndex_);
    const Vector3 pos(ag->npos[0], ag->npos[1], ag->npos[2]);
    // Without a valid target there is no corridor to follow, so the straight distance to the end
    // is used. After arrival this is the gap left by the stopping distance.
    if (a->arrived_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return glm::length(a->pathEnd_ - pos);
    constexpr int kCorners = 32;
    float corners[kCorners * 3];
    unsigned char flags[kCorners];
    dtPolyRef polys[kCorners];
    const int n = ag->corridor.findCorners(corners, flags, polys, kCorners, m.query.get(), &m.filter);
    // Adds up the legs from corner to corner: from (0, 0, 0) by (3, 0, 0) to (3, 0, 4) gives 3 + 4
    // = 7, not the direct 5.
    float total = 0;
    Vector3 from = pos;
    for (int i = 0; i < n; ++i) {
        const Vector3 c(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
        total += glm::length(c - from);
        from = c;
    }
    return total;
}

void NavigationSystem::EarlyUpdate() {
    UpdateCrowd(Time::deltaTime());
}

void NavigationSystem::UpdateCrowd(float dt) {
    Impl& m = *impl_;
    // A time step of zero leaves positions, pending paths and transforms as they are.
    if (!m.crowd || dt <= 0 || agents_.empty()) return;
    m.crowd->update(dt, nullptr);
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        // The editable form is needed because arrival writes the position and velocities back.
        dtCrowdAgent* ag = m.crowd->getEditableAgent(a->crowdIndex_);
        if (a->pending_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            a->pending_ = false;
            a->status_ = ag->partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
            if (ag->partial) {
                // A partial path ends short of the request, so pathEnd_ moves to the corridor's
                // real end. The arrival test and remainingDistance then measure to a point the
                // agent can reach.
                const float* end = ag->corridor.getTarget();
                a->pathEnd_ = Vector3(end[0], end[1], end[2]);
            }
        } else if (a->pending_ && ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
            a->pending_ = false;
            // Planning failed: hasPath_ is cleared, so remainingDistance drops from infinity to 0
            // and callers must look at pathStatus to tell this from arrival.
            a->hasPath_ = false;
            a->status_ = NavMeshPathStatus::PathInvalid;
        }
        if (a->hasPath_ && !a->pending_ && !a->arrived_) {
            const Vector3 pos(ag->npos[0], ag->npos[1], ag->npos[2]);
            // The corridor's last corner is the end once it is in sight.
            const bool endInSight =
                ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
            if (endInSight) {
                // The crowd's own corners reach the end: no corridor walk needed.
                float remaining = 0;
                Vector3 from = pos;
                for (int i = 0; i < ag->ncorners; ++i) {
                    const Vector3 c(ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1],
                                    ag->cornerVerts[i * 3 + 2]);
                    remaining += glm::length(c - from);
                    from = c;
                }
                // A stopping distance of 0 would hardly ever be met exactly, so 0.05 m is the
                // least used. With 1.5 the agent halts 1.5 m of path before the end.
                if (remaining <= std::max(a->stoppingDistance(), kArriveEpsilon)) {
                    m.crowd->resetMoveTarget(a->crowdIndex_);
                    // Snapping is for agents that want the end itself; one with a larger stopping
                    // distance would visibly jump.
                    if (a->stoppingDistance() <= kArriveEpsilon) dtVcopy(ag->npos, &a->pathEnd_.x);
                    // All three velocities are zeroed so that the agent does not slide on, and so
                    // that the rotation step below leaves its heading alone. hasPath_ stays true,
                    // and arrived_ stops this block from running again.
                    dtVset(ag->vel, 0, 0, 0);
                    dtVset(ag->nvel, 0, 0, 0);
                    dtVset(ag->dvel, 0, 0, 0);
                    a->arrived_ = true;
                }
            }
        }
        Transform* t = a->transform();
        // Written on every step for each placed agent, so a position set from elsewhere is
        // overwritten; Warp is the way to move one.
        t->SetPosition({ag->npos[0], ag->npos[1], ag->npos[2]});
        const Vector3 flat(ag->vel[0], 0, ag->vel[2]);
        // Compares the squared speed, so below 0.01 m/s the heading is kept instead of following a
        // direction that is mostly noise.
        if (a->updateRotation() && glm::dot(flat, flat) > 1e-4f) {
            const Quaternion current = t->rotation();
            const Quaternion goal = math::LookRotation(glm::normalize(flat));
            const float angle = glm::degrees(glm::angle(glm::normalize(glm::inverse(current) * goal)));
            const float step = a->angularSpeed() * dt;
            // At 120 degrees per second and a step of 0.05 s the turn is 6 degrees; with 90 to go,
            // slerp gets 6 / 90. Within one step the goal is taken directly, and the tiny-angle
            // test avoids dividing by almost zero.
            t->SetRotation(angle <= step || angle <= 1e-3f ? goal : glm::slerp(current, goal, step / angle));
        }
    }
}

// ---------------------------------------------------------------- queries

bool NavigationSystem::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance) const {
    // Cleared first, so a failed call never leaves an earlier result in hit.
    hit = {};
    const Impl& m = *impl_;
    // The negated comparison also refuses a NaN distance.
    if (!m.query || !(maxDistance >= 0)) return false;
    // Keeps the search box finite when a caller passes infinity or a huge value.
    const float d = std::min(maxDistance, 1e4f);
    const float extents[3] = {d, d, d};
    const float p[3] = {source.x, source.y, source.z};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(m.query->findNearestPoly(p, extents, &m.filter, &ref, nearest)) || !ref) return false;
    const Vector3 found(nearest[0], nearest[1], nearest[2]);
    const float dist = glm::length(found - source);
    // The search box reaches further at its corners than maxDistance: with 1 m, a point at (0.9,
    // 0, 0.9) is inside the box but 1.27 m away.
    if (dist > maxDistance) return false;
    hit.position = found;
    hit.distance = dist;
    hit.hit = true;
    return true;
}

NavMeshPathStatus NavigationSystem::CalculatePath(const Vector3& source, const Vector3& target,
                                                  std::vector<Vector3>& corners) const {
    corners.clear();
    Impl& m = *impl_;
    if (!m.query) return NavMeshPathStatus::PathInvalid;
    const float s[3] = {source.x, source.y, source.z};
    const float e[3] = {target.x, target.y, target.z};
    dtPolyRef startRef = 0, endRef = 0;
    float sp[3], ep[3];
    m.query->findNearestPoly(s, kPlaceExtents, &m.filter, &startRef, sp);
    m.query->findNearestPoly(e, kPlaceExtents, &m.filter, &endRef, ep);
    // The references start at 0 and stay 0 when nothing is near, so the search results need no
    // separate check.
    if (!startRef || !endRef) return NavMeshPathStatus::PathInvalid;
    int count = 0;
    m.query->findPath(startRef, endRef, sp, ep, &m.filter, m.path.data(), &count, kMaxPath);
    if (count == 0) return NavMeshPathStatus::PathInvalid;
    // findPath leads to the polygon nearest the goal when it cannot reach it, and a full buffer
    // cuts the path short. Either way the last polygon is not endRef.
    const bool partial = m.path[std::size_t(count - 1)] != endRef;
    // Pulls the end point onto the last polygon reached, so that the corners stop on the corridor.
    if (partial) m.query->closestPointOnPoly(m.path[std::size_t(count - 1)], ep, ep, nullptr);
    std::vector<float> straight(kMaxPath * 3);
    int n = 0;
    m.query->findStraightPath(sp, ep, m.path.data(), count, straight.data(), nullptr, nullptr, &n, kMaxPath);
    // The first corner is the source snapped to the mesh, the last one the end point.
    for (int i = 0; i < n; ++i)
        corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    return partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

} // namespace engine
