// Renderers with shared and own materials, renderers under an object, particle effects and
// trails.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"
#include "support/WorldTest.h"

using namespace platform;

namespace {

class RendererTest : public brelka::test::WorldTest {};

TEST_F(RendererTest, OwnMaterialIsACopySoChangesStayOnThatRenderer) {
    auto shared = std::make_shared<Material>("Enemy");
    shared->SetColor("_BaseColor", Color::White());
    auto* a = Make("a")->AddComponent<Renderer>();
    auto* b = Make("b")->AddComponent<Renderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    const MaterialPtr& own = a->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "Enemy (Instance)");
    own->SetColor("_BaseColor", Color::Red());
    EXPECT_EQ(b->sharedMaterial()->GetColor("_BaseColor"), Color::White());
    EXPECT_EQ(shared->GetColor("_BaseColor"), Color::White());
    EXPECT_EQ(a->material(), own);  // copied once
    EXPECT_EQ(a->sharedMaterial(), own);

    // Assigning a material as the renderer's own: read back as it is, no copy.
    auto hit = std::make_shared<Material>("Hit");
    a->SetMaterial(hit);
    EXPECT_EQ(a->material(), hit);
    a->SetSharedMaterial(shared);
    EXPECT_FALSE(a->HasOwnMaterial());
    EXPECT_EQ(a->sharedMaterial(), shared);

    auto* none = Make("none")->AddComponent<Renderer>();
    EXPECT_EQ(none->material(), nullptr);
}

TEST_F(RendererTest, AllUnderAnObjectIncludesInactiveChildrenAndTrails) {
    GameObject* root = Make("broken");
    GameObject* piece = Make("piece");
    GameObject* hidden = Make("hidden");
    piece->transform()->SetParent(root->transform());
    hidden->transform()->SetParent(piece->transform());
    root->AddComponent<Renderer>();
    piece->AddComponent<TrailRenderer>();
    hidden->AddComponent<Renderer>();
    hidden->SetActive(false);
    root->SetActive(false);
    EXPECT_EQ(Renderer::AllUnder(*root).size(), 3u);
    root->SetActive(true);
    EXPECT_EQ(Renderer::AllUnder(*root, false).size(), 2u);
}

class ParticleTest : public brelka::test::WorldTest {
protected:
    ParticleSystem* MakeEffect(const std::string& name = "fx") {
        // Fields first, then activation, as a scene document sets them up.
        GameObject* go = Make(name);
        go->SetActive(false);
        auto* p = go->AddComponent<ParticleSystem>();
        p->playOnAwake = false;
        p->duration = 0.5f;
        p->startLifetime = 0.25f;
        p->emissionRate = 20;
        go->SetActive(true);
        return p;
    }
};

TEST_F(ParticleTest, PlayRunsOneCycleThenPlaysOnUntilTheLastParticleDies) {
    ParticleSystem* p = MakeEffect();
    p->burstCount = 5;
    EXPECT_TRUE(p->isStopped());
    p->Play();
    EXPECT_TRUE(p->isPlaying());
    Frames(1);
    EXPECT_EQ(p->particleCount(), 5);  // the burst, before the rate has made one
    Seconds(0.4);
    EXPECT_TRUE(p->isEmitting());
    Seconds(0.2);
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isPlaying());
    EXPECT_GT(p->particleCount(), 0);
    Seconds(0.3);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(p->isStopped());
    EXPECT_EQ(p->particleCount(), 0);
    p->Play();
    EXPECT_EQ(p->playCount(), 2);
}

TEST_F(ParticleTest, PlayWhilePlayingDoesNotRestartAndLoopingNeverEnds) {
    ParticleSystem* p = MakeEffect();
    p->looping = true;
    p->Play();
    Seconds(0.3);
    p->Play();
    EXPECT_EQ(p->playCount(), 1);
    EXPECT_NEAR(p->time(), 0.3f, 0.02f);
    Seconds(3);
    EXPECT_TRUE(p->isEmitting());
    EXPECT_NEAR(p->particleCount(), 5, 1);  // rate x lifetime in steady state
}

TEST_F(ParticleTest, StopLetsParticlesFadeOrClearsThemAndActsOnChildren) {
    ParticleSystem* parent = MakeEffect("parent");
    ParticleSystem* child = MakeEffect("child");
    child->transform()->SetParent(parent->transform());
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    Seconds(0.2);
    parent->Stop();
    EXPECT_FALSE(parent->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    EXPECT_FALSE(parent->isStopped());  // particles still alive
    Seconds(0.3);
    EXPECT_TRUE(parent->isStopped());

    parent->Play(false);
    EXPECT_FALSE(child->isPlaying());
    Seconds(0.2);
    parent->Stop(true, true);
    EXPECT_TRUE(parent->isStopped());
}

TEST_F(ParticleTest, PlayOnAwakePlaysWhenActivatedAndPauseHoldsTime) {
    GameObject* go = Make("fx");
    go->SetActive(false);
    auto* p = go->AddComponent<ParticleSystem>();
    EXPECT_FALSE(p->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(p->isPlaying());
    Seconds(0.2);
    p->Pause();
    float t = p->time();
    Seconds(0.5);
    EXPECT_EQ(p->time(), t);
    EXPECT_TRUE(p->isPaused());
    p->Play();
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->playCount(), 1);
    go->SetActive(false);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 0);
}

class TrailTest : public brelka::test::WorldTest {};

TEST_F(TrailTest, RecordsMovementForgetsOldPointsAndClears) {
    GameObject* bullet = Make("bullet");
    auto* trail = bullet->AddComponent<TrailRenderer>();
    trail->time = 0.1f;
    trail->minVertexDistance = 0.5f;
    Frames(1);
    EXPECT_EQ(trail->positionCount(), 1);
    bullet->transform()->SetPosition({0.2f, 0, 0});
    Frames(1);
    EXPECT_EQ(trail->positionCount(), 1);  // closer than minVertexDistance
    bullet->transform()->SetPosition({1, 0, 0});
    Frames(1);
    ASSERT_EQ(trail->positionCount(), 2);
    EXPECT_EQ(trail->GetPosition(1), Vector3(1, 0, 0));

    // Pooled and fired again elsewhere: cleared, the trail starts at the new place only.
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    bullet->transform()->SetPosition({50, 0, 0});
    Frames(1);
    ASSERT_EQ(trail->positionCount(), 1);
    EXPECT_EQ(trail->GetPosition(0), Vector3(50, 0, 0));

    Seconds(0.2);
    EXPECT_LE(trail->positionCount(), 1);  // the old point expired; only a fresh one may remain
    trail->emitting = false;
    Seconds(0.2);
    EXPECT_EQ(trail->positionCount(), 0);
    EXPECT_EQ(trail->GetPosition(5), Vector3(0));
}

TEST_F(TrailTest, ATrailOutgrowingItsRingKeepsEveryPointOldestFirst) {
    GameObject* bullet = Make("bullet");
    auto* trail = bullet->AddComponent<TrailRenderer>();
    trail->minVertexDistance = 0.5f;
    float x = 0;
    auto move = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            x += 1;
            bullet->transform()->SetPosition({x, 0, 0});
            Frames(1);
        }
    };
    auto expectConsecutiveUpTo = [&](float last) {
        const int n = trail->positionCount();
        ASSERT_GT(n, 0);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(trail->GetPosition(i).x, last - static_cast<float>(n - 1 - i)) << "point " << i;
    };
    // Short-lived points: the ring wraps round many times.
    trail->time = 0.1f;
    move(300);
    expectConsecutiveUpTo(x);
    EXPECT_LT(trail->positionCount(), 64);
    // Points that stay: the ring grows while wrapped and keeps them in order.
    trail->time = 1000;
    const int before = trail->positionCount();
    move(200);
    EXPECT_EQ(trail->positionCount(), before + 200);
    expectConsecutiveUpTo(x);
}

TEST_F(TrailTest, PointsAreThoseAPlainListOfTimedPointsWouldHold) {
    // Each frame the plain list drops points older than `time`, then, while emitting, appends
    // the position when it lies at least minVertexDistance from the newest point.
    struct Case {
        const char* name;
        float step;              // metres moved each frame (creeping below minVertexDistance too)
        float time;              // the trail's time
        int clearAt;             // frame of a Clear, or -1
        int quietFrom, quietTo;  // frames [from, to) without emitting
        int longerFrom;          // from this frame on, points stay 100 s (the rings grow), or -1
    };
    const Case cases[] = {
        {"flying", 0.4f, 0.15f, -1, 0, 0, -1},
        {"creeping below the spacing", 0.03f, 0.3f, -1, 0, 0, -1},
        {"cleared in flight", 0.4f, 0.15f, 20, 0, 0, -1},
        {"cleared while creeping", 0.03f, 0.3f, 25, 0, 0, -1},
        {"quiet until every point expired", 0.05f, 0.1f, -1, 10, 40, -1},
        {"quiet for a moment", 0.4f, 0.5f, -1, 10, 13, -1},
        {"outgrowing the rings", 0.2f, 0.15f, -1, 0, 0, 30},
        {"standing still", 0, 0.15f, 12, 0, 0, -1},
    };
    for (const Case& c : cases) {
        GameObject* bullet = Make("bullet");
        GameObject* child = Make("trail");
        child->transform()->SetParent(bullet->transform(), false);
        auto* trail = child->AddComponent<TrailRenderer>();
        trail->time = c.time;
        trail->minVertexDistance = 0.1f;
        std::vector<std::pair<Vector3, double>> plain;
        for (int frame = 0; frame < 300; ++frame) {
            if (frame == c.clearAt) {
                trail->Clear();
                plain.clear();
            }
            if (frame == c.longerFrom)
                trail->time = 100;
            trail->emitting = frame < c.quietFrom || frame >= c.quietTo;
            // Along a slow curve, so that the spacing test sees every direction.
            const float f = static_cast<float>(frame);
            bullet->transform()->SetPosition({c.step * f, 0.01f * f * std::sin(0.1f * f), c.step * 0.5f * f});
            Frames(1);
            const double now = world().time().time();
            while (!plain.empty() && now - plain.front().second > trail->time)
                plain.erase(plain.begin());
            const Vector3 p = bullet->transform()->position();  // the trail sits at its origin
            if (trail->emitting &&
                (plain.empty() || Distance(plain.back().first, p) >= trail->minVertexDistance))
                plain.emplace_back(p, now);
            ASSERT_EQ(trail->positionCount(), static_cast<int>(plain.size()))
                << c.name << ", frame " << frame;
            for (std::size_t i = 0; i < plain.size(); ++i)
                ASSERT_EQ(trail->GetPosition(static_cast<int>(i)), plain[i].first)
                    << c.name << ", frame " << frame;
        }
        world().Destroy(bullet);
    }
}

TEST_F(TrailTest, ATrailBelowAMovingTurningCarrierRecordsItsOwnWorldPosition) {
    // Offsets of the objects between the carrier (first) and the trail (last).
    struct Case {
        const char* name;
        std::vector<Vector3> offsets;
    };
    const Case cases[] = {
        {"at the carrier's origin", {{0, 0, 0}}},
        {"off the carrier's origin", {{0.5f, 0, -1}}},
        {"at the origin of an offset child", {{0, 1, 2}, {0, 0, 0}}},
        {"off the origin of a child at the origin", {{0, 0, 0}, {0, 0.3f, 0}}},
        {"two levels at the origin", {{0, 0, 0}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* carrier = Make("carrier");
        carrier->transform()->SetLocalScale({2, 0.5f, 3});
        Transform* below = carrier->transform();
        for (Vector3 offset : c.offsets) {
            GameObject* child = Make("child");
            child->transform()->SetParent(below, false);
            child->transform()->SetLocalPosition(offset);
            child->transform()->SetLocalRotation(Euler({0, 30, 0}));
            below = child->transform();
        }
        auto* trail = below->gameObject()->AddComponent<TrailRenderer>();
        trail->minVertexDistance = 0;
        for (int frame = 1; frame <= 5; ++frame) {
            carrier->transform()->SetPosition({1.5f * frame, 0.25f, -frame * 1.0f});
            carrier->transform()->SetEulerAngles({0, 40.0f * frame, 10});
            Frames(1);
            ASSERT_GT(trail->positionCount(), 0);
            const Vector3 recorded = trail->GetPosition(trail->positionCount() - 1);
            const Vector3 actual = below->position();
            for (int axis = 0; axis < 3; ++axis)
                ASSERT_NEAR(recorded[axis], actual[axis], 1e-5f) << "frame " << frame << " axis " << axis;
        }
    }
}

}  // namespace

namespace {

std::vector<std::string> Listed(World& world) {
    std::vector<std::string> names;
    for (const Renderer* r : RenderRegistry::Of(world).renderers())
        names.push_back(r->gameObject()->name());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST_F(RendererTest, TheDrawListHoldsExactlyTheEnabledRenderersOfActiveObjects) {
    Renderer* a = Make("a")->AddComponent<Renderer>();
    Renderer* b = Make("b")->AddComponent<Renderer>();
    Renderer* c = Make("c")->AddComponent<Renderer>();
    GameObject* d = Make("d");
    d->AddComponent<Renderer>();
    using Names = std::vector<std::string>;
    EXPECT_EQ(Listed(world()), (Names{"a", "b", "c", "d"}));

    // Taking out the first moves the last into its place; both must still be found later.
    a->SetEnabled(false);
    EXPECT_EQ(Listed(world()), (Names{"b", "c", "d"}));
    d->SetActive(false);
    EXPECT_EQ(Listed(world()), (Names{"b", "c"}));
    b->SetEnabled(false);
    b->SetEnabled(false);
    c->SetEnabled(true);
    EXPECT_EQ(Listed(world()), (Names{"c"}));
    a->SetEnabled(true);
    d->SetActive(true);
    b->SetEnabled(true);
    EXPECT_EQ(Listed(world()), (Names{"a", "b", "c", "d"}));
    world().Destroy(c->gameObject());
    Frames(1);
    EXPECT_EQ(Listed(world()), (Names{"a", "b", "d"}));
    a->SetEnabled(false);
    EXPECT_EQ(Listed(world()), (Names{"b", "d"}));
}
