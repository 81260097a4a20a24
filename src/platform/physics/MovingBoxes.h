// The broadphase boxes of the bodies a step may move (kinematic, dynamic and trigger bodies), side
// by side in one array sorted along x, so that a short ray reads the few boxes in its slab of the
// world instead of walking Bullet's tree of moving bodies from its root through scattered nodes.
// Every box is read again from its leaf at the first query after a step; a body whose leaf
// changes between steps is read again alone.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <cstdint>
#include <vector>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

struct btDbvtProxy;

namespace platform {

class MovingBoxes {
public:
    MovingBoxes();

    /// The body in slot (any index below a few million) entered the broadphase as proxy.
    void Join(uint32_t slot, const btDbvtProxy* proxy);
    /// The body in slot is about to leave the broadphase; a slot not held is ignored.
    void Leave(uint32_t slot);
    /// The leaf of the body in slot changed outside a step; a slot not held is ignored.
    void Touch(uint32_t slot);
    /// A step ran: any leaf may have changed.
    void Stepped() { stale_ = true; }
    /// How many bodies are held.
    std::size_t Size() const { return items_.size(); }

    /// Calls visit(proxy, volume) once for each held body whose box as of now meets the box lo..hi
    /// along x and z (both ends included), and maybe for some others, in no particular order; volume
    /// is a copy of the body's leaf volume.
    template <class Visit>
    void Query(const btVector3& lo, const btVector3& hi, Visit&& visit) {
        if (stale_ || unsorted_)
            Refresh();
        const Ranges r{lo.x(), hi.x(), lo.z(), hi.z()};
        for (std::size_t b = 0; b < wideBlocks_.size(); ++b)
            Visit4(wideBlocks_[b], r, wide_.data() + 4 * b, visit);
        // Every narrow box that reaches lo.x starts after lo.x - narrow_.
        const uint32_t first = starts_[Bucket(lo.x() - narrow_)] / 4;
        const uint32_t end = (starts_[Bucket(hi.x()) + 1] + 3) / 4;
        for (uint32_t b = first; b < end; ++b)
            Visit4(blocks_[b], r, order_.data() + 4 * b, visit);
    }

private:
    struct Item {
        btDbvtVolume volume;  // the leaf's, or an empty one
        uint32_t slot;
        btScalar MinX() const { return volume.Mins().x(); }
        btScalar MaxX() const { return volume.Maxs().x(); }
    };
    // Four boxes' extents along x and z, a cache line, tested at once.
    struct alignas(64) Block {
        float minX[4], maxX[4], minZ[4], maxZ[4];
    };
    struct Ranges {
        float loX, hiX, loZ, hiZ;
    };
    // items: the indices in items_ of the block's four boxes.
    template <class Visit>
    void Visit4(const Block& k, const Ranges& r, const uint32_t* items, Visit& visit) const {
#if defined(__SSE__)
        const __m128 x = _mm_and_ps(_mm_cmple_ps(_mm_load_ps(k.minX), _mm_set1_ps(r.hiX)),
                                    _mm_cmpge_ps(_mm_load_ps(k.maxX), _mm_set1_ps(r.loX)));
        const __m128 z = _mm_and_ps(_mm_cmple_ps(_mm_load_ps(k.minZ), _mm_set1_ps(r.hiZ)),
                                    _mm_cmpge_ps(_mm_load_ps(k.maxZ), _mm_set1_ps(r.loZ)));
        unsigned bits = static_cast<unsigned>(_mm_movemask_ps(_mm_and_ps(x, z)));
#else
        unsigned bits = 0;
        for (unsigned j = 0; j < 4; ++j)
            bits |= unsigned((k.minX[j] <= r.hiX) & (k.maxX[j] >= r.loX) & (k.minZ[j] <= r.hiZ) &
                             (k.maxZ[j] >= r.loZ))
                    << j;
#endif
        for (; bits; bits &= bits - 1) {
            const Item& item = items_[items[__builtin_ctz(bits)]];
            visit(proxies_[item.slot], item.volume);
        }
    }
    // Monotonic in x, so that boxes sorted by their low x are sorted by their bucket.
    uint32_t Bucket(btScalar x) const {
        const btScalar t = (x - origin_) * inverseBucket_;
        if (!(t > 0))
            return 0;
        if (t >= btScalar(buckets_ - 1))
            return buckets_ - 1;
        return static_cast<uint32_t>(t);
    }
    static void Read(Item& item, const btDbvtNode* leaf);
    static bool Empty(const Item& item);
    bool Narrow(const Item& item) const;
    static void Put(Block& block, unsigned lane, const Item& item);
    /// Reads every box again after a step, sorts them along x and lays out the blocks and buckets.
    void Refresh();

    static constexpr uint32_t kNone = UINT32_MAX;
    std::vector<Item> items_;                  // sorted by minX once refreshed
    std::vector<const btDbvtProxy*> proxies_;  // by slot
    std::vector<uint32_t> where_;              // index in items_ by slot, or kNone
    std::vector<const btDbvtNode*> leaves_;    // scratch of Refresh
    // The narrow boxes in the order of items_ (the others empty there), four to a block, and the
    // index in items_ of each box (0 for an empty one, which meets nothing).
    std::vector<Block> blocks_;
    std::vector<uint32_t> order_;
    // The boxes wider than narrow_ along x, in blocks of their own, and their indices.
    std::vector<Block> wideBlocks_;
    std::vector<uint32_t> wide_;
    // The first box of each bucket of low x (and the number of boxes at the end).
    std::vector<uint32_t> starts_;
    btScalar origin_ = 0, inverseBucket_ = 1;
    // The widest box held in blocks_, the largest |x| any of them reaches, and the slab's reach to
    // the left made of them.
    btScalar widest_ = 0, farthest_ = 0, narrow_ = 0;
    uint32_t buckets_ = 1;
    bool stale_ = false, unsorted_ = false;
};

}  // namespace platform
