#pragma once
// Private to the nav module: the Detour objects behind a NavMesh.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <vector>

#include "engine/nav/nav.h"

namespace engine {

struct NavMesh::Impl {
    NavMeshSource source;
    dtNavMesh* nav = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    int polygons = 0;
    float area = 0;
    int agents = 0;
    // The frame the crowd last advanced in, so scenes sharing a mesh step it once per frame.
    uint64_t crowdFrame = ~uint64_t(0);
    // Per crowd slot: whether its agent asked for obstacle avoidance (see UpdateCrowd).
    std::vector<bool> wantsAvoidance;
    // The islands of the mesh (polygons joined by links), for drawing a random reachable point
    // without a search: per polygon its island, per island its polygons with their running total
    // of area.
    std::vector<int> islandOf;
    struct IslandPoly {
        dtPolyRef ref;
        float areaUpTo;  ///< the island's area up to and including this polygon, m2
    };
    std::vector<std::vector<IslandPoly>> islands;
    float diagonal = 0;  ///< of the mesh's bounds on the ground, metres

    /// The polygon nearest `p` within the box of half size `extents`; 0 when none.
    dtPolyRef Nearest(const Vec3& p, const Vec3& extents, Vec3* snapped) const;
    void FindIslands();
    /// Whether a path joins the two polygons (both on one island).
    bool SameIsland(dtPolyRef a, dtPolyRef b) const;
};

/// Half size of the box searched around a point that should be on the mesh, metres.
inline constexpr Vec3 kPlacementExtents{2.0f, 4.0f, 2.0f};

}  // namespace engine
