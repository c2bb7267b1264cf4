// Building, caching and querying navigation meshes (Recast builds, Detour queries).
#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <list>

#include "engine/nav/nav_private.h"

namespace engine {
namespace {

// Polygon flags: every walkable polygon carries kWalkFlag, and the query filter asks for it
// (Detour's default filter rejects polygons whose flags are 0).
constexpr unsigned short kWalkFlag = 1;
constexpr unsigned char kGroundArea = 0;
// Layouts kept in the cache; a game has a handful of cities, so this never evicts one in play.
constexpr size_t kCacheSize = 8;
constexpr int kQueryNodes = 4096;

struct CacheEntry {
    uint64_t hash;
    std::shared_ptr<NavMesh> mesh;
};

struct NavState {
    std::list<CacheEntry> cache;  // most recently used first
    std::shared_ptr<NavMesh> current;
    int builds = 0;
};

NavState& S() {
    static NavState s;
    return s;
}

void HashBytes(uint64_t& h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}

template <typename T>
void HashValue(uint64_t& h, const T& v) {
    HashBytes(h, &v, sizeof v);
}

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Why a source cannot be built, or empty when it can.
std::string Validate(const NavMeshSource& s) {
    if (s.groundVertices.empty() || s.groundTriangles.empty()) return "no ground triangles";
    if (s.groundTriangles.size() % 3 != 0) return "ground index count is not a multiple of 3";
    for (int i : s.groundTriangles)
        if (i < 0 || size_t(i) >= s.groundVertices.size())
            return Cat("ground index ", i, " is outside the ", s.groundVertices.size(),
                       " vertices");
    for (const Vec3& v : s.groundVertices)
        if (!Finite(v)) return "a ground vertex is not a finite number";
    for (size_t i = 0; i < s.boxes.size(); ++i) {
        const NavBox& b = s.boxes[i];
        if (!Finite(b.center) || !Finite(b.halfExtents) || !std::isfinite(b.yawDegrees))
            return Cat("box ", i, " has a non-finite field");
        if (b.halfExtents.x <= 0 || b.halfExtents.y <= 0 || b.halfExtents.z <= 0)
            return Cat("box ", i, " has a half extent <= 0");
    }
    if (!(s.cellSize > 0.01f) || !(s.cellHeight > 0.01f))
        return "cell size and cell height must be > 0.01 m";
    if (!(s.agentRadius >= 0) || !(s.agentHeight > 0) || !(s.agentMaxClimb >= 0))
        return "agent radius, height and climb must be >= 0 (height > 0)";
    if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope < 90)) return "agent slope must lie in [0, 90)";
    if (s.maxAgents < 1 || s.maxAgents > 4096) return "maxAgents must lie in 1..4096";
    return {};
}

// The four footprint corners of a box, counter-clockwise seen from above as Recast expects.
void Footprint(const NavBox& b, float grow, float out[12]) {
    const float c = std::cos(b.yawDegrees * math::Deg2Rad),
                s = std::sin(b.yawDegrees * math::Deg2Rad);
    const float hx = b.halfExtents.x + grow, hz = b.halfExtents.z + grow;
    const float corners[4][2] = {{-hx, -hz}, {-hx, hz}, {hx, hz}, {hx, -hz}};
    for (int i = 0; i < 4; ++i) {
        // Left-handed yaw: +X turns towards -Z for a positive angle, as Transform does.
        const float x = corners[i][0] * c + corners[i][1] * s;
        const float z = -corners[i][0] * s + corners[i][1] * c;
        out[i * 3 + 0] = b.center.x + x;
        out[i * 3 + 1] = b.center.y;
        out[i * 3 + 2] = b.center.z + z;
    }
}

float Frand() {
    // Detour expects [0, 1); engine::Random::Value includes 1.
    return std::min(Random::Value(), 0.99999994f);
}

// Owns the intermediate Recast data of one build.
struct RecastBuild {
    rcContext ctx{false};
    rcHeightfield* hf = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    ~RecastBuild() {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

}  // namespace

NavMeshSource NavMeshSource::Rectangle(Vec2 min, Vec2 max, float y) {
    NavMeshSource s;
    s.groundVertices = {{min.x, y, min.y}, {min.x, y, max.y}, {max.x, y, max.y}, {max.x, y, min.y}};
    // Wound so that the normals point up in Recast's terms.
    s.groundTriangles = {0, 1, 2, 0, 2, 3};
    return s;
}

uint64_t NavMeshSource::Hash() const {
    uint64_t h = 14695981039346656037ull;
    HashValue(h, groundVertices.size());
    for (const Vec3& v : groundVertices) HashValue(h, v);
    HashValue(h, groundTriangles.size());
    for (int i : groundTriangles) HashValue(h, i);
    HashValue(h, boxes.size());
    for (const NavBox& b : boxes) {
        HashValue(h, b.center);
        HashValue(h, b.halfExtents);
        HashValue(h, b.yawDegrees);
    }
    for (float f : {agentRadius, agentHeight, agentMaxClimb, agentMaxSlope, cellSize, cellHeight})
        HashValue(h, f);
    HashValue(h, maxAgents);
    return h;
}

dtPolyRef NavMesh::Impl::Nearest(const Vec3& p, const Vec3& extents, Vec3* snapped) const {
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query->findNearestPoly(&p.x, &extents.x, &filter, &ref, nearest))) return 0;
    if (ref && snapped) *snapped = {nearest[0], nearest[1], nearest[2]};
    return ref;
}

namespace {

float PolyArea(const dtMeshTile& tile, const dtPoly& p) {
    float area = 0;
    const float* v0 = &tile.verts[p.verts[0] * 3];
    for (int k = 2; k < p.vertCount; ++k)
        area += 0.5f * std::fabs(dtTriArea2D(v0, &tile.verts[p.verts[k - 1] * 3],
                                             &tile.verts[p.verts[k] * 3]));
    return area;
}

}  // namespace

void NavMesh::Impl::FindIslands() {
    const dtNavMesh& mesh = *nav;
    const dtMeshTile* tile = mesh.getTile(0);
    if (!tile || !tile->header) return;
    const int n = tile->header->polyCount;
    const dtPolyRef base = mesh.getPolyRefBase(tile);
    islandOf.assign(size_t(n), -1);
    islands.clear();
    std::vector<int> stack;
    for (int first = 0; first < n; ++first) {
        if (islandOf[size_t(first)] >= 0) continue;
        const int island = int(islands.size());
        islands.emplace_back();
        float area = 0;
        islandOf[size_t(first)] = island;
        stack.assign(1, first);
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const dtPoly& p = tile->polys[i];
            if (p.getType() == DT_POLYTYPE_GROUND) {
                area += PolyArea(*tile, p);
                islands.back().push_back({base | dtPolyRef(i), area});
            }
            for (unsigned int l = p.firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
                const dtPolyRef to = tile->links[l].ref;
                if (!to) continue;
                const dtMeshTile* toTile = nullptr;
                const dtPoly* toPoly = nullptr;
                mesh.getTileAndPolyByRefUnsafe(to, &toTile, &toPoly);
                const int j = int(mesh.decodePolyIdPoly(to));
                if (toTile != tile || j >= n || islandOf[size_t(j)] >= 0) continue;
                // Paths only cross polygons the query filter lets through (its test, which
                // Detour keeps to itself).
                if ((toPoly->flags & filter.getIncludeFlags()) != 0 &&
                    (toPoly->flags & filter.getExcludeFlags()) == 0) {
                    islandOf[size_t(j)] = island;
                    stack.push_back(j);
                }
            }
        }
    }
    const float* lo = tile->header->bmin;
    const float* hi = tile->header->bmax;
    diagonal = std::hypot(hi[0] - lo[0], hi[2] - lo[2]);
}

bool NavMesh::Impl::SameIsland(dtPolyRef a, dtPolyRef b) const {
    if (!a || !b) return false;
    const unsigned int i = nav->decodePolyIdPoly(a), j = nav->decodePolyIdPoly(b);
    return i < islandOf.size() && j < islandOf.size() && islandOf[i] >= 0 &&
           islandOf[i] == islandOf[j];
}

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}

NavMesh::~NavMesh() {
    dtFreeCrowd(impl_->crowd);
    dtFreeNavMeshQuery(impl_->query);
    dtFreeNavMesh(impl_->nav);
}

std::shared_ptr<NavMesh> NavMesh::Build(const NavMeshSource& src) {
    NavState& st = S();
    const uint64_t hash = src.Hash();
    for (auto it = st.cache.begin(); it != st.cache.end(); ++it) {
        // The hash finds the entry; the full comparison rules out a collision.
        if (it->hash == hash && it->mesh->impl_->source == src) {
            st.cache.splice(st.cache.begin(), st.cache, it);
            return st.cache.front().mesh;
        }
    }
    if (std::string why = Validate(src); !why.empty()) {
        Log::Error("NavMesh::Build: ", why, "; no navigation mesh built");
        return nullptr;
    }

    rcConfig cfg{};
    cfg.cs = src.cellSize;
    cfg.ch = src.cellHeight;
    cfg.walkableSlopeAngle = src.agentMaxSlope;
    cfg.walkableHeight = int(std::ceil(src.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(src.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(src.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;

    // Bounds: the ground, grown by a cell so that edges are not clipped; boxes only matter where
    // they stand over ground, so they do not widen the bounds sideways.
    Vec3 bmin = src.groundVertices[0], bmax = src.groundVertices[0];
    for (const Vec3& v : src.groundVertices) {
        bmin = glm::min(bmin, v);
        bmax = glm::max(bmax, v);
    }
    for (const NavBox& b : src.boxes) bmax.y = std::max(bmax.y, b.center.y + b.halfExtents.y);
    // The floor of the bounds sits a hair under a whole number of voxels below the ground, so
    // that flat ground at its lowest height rounds to a voxel top at that height, not one above.
    bmin -= Vec3(cfg.cs, cfg.ch * 2 - cfg.ch * 0.01f, cfg.cs);
    bmax += Vec3(cfg.cs, src.agentHeight + cfg.ch * 2, cfg.cs);
    rcVcopy(cfg.bmin, &bmin.x);
    rcVcopy(cfg.bmax, &bmax.x);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (int64_t(cfg.width) * cfg.height > 25'000'000) {
        Log::Error("NavMesh::Build: ground of ", bmax.x - bmin.x, " x ", bmax.z - bmin.z,
                   " m is too large for cell size ", cfg.cs, " m; use a larger cell size");
        return nullptr;
    }
    cfg.borderSize = 0;

    RecastBuild rb;
    if (!rcCreateHeightfield(&rb.ctx, *rb.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                             cfg.ch)) {
        Log::Error("NavMesh::Build: out of memory for the height field");
        return nullptr;
    }

    // The ground: walkable where its slope allows.
    const int groundTris = int(src.groundTriangles.size() / 3);
    std::vector<unsigned char> areas(size_t(groundTris), 0);
    rcMarkWalkableTriangles(&rb.ctx, cfg.walkableSlopeAngle, &src.groundVertices[0].x,
                            int(src.groundVertices.size()), src.groundTriangles.data(), groundTris,
                            areas.data());
    rcRasterizeTriangles(&rb.ctx, &src.groundVertices[0].x, int(src.groundVertices.size()),
                         src.groundTriangles.data(), areas.data(), groundTris, *rb.hf,
                         cfg.walkableClimb);

    // The boxes as solids, so that the clearance under a raised box is measured.
    for (const NavBox& b : src.boxes) {
        float foot[12];
        Footprint(b, 0, foot);
        float verts[24];
        for (int i = 0; i < 4; ++i) {
            for (int k = 0; k < 3; ++k) verts[i * 3 + k] = verts[(i + 4) * 3 + k] = foot[i * 3 + k];
            verts[i * 3 + 1] = b.center.y - b.halfExtents.y;
            verts[(i + 4) * 3 + 1] = b.center.y + b.halfExtents.y;
        }
        static const int tris[36] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                     1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
        unsigned char boxAreas[12] = {};  // all RC_NULL_AREA: a box is never walked on
        rcRasterizeTriangles(&rb.ctx, verts, 8, tris, boxAreas, 12, *rb.hf, cfg.walkableClimb);
    }

    rcFilterLowHangingWalkableObstacles(&rb.ctx, cfg.walkableClimb, *rb.hf);
    rcFilterLedgeSpans(&rb.ctx, cfg.walkableHeight, cfg.walkableClimb, *rb.hf);
    rcFilterWalkableLowHeightSpans(&rb.ctx, cfg.walkableHeight, *rb.hf);

    if (!rcBuildCompactHeightfield(&rb.ctx, cfg.walkableHeight, cfg.walkableClimb, *rb.hf,
                                   *rb.chf)) {
        Log::Error("NavMesh::Build: could not build the compact height field");
        return nullptr;
    }
    // Box footprints are cut out before erosion, so that erosion then keeps agents a radius away
    // from them: a box top, and ground under a box with clearance, would otherwise stay walkable.
    for (const NavBox& b : src.boxes) {
        float foot[12];
        Footprint(b, 0, foot);
        const float hmin = b.center.y - b.halfExtents.y - src.agentMaxClimb;
        const float hmax = b.center.y + b.halfExtents.y + src.agentHeight;
        rcMarkConvexPolyArea(&rb.ctx, foot, 4, hmin, hmax, RC_NULL_AREA, *rb.chf);
    }
    if (!rcErodeWalkableArea(&rb.ctx, cfg.walkableRadius, *rb.chf) ||
        !rcBuildDistanceField(&rb.ctx, *rb.chf) ||
        !rcBuildRegions(&rb.ctx, *rb.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&rb.ctx, *rb.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *rb.cset) ||
        !rcBuildPolyMesh(&rb.ctx, *rb.cset, cfg.maxVertsPerPoly, *rb.pmesh) ||
        !rcBuildPolyMeshDetail(&rb.ctx, *rb.pmesh, *rb.chf, cfg.detailSampleDist,
                               cfg.detailSampleMaxError, *rb.dmesh)) {
        Log::Error("NavMesh::Build: Recast failed to build the mesh");
        return nullptr;
    }
    if (rb.pmesh->npolys == 0) {
        Log::Error("NavMesh::Build: no walkable ground is left once obstacles are cut out");
        return nullptr;
    }
    for (int i = 0; i < rb.pmesh->npolys; ++i) {
        if (rb.pmesh->areas[i] == RC_WALKABLE_AREA) rb.pmesh->areas[i] = kGroundArea;
        rb.pmesh->flags[i] = kWalkFlag;
    }

    dtNavMeshCreateParams params{};
    params.verts = rb.pmesh->verts;
    params.vertCount = rb.pmesh->nverts;
    params.polys = rb.pmesh->polys;
    params.polyAreas = rb.pmesh->areas;
    params.polyFlags = rb.pmesh->flags;
    params.polyCount = rb.pmesh->npolys;
    params.nvp = rb.pmesh->nvp;
    params.detailMeshes = rb.dmesh->meshes;
    params.detailVerts = rb.dmesh->verts;
    params.detailVertsCount = rb.dmesh->nverts;
    params.detailTris = rb.dmesh->tris;
    params.detailTriCount = rb.dmesh->ntris;
    params.walkableHeight = src.agentHeight;
    params.walkableRadius = src.agentRadius;
    params.walkableClimb = src.agentMaxClimb;
    rcVcopy(params.bmin, rb.pmesh->bmin);
    rcVcopy(params.bmax, rb.pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::Error(
            "NavMesh::Build: Detour could not pack the mesh (too many vertices for one tile?)");
        return nullptr;
    }

    std::shared_ptr<NavMesh> mesh(new NavMesh());
    Impl& m = *mesh->impl_;
    m.source = src;
    m.nav = dtAllocNavMesh();
    m.query = dtAllocNavMeshQuery();
    m.crowd = dtAllocCrowd();
    if (!m.nav || dtStatusFailed(m.nav->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        Log::Error("NavMesh::Build: Detour could not load the mesh");
        return nullptr;
    }
    // Largest agent radius the crowd's proximity grid is tuned for; bigger agents still work.
    constexpr float kMaxAgentRadius = 2.0f;
    if (dtStatusFailed(m.query->init(m.nav, kQueryNodes)) ||
        !m.crowd->init(src.maxAgents, kMaxAgentRadius, m.nav)) {
        Log::Error("NavMesh::Build: out of memory for the query or the crowd");
        return nullptr;
    }
    m.wantsAvoidance.assign(size_t(src.maxAgents), false);
    m.filter.setIncludeFlags(kWalkFlag);
    m.filter.setExcludeFlags(0);

    // Avoidance settings 0..3 from coarse to fine (the index of ObstacleAvoidance minus one).
    dtObstacleAvoidanceParams ap = *m.crowd->getObstacleAvoidanceParams(0);
    const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 2, 3};
    for (int i = 0; i < 4; ++i) {
        ap.velBias = 0.5f;
        ap.adaptiveDivs = divs[i];
        ap.adaptiveRings = rings[i];
        ap.adaptiveDepth = depth[i];
        m.crowd->setObstacleAvoidanceParams(i, &ap);
    }

    m.FindIslands();
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(m.nav)->getTile(0);
    m.polygons = tile && tile->header ? tile->header->polyCount : 0;
    for (int i = 0; tile && i < m.polygons; ++i) {
        const dtPoly& p = tile->polys[i];
        const float* v0 = &tile->verts[p.verts[0] * 3];
        for (int k = 2; k < p.vertCount; ++k) {
            const float* a = &tile->verts[p.verts[k - 1] * 3];
            const float* b = &tile->verts[p.verts[k] * 3];
            m.area += 0.5f * std::fabs(dtTriArea2D(v0, a, b));  // dtTriArea2D is twice the area
        }
    }

    ++st.builds;
    st.cache.push_front({hash, mesh});
    if (st.cache.size() > kCacheSize) st.cache.pop_back();
    Log::Debug("NavMesh::Build: ", m.polygons, " polygons, ", m.area, " m2 walkable");
    return mesh;
}

int NavMesh::BuildCount() {
    return S().builds;
}
void NavMesh::ClearCache() {
    S().cache.clear();
}
void NavMesh::SetCurrent(std::shared_ptr<NavMesh> mesh) {
    S().current = std::move(mesh);
}
const std::shared_ptr<NavMesh>& NavMesh::Current() {
    return S().current;
}

bool NavMesh::SamplePosition(const Vec3& point, float maxDistance, NavMeshHit& out) const {
    out = {};
    if (!(maxDistance > 0) || !Finite(point)) return false;
    Vec3 snapped;
    if (!impl_->Nearest(point, Vec3(maxDistance), &snapped)) return false;
    const float d = glm::distance(point, snapped);
    if (d > maxDistance) return false;
    out = {snapped, d, true};
    return true;
}

bool NavMesh::RandomPoint(Vec3& out) const {
    dtPolyRef ref = 0;
    float p[3];
    if (dtStatusFailed(impl_->query->findRandomPoint(&impl_->filter, Frand, &ref, p)) || !ref)
        return false;
    out = {p[0], p[1], p[2]};
    return true;
}

bool NavMesh::RandomReachablePoint(const Vec3& from, Vec3& out, float radius) const {
    Vec3 start;
    dtPolyRef startRef = impl_->Nearest(from, kPlacementExtents, &start);
    if (!startRef) return false;
    const Impl& m = *impl_;
    const unsigned int startPoly = m.nav->decodePolyIdPoly(startRef);
    if (radius >= m.diagonal && startPoly < m.islandOf.size()) {
        // The circle holds the whole mesh: the point is anywhere on the start's island, every
        // square metre as likely, as Detour's search would draw it (which visits every polygon
        // of the island to get there).
        const auto& island = m.islands[size_t(m.islandOf[startPoly])];
        if (island.empty()) return false;
        const float u = Frand() * island.back().areaUpTo;
        const auto it =
            std::upper_bound(island.begin(), island.end(), u,
                             [](float v, const Impl::IslandPoly& p) { return v < p.areaUpTo; });
        const dtPolyRef ref = it == island.end() ? island.back().ref : it->ref;
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        m.nav->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
        float verts[3 * DT_VERTS_PER_POLYGON], areas[DT_VERTS_PER_POLYGON];
        for (int j = 0; j < poly->vertCount; ++j)
            dtVcopy(&verts[j * 3], &tile->verts[poly->verts[j] * 3]);
        const float s = Frand(), t = Frand();
        float p[3];
        dtRandomPointInConvexPoly(verts, poly->vertCount, areas, s, t, p);
        float onMesh[3];
        if (dtStatusFailed(m.query->closestPointOnPoly(ref, p, onMesh, nullptr))) return false;
        out = {onMesh[0], onMesh[1], onMesh[2]};
        return true;
    }
    dtPolyRef ref = 0;
    float p[3];
    if (dtStatusFailed(impl_->query->findRandomPointAroundCircle(startRef, &start.x, radius,
                                                                 &impl_->filter, Frand, &ref, p)) ||
        !ref)
        return false;
    out = {p[0], p[1], p[2]};
    return true;
}

bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const {
    corners.clear();
    Vec3 a, b;
    const dtPolyRef ra = impl_->Nearest(from, kPlacementExtents, &a);
    const dtPolyRef rb = impl_->Nearest(to, kPlacementExtents, &b);
    if (!ra || !rb) return false;
    constexpr int kMaxPolys = 512;
    dtPolyRef polys[kMaxPolys];
    int n = 0;
    const dtStatus st =
        impl_->query->findPath(ra, rb, &a.x, &b.x, &impl_->filter, polys, &n, kMaxPolys);
    if (dtStatusFailed(st) || n == 0) return false;
    Vec3 end = b;
    const bool complete = polys[n - 1] == rb && !dtStatusDetail(st, DT_PARTIAL_RESULT);
    if (!complete) impl_->query->closestPointOnPoly(polys[n - 1], &b.x, &end.x, nullptr);
    std::vector<float> pts(kMaxPolys * 3);
    int np = 0;
    impl_->query->findStraightPath(&a.x, &end.x, polys, n, pts.data(), nullptr, nullptr, &np,
                                   kMaxPolys);
    for (int i = 0; i < np; ++i) corners.push_back({pts[i * 3], pts[i * 3 + 1], pts[i * 3 + 2]});
    return complete;
}

int NavMesh::PolygonCount() const {
    return impl_->polygons;
}
float NavMesh::WalkableArea() const {
    return impl_->area;
}
const NavMeshSource& NavMesh::source() const {
    return impl_->source;
}
int NavMesh::AgentCount() const {
    return impl_->agents;
}

void NavMesh::UpdateCrowd(float seconds) {
    if (impl_->agents == 0 || !(seconds > 0)) return;
    // Obstacle avoidance samples candidate velocities against the neighbours and walls in range:
    // a quarter of a crowd update. An agent with no other agent in range has nobody to avoid
    // (its path already keeps it off the walls), and the sampling would only round its velocity
    // to the nearest sample, so it walks its path as it is; avoidance comes back on as soon as
    // the crowd finds a neighbour near it (the last update's list: a frame later at most).
    dtCrowd& crowd = *impl_->crowd;
    for (int i = 0; i < crowd.getAgentCount(); ++i) {
        const dtCrowdAgent* ag = crowd.getAgent(i);
        if (!ag->active || size_t(i) >= impl_->wantsAvoidance.size()) continue;
        const bool avoid = impl_->wantsAvoidance[size_t(i)] && ag->nneis > 0;
        if (avoid == ((ag->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) != 0)) continue;
        dtCrowdAgentParams p = ag->params;
        p.updateFlags ^= DT_CROWD_OBSTACLE_AVOIDANCE;
        crowd.updateAgentParameters(i, &p);
    }
    crowd.update(seconds, nullptr);
}

}  // namespace engine
