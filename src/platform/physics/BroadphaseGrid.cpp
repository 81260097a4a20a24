#include "platform/physics/BroadphaseGrid.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <algorithm>
#include <limits>

namespace platform {

namespace {

// A bullet's ray in a frame stays within a cell or two.
constexpr btScalar kCellSize = 2;
// Larger worlds get larger cells rather than a grid that outgrows its use.
constexpr int kMaxCellsPerAxis = 128;
// A body over more cells than this goes to the list every reader tests.
constexpr int kMaxCellsPerBody = 16;
// More changed bodies than this between builds, and rebuilding is cheaper than testing them.
constexpr std::size_t kMaxTouched = 32;

}  // namespace

BroadphaseGrid::BroadphaseGrid() {
    // Room for a level's bodies from the start, so that building allocates only in a larger world.
    members_.reserve(1024);
    items_.reserve(1024);
    spans_.reserve(1024);
    entries_.reserve(4096);
    starts_.reserve(4096);
    wide_.reserve(64);
    wideLanes_.reserve(16);
    touched_.reserve(kMaxTouched);
    moved_.reserve(kMaxTouched);
}

bool BroadphaseGrid::Holds(const btCollisionObject& object) {
    return object.isStaticObject() && !object.isKinematicObject();
}

void BroadphaseGrid::Join(const btCollisionObject& object) {
    if (const auto* proxy = static_cast<const btDbvtProxy*>(object.getBroadphaseHandle()))
        members_.push_back(proxy);
}

void BroadphaseGrid::Leave(const btCollisionObject& object) {
    auto listed = std::find(members_.begin(), members_.end(), object.getBroadphaseHandle());
    if (listed == members_.end())
        return;
    *listed = members_.back();
    members_.pop_back();
}

BroadphaseGrid::Span BroadphaseGrid::SpanOf(const btDbvtVolume& v) const {
    return Span{Column(v.Mins().x()), Column(v.Maxs().x()), Row(v.Mins().z()), Row(v.Maxs().z())};
}

void BroadphaseGrid::Build() {
    stale_ = false;
    touched_.clear();
    moved_.clear();
    items_.clear();
    wide_.clear();
    wideLanes_.clear();
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (const btDbvtProxy* proxy : members_) {
        // A disabled body is found by no query until it is enabled, which touches it.
        if (proxy->m_collisionFilterGroup == 0 || !proxy->leaf)
            continue;
        items_.push_back(Entry{proxy->leaf->volume, proxy});
        Entry& item = items_.back();
        Merge(proxy->leaf->volume, btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax), item.volume);
        lo.setMin(item.volume.Mins());
        hi.setMax(item.volume.Maxs());
    }
    columns_ = rows_ = 0;
    starts_.assign(1, 0);
    if (items_.empty())
        return;
    const btScalar extent = std::max(hi.x() - lo.x(), hi.z() - lo.z());
    const btScalar cell = std::max(kCellSize, extent / btScalar(kMaxCellsPerAxis - 1));
    inverseCell_ = 1 / cell;
    originX_ = lo.x();
    originZ_ = lo.z();
    columns_ = std::min(static_cast<int>((hi.x() - lo.x()) * inverseCell_) + 1, kMaxCellsPerAxis);
    rows_ = std::min(static_cast<int>((hi.z() - lo.z()) * inverseCell_) + 1, kMaxCellsPerAxis);

    // Counted, then laid out cell by cell.
    const std::size_t cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    const std::size_t columns = static_cast<std::size_t>(columns_);
    starts_.assign(cells + 1, 0);
    std::size_t kept = 0;
    spans_.clear();
    for (const Entry& item : items_) {
        const Span span = SpanOf(item.volume);
        if ((span.x1 - span.x0 + 1) * (span.z1 - span.z0 + 1) > kMaxCellsPerBody) {
            wide_.push_back(item);
            continue;
        }
        items_[kept++] = item;
        spans_.push_back(span);
        for (int z = span.z0; z <= span.z1; ++z)
            for (int x = span.x0; x <= span.x1; ++x)
                ++starts_[static_cast<std::size_t>(z) * columns + static_cast<std::size_t>(x) + 1];
    }
    for (std::size_t c = 0; c < cells; ++c)
        starts_[c + 1] += starts_[c];
    // Only grown: every place in use is written below.
    if (entries_.size() < starts_[cells])
        entries_.resize(starts_[cells]);
    // Each cell's next free place, kept in the starts until they are put back below.
    for (std::size_t i = 0; i < kept; ++i) {
        const Span& span = spans_[i];
        for (int z = span.z0; z <= span.z1; ++z)
            for (int x = span.x0; x <= span.x1; ++x)
                entries_[starts_[static_cast<std::size_t>(z) * columns + static_cast<std::size_t>(x)]++] =
                    items_[i];
    }
    for (std::size_t c = cells; c > 0; --c)
        starts_[c] = starts_[c - 1];
    starts_[0] = 0;

    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    wideLanes_.resize((wide_.size() + 3) / 4);
    for (std::size_t i = 0; i < 4 * wideLanes_.size(); ++i) {
        Lanes& k = wideLanes_[i / 4];
        const std::size_t j = i % 4;
        const bool held = i < wide_.size();
        const btVector3 lo = held ? wide_[i].volume.Mins() : btVector3(kInfinity, kInfinity, kInfinity);
        const btVector3 hi = held ? wide_[i].volume.Maxs() : -btVector3(kInfinity, kInfinity, kInfinity);
        k.minX[j] = lo.x();
        k.maxX[j] = hi.x();
        k.minY[j] = lo.y();
        k.maxY[j] = hi.y();
        k.minZ[j] = lo.z();
        k.maxZ[j] = hi.z();
    }
}

void BroadphaseGrid::Touch(const btCollisionObject& object, bool inBroadphase) {
    if (stale_)
        return;
    const auto* proxy = static_cast<const btDbvtProxy*>(object.getBroadphaseHandle());
    if (proxy && std::find(touched_.begin(), touched_.end(), proxy) == touched_.end())
        touched_.push_back(proxy);
    auto listed = std::find(moved_.begin(), moved_.end(), &object);
    if (!inBroadphase) {
        if (listed != moved_.end())
            moved_.erase(listed);
    } else if (listed == moved_.end()) {
        moved_.push_back(&object);
    }
    if (touched_.size() >= kMaxTouched || moved_.size() >= kMaxTouched)
        stale_ = true;
}

}  // namespace platform
