#include "platform/physics/MovingBoxes.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// A bullet's ray in a frame spans a few buckets; a crowd puts several bodies in a metre of x.
constexpr btScalar kBucketSize = 0.25f;
constexpr uint32_t kMaxBuckets = 1024;
// Boxes wider than this along x (zones, large crates) are tested apart, so that they do not widen
// every ray's slab.
constexpr btScalar kWide = 1.5f;
constexpr btScalar kInfinity = std::numeric_limits<btScalar>::infinity();

bool Finite(btScalar v) {
    return std::abs(v) < kInfinity;
}

}  // namespace

MovingBoxes::MovingBoxes() {
    // Room for a level's bodies from the start, so that only a larger world allocates.
    constexpr std::size_t kBodies = 1024;
    items_.reserve(kBodies);
    proxies_.reserve(4 * kBodies);
    where_.reserve(4 * kBodies);
    leaves_.reserve(kBodies);
    blocks_.reserve(kBodies / 4);
    order_.reserve(kBodies);
    wideBlocks_.reserve(16);
    wide_.reserve(64);
    starts_.reserve(kMaxBuckets + 1);
    starts_.assign(2, 0);
}

void MovingBoxes::Join(uint32_t slot, const btDbvtProxy* proxy) {
    if (slot >= where_.size()) {
        where_.resize(slot + 1, kNone);
        proxies_.resize(slot + 1, nullptr);
    }
    if (where_[slot] != kNone)
        Leave(slot);
    proxies_[slot] = proxy;
    where_[slot] = static_cast<uint32_t>(items_.size());
    items_.push_back(Item{btDbvtVolume(), slot});
    Read(items_.back(), proxy->leaf);
    unsorted_ = true;
}

void MovingBoxes::Leave(uint32_t slot) {
    if (slot >= where_.size() || where_[slot] == kNone)
        return;
    const uint32_t i = where_[slot];
    items_[i] = items_.back();
    where_[items_[i].slot] = i;
    items_.pop_back();
    where_[slot] = kNone;
    proxies_[slot] = nullptr;
    unsorted_ = true;
}

void MovingBoxes::Touch(uint32_t slot) {
    if (slot >= where_.size() || where_[slot] == kNone || stale_)
        return;  // a stale set reads every box anyway
    const uint32_t i = where_[slot];
    Item& item = items_[i];
    const Item before = item;
    Read(item, proxies_[slot]->leaf);
    if (unsorted_)
        return;
    // The sort, the buckets and the blocks still hold when the box keeps its place among its
    // neighbours, its bucket and its kind.
    const std::size_t last = items_.size() - 1;
    const bool inPlace =
        (i == 0 || items_[i - 1].MinX() <= item.MinX()) && (i == last || item.MinX() <= items_[i + 1].MinX());
    if (inPlace && Narrow(before) && Narrow(item) && Bucket(item.MinX()) == Bucket(before.MinX()))
        Put(blocks_[i / 4], i % 4, item);
    else
        unsorted_ = true;
}

void MovingBoxes::Read(Item& item, const btDbvtNode* leaf) {
    if (leaf) {
        const btDbvtVolume& v = leaf->volume;
        if (v.Mins().x() <= v.Maxs().x() && v.Mins().z() <= v.Maxs().z()) {
            item.volume = v;
            return;
        }
    }
    // Meets nothing, and sorts last.
    item.volume = btDbvtVolume::FromMM(btVector3(kInfinity, kInfinity, kInfinity),
                                       btVector3(-kInfinity, -kInfinity, -kInfinity));
}

bool MovingBoxes::Empty(const Item& item) {
    return item.MinX() == kInfinity;
}

bool MovingBoxes::Narrow(const Item& item) const {
    return Finite(item.MinX()) && Finite(item.MaxX()) && item.MaxX() - item.MinX() <= widest_ &&
           std::abs(item.MinX()) <= farthest_ && std::abs(item.MaxX()) <= farthest_;
}

void MovingBoxes::Put(Block& block, unsigned lane, const Item& item) {
    block.minX[lane] = item.volume.Mins().x();
    block.maxX[lane] = item.volume.Maxs().x();
    block.minZ[lane] = item.volume.Mins().z();
    block.maxZ[lane] = item.volume.Maxs().z();
}

void MovingBoxes::Refresh() {
    const std::size_t n = items_.size();
    bool sorted = !unsorted_;
    if (stale_) {
        // The leaves first, then their boxes: the misses of each pass overlap one another.
        leaves_.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            leaves_[i] = proxies_[items_[i].slot]->leaf;
        btScalar previous = -kInfinity;
        for (std::size_t i = 0; i < n; ++i) {
            Read(items_[i], leaves_[i]);
            sorted = sorted && !(items_[i].MinX() < previous);
            previous = items_[i].MinX();
        }
    }
    stale_ = unsorted_ = false;

    // From one step to the next the boxes barely move: nearly sorted already.
    for (std::size_t i = 1; i < n && !sorted; ++i) {
        if (!(items_[i].MinX() < items_[i - 1].MinX()))
            continue;
        const Item item = items_[i];
        std::size_t j = i;
        for (; j > 0 && item.MinX() < items_[j - 1].MinX(); --j) {
            items_[j] = items_[j - 1];
            where_[items_[j].slot] = static_cast<uint32_t>(j);
        }
        items_[j] = item;
        where_[item.slot] = static_cast<uint32_t>(j);
    }

    // Empty boxes sort last and go in no block.
    std::size_t held = n;
    while (held > 0 && Empty(items_[held - 1]))
        --held;
    std::size_t firstFinite = 0;
    while (firstFinite < held && !Finite(items_[firstFinite].MinX()))
        ++firstFinite;

    // Every box in the blocks is at most kWide across, and so lies within farthest_ of x = 0.
    buckets_ = 1;
    origin_ = 0;
    inverseBucket_ = 1;
    widest_ = kWide;
    farthest_ = 0;
    if (firstFinite < held) {
        origin_ = items_[firstFinite].MinX();
        const btScalar last = items_[held - 1].MinX();
        farthest_ = std::max(std::abs(origin_), std::abs(last) + kWide);
        const btScalar extent = last - origin_;
        if (Finite(extent)) {
            const btScalar size = std::max(kBucketSize, extent / btScalar(kMaxBuckets - 1));
            inverseBucket_ = 1 / size;
            buckets_ = std::min(static_cast<uint32_t>(extent * inverseBucket_) + 1, kMaxBuckets);
        }
    }
    // Leeway for the rounding of lo.x - narrow_ at the far end of the world.
    narrow_ = widest_ + btScalar(1e-3) + btScalar(1e-6) * farthest_;

    // The blocks and the bucket starts in one pass: starts_ first counts the boxes of each bucket.
    const Item empty{btDbvtVolume::FromMM(btVector3(kInfinity, kInfinity, kInfinity),
                                          btVector3(-kInfinity, -kInfinity, -kInfinity)),
                     0};
    const std::size_t blocks = (held + 3) / 4;
    blocks_.resize(blocks);
    order_.resize(4 * blocks);
    starts_.assign(buckets_ + 1, 0);
    wide_.clear();
    for (std::size_t i = 0; i < held; ++i) {
        const Item& item = items_[i];
        Put(blocks_[i / 4], i % 4, item);
        order_[i] = static_cast<uint32_t>(i);
        ++starts_[Bucket(item.MinX()) + 1];
        // Narrow: at most kWide across, and bounded.
        if (!(item.MaxX() - item.MinX() <= kWide))
            wide_.push_back(static_cast<uint32_t>(i));
    }
    for (uint32_t w : wide_) {
        Put(blocks_[w / 4], w % 4, empty);
        order_[w] = 0;
    }
    // Bucket is monotonic, so the sorted boxes come bucket by bucket: starts_[b] is the first box
    // whose bucket is b or later.
    for (uint32_t b = 0; b < buckets_; ++b)
        starts_[b + 1] += starts_[b];
    for (std::size_t i = held; i < 4 * blocks; ++i) {
        Put(blocks_[i / 4], i % 4, empty);
        order_[i] = 0;
    }
    const std::size_t wides = wide_.size();
    const std::size_t wideBlocks = (wides + 3) / 4;
    wideBlocks_.resize(wideBlocks);
    wide_.resize(4 * wideBlocks, 0);
    for (std::size_t w = 0; w < 4 * wideBlocks; ++w)
        Put(wideBlocks_[w / 4], w % 4, w < wides ? items_[wide_[w]] : empty);
}

}  // namespace platform
