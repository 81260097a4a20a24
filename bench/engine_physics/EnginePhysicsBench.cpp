// One physics step, 200 raycasts and 200 overlap-sphere queries in a 40 x 40 m arena with
// 200 dynamic bodies, each through direct Bullet calls, through our low-level physics world
// and through the component layer (scene objects, Rigidbody, colliders, PhysicsSystem), in
// the same run. Prints time per operation and each layer's cost as a ratio of Bullet's.
// Then a crowd's queries (BM_Crowd*), closed forms against Bullet's own queries (and, for short
// rays, against walking both broadphase trees instead of reading the static bodies' grid).
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "ArenaScene.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

void* CountedBulletAlloc(size_t size) {
    bench_support::CountAllocation();
    return std::malloc(size);
}
void BulletFree(void* p) {
    std::free(p);
}

using bench::ArenaBody;
using bench::ArenaScene;

const ArenaScene& Scene() {
    static const ArenaScene scene;
    return scene;
}

// Every body circles the arena's centre: the bodies keep moving and bumping each other,
// as enemies do, instead of falling asleep after two seconds.
glm::vec3 SwirlVelocity(glm::vec3 p, float vy) {
    glm::vec3 v(-p.z, 0, p.x);
    float len = glm::length(v);
    v = len > 1e-3f ? v / len * 2.0f : glm::vec3(0);
    return {v.x, vy, v.z};
}

// ---------------------------------------------------------------- direct Bullet

class BulletArena {
public:
    BulletArena() {
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.setForceUpdateAllAabbs(false);
        for (const ArenaBody& b : Scene().walls)
            Add(b, 0);
        for (const ArenaBody& b : Scene().bodies)
            dynamic_.push_back(Add(b, 1));
        poses_.resize(dynamic_.size());
        query_.setCollisionShape(&sphere_);
    }
    ~BulletArena() {
        for (auto& r : rigid_)
            world_.removeRigidBody(r.get());
    }

    void Step() {
        for (btRigidBody* r : dynamic_) {
            const btVector3& p = r->getWorldTransform().getOrigin();
            glm::vec3 v = SwirlVelocity({p.x(), p.y(), p.z()}, r->getLinearVelocity().y());
            r->setLinearVelocity(btVector3(v.x, v.y, v.z));
            r->activate(true);
        }
        world_.stepSimulation(platform::kFixedTimeStep, 0, platform::kFixedTimeStep);
        for (size_t i = 0; i < dynamic_.size(); ++i)
            poses_[i] = dynamic_[i]->getWorldTransform();
    }

    int Raycasts() {
        struct Ray : btCollisionWorld::ClosestRayResultCallback {
            using ClosestRayResultCallback::ClosestRayResultCallback;
            bool needsCollision(btBroadphaseProxy* p) const override {
                return (static_cast<uint32_t>(p->m_collisionFilterGroup) & ArenaScene::kMask) != 0;
            }
        };
        int hits = 0;
        for (const auto& r : Scene().rays) {
            btVector3 from(r.origin.x, r.origin.y, r.origin.z);
            glm::vec3 end = r.origin + r.direction * ArenaScene::kRayLength;
            btVector3 to(end.x, end.y, end.z);
            Ray ray(from, to);
            world_.rayTest(from, to, ray);
            hits += ray.hasHit();
        }
        return hits;
    }

    int Overlaps() {
        struct Overlap : btCollisionWorld::ContactResultCallback {
            std::vector<const btCollisionObject*>* out;
            bool needsCollision(btBroadphaseProxy* p) const override {
                return (static_cast<uint32_t>(p->m_collisionFilterGroup) & ArenaScene::kMask) != 0;
            }
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                     const btCollisionObjectWrapper* w1, int, int) override {
                if (cp.getDistance() > 0)
                    return 0;
                const btCollisionObject* o =
                    w0->getCollisionObject() == query ? w1->getCollisionObject() : w0->getCollisionObject();
                for (auto* seen : *out)
                    if (seen == o)
                        return 0;
                out->push_back(o);
                return 0;
            }
            const btCollisionObject* query;
        };
        sphere_.setUnscaledRadius(ArenaScene::kSphereRadius);
        int found = 0;
        for (const glm::vec3& c : Scene().spheres) {
            query_.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
            results_.clear();
            Overlap overlap;
            overlap.out = &results_;
            overlap.query = &query_;
            world_.contactTest(&query_, overlap);
            found += static_cast<int>(results_.size());
        }
        return found;
    }

private:
    btRigidBody* Add(const ArenaBody& b, float mass) {
        std::unique_ptr<btCollisionShape> shape;
        if (b.shape == platform::ShapeType::Box)
            shape = std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f);
        else if (b.shape == platform::ShapeType::Sphere)
            shape = std::make_unique<btSphereShape>(b.size.x);
        else
            shape = std::make_unique<btCapsuleShape>(b.size.x, b.size.y - 2 * b.size.x);
        btVector3 inertia(0, 0, 0);
        if (mass > 0)
            shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_friction = 0.6f;
        info.m_angularDamping = 0.05f;
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(b.position.x, b.position.y, b.position.z)));
        world_.addRigidBody(body.get(), 1 << b.layer, -1);
        shapes_.push_back(std::move(shape));
        rigid_.push_back(std::move(body));
        return rigid_.back().get();
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> rigid_;
    std::vector<btRigidBody*> dynamic_;
    std::vector<btTransform> poses_;
    btSphereShape sphere_{1};
    btCollisionObject query_;
    std::vector<const btCollisionObject*> results_;
};

// ---------------------------------------------------------------- our physics world

class WorldArena {
public:
    WorldArena() {
        for (const ArenaBody& b : Scene().walls)
            Add(b, platform::BodyType::Static);
        for (const ArenaBody& b : Scene().bodies)
            dynamic_.push_back(Add(b, platform::BodyType::Dynamic));
        poses_.resize(dynamic_.size());
    }

    void Step() {
        for (platform::BodyId id : dynamic_)
            world_.SetLinearVelocity(id, SwirlVelocity(world_.Position(id), world_.LinearVelocity(id).y));
        world_.Step(platform::kFixedTimeStep);
        for (size_t i = 0; i < dynamic_.size(); ++i)
            poses_[i] = {world_.Position(dynamic_[i]), world_.Rotation(dynamic_[i])};
    }

    int Raycasts() {
        int hits = 0;
        platform::RayHit hit;
        for (const auto& r : Scene().rays)
            hits += world_.Raycast(r.origin, r.direction, ArenaScene::kRayLength, ArenaScene::kMask, hit);
        return hits;
    }

    int Overlaps() {
        int found = 0;
        for (const glm::vec3& c : Scene().spheres)
            found += world_.OverlapSphere(c, ArenaScene::kSphereRadius, ArenaScene::kMask, results_);
        return found;
    }

private:
    platform::BodyId Add(const ArenaBody& b, platform::BodyType type) {
        platform::BodyDesc d;
        d.type = type;
        d.position = b.position;
        d.layer = b.layer;
        platform::BodyId id = world_.CreateBody(d);
        platform::ShapeDesc s;
        s.type = b.shape;
        s.size = b.size;
        s.radius = b.size.x;
        s.height = b.size.y;
        world_.SetShapes(id, std::span<const platform::ShapeDesc>(&s, 1));
        return id;
    }

    platform::PhysicsWorld world_;
    std::vector<platform::BodyId> dynamic_;
    std::vector<std::pair<glm::vec3, glm::quat>> poses_;
    std::vector<platform::ShapeRef> results_;
};

// ---------------------------------------------------------------- the component layer

class ComponentArena {
public:
    ComponentArena() : world_(Options()), system_(platform::PhysicsSystem::Of(world_)) {
        world_.CreateScene("Arena");
        for (const ArenaBody& b : Scene().walls)
            Add(b, false);
        for (const ArenaBody& b : Scene().bodies)
            bodies_.push_back(Add(b, true));
    }

    void Step() {
        for (platform::Rigidbody* rb : bodies_)
            rb->SetVelocity(SwirlVelocity(rb->transform()->position(), rb->velocity().y));
        system_.FixedStep(platform::kFixedTimeStep);
    }

    int Raycasts() {
        int hits = 0;
        for (const auto& r : Scene().rays)
            hits +=
                system_.Raycast(r.origin, r.direction, ArenaScene::kRayLength, ArenaScene::kMask).has_value();
        return hits;
    }

    int Overlaps() {
        int found = 0;
        for (const glm::vec3& c : Scene().spheres)
            found += system_.OverlapSphere(c, ArenaScene::kSphereRadius, ArenaScene::kMask, results_);
        return found;
    }

private:
    static platform::WorldOptions Options() {
        platform::WorldOptions o;
        o.consoleEcho = false;
        o.dataDir = std::filesystem::temp_directory_path() / "brelka-bench-physics";
        return o;
    }
    platform::Rigidbody* Add(const ArenaBody& b, bool dynamic) {
        platform::GameObject* go = world_.CreateGameObject("Body");
        go->transform()->SetPosition(b.position);
        go->SetLayer(b.layer);
        if (b.shape == platform::ShapeType::Box) {
            go->AddComponent<platform::BoxCollider>()->SetSize(b.size);
        } else if (b.shape == platform::ShapeType::Sphere) {
            go->AddComponent<platform::SphereCollider>()->SetRadius(b.size.x);
        } else {
            auto* capsule = go->AddComponent<platform::CapsuleCollider>();
            capsule->SetRadius(b.size.x);
            capsule->SetHeight(b.size.y);
        }
        return dynamic ? go->AddComponent<platform::Rigidbody>() : nullptr;
    }

    platform::World world_;
    platform::PhysicsSystem& system_;
    std::vector<platform::Rigidbody*> bodies_;
    std::vector<platform::Collider*> results_;
};

// ---------------------------------------------------------------- a crowd's queries

// The queries of a level's crowd on our physics world: 200 upright capsules carried a metre
// above their kinematic bodies' origins (as enemies are), packed and shuffling in the arena,
// asked what the game asks each frame: 100 bullets' short rays, 50 long sight rays and 50 from inside the
// crowd, a gun's wide sphere over the crowd's layer, 200 small attack spheres, and 200 against the
// character's body (a dynamic body with an offset capsule: a compound). Closed-form queries against the same
// queries sent through Bullet's own calls, on the same world.
class CrowdArena {
public:
    static constexpr int kCrowd = 200, kEnemyLayer = 1, kWallLayer = 0, kCharacterLayer = 2;
    static constexpr uint32_t kRayMask = (1u << kEnemyLayer) | (1u << kWallLayer);

    CrowdArena() {
        for (const ArenaBody& b : Scene().walls) {
            platform::BodyDesc d;
            d.position = b.position;
            platform::ShapeDesc s;
            s.size = b.size;
            world_.SetShapes(world_.CreateBody(d), std::span<const platform::ShapeDesc>(&s, 1));
        }
        std::mt19937 random(777);
        std::uniform_real_distribution<float> unit(-1, 1);
        for (int i = 0; i < kCrowd; ++i) {
            platform::BodyDesc d;
            d.type = platform::BodyType::Kinematic;
            d.layer = kEnemyLayer;
            d.position = glm::vec3(-8 + (i % 20) * 0.85f, 0, -4 + (i / 20) * 0.85f);
            platform::ShapeDesc s;
            s.type = platform::ShapeType::Capsule;
            s.radius = 0.4f;
            s.height = 2;
            s.center = {0, 1, 0};
            platform::BodyId id = world_.CreateBody(d);
            world_.SetShapes(id, std::span<const platform::ShapeDesc>(&s, 1));
            crowd_.push_back(id);
            home_.push_back(d.position);
        }
        for (int i = 0; i < 100; ++i) {
            glm::vec3 from(unit(random) * 15, 1 + unit(random) * 0.5f, unit(random) * 15);
            glm::vec3 along(unit(random), 0, unit(random));
            shortRays_.push_back({from, glm::normalize(along + glm::vec3(1e-3f, 0, 0))});
        }
        for (int i = 0; i < 50; ++i) {
            glm::vec3 from(unit(random) * 15, 1.2f, unit(random) * 15);
            glm::vec3 to(unit(random) * 8, 1, unit(random) * 4);
            sightRays_.push_back({from, glm::normalize(to - from + glm::vec3(1e-3f, 0, 0))});
        }
        for (int i = 0; i < kCrowd; ++i)
            attacks_.push_back(glm::vec3(unit(random) * 10, 1, unit(random) * 6));
        platform::BodyDesc character;
        character.type = platform::BodyType::Dynamic;
        character.layer = kCharacterLayer;
        character.position = {0, 0, 8};
        character.useGravity = false;
        platform::ShapeDesc capsule;
        capsule.type = platform::ShapeType::Capsule;
        capsule.radius = 0.5f;
        capsule.height = 2;
        capsule.center = {0, 1, 0};
        world_.SetShapes(world_.CreateBody(character), std::span<const platform::ShapeDesc>(&capsule, 1));
        // Enemies round the character, some within reach of their attack.
        for (int i = 0; i < kCrowd; ++i) {
            const float a = 0.7f * float(i), reach = 0.8f + 1.2f * (0.5f + 0.5f * unit(random));
            characterAttacks_.push_back(glm::vec3(std::cos(a) * reach, 1, 8 + std::sin(a) * reach));
        }
        // A gun's sight rays start among the crowd (the character stands in it) and reach the
        // nearest enemy a few metres away.
        for (int i = 0; i < 50; ++i) {
            glm::vec3 from(unit(random) * 8, 1, unit(random) * 4);
            glm::vec3 along(unit(random), 0, unit(random));
            nearSightRays_.push_back({from, glm::normalize(along + glm::vec3(1e-3f, 0, 0))});
        }
        Step();
    }

    // 0: Bullet's own queries; 1: closed forms, short rays reading the static bodies' grid; 2:
    // closed forms, every ray walking both trees.
    void SetMode(int mode) {
        world_.SetClosedFormQueries(mode != 0);
        world_.SetGridRays(mode != 2);
    }

    // The crowd shuffles about its places, as a packed crowd pushing towards a target does.
    void Step() {
        ++frame_;
        for (size_t i = 0; i < crowd_.size(); ++i) {
            const float phase = 0.05f * frame_ + float(i);
            world_.MoveKinematic(crowd_[i], home_[i] + glm::vec3(std::sin(phase), 0, std::cos(phase)) * 0.3f,
                                 glm::angleAxis(phase, glm::vec3(0, 1, 0)));
        }
        world_.Step(platform::kFixedTimeStep);
    }

    int BulletRays() { return CastAll(shortRays_, 0.6f); }
    int SightRays() { return CastAll(sightRays_, 20); }
    // A gun's sight ray from inside the crowd to the nearest enemy: a few metres long.
    int NearSightRays() { return CastAll(nearSightRays_, 2.6f); }
    // The character's one sight ray of a frame, which comes first after the step and so pays for
    // whatever the rays read lazily after a step (the moving bodies' boxes), as in a level.
    int FirstSightRay() {
        const bench::ArenaRay& r = nearSightRays_[static_cast<std::size_t>(frame_) % nearSightRays_.size()];
        platform::RayHit hit;
        return world_.Raycast(r.origin, r.direction, 2.6f, kRayMask, hit);
    }
    int GunSphere() { return world_.OverlapSphere({0, 1, 0}, 10, 1u << kEnemyLayer, results_); }
    int AttackSpheres() {
        int found = 0;
        for (const glm::vec3& c : attacks_)
            found += world_.CheckSphere(c, 1, 1u << kEnemyLayer);
        return found;
    }
    int AttackCharacter() {
        int found = 0;
        for (const glm::vec3& c : characterAttacks_)
            found += world_.CheckSphere(c, 1, 1u << kCharacterLayer);
        return found;
    }

private:
    int CastAll(const std::vector<bench::ArenaRay>& rays, float length) {
        int hits = 0;
        platform::RayHit hit;
        for (const auto& r : rays)
            hits += world_.Raycast(r.origin, r.direction, length, kRayMask, hit);
        return hits;
    }

    platform::PhysicsWorld world_;
    std::vector<platform::BodyId> crowd_;
    std::vector<glm::vec3> home_;
    std::vector<bench::ArenaRay> shortRays_, sightRays_, nearSightRays_;
    std::vector<glm::vec3> attacks_, characterAttacks_;
    std::vector<platform::ShapeRef> results_;
    int frame_ = 0;
};

// range(0): the mode (CrowdArena::SetMode).
template <int (CrowdArena::*Query)()>
void BM_Crowd(benchmark::State& state) {
    CrowdArena arena;
    arena.SetMode(static_cast<int>(state.range(0)));
    int found = 0;
    // Warm: the walk's storage and Bullet's pools reach their size in the first frames.
    for (int i = 0; i < 5; ++i) {
        arena.Step();
        benchmark::DoNotOptimize(found += (arena.*Query)());
    }
    long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        arena.Step();
        const long before = bench_support::AllocationCount();
        state.ResumeTiming();
        benchmark::DoNotOptimize(found += (arena.*Query)());
        state.PauseTiming();
        allocations += bench_support::AllocationCount() - before;
        state.ResumeTiming();
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        double(allocations) / double(std::max<benchmark::IterationCount>(state.iterations(), 1)));
    const char* labels[] = {"Bullet's queries", "closed forms", "closed forms, both trees walked"};
    state.SetLabel(labels[state.range(0)]);
}

// ---------------------------------------------------------------- benchmarks

template <class Arena>
void BM_Step(benchmark::State& state) {
    Arena arena;
    for (int i = 0; i < 50; ++i)
        arena.Step();  // settle onto the floor
    for (auto _ : state)
        arena.Step();
    state.SetItemsProcessed(state.iterations());
}

template <class Arena>
void BM_Raycast(benchmark::State& state) {
    Arena arena;
    for (int i = 0; i < 50; ++i)
        arena.Step();
    int hits = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(hits += arena.Raycasts());
    state.SetItemsProcessed(state.iterations() * ArenaScene::kQueries);
}

template <class Arena>
void BM_Overlap(benchmark::State& state) {
    Arena arena;
    for (int i = 0; i < 50; ++i)
        arena.Step();
    int found = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(found += arena.Overlaps());
    state.SetItemsProcessed(state.iterations() * ArenaScene::kQueries);
}

// Keeps each benchmark's median time per operation for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median")
                continue;
            double perOp = r.GetAdjustedRealTime();
            auto items = r.counters.find("items_per_second");
            if (items != r.counters.end() && items->second.value > 0)
                perOp = 1e9 / items->second.value;
            std::string name = r.run_name.function_name;
            perOp_[name] = perOp;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const {
        std::printf(
            "\nsequential runs (drift on a shared machine weighs on them)\n%-8s %12s %12s %7s %14s %7s\n",
            "per op", "bullet ns", "world ns", "ratio", "components ns", "ratio");
        for (const char* op : {"Step", "Raycast", "Overlap"}) {
            double bullet = Get(op, "BulletArena"), world = Get(op, "WorldArena"),
                   comp = Get(op, "ComponentArena");
            if (bullet <= 0)
                continue;
            std::printf("%-8s %12.1f %12.1f %7.3f %14.1f %7.3f\n", op, bullet, world, world / bullet, comp,
                        comp / bullet);
        }
        std::printf("target: ratio <= 1.10 (our layers add at most 10%%)\n");
    }

private:
    double Get(const char* op, const char* arena) const {
        auto it = perOp_.find(std::string("BM_") + op + "<" + arena + ">");
        return it == perOp_.end() ? 0 : it->second;
    }
    std::map<std::string, double> perOp_;
};

}  // namespace

BENCHMARK_TEMPLATE(BM_Step, BulletArena)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(BM_Step, WorldArena)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(BM_Step, ComponentArena)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(BM_Raycast, BulletArena)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(BM_Raycast, WorldArena)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(BM_Raycast, ComponentArena)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(BM_Overlap, BulletArena)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(BM_Overlap, WorldArena)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(BM_Overlap, ComponentArena)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(BM_Crowd, &CrowdArena::BulletRays)->Name("BM_CrowdBulletRays")->Arg(1)->Arg(2)->Arg(0);
BENCHMARK_TEMPLATE(BM_Crowd, &CrowdArena::SightRays)->Name("BM_CrowdSightRays")->Arg(1)->Arg(0);
BENCHMARK_TEMPLATE(BM_Crowd, &CrowdArena::NearSightRays)
    ->Name("BM_CrowdNearSightRays")
    ->Arg(1)
    ->Arg(2)
    ->Arg(0);
BENCHMARK_TEMPLATE(BM_Crowd, &CrowdArena::FirstSightRay)->Name("BM_CrowdFirstSightRay")->Arg(1)->Arg(2);
BENCHMARK_TEMPLATE(BM_Crowd, &CrowdArena::GunSphere)->Name("BM_CrowdGunSphere")->Arg(1)->Arg(0);
BENCHMARK_TEMPLATE(BM_Crowd, &CrowdArena::AttackSpheres)->Name("BM_CrowdAttackSpheres")->Arg(1)->Arg(0);
BENCHMARK_TEMPLATE(BM_Crowd, &CrowdArena::AttackCharacter)->Name("BM_CrowdAttackCharacter")->Arg(1)->Arg(0);

// Our cost over Bullet's, measured in alternating short rounds so that the load of a shared
// machine weighs on both sides alike; the median of the rounds' ratios.
struct PairedRatios {
    double world = 0, components = 0;
};

template <class Op>
PairedRatios Paired(Op op, int rounds, int perRound) {
    BulletArena bullet;
    WorldArena world;
    ComponentArena components;
    for (int i = 0; i < 50; ++i) {
        bullet.Step();
        world.Step();
        components.Step();
    }
    auto time = [&](auto& arena) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < perRound; ++i)
            benchmark::DoNotOptimize(op(arena));
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<double> w, c;
    for (int r = 0; r < rounds; ++r) {
        double b = time(bullet);
        w.push_back(time(world) / b);
        c.push_back(time(components) / b);
    }
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    return {median(w), median(c)};
}

int main(int argc, char** argv) {
    btAlignedAllocSetCustom(CountedBulletAlloc, BulletFree);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();

    std::printf("\npaired rounds (median ratio to Bullet)   world  components\n");
    auto step = [](auto& a) {
        a.Step();
        return 0;
    };
    auto rays = [](auto& a) { return a.Raycasts(); };
    auto overlaps = [](auto& a) { return a.Overlaps(); };
    PairedRatios r = Paired(step, 41, 10);
    std::printf("Step (one step)                         %7.3f %10.3f\n", r.world, r.components);
    r = Paired(rays, 41, 10);
    std::printf("Raycast (200 rays)                      %7.3f %10.3f\n", r.world, r.components);
    r = Paired(overlaps, 41, 20);
    std::printf("Overlap (200 sphere queries)            %7.3f %10.3f\n", r.world, r.components);
    std::printf("target: <= 1.10\n");

    ComponentArena arena;
    for (int i = 0; i < 100; ++i)
        arena.Step();
    long before = bench_support::AllocationCount();
    for (int i = 0; i < 100; ++i)
        arena.Step();
    std::printf("\nheap allocations per step through the component layer, Bullet's included: %.2f\n",
                (bench_support::AllocationCount() - before) / 100.0);
    before = bench_support::AllocationCount();
    arena.Raycasts();
    long rayAllocations = bench_support::AllocationCount() - before;
    before = bench_support::AllocationCount();
    arena.Overlaps();
    std::printf("heap allocations per query: raycast %.2f, overlap sphere %.2f (Bullet's own)\n",
                rayAllocations / 200.0, (bench_support::AllocationCount() - before) / 200.0);
    benchmark::Shutdown();
    return 0;
}
