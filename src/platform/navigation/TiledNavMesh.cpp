#include "platform/navigation/TiledNavMesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <glm/gtc/constants.hpp>

#include "platform/navigation/NavMeshInput.h"

namespace platform {

namespace {

constexpr unsigned short kWalkableFlag = 0x01;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 512;
constexpr int kMaxQueryNodes = 4096;
constexpr int kMaxSplitDepth = 12;
constexpr int kMaxTiles = 1 << 14;

// Tiles are kept uncompressed: the arenas are small and a copy is faster than any codec.
struct CopyCompressor : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) {
            return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        }
        std::memcpy(compressed, buffer, bufferSize);
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) {
            return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        }
        std::memcpy(buffer, compressed, compressedSize);
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Scratch memory for the tile cache's tile builds: one block reused by every build instead of
// a dozen heap allocations each time a moved obstacle rebuilds a tile. What the block cannot
// hold comes from the heap, and the next reset grows the block to the largest build seen.
class ScratchAlloc : public dtTileCacheAlloc {
public:
    ~ScratchAlloc() override { dtFree(block_); }
    void reset() override {
        if (wanted_ > capacity_) {
            dtFree(block_);
            block_ = static_cast<unsigned char*>(dtAlloc(wanted_, DT_ALLOC_PERM));
            capacity_ = block_ ? wanted_ : 0;
        }
        top_ = 0;
        used_ = 0;
    }
    void* alloc(const size_t size) override {
        const size_t rounded = (size + 15) & ~static_cast<size_t>(15);
        used_ += rounded;
        wanted_ = std::min(std::max(wanted_, used_), kMaxBlock);
        if (block_ && rounded <= capacity_ - top_) {
            void* p = block_ + top_;
            top_ += rounded;
            return p;
        }
        return dtAlloc(size, DT_ALLOC_TEMP);
    }
    void free(void* ptr) override {
        const auto p = reinterpret_cast<std::uintptr_t>(ptr);
        const auto b = reinterpret_cast<std::uintptr_t>(block_);
        if (ptr && !(block_ && p >= b && p < b + capacity_)) {
            dtFree(ptr);
        }
    }

private:
    static constexpr size_t kMaxBlock = size_t{8} << 20;
    unsigned char* block_ = nullptr;
    size_t capacity_ = 0, top_ = 0, used_ = 0, wanted_ = 0;
};

// Detour's default query filter visits only polygons with an included flag, and tile-cache
// polygons start with none.
// Detour calls it once for every tile it builds, which makes it the tile build counter too.
struct FlagAllWalkable : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                 unsigned short* polyFlags) override {
        ++builds;
        for (int i = 0; i < params->polyCount; ++i) {
            polyFlags[i] = polyAreas[i] == DT_TILECACHE_WALKABLE_AREA ? kWalkableFlag : 0;
        }
    }
    long builds = 0;
};

// Keeps Recast's error messages for the build's error text.
class ErrorContext : public rcContext {
public:
    ErrorContext() : rcContext(true) {}
    std::string text;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) {
            if (!text.empty()) {
                text += "; ";
            }
            text.append(msg, static_cast<size_t>(std::max(len, 0)));
        }
    }
};

struct LayerData {
    unsigned char* data = nullptr;
    int size = 0;
};

int NextPow2Bits(unsigned int v) {
    int bits = 0;
    while ((1u << bits) < v) {
        ++bits;
    }
    return bits;
}

// The world bounds Detour gives an obstacle; decides which tiles it touches.
void ObstacleBounds(glm::vec3 c, glm::vec3 h, bool oriented, float* bmin, float* bmax) {
    const float r = oriented ? 1.41f * std::max(h.x, h.z) : 0.0f;
    const glm::vec3 e = oriented ? glm::vec3(r, h.y, r) : h;
    bmin[0] = c.x - e.x;
    bmin[1] = c.y - e.y;
    bmin[2] = c.z - e.z;
    bmax[0] = c.x + e.x;
    bmax[1] = c.y + e.y;
    bmax[2] = c.z + e.z;
}

bool IsOriented(float yaw) {
    return std::fabs(std::remainder(yaw, glm::pi<float>())) > 1e-4f;
}

// The box a carve cuts: the obstacle widened by the agent radius. Vertically it reaches down an
// agent height (nobody walks under a box lower than that) and up a little, since the mesh surface
// lies up to a voxel above the floor and a flat box in the floor must still cut it.
void CarvedBox(const NavMeshBuildSettings& s, glm::vec3 center, glm::vec3 half, glm::vec3& c, glm::vec3& h) {
    const float below = s.agentHeight;
    const float above = 2.0f * s.cellHeight;
    h = half + glm::vec3(s.agentRadius, (below + above) * 0.5f, s.agentRadius);
    c = center + glm::vec3(0.0f, (above - below) * 0.5f, 0.0f);
}

bool IsFinite(glm::vec3 center, glm::vec3 half, float yaw) {
    return std::isfinite(center.x + center.y + center.z + half.x + half.y + half.z + yaw);
}

}  // namespace

struct TiledNavMesh::Helpers {
    ScratchAlloc alloc;
    CopyCompressor compressor;
    FlagAllWalkable process;
};

TiledNavMesh::TiledNavMesh()
    : filter_(std::make_unique<dtQueryFilter>()), helpers_(std::make_unique<Helpers>()) {
    filter_->setIncludeFlags(kWalkableFlag);
    filter_->setExcludeFlags(0);
}

TiledNavMesh::~TiledNavMesh() {
    FreeDetour();
}

void TiledNavMesh::FreeDetour() {
    dtFreeNavMeshQuery(query_);
    dtFreeTileCache(tileCache_);
    dtFreeNavMesh(navMesh_);
    query_ = nullptr;
    tileCache_ = nullptr;
    navMesh_ = nullptr;
    pendingRequests_ = 0;
    // Without a mesh nothing is carved: every obstacle takes its latest box, for the next build.
    for (auto& [id, obstacle] : obstacles_) {
        obstacle.pieces.clear();
        if (obstacle.queued) {
            AdoptQueued(id, obstacle);
        }
    }
    queue_.clear();
    carveBudget_ = 0.0f;
}

void TiledNavMesh::Clear() {
    FreeDetour();
    ++revision_;
    ++buildRevision_;
}

bool TiledNavMesh::Fail(const std::string& message) {
    FreeDetour();
    error_ = message;
    ++revision_;
    ++buildRevision_;
    return false;
}

bool TiledNavMesh::Build(const NavMeshInput& input, const NavMeshBuildSettings& settings) {
    FreeDetour();
    error_.clear();
    settings_ = settings;
    const NavMeshBuildSettings& s = settings;
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f)) {
        return Fail("navigation build: cell size and cell height must be positive");
    }
    if (!(s.agentRadius >= 0.0f) || !(s.agentHeight > 0.0f) || !(s.agentMaxClimb >= 0.0f)) {
        return Fail("navigation build: agent radius and climb must be >= 0 and height > 0");
    }
    if (!(s.agentMaxSlope >= 0.0f && s.agentMaxSlope < 90.0f)) {
        return Fail("navigation build: agent max slope must be in [0, 90) degrees");
    }
    if (!(s.queryHalfExtents.x > 0.0f && s.queryHalfExtents.y > 0.0f && s.queryHalfExtents.z > 0.0f)) {
        return Fail("navigation build: query half extents must be positive");
    }
    if (s.maxObstacles < 1 || s.maxObstacles > 65535) {
        return Fail("navigation build: max obstacles must be in [1, 65535]");
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    if (cfg.tileSize < 8 || cfg.width > 255) {
        return Fail("navigation build: tile size " + std::to_string(s.tileSize) + " plus twice the border " +
                    std::to_string(cfg.borderSize) + " must lie in [8 + 2 * border, 255] cells");
    }
    if (cfg.walkableHeight > 255 || cfg.walkableClimb > 255) {
        return Fail("navigation build: agent height and climb must be under 256 cells");
    }

    const glm::vec3 gmin = input.boundsMin(), gmax = input.boundsMax();
    if (!std::all_of(input.vertices().begin(), input.vertices().end(),
                     [](float v) { return std::isfinite(v); })) {
        return Fail("navigation build: the geometry has a vertex that is not a finite number");
    }
    float bmin[3] = {gmin.x, gmin.y, gmin.z};
    float bmax[3] = {gmax.x, gmax.y + s.agentHeight, gmax.z};
    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, cfg.cs, &gw, &gh);
    const int tw = std::max(1, (gw + cfg.tileSize - 1) / cfg.tileSize);
    const int th = std::max(1, (gh + cfg.tileSize - 1) / cfg.tileSize);
    const float tcs = cfg.tileSize * cfg.cs;
    // Polygon refs give the tile index 14 bits at most; far beyond any arena anyway.
    if (static_cast<double>(tw) * th > kMaxTiles) {
        return Fail("navigation build: the geometry spans " + std::to_string(tw) + " x " +
                    std::to_string(th) + " tiles, more than " + std::to_string(kMaxTiles) +
                    "; raise the tile or cell size");
    }

    // Walkability by slope once for all triangles; blocking geometry stays at the null area.
    const int ntris = input.triangleCount();
    const float* verts = input.vertices().data();
    const int* tris = input.triangles().data();
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
    std::vector<float> triBounds(static_cast<size_t>(ntris) * 4);
    const float walkableCos = std::cos(s.agentMaxSlope * glm::pi<float>() / 180.0f);
    for (int i = 0; i < ntris; ++i) {
        const float* a = verts + tris[i * 3] * 3;
        const float* b = verts + tris[i * 3 + 1] * 3;
        const float* c = verts + tris[i * 3 + 2] * 3;
        const glm::vec3 n = glm::cross(glm::vec3(b[0] - a[0], b[1] - a[1], b[2] - a[2]),
                                       glm::vec3(c[0] - a[0], c[1] - a[1], c[2] - a[2]));
        const float len = glm::length(n);
        if (input.walkable()[static_cast<size_t>(i)] && len > 0.0f && n.y / len > walkableCos) {
            areas[static_cast<size_t>(i)] = RC_WALKABLE_AREA;
        }
        triBounds[i * 4 + 0] = std::min({a[0], b[0], c[0]});
        triBounds[i * 4 + 1] = std::min({a[2], b[2], c[2]});
        triBounds[i * 4 + 2] = std::max({a[0], b[0], c[0]});
        triBounds[i * 4 + 3] = std::max({a[2], b[2], c[2]});
    }

    ErrorContext ctx;
    std::vector<LayerData> layers;
    auto freeLayers = [&layers]() {
        for (LayerData& l : layers) {
            dtFree(l.data);
        }
        layers.clear();
    };
    std::vector<int> tileTris;
    std::vector<unsigned char> tileAreas;
    for (int ty = 0; ty < th; ++ty) {
        for (int tx = 0; tx < tw; ++tx) {
            rcConfig tcfg = cfg;
            tcfg.bmin[0] = bmin[0] + tx * tcs - cfg.borderSize * cfg.cs;
            tcfg.bmin[1] = bmin[1];
            tcfg.bmin[2] = bmin[2] + ty * tcs - cfg.borderSize * cfg.cs;
            tcfg.bmax[0] = bmin[0] + (tx + 1) * tcs + cfg.borderSize * cfg.cs;
            tcfg.bmax[1] = bmax[1];
            tcfg.bmax[2] = bmin[2] + (ty + 1) * tcs + cfg.borderSize * cfg.cs;

            tileTris.clear();
            tileAreas.clear();
            for (int i = 0; i < ntris; ++i) {
                const float* tb = &triBounds[static_cast<size_t>(i) * 4];
                if (tb[0] > tcfg.bmax[0] || tb[2] < tcfg.bmin[0] || tb[1] > tcfg.bmax[2] ||
                    tb[3] < tcfg.bmin[2]) {
                    continue;
                }
                tileTris.insert(tileTris.end(), tris + i * 3, tris + i * 3 + 3);
                tileAreas.push_back(areas[static_cast<size_t>(i)]);
            }
            if (tileAreas.empty()) {
                continue;
            }

            rcHeightfield* solid = rcAllocHeightfield();
            rcCompactHeightfield* chf = rcAllocCompactHeightfield();
            rcHeightfieldLayerSet* lset = rcAllocHeightfieldLayerSet();
            bool ok =
                solid && chf && lset &&
                rcCreateHeightfield(&ctx, *solid, tcfg.width, tcfg.height, tcfg.bmin, tcfg.bmax, tcfg.cs,
                                    tcfg.ch) &&
                rcRasterizeTriangles(&ctx, verts, input.vertexCount(), tileTris.data(), tileAreas.data(),
                                     static_cast<int>(tileAreas.size()), *solid, tcfg.walkableClimb);
            if (ok) {
                rcFilterLowHangingWalkableObstacles(&ctx, tcfg.walkableClimb, *solid);
                rcFilterLedgeSpans(&ctx, tcfg.walkableHeight, tcfg.walkableClimb, *solid);
                rcFilterWalkableLowHeightSpans(&ctx, tcfg.walkableHeight, *solid);
                ok = rcBuildCompactHeightfield(&ctx, tcfg.walkableHeight, tcfg.walkableClimb, *solid, *chf) &&
                     rcErodeWalkableArea(&ctx, tcfg.walkableRadius, *chf) &&
                     rcBuildHeightfieldLayers(&ctx, *chf, tcfg.borderSize, tcfg.walkableHeight, *lset);
            }
            for (int i = 0; ok && i < lset->nlayers; ++i) {
                const rcHeightfieldLayer& layer = lset->layers[i];
                dtTileCacheLayerHeader header{};
                header.magic = DT_TILECACHE_MAGIC;
                header.version = DT_TILECACHE_VERSION;
                header.tx = tx;
                header.ty = ty;
                header.tlayer = i;
                dtVcopy(header.bmin, layer.bmin);
                dtVcopy(header.bmax, layer.bmax);
                header.width = static_cast<unsigned char>(layer.width);
                header.height = static_cast<unsigned char>(layer.height);
                header.minx = static_cast<unsigned char>(layer.minx);
                header.maxx = static_cast<unsigned char>(layer.maxx);
                header.miny = static_cast<unsigned char>(layer.miny);
                header.maxy = static_cast<unsigned char>(layer.maxy);
                header.hmin = static_cast<unsigned short>(layer.hmin);
                header.hmax = static_cast<unsigned short>(layer.hmax);
                LayerData out;
                if (dtStatusFailed(dtBuildTileCacheLayer(&helpers_->compressor, &header, layer.heights,
                                                         layer.areas, layer.cons, &out.data, &out.size))) {
                    ok = false;
                    break;
                }
                layers.push_back(out);
            }
            rcFreeHeightfieldLayerSet(lset);
            rcFreeCompactHeightfield(chf);
            rcFreeHeightField(solid);
            if (!ok) {
                freeLayers();
                return Fail("navigation build: tile (" + std::to_string(tx) + ", " + std::to_string(ty) +
                            ") failed" + (ctx.text.empty() ? std::string() : ": " + ctx.text));
            }
        }
    }

    // Size both containers from the layers actually produced: obstacles never add layers.
    const int layerCount = std::max(1, static_cast<int>(layers.size()));
    if (layerCount > kMaxTiles) {
        freeLayers();
        return Fail("navigation build: " + std::to_string(layerCount) + " tile layers, more than " +
                    std::to_string(kMaxTiles) + "; raise the tile or cell size");
    }
    const int tileBits = std::min(NextPow2Bits(static_cast<unsigned int>(layerCount)), 14);
    dtNavMeshParams params{};
    dtVcopy(params.orig, bmin);
    params.tileWidth = tcs;
    params.tileHeight = tcs;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);

    dtTileCacheParams tcparams{};
    dtVcopy(tcparams.orig, bmin);
    tcparams.cs = cfg.cs;
    tcparams.ch = cfg.ch;
    tcparams.width = cfg.tileSize;
    tcparams.height = cfg.tileSize;
    tcparams.walkableHeight = s.agentHeight;
    tcparams.walkableRadius = s.agentRadius;
    tcparams.walkableClimb = s.agentMaxClimb;
    tcparams.maxSimplificationError = s.edgeMaxError;
    tcparams.maxTiles = layerCount;
    tcparams.maxObstacles = s.maxObstacles;

    navMesh_ = dtAllocNavMesh();
    tileCache_ = dtAllocTileCache();
    query_ = dtAllocNavMeshQuery();
    if (!navMesh_ || !tileCache_ || !query_ || dtStatusFailed(navMesh_->init(&params)) ||
        dtStatusFailed(
            tileCache_->init(&tcparams, &helpers_->alloc, &helpers_->compressor, &helpers_->process)) ||
        dtStatusFailed(query_->init(navMesh_, kMaxQueryNodes))) {
        freeLayers();
        return Fail("navigation build: Detour could not allocate the mesh for " + std::to_string(layerCount) +
                    " tiles");
    }
    for (size_t i = 0; i < layers.size(); ++i) {
        if (dtStatusFailed(
                tileCache_->addTile(layers[i].data, layers[i].size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            for (size_t j = i; j < layers.size(); ++j) {
                dtFree(layers[j].data);
            }
            layers.clear();
            return Fail("navigation build: the tile cache refused a tile");
        }
    }
    layers.clear();
    for (int ty = 0; ty < th; ++ty) {
        for (int tx = 0; tx < tw; ++tx) {
            if (dtStatusFailed(tileCache_->buildNavMeshTilesAt(tx, ty, navMesh_))) {
                return Fail("navigation build: Detour failed to build tile (" + std::to_string(tx) + ", " +
                            std::to_string(ty) + ")");
            }
        }
    }

    // Up to 64 requests queue at once, but one update pass only tracks 64 touched tiles.
    requestLimit_ = layerCount <= 64 ? 64 : 8;
    for (auto& [id, obstacle] : obstacles_) {
        if (!AddPieces(obstacle)) {
            RemovePieces(obstacle);
        }
    }
    ++revision_;
    ++buildRevision_;
    Update();
    return true;
}

int TiledNavMesh::tileCount() const {
    if (!navMesh_) {
        return 0;
    }
    const dtNavMesh* nav = navMesh_;
    int count = 0;
    for (int i = 0; i < nav->getMaxTiles(); ++i) {
        const dtMeshTile* tile = nav->getTile(i);
        if (tile && tile->header && tile->header->polyCount > 0) {
            ++count;
        }
    }
    return count;
}

int TiledNavMesh::polyCount() const {
    if (!navMesh_) {
        return 0;
    }
    const dtNavMesh* nav = navMesh_;
    int count = 0;
    for (int i = 0; i < nav->getMaxTiles(); ++i) {
        const dtMeshTile* tile = nav->getTile(i);
        if (tile && tile->header) {
            count += tile->header->polyCount;
        }
    }
    return count;
}

bool TiledNavMesh::AddPiece(glm::vec3 center, glm::vec3 h, float yaw, int depth,
                            std::vector<unsigned int>& out) {
    const bool oriented = IsOriented(yaw);
    float bmin[3], bmax[3];
    ObstacleBounds(center, h, oriented, bmin, bmax);
    dtCompressedTileRef touched[64];
    int ntouched = 0;
    tileCache_->queryTiles(bmin, bmax, touched, &ntouched, 64);
    if (ntouched > DT_MAX_TOUCHED_TILES && depth < kMaxSplitDepth) {
        // Detour carves at most DT_MAX_TOUCHED_TILES tiles per obstacle and silently skips the
        // rest: halve the box along its longer side until each piece fits.
        const bool alongX = h.x >= h.z;
        glm::vec3 half = h;
        glm::vec3 axis;
        if (alongX) {
            half.x *= 0.5f;
            axis = glm::vec3(std::cos(yaw), 0.0f, -std::sin(yaw)) * half.x;
        } else {
            half.z *= 0.5f;
            axis = glm::vec3(std::sin(yaw), 0.0f, std::cos(yaw)) * half.z;
        }
        return AddPiece(center - axis, half, yaw, depth + 1, out) &&
               AddPiece(center + axis, half, yaw, depth + 1, out);
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (pendingRequests_ >= requestLimit_) {
            Update();
        }
        dtObstacleRef ref = 0;
        dtStatus status;
        if (oriented) {
            const float c[3] = {center.x, center.y, center.z};
            const float he[3] = {h.x, h.y, h.z};
            status = tileCache_->addBoxObstacle(c, he, yaw, &ref);
        } else {
            status = tileCache_->addBoxObstacle(bmin, bmax, &ref);
        }
        if (dtStatusSucceed(status)) {
            ++pendingRequests_;
            out.push_back(ref);
            return true;
        }
        if (!dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
            return false;
        }
        pendingRequests_ = requestLimit_;
    }
    return false;
}

bool TiledNavMesh::AddPieces(Obstacle& obstacle) {
    if (!tileCache_) {
        return true;
    }
    glm::vec3 c, h;
    CarvedBox(settings_, obstacle.center, obstacle.halfExtents, c, h);
    return AddPiece(c, h, obstacle.yaw, 0, obstacle.pieces);
}

void TiledNavMesh::RemovePieces(Obstacle& obstacle) {
    if (tileCache_) {
        for (unsigned int ref : obstacle.pieces) {
            for (int attempt = 0; attempt < 2; ++attempt) {
                if (pendingRequests_ >= requestLimit_) {
                    Update();
                }
                const dtStatus status = tileCache_->removeObstacle(ref);
                if (dtStatusSucceed(status)) {
                    ++pendingRequests_;
                    break;
                }
                if (!dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
                    break;
                }
                pendingRequests_ = requestLimit_;
            }
        }
    }
    obstacle.pieces.clear();
}

TiledNavMesh::ObstacleId TiledNavMesh::AddBoxObstacle(glm::vec3 center, glm::vec3 halfExtents,
                                                      float yawRadians) {
    halfExtents = glm::abs(halfExtents);
    if (!IsFinite(center, halfExtents, yawRadians)) {
        return 0;
    }
    Obstacle obstacle{center, halfExtents, yawRadians, {}};
    if (!AddPieces(obstacle)) {
        RemovePieces(obstacle);
        return 0;
    }
    const ObstacleId id = nextObstacle_++;
    if (nextObstacle_ == 0) {
        nextObstacle_ = 1;
    }
    obstacles_.emplace(id, std::move(obstacle));
    return id;
}

bool TiledNavMesh::MoveBoxObstacle(ObstacleId id, glm::vec3 center, glm::vec3 halfExtents, float yawRadians) {
    auto it = obstacles_.find(id);
    if (it == obstacles_.end()) {
        return false;
    }
    halfExtents = glm::abs(halfExtents);
    if (it->second.queued) {
        it->second.queued = false;
        std::erase(queue_, id);
    }
    RemovePieces(it->second);
    if (!IsFinite(center, halfExtents, yawRadians)) {
        obstacles_.erase(it);
        return false;
    }
    it->second.center = center;
    it->second.halfExtents = halfExtents;
    it->second.yaw = yawRadians;
    if (!AddPieces(it->second)) {
        RemovePieces(it->second);
        obstacles_.erase(it);
        return false;
    }
    return true;
}

bool TiledNavMesh::RemoveObstacle(ObstacleId id) {
    auto it = obstacles_.find(id);
    if (it == obstacles_.end()) {
        return false;
    }
    if (it->second.queued) {
        std::erase(queue_, id);
    }
    RemovePieces(it->second);
    obstacles_.erase(it);
    return true;
}

bool TiledNavMesh::QueueMove(ObstacleId id, glm::vec3 center, glm::vec3 halfExtents, float yawRadians) {
    auto it = obstacles_.find(id);
    halfExtents = glm::abs(halfExtents);
    if (it == obstacles_.end() || !IsFinite(center, halfExtents, yawRadians)) {
        return false;
    }
    Obstacle& obstacle = it->second;
    obstacle.nextCenter = center;
    obstacle.nextHalfExtents = halfExtents;
    obstacle.nextYaw = yawRadians;
    if (!tileCache_) {
        obstacle.queued = true;
        AdoptQueued(id, obstacle);
    } else if (!obstacle.queued) {
        obstacle.queued = true;
        queue_.push_back(id);
    }
    return true;
}

void TiledNavMesh::AdoptQueued(ObstacleId id, Obstacle& obstacle) {
    obstacle.center = obstacle.nextCenter;
    obstacle.halfExtents = obstacle.nextHalfExtents;
    obstacle.yaw = obstacle.nextYaw;
    obstacle.queued = false;
    if (!queue_.empty()) {
        std::erase(queue_, id);
    }
}

int TiledNavMesh::TilesOfQueuedMove(const Obstacle& obstacle) const {
    dtCompressedTileRef tiles[2 * 64];
    int count = 0;
    const glm::vec3 centers[2] = {obstacle.center, obstacle.nextCenter};
    const glm::vec3 halves[2] = {obstacle.halfExtents, obstacle.nextHalfExtents};
    const float yaws[2] = {obstacle.yaw, obstacle.nextYaw};
    for (int k = 0; k < 2; ++k) {
        glm::vec3 c, h;
        CarvedBox(settings_, centers[k], halves[k], c, h);
        float bmin[3], bmax[3];
        ObstacleBounds(c, h, IsOriented(yaws[k]), bmin, bmax);
        dtCompressedTileRef touched[64];
        int n = 0;
        tileCache_->queryTiles(bmin, bmax, touched, &n, 64);
        const int before = count;
        // A tile under both boxes is rebuilt once.
        for (int i = 0; i < n; ++i) {
            if (std::find(tiles, tiles + before, touched[i]) == tiles + before) {
                tiles[count++] = touched[i];
            }
        }
    }
    return count;
}

void TiledNavMesh::CarveQueuedMoves(float tilesPerCall, float maxDebt) {
    if (!tileCache_) {
        return;
    }
    tilesPerCall = std::max(tilesPerCall, 0.0f);
    // Unspent budget is not saved up beyond one call's worth, so a burst of moves after a rest
    // still spreads out.
    carveBudget_ = std::min(carveBudget_ + tilesPerCall, tilesPerCall);
    while (!queue_.empty() && carveBudget_ >= 0.0f) {
        const ObstacleId id = queue_.front();
        queue_.erase(queue_.begin());
        auto it = obstacles_.find(id);
        if (it == obstacles_.end()) {
            continue;
        }
        Obstacle& obstacle = it->second;
        const int tiles = TilesOfQueuedMove(obstacle);
        RemovePieces(obstacle);
        AdoptQueued(id, obstacle);
        if (!AddPieces(obstacle)) {
            // Out of obstacle slots: the owner sees its obstacle gone and adds it afresh.
            RemovePieces(obstacle);
            obstacles_.erase(it);
        }
        carveBudget_ = std::max(carveBudget_ - static_cast<float>(tiles), -std::max(maxDebt, 0.0f));
    }
    Update();
}

long TiledNavMesh::tileBuildCount() const {
    return helpers_->process.builds;
}

void TiledNavMesh::Update() {
    if (!tileCache_ || pendingRequests_ == 0) {
        return;
    }
    // Each update call rebuilds one touched tile; the bound only guards against a stuck cache.
    bool upToDate = false;
    for (int i = 0; i < 4096 && !upToDate; ++i) {
        tileCache_->update(0.0f, navMesh_, &upToDate);
    }
    pendingRequests_ = 0;
    ++revision_;
}

bool TiledNavMesh::FindNearest(glm::vec3 point, Location& out) {
    return FindNearest(point, settings_.queryHalfExtents, out);
}

bool TiledNavMesh::FindNearest(glm::vec3 point, glm::vec3 halfExtents, Location& out) {
    out = Location{};
    if (!query_ || !std::isfinite(point.x + point.y + point.z)) {
        return false;
    }
    Update();
    const float p[3] = {point.x, point.y, point.z};
    const float e[3] = {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    // The same question to the same polygons has the same answer; compared bit for bit, so
    // that even a -0 asks afresh.
    NearestAsked& last = lastNearest_;
    if (last.valid && last.revision == revision_ && std::memcmp(last.point, p, sizeof p) == 0 &&
        std::memcmp(last.halfExtents, e, sizeof e) == 0) {
        out = last.found ? last.at : Location{};
        return last.found;
    }
    dtPolyRef ref = 0;
    float nearest[3];
    const bool found =
        dtStatusSucceed(query_->findNearestPoly(p, e, filter_.get(), &ref, nearest)) && ref != 0;
    if (found) {
        out.poly = ref;
        out.position = glm::vec3(nearest[0], nearest[1], nearest[2]);
    }
    std::memcpy(last.point, p, sizeof p);
    std::memcpy(last.halfExtents, e, sizeof e);
    last.revision = revision_;
    last.valid = true;
    last.found = found;
    last.at = out;
    return found;
}

NavMeshPathStatus TiledNavMesh::CalculatePath(glm::vec3 from, glm::vec3 to, NavMeshPath& path) {
    path.ClearCorners();
    Location start, end;
    if (!FindNearest(from, start) || !FindNearest(to, end)) {
        return NavMeshPathStatus::PathInvalid;
    }
    return CalculatePath(start, end, path);
}

NavMeshPathStatus TiledNavMesh::FindCorridor(const Location& from, const Location& to,
                                             std::vector<std::uint32_t>& polys, int& count, glm::vec3& end) {
    count = 0;
    end = to.position;
    if (!query_ || !navMesh_->isValidPolyRef(from.poly) || !navMesh_->isValidPolyRef(to.poly)) {
        return NavMeshPathStatus::PathInvalid;
    }
    if (polys.size() < static_cast<size_t>(kMaxPathPolys)) {
        polys.resize(kMaxPathPolys);
    }
    const float spos[3] = {from.position.x, from.position.y, from.position.z};
    const float epos[3] = {to.position.x, to.position.y, to.position.z};
    int npolys = 0;
    const dtStatus status =
        query_->findPath(from.poly, to.poly, spos, epos, filter_.get(), polys.data(), &npolys, kMaxPathPolys);
    if (dtStatusFailed(status) || npolys <= 0) {
        return NavMeshPathStatus::PathInvalid;
    }
    count = npolys;
    if (polys[npolys - 1] == to.poly) {
        return NavMeshPathStatus::PathComplete;
    }
    // Detour ends a partial path in the polygon its search rated best; walk to that polygon's
    // point nearest the target.
    float closest[3];
    if (dtStatusSucceed(query_->closestPointOnPoly(polys[npolys - 1], epos, closest, nullptr))) {
        end = glm::vec3(closest[0], closest[1], closest[2]);
    }
    return NavMeshPathStatus::PathPartial;
}

NavMeshPathStatus TiledNavMesh::CalculatePath(const Location& from, const Location& to, NavMeshPath& path) {
    path.ClearCorners();
    glm::vec3 end;
    const NavMeshPathStatus result = FindCorridor(from, to, polyScratch_, polyCount_, end);
    if (result == NavMeshPathStatus::PathInvalid) {
        return result;
    }
    const float spos[3] = {from.position.x, from.position.y, from.position.z};
    const float epos[3] = {end.x, end.y, end.z};
    float straight[kMaxCorners * 3];
    int ncorners = 0;
    query_->findStraightPath(spos, epos, polyScratch_.data(), polyCount_, straight, nullptr, nullptr,
                             &ncorners, kMaxCorners);
    auto& corners = path.mutableCorners();
    corners.reserve(static_cast<size_t>(ncorners));
    for (int i = 0; i < ncorners; ++i) {
        corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    }
    path.Set(result);
    return result;
}

}  // namespace platform
