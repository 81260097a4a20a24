// A flat grid over the ground plane (x, z) of the broadphase leaves of the static bodies (walls,
// cover, floors), so that a short ray reads the few cells its box covers instead of walking
// Bullet's tree of settled bodies from its root through scattered nodes. Built from the leaves as
// they are; a body whose leaf changes afterwards is passed over in the cells and read afresh from
// its leaf instead, until the next build.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <cstdint>
#include <span>
#include <vector>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

class btCollisionObject;
struct btDbvtProxy;

namespace platform {

class BroadphaseGrid {
public:
    /// One body in a cell: a box holding its leaf's volume, and its broadphase entry.
    struct Entry {
        btDbvtVolume volume;
        const btDbvtProxy* proxy;
    };
    /// The cells a box covers, both ends included; empty when x0 > x1.
    struct Span {
        int x0 = 0, x1 = -1, z0 = 0, z1 = -1;
    };

    /// A static body's leaf may still shrink to the body's own box in a step without anyone
    /// touching it, so each entry's volume holds both, and a reader tests the leaf itself.
    BroadphaseGrid();

    /// Whether Build must run before the grid is read.
    bool Stale() const { return stale_; }
    /// Drops what the grid holds; the next reader builds it again.
    void Invalidate() { stale_ = true; }
    /// Builds the grid from the leaves of its members.
    void Build();
    /// object, which the grid holds, entered the broadphase (Join) or is about to leave it (Leave).
    void Join(const btCollisionObject& object);
    void Leave(const btCollisionObject& object);
    /// Records that object's leaf changed or went (inBroadphase false: it left the broadphase,
    /// its entry may dangle). Too many such bodies and the grid is built again.
    void Touch(const btCollisionObject& object, bool inBroadphase);
    /// Whether object belongs in the grid: a static body (Bullet marks kinematic ones static
    /// too, but a step moves them).
    static bool Holds(const btCollisionObject& object);

    /// The cells the box from lo to hi covers; false when they are more than maxCells.
    bool Cover(const btVector3& lo, const btVector3& hi, int maxCells, Span& span) const {
        span = Span{};
        if (columns_ == 0)
            return true;
        span = Span{Column(lo.x()), Column(hi.x()), Row(lo.z()), Row(hi.z())};
        return (span.x1 - span.x0 + 1) * (span.z1 - span.z0 + 1) <= maxCells;
    }
    std::span<const Entry> Cell(int x, int z) const {
        const std::size_t c =
            static_cast<std::size_t>(z) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(x);
        return std::span<const Entry>(entries_.data() + starts_[c], starts_[c + 1] - starts_[c]);
    }
    /// Bodies too wide for the cells (a floor, a long wall): every reader tests these.
    std::span<const Entry> Wide() const { return wide_; }
    /// Calls visit(entry) for each entry of Wide() whose volume meets box, in that order.
    template <class Visit>
    void VisitWide(const btDbvtVolume& box, Visit&& visit) const {
        const btVector3& lo = box.Mins();
        const btVector3& hi = box.Maxs();
        for (std::size_t b = 0; b < wideLanes_.size(); ++b) {
            const Lanes& k = wideLanes_[b];
#if defined(__SSE__)
            auto meets = [](const float* mins, const float* maxs, float l, float h) {
                return _mm_and_ps(_mm_cmple_ps(_mm_load_ps(mins), _mm_set1_ps(h)),
                                  _mm_cmpge_ps(_mm_load_ps(maxs), _mm_set1_ps(l)));
            };
            unsigned bits = static_cast<unsigned>(_mm_movemask_ps(_mm_and_ps(
                _mm_and_ps(meets(k.minX, k.maxX, lo.x(), hi.x()), meets(k.minY, k.maxY, lo.y(), hi.y())),
                meets(k.minZ, k.maxZ, lo.z(), hi.z()))));
#else
            unsigned bits = 0;
            for (unsigned j = 0; j < 4; ++j)
                bits |= unsigned((k.minX[j] <= hi.x()) & (k.maxX[j] >= lo.x()) & (k.minY[j] <= hi.y()) &
                                 (k.maxY[j] >= lo.y()) & (k.minZ[j] <= hi.z()) & (k.maxZ[j] >= lo.z()))
                        << j;
#endif
            for (; bits; bits &= bits - 1)
                visit(wide_[4 * b + static_cast<std::size_t>(__builtin_ctz(bits))]);
        }
    }
    /// Entries a reader passes over: their bodies changed since the build.
    std::span<const btDbvtProxy* const> Touched() const {
        return touched_;
    }
    /// The changed bodies still in the broadphase, to be tested by their leaves.
    std::span<const btCollisionObject* const> Moved() const {
        return moved_;
    }

private:
    // Monotonic in v, so that two boxes that meet share a cell.
    static int CellOf(btScalar v, btScalar origin, btScalar inverse, int count) {
        const btScalar t = (v - origin) * inverse;
        if (!(t > 0))
            return 0;
        if (t >= btScalar(count - 1))
            return count - 1;
        return static_cast<int>(t);
    }
    int Column(btScalar x) const {
        return CellOf(x, originX_, inverseCell_, columns_);
    }
    int Row(btScalar z) const {
        return CellOf(z, originZ_, inverseCell_, rows_);
    }
    Span SpanOf(const btDbvtVolume& v) const;
    // Four wide entries' volumes, tested at once; lanes past the last entry meet nothing.
    struct alignas(32) Lanes {
        float minX[4], maxX[4], minY[4], maxY[4], minZ[4], maxZ[4];
    };

    bool stale_ = true;
    btScalar originX_ = 0, originZ_ = 0, inverseCell_ = 1;
    int columns_ = 0, rows_ = 0;
    std::vector<const btDbvtProxy*> members_;
    std::vector<Entry> items_;
    std::vector<Span> spans_;  // of the items in cells
    std::vector<uint32_t> starts_;
    std::vector<Entry> entries_;
    std::vector<Entry> wide_;
    std::vector<Lanes> wideLanes_;
    std::vector<const btDbvtProxy*> touched_;
    std::vector<const btCollisionObject*> moved_;
};

}  // namespace platform
