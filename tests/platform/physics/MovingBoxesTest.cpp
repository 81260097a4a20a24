// The moving bodies' flat boxes on their own, over a bare broadphase: every query must offer each
// body whose leaf it meets along x and z (others may come too, none twice), through buckets,
// wide bodies, touches between steps and steps that move everything.
#include "platform/physics/MovingBoxes.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace platform {
namespace {

struct Box {
    btVector3 lo, hi;
};

// Kinematic objects in a bare broadphase, their slots their indices; the boxes' leaves are as
// given (no margins added) when made, and as Bullet enlarges them when moved.
class BoxesFixture {
public:
    ~BoxesFixture() {
        for (auto& o : objects_)
            if (o->getBroadphaseHandle())
                broadphase_.destroyProxy(o->getBroadphaseHandle(), nullptr);
    }
    uint32_t Add(Box box) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        object->setBroadphaseHandle(
            broadphase_.createProxy(box.lo, box.hi, BOX_SHAPE_PROXYTYPE, object.get(), 1, -1, nullptr));
        objects_.push_back(std::move(object));
        const uint32_t slot = static_cast<uint32_t>(objects_.size() - 1);
        boxes.Join(slot, Proxy(slot));
        return slot;
    }
    // The body of a slot that left comes back at box.
    void Return(uint32_t slot, Box box) {
        objects_[slot]->setBroadphaseHandle(broadphase_.createProxy(box.lo, box.hi, BOX_SHAPE_PROXYTYPE,
                                                                    objects_[slot].get(), 1, -1, nullptr));
        boxes.Join(slot, Proxy(slot));
    }
    void Move(uint32_t slot, Box box) { broadphase_.setAabb(Proxy(slot), box.lo, box.hi, nullptr); }
    void Remove(uint32_t slot) {
        boxes.Leave(slot);
        broadphase_.destroyProxy(Proxy(slot), nullptr);
        objects_[slot]->setBroadphaseHandle(nullptr);
    }
    btDbvtProxy* Proxy(uint32_t slot) const {
        return static_cast<btDbvtProxy*>(objects_[slot]->getBroadphaseHandle());
    }

    // Checks one query against every live leaf; returns how many the query had to offer.
    std::size_t Check(Box query) {
        std::vector<const btDbvtProxy*> offered;
        boxes.Query(query.lo, query.hi, [&](const btDbvtProxy* p, const btDbvtVolume& v) {
            offered.push_back(p);
            EXPECT_TRUE(v.Mins() == p->leaf->volume.Mins() && v.Maxs() == p->leaf->volume.Maxs())
                << "not the leaf's volume";
        });
        std::vector<const btDbvtProxy*> sorted = offered;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a body offered twice";
        std::size_t expected = 0;
        for (uint32_t slot = 0; slot < objects_.size(); ++slot) {
            const btDbvtProxy* p = Proxy(slot);
            if (!p)
                continue;
            const btDbvtVolume& v = p->leaf->volume;
            const bool meets = v.Mins().x() <= query.hi.x() && v.Maxs().x() >= query.lo.x() &&
                               v.Mins().z() <= query.hi.z() && v.Maxs().z() >= query.lo.z();
            if (!meets)
                continue;
            ++expected;
            EXPECT_TRUE(std::binary_search(sorted.begin(), sorted.end(), p))
                << "body " << slot << " left out";
        }
        for (const btDbvtProxy* p : offered)
            EXPECT_TRUE(std::any_of(objects_.begin(), objects_.end(), [p](const auto& o) {
                return o->getBroadphaseHandle() == p;
            })) << "a body no longer held";
        return expected;
    }

    MovingBoxes boxes;

private:
    btDbvtBroadphase broadphase_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

// The first box starts the buckets at x = 0, so with quarter-metre buckets whole metres are borders.
TEST(MovingBoxesTest, AQueryIsOfferedEveryBoxItMeetsAcrossBucketsAndWideBoxes) {
    BoxesFixture f;
    const std::vector<Box> boxes = {
        {{0, 0, 0}, {0.5f, 2, 0.5f}},      // the first bucket's start
        {{1.5f, 0, 1}, {2, 2, 1.5f}},      // ends on the border x = 2
        {{2, 0, 1}, {2.5f, 2, 1.5f}},      // starts on it
        {{5.6f, 0, 0}, {6.6f, 2, 1}},      // the widest narrow box, reaching into the next bucket
        {{-30, 0, 5}, {30, 1, 6}},         // a zone wider than any slab, starting far to the left
        {{10, 0, 10}, {10, 0, 10}},        // a point
        {{20, 0, 20}, {20.4f, 2, 20.4f}},  // the last
        {{3, 0, -4}, {3.5f, 2, -3.5f}},    // out of the others' rows
    };
    for (const Box& b : boxes)
        f.Add(b);

    struct Query {
        std::string name;
        Box box;
        std::size_t count;  // boxes it meets
    };
    const std::vector<Query> queries = {
        {"ending on the border the second box ends on", {{1.2f, 1, 1.2f}, {2, 1, 1.2f}}, 2},
        {"starting on that border", {{2, 1, 1.2f}, {2.3f, 1, 1.2f}}, 2},
        {"just short of it", {{1.2f, 1, 1.2f}, {1.999f, 1, 1.2f}}, 1},
        {"the widest box's far end, a bucket on", {{6.6f, 1, 0.5f}, {6.9f, 1, 0.5f}}, 1},
        {"just past it", {{6.601f, 1, 0.5f}, {6.9f, 1, 0.5f}}, 0},
        {"inside the zone far from its start", {{25, 0.5f, 5.5f}, {25.5f, 0.5f, 5.5f}}, 1},
        {"on the point", {{9.5f, 0, 9.5f}, {10, 0, 10}}, 1},
        {"the last, ending beyond every bucket", {{20.2f, 1, 20.2f}, {40, 1, 20.2f}}, 1},
        {"before the first bucket, touching the first box", {{-3, 1, 0.2f}, {0, 1, 0.2f}}, 1},
        {"over the slab of a box in another row", {{3, 1, 1}, {3.4f, 1, 1.2f}}, 0},
        {"in that row", {{3, 1, -3.8f}, {3.4f, 1, -3.8f}}, 1},
        {"far off", {{100, 1, 100}, {101, 1, 101}}, 0},
    };
    for (const Query& q : queries) {
        SCOPED_TRACE(q.name);
        EXPECT_EQ(f.Check(q.box), q.count);
    }
}

TEST(MovingBoxesTest, TouchesBetweenStepsAndStepsKeepEveryBoxFound) {
    BoxesFixture f;
    std::vector<uint32_t> crowd;
    for (int i = 0; i < 120; ++i)
        crowd.push_back(f.Add({{float(i % 12) * 1.3f, 0, float(i / 12) * 1.3f},
                               {float(i % 12) * 1.3f + 1, 2, float(i / 12) * 1.3f + 1}}));
    const uint32_t zone = f.Add({{-2, 0, -2}, {3, 1, 3}});
    auto lattice = [&f] {
        std::size_t met = 0;
        for (float x = -3; x < 18; x += 0.45f)
            for (float z = -3; z < 16; z += 0.7f)
                met += f.Check({{x, 1, z}, {x + 0.5f, 1, z + 0.3f}});
        return met;
    };
    EXPECT_GT(lattice(), 300u);

    std::mt19937 random(9);
    std::uniform_real_distribution<float> shift(-0.4f, 0.4f);
    auto nudge = [&](uint32_t slot) {
        const btDbvtVolume v = f.Proxy(slot)->leaf->volume;
        const btVector3 by(shift(random), 0, shift(random));
        f.Move(slot, {v.Mins() + by, v.Maxs() + by});
    };
    // A body carried across the crowd and back, touched each time: out of order, then in place.
    f.Move(crowd[5], {{14, 0, 12}, {15, 2, 13}});
    f.boxes.Touch(crowd[5]);
    lattice();
    f.Move(crowd[5], {{14.2f, 0, 12}, {15.2f, 2, 13}});
    f.boxes.Touch(crowd[5]);
    lattice();
    // A narrow body grown wide, and the zone shrunk narrow.
    f.Move(crowd[7], {{0, 0, 20}, {16, 1, 21}});
    f.boxes.Touch(crowd[7]);
    f.Move(zone, {{-2, 0, -2}, {-1.5f, 1, -1.5f}});
    f.boxes.Touch(zone);
    EXPECT_EQ(f.Check({{12, 1, 20.5f}, {12.2f, 1, 20.5f}}), 1u);
    // Grown wide where it stands: its place in the order stays.
    const btDbvtVolume standing = f.Proxy(crowd[9])->leaf->volume;
    f.Move(crowd[9], {standing.Mins(), standing.Maxs() + btVector3(8, 0, 0)});
    f.boxes.Touch(crowd[9]);
    EXPECT_GE(f.Check({standing.Maxs() + btVector3(6, -1, 0), standing.Maxs() + btVector3(6.2f, -1, 0)}), 1u);
    lattice();
    // Many steps of the whole crowd shuffling, each followed by a few touched moves.
    for (int step = 0; step < 8; ++step) {
        for (uint32_t slot : crowd)
            nudge(slot);
        f.boxes.Stepped();
        lattice();
        for (int k = 0; k < 5; ++k) {
            nudge(crowd[(step * 7 + k * 13) % crowd.size()]);
            f.boxes.Touch(crowd[(step * 7 + k * 13) % crowd.size()]);
        }
        lattice();
    }
    // Bodies leaving, one coming back elsewhere and a new one joining.
    f.Remove(crowd[0]);
    f.Remove(crowd[60]);
    // Each leaving body's place is taken by another one: touched at once, before any query.
    for (uint32_t slot : crowd)
        if (slot != crowd[0] && slot != crowd[60]) {
            nudge(slot);
            f.boxes.Touch(slot);
        }
    lattice();
    f.Return(crowd[0], {{30, 0, 30}, {30.5f, 2, 30.5f}});
    EXPECT_EQ(f.Check({{30.2f, 1, 30.2f}, {30.3f, 1, 30.2f}}), 1u);
    f.Add({{5, 0, 5}, {5.5f, 2, 5.5f}});
    EXPECT_GE(f.Check({{5.2f, 1, 5.2f}, {5.3f, 1, 5.2f}}), 1u);
    lattice();
    f.boxes.Stepped();
    EXPECT_GT(lattice(), 300u);
}

}  // namespace
}  // namespace platform
