// Which trails record in a frame while trails, their objects and their carriers come and go,
// against the plain rule.
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/TrailRenderer.h"
#include "support/WorldTest.h"

using namespace platform;

namespace {

// Runs one action from inside the frame's updates, as game code would.
class Meddler : public Component {
public:
    std::function<void()> act;
    void Update() override {
        if (act) {
            auto now = std::move(act);
            act = nullptr;
            now();
        }
    }
};

class TrailChurnTest : public brelka::test::WorldTest {};

TEST_F(TrailChurnTest, TrailsRecordInTheFramesThePlainRuleSaysTheyAreDue) {
    // The plain rule: after a frame's updates a trail records when it has had its Start (in
    // the first frame that begins with it enabled on an active object), is enabled, is on an
    // active object and is not being destroyed. Recording drops the points older than `time`,
    // then appends the trail's world position when it lies minVertexDistance from the newest.
    struct Plain {
        GameObject* carrier;
        Transform* own;
        TrailRenderer* trail;
        bool started = false;
        bool going = false;  // its destruction has begun; it is gone at the frame's end
        std::vector<std::pair<Vector3, double>> points;
    };
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); };
        Meddler* meddler = Make("meddler")->AddComponent<Meddler>();
        std::vector<Plain> trails;
        int made = 0;
        auto make = [&] {
            GameObject* carrier = Make("carrier");
            Transform* below = carrier->transform();
            // At the carrier's origin, off it, or two levels down.
            for (int level = 0, levels = 1 + pick(2); level < levels; ++level) {
                GameObject* child = Make("trail");
                child->transform()->SetParent(below, false);
                child->transform()->SetLocalPosition(pick(3) == 0 ? Vector3(0.2f, 0, 0) : Vector3(0));
                below = child->transform();
            }
            auto* trail = below->gameObject()->AddComponent<TrailRenderer>();
            trail->time = 0.05f + 0.03f * static_cast<float>(made % 4);
            trail->minVertexDistance = 0.05f;
            if (pick(4) == 0)
                trail->SetEnabled(false);
            ++made;
            trails.push_back({carrier, below, trail});
        };
        // One change to a trail, its object, its carrier, or the set of trails.
        auto change = [&] {
            const int what = pick(9);
            if (what == 8 || trails.empty()) {
                make();
                return;
            }
            Plain& p = trails[static_cast<std::size_t>(pick(static_cast<int>(trails.size())))];
            if (p.going)
                return;
            switch (what) {
                case 0:
                case 1:
                    p.trail->SetEnabled(!p.trail->enabled());
                    break;
                case 2:
                    p.own->gameObject()->SetActive(!p.own->gameObject()->activeSelf());
                    break;
                case 3:
                case 4:
                    p.carrier->SetActive(!p.carrier->activeSelf());
                    break;
                case 5:
                    p.trail->Clear();
                    p.points.clear();
                    break;
                case 6:
                    world().Destroy(p.trail);
                    p.going = true;
                    break;
                default:
                    world().Destroy(p.carrier);
                    p.going = true;
                    break;
            }
        };
        for (int i = 0; i < 30; ++i)
            make();
        for (int frame = 0; frame < 200; ++frame) {
            for (int k = pick(4); k > 0; --k)
                change();
            const float f = static_cast<float>(frame);
            for (std::size_t i = 0; i < trails.size(); ++i) {
                // Some stand still for a while, the others fly along curves.
                const float fi = static_cast<float>(i);
                const float speed = (frame / 20 + static_cast<int>(i)) % 5 == 0 ? 0.0f : 0.1f + 0.05f * fi;
                if (!trails[i].going && speed > 0)
                    trails[i].carrier->transform()->SetPosition(
                        {speed * f, std::sin(0.1f * f + fi), 0.5f * speed * f});
            }
            for (Plain& p : trails)
                if (!p.going && !p.started && p.trail->isActiveAndEnabled())
                    p.started = true;
            if (pick(2) == 0) {
                const int changes = 1 + pick(3);
                meddler->act = [&, changes] {
                    for (int k = 0; k < changes; ++k)
                        change();
                };
            }
            Frames(1);
            const double now = world().time().time();
            std::erase_if(trails, [](const Plain& p) { return p.going; });
            for (Plain& p : trails) {
                if (p.started && p.trail->isActiveAndEnabled()) {
                    while (!p.points.empty() && now - p.points.front().second > p.trail->time)
                        p.points.erase(p.points.begin());
                    const Vector3 at = p.own->position();
                    if (p.points.empty() || Distance(p.points.back().first, at) >= p.trail->minVertexDistance)
                        p.points.emplace_back(at, now);
                }
                ASSERT_EQ(p.trail->positionCount(), static_cast<int>(p.points.size())) << "frame " << frame;
                for (std::size_t i = 0; i < p.points.size(); ++i)
                    for (int axis = 0; axis < 3; ++axis)
                        ASSERT_NEAR(p.trail->GetPosition(static_cast<int>(i))[axis], p.points[i].first[axis],
                                    1e-5f)
                            << "frame " << frame << ", point " << i;
            }
        }
        for (Plain& p : trails)
            world().Destroy(p.carrier);
        world().Destroy(meddler->gameObject());
        Frames(1);
    }
}

}  // namespace
