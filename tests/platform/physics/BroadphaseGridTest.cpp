// The grid of broadphase boxes on its own, over a broadphase whose boxes are placed exactly on
// the cells' borders: what a reader finds in the cells a box covers, and what it must pass over.
#include "platform/physics/BroadphaseGrid.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

struct Box {
    btVector3 lo, hi;
};

// Objects in a bare broadphase, with their boxes exactly as given (no margins added).
class GridFixture {
public:
    ~GridFixture() {
        for (auto& o : objects_)
            broadphase_.destroyProxy(o->getBroadphaseHandle(), nullptr);
    }
    btCollisionObject& Add(Box box, bool fixed) {
        auto object = std::make_unique<btCollisionObject>();
        if (fixed)
            object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        else
            object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        object->setBroadphaseHandle(
            broadphase_.createProxy(box.lo, box.hi, BOX_SHAPE_PROXYTYPE, object.get(), 1, -1, nullptr));
        objects_.push_back(std::move(object));
        pointers_.push_back(objects_.back().get());
        return *objects_.back();
    }
    void Move(btCollisionObject& object, Box box) {
        broadphase_.setAabb(object.getBroadphaseHandle(), box.lo, box.hi, nullptr);
    }
    std::span<btCollisionObject* const> All() const { return pointers_; }
    // Makes every object of the grid's kind a member, and builds it.
    void Fill(BroadphaseGrid& grid) const {
        for (btCollisionObject* o : pointers_)
            if (grid.Holds(*o))
                grid.Join(*o);
        grid.Build();
    }

    // The distinct objects a reader of the grid meets for a query box, or false when the box
    // covers too many cells.
    static bool Found(const BroadphaseGrid& grid, Box query, int maxCells, std::vector<const void*>& found) {
        found.clear();
        BroadphaseGrid::Span span;
        if (!grid.Cover(query.lo, query.hi, maxCells, span))
            return false;
        const btDbvtVolume box = btDbvtVolume::FromMM(query.lo, query.hi);
        for (int z = span.z0; z <= span.z1; ++z)
            for (int x = span.x0; x <= span.x1; ++x)
                for (const BroadphaseGrid::Entry& e : grid.Cell(x, z))
                    if (Intersect(e.volume, box))
                        found.push_back(e.proxy->m_clientObject);
        grid.VisitWide(box, [&](const BroadphaseGrid::Entry& e) {
            EXPECT_TRUE(Intersect(e.volume, box)) << "a wide entry the box misses";
            found.push_back(e.proxy->m_clientObject);
        });
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return true;
    }

private:
    btDbvtBroadphase broadphase_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::vector<btCollisionObject*> pointers_;
};

// The first box starts the grid at x = z = 0, so with 2 m cells the borders are at even metres.
TEST(BroadphaseGridTest, ABoxFindsEveryBodyWhoseBoxItMeetsAcrossCellBorders) {
    GridFixture f;
    const std::vector<Box> boxes = {
        {{0, 0, 0}, {0.5f, 1, 0.5f}},        // the grid's corner
        {{1.5f, 0, 1}, {2, 1, 1.5f}},        // ends on the border x = 2
        {{2, 0, 1}, {2.5f, 1, 1.5f}},        // starts on it
        {{3.9f, 0, 3.9f}, {4.1f, 1, 4.1f}},  // over the corner of four cells
        {{0, -1, 0}, {40, 0, 40}},           // a floor over every cell: the wide list
        {{6, 0, 1}, {13.9f, 1, 2.5f}},       // a wall over eight cells
        {{20, 0, 20}, {20, 1, 20}},          // a point on a corner of four cells
    };
    for (const Box& b : boxes)
        f.Add(b, true);
    BroadphaseGrid grid;
    EXPECT_TRUE(grid.Stale());
    f.Fill(grid);
    EXPECT_FALSE(grid.Stale());
    ASSERT_EQ(grid.Wide().size(), 1u);
    EXPECT_EQ(grid.Wide()[0].proxy->m_clientObject, f.All()[4]);

    struct Query {
        std::string name;
        Box box;
        std::size_t count;  // bodies whose boxes it meets
    };
    const std::vector<Query> queries = {
        {"ending on the border the second box ends on", {{1.2f, 0.5f, 1.2f}, {2, 0.6f, 1.2f}}, 2},
        {"starting on that border", {{2, 0.5f, 1.2f}, {2.3f, 0.6f, 1.2f}}, 2},
        {"a point on the border", {{2, 0.5f, 1.2f}, {2, 0.5f, 1.2f}}, 2},
        {"just short of the border", {{1.2f, 0.5f, 1.2f}, {1.999f, 0.6f, 1.2f}}, 1},
        {"over the corner of four cells", {{3.95f, 0.5f, 4.05f}, {4.05f, 0.5f, 4.05f}}, 1},
        {"touching the point body", {{19, 0.5f, 19}, {20, 1, 20}}, 1},
        {"along the wall", {{7, 0.5f, 2.5f}, {8.5f, 0.5f, 2.5f}}, 1},
        {"down onto the floor", {{30.5f, -0.5f, 30.5f}, {30.5f, 0.5f, 30.5f}}, 1},
        {"off the grid, beyond the floor", {{45, 0.5f, 45}, {46, 0.5f, 46}}, 0},
        {"before the grid's start, touching its first box", {{-3, 0.5f, -3}, {0, 0.5f, 0}}, 1},
    };
    std::vector<const void*> found;
    for (const Query& q : queries) {
        SCOPED_TRACE(q.name);
        ASSERT_TRUE(GridFixture::Found(grid, q.box, 4, found));
        std::vector<const void*> expected;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (Intersect(btDbvtVolume::FromMM(boxes[i].lo, boxes[i].hi),
                          btDbvtVolume::FromMM(q.box.lo, q.box.hi)))
                expected.push_back(f.All()[i]);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected.size(), q.count);
        EXPECT_EQ(found, expected);
    }
    // A box over more cells than asked for is left to the trees.
    EXPECT_FALSE(GridFixture::Found(grid, {{0.5f, 0.5f, 0.5f}, {5, 0.5f, 0.5f}}, 2, found));
}

// More wide bodies than one block of them: floors at two heights, walls along both axes.
TEST(BroadphaseGridTest, EveryWideBodyABoxMeetsIsFoundWhateverItsPlaceInTheList) {
    GridFixture f;
    const std::vector<Box> boxes = {
        {{0, -1, 0}, {40, 0, 40}},    // the floor
        {{0, 3, 0}, {40, 3.2f, 40}},  // a roof
        {{0, 0, 0}, {40, 3, 0.5f}},   // walls round the floor
        {{0, 0, 39.5f}, {40, 3, 40}}, {{0, 0, 0}, {0.5f, 3, 40}},
        {{39.5f, 0, 0}, {40, 3, 40}}, {{10, 0, 10}, {10.5f, 1, 10.5f}},  // a crate in a cell
    };
    for (const Box& b : boxes)
        f.Add(b, true);
    BroadphaseGrid grid;
    f.Fill(grid);
    ASSERT_EQ(grid.Wide().size(), 6u);

    const std::vector<Box> queries = {
        {{20, 1, 20}, {20.5f, 1, 20.5f}},               // open air
        {{20, -0.5f, 20}, {20.5f, 0, 20.5f}},           // onto the floor
        {{20, 3.2f, 20}, {20.5f, 3.5f, 20.5f}},         // onto the roof
        {{20, 1, 0.2f}, {20.5f, 1, 0.4f}},              // into the first wall
        {{39, 1, 20}, {39.5f, 1, 20.5f}},               // up to the last wall, the sixth wide body
        {{39.6f, -0.2f, 39.6f}, {39.8f, 3.1f, 39.8f}},  // a corner, top to bottom: four of them
        {{10.2f, 0.5f, 10.2f}, {10.3f, 0.5f, 10.3f}},   // the crate
    };
    std::vector<const void*> found;
    for (std::size_t q = 0; q < queries.size(); ++q) {
        SCOPED_TRACE("query " + std::to_string(q));
        ASSERT_TRUE(GridFixture::Found(grid, queries[q], 100, found));
        std::vector<const void*> expected;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (Intersect(btDbvtVolume::FromMM(boxes[i].lo, boxes[i].hi),
                          btDbvtVolume::FromMM(queries[q].lo, queries[q].hi)))
                expected.push_back(f.All()[i]);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
    }
}

TEST(BroadphaseGridTest, ChangedBodiesArePassedOverAndListedUntilTheNextBuild) {
    GridFixture f;
    btCollisionObject& a = f.Add({{0, 0, 0}, {1, 1, 1}}, true);
    btCollisionObject& b = f.Add({{4, 0, 0}, {5, 1, 1}}, true);
    f.Add({{0, 0, 3}, {1, 1, 4}}, false);  // a kinematic body: not the grid's
    BroadphaseGrid grid;
    f.Fill(grid);
    std::vector<const void*> found;
    ASSERT_TRUE(GridFixture::Found(grid, {{0, 0, 0}, {5, 1, 4}}, 100, found));
    EXPECT_EQ(found,
              (std::vector<const void*>{std::min<const void*>(&a, &b), std::max<const void*>(&a, &b)}));

    grid.Touch(a, true);
    grid.Touch(a, true);
    ASSERT_EQ(grid.Touched().size(), 1u);
    EXPECT_EQ(grid.Touched()[0], a.getBroadphaseHandle());
    ASSERT_EQ(grid.Moved().size(), 1u);
    EXPECT_EQ(grid.Moved()[0], &a);
    // Leaving the broadphase: passed over, and no longer to be read.
    grid.Touch(b, false);
    EXPECT_EQ(grid.Touched().size(), 2u);
    ASSERT_EQ(grid.Moved().size(), 1u);
    grid.Touch(a, false);
    EXPECT_TRUE(grid.Moved().empty());

    grid.Build();
    EXPECT_TRUE(grid.Touched().empty());
    for (int i = 0; i < 40 && !grid.Stale(); ++i)
        grid.Touch(f.Add({{float(i), 0, 8}, {float(i) + 0.5f, 1, 8.5f}}, true), true);
    EXPECT_TRUE(grid.Stale()) << "too many changes: built again instead";
}

// A fixed body's leaf, enlarged by a move, later shrinks to the body's own box in a step with no
// further call; the grid's entry holds both, so a reader testing the leaf itself misses nothing.
TEST(BroadphaseGridTest, AFixedEntryHoldsBothItsLeafAndItsOwnBox) {
    GridFixture f;
    btCollisionObject& wall = f.Add({{0, 0, 0}, {1, 1, 1}}, true);
    f.Move(wall, {{0.5f, 0, 0}, {1.5f, 1, 1}});
    BroadphaseGrid fixed;
    f.Fill(fixed);
    std::vector<const void*> found;
    ASSERT_TRUE(GridFixture::Found(fixed, {{0.5f, 0, 0}, {1.5f, 1, 1}}, 100, found));
    ASSERT_EQ(found.size(), 1u);
    const auto* proxy = static_cast<const btDbvtProxy*>(wall.getBroadphaseHandle());
    BroadphaseGrid::Span span;
    ASSERT_TRUE(fixed.Cover(proxy->m_aabbMin, proxy->m_aabbMax, 100, span));
    const btDbvtVolume& held = fixed.Cell(span.x0, span.z0)[0].volume;
    EXPECT_TRUE(held.Contain(proxy->leaf->volume));
    EXPECT_TRUE(held.Contain(btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax)));
}

}  // namespace
}  // namespace platform
