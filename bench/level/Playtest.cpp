// Plays every shipped level headless from its first press to its end, with a simple player:
// in a level with a gun it stands in the home zone and lets the gun aim; in a level without one
// it walks the level's pushing route first. Prints, per level, how each wave went (when it
// began, when it was cleared, kills, the character's health), the outcome and how much faster
// than real time the level ran. Level designers read it to tune waves; it asserts nothing.
// Arguments: level scene names (default: the five of the chapter), --gun=N to play with the gun
// of upgrade N (0 pistol) instead of the saved one.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "LevelWorld.h"
#include "flow/GameController.h"
#include "foundation/Pool.h"
#include "gameplay/character/Character.h"
#include "gameplay/character/CoinManager.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/guns/GunSystem.h"
#include "gameplay/level/CameraController.h"
#include "gameplay/level/Core.h"
#include "gameplay/waves/EnemyManager.h"
#include "gameplay/zones/Obstacle.h"
#include "gameplay/zones/ObstaclePlace.h"
#include "input/InputTouch.h"

namespace {

using namespace platform;
using bench_level::LevelWorld;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kTimeLimit = 240;        // seconds of game time before a level is called a draw
constexpr double kAllocationWarmUp = 10;  // seconds of play before frames count as steady

struct WaveLog {
    double begin = -1, spawned = -1, cleared = -1;
    int killsAtBegin = 0, kills = 0;
    float lowestHealth = 1e9f;
};

// Where to step away to: from the nearest enemy within reach, but never out of the home zone
// (kept within homeRadius of its centre): along the zone's edge when the way out is blocked.
bool Dodge(Vector3 at, Vector3 home, float homeRadius, EnemyManager& waves, Vector3& goal) {
    Enemy* nearest = nullptr;
    float best = 4.5f;
    for (Enemy* e : waves.pool->ActiveList()) {
        if (e->IsBreak())
            continue;
        Vector3 d = e->transform()->position() - at;
        float len = std::sqrt(d.x * d.x + d.z * d.z);
        if (len < best) {
            best = len;
            nearest = e;
        }
    }
    if (!nearest)
        return false;
    Vector3 away = at - nearest->transform()->position();
    away.y = 0;
    away = glm::normalize(away);
    Vector3 next = at + away * 1.5f;
    Vector3 fromHome = next - home;
    fromHome.y = 0;
    if (glm::length(fromHome) > homeRadius) {
        Vector3 out = at - home;
        out.y = 0;
        if (glm::length(out) < 1e-3f)
            out = away;
        out = glm::normalize(out);
        Vector3 tangent(-out.z, 0, out.x);
        if (glm::dot(tangent, away) < 0)
            tangent = -tangent;
        next = at + tangent * 1.5f - out * 0.3f;
    }
    goal = next;
    return true;
}

// Steers the character toward a world point through the stick, as a finger would: the press
// begins at a fixed screen point and the pointer is held off it toward the goal.
class StickPlayer {
public:
    explicit StickPlayer(World& world) : world_(world) {}
    void Toward(Vector3 from, Vector3 to) {
        Vector3 d = to - from;
        d.y = 0;
        float len = glm::length(d);
        if (len < 0.05f) {
            Release();
            return;
        }
        d /= len;
        if (!pressed_) {
            world_.scriptedInput().SetMouse(kCentre, true);
            pressed_ = true;
            return;
        }
        float radius = InputTouch::Instance()->radius;
        world_.scriptedInput().SetMouse(kCentre + Vector2(d.x, d.z) * radius, true);
    }
    void Release() {
        world_.scriptedInput().SetMouse(kCentre, false);
        pressed_ = false;
    }

private:
    static constexpr Vector2 kCentre{400, 300};
    World& world_;
    bool pressed_ = false;
};

// Behind each obstacle, then through its spot into the nearest place: the pushing route of a
// level without a gun, worked out from where its obstacles and places stand.
std::vector<Vector3> PushRoute(World& world) {
    std::vector<Vector3> route;
    auto obstacles = world.FindObjectsOfType<Obstacle>();
    for (ObstaclePlace* place : world.FindObjectsOfType<ObstaclePlace>()) {
        Vector3 p = place->transform()->position();
        Obstacle* nearest = nullptr;
        for (Obstacle* o : obstacles)
            if (!nearest || glm::length(o->transform()->position() - p) <
                                glm::length(nearest->transform()->position() - p))
                nearest = o;
        if (!nearest)
            continue;
        Vector3 o = nearest->transform()->position();
        Vector3 dir = p - o;
        dir.y = 0;
        dir = glm::normalize(dir);
        route.push_back(o - dir * 1.3f);  // behind it
        route.push_back(p - dir * 0.9f);  // push it in
        route.push_back(p - dir * 2.5f);  // step back
    }
    return route;
}

void PlayLevel(const std::string& scene, int gun) {
    LevelWorld level(scene);
    World& world = level.world();
    Core* core = Core::Instance();
    Character* hero = core->Character();
    EnemyManager* waves = core->EnemyManager();
    if (gun >= 0 && hero->GunSystem() && hero->GunSystem()->GetGun())
        hero->GunSystem()->ChangeGun(gun);
    const Vector3 home = hero->transform()->position();
    StickPlayer stick(world);
    std::vector<Vector3> route = core->CanShot() ? std::vector<Vector3>{} : PushRoute(world);
    std::size_t step = 0;

    std::vector<WaveLog> log(waves->settings.size());
    const int worth = 10;
    level.StartPlay();
    auto start = std::chrono::steady_clock::now();
    int frames = 0;
    double t = 0;
    int lastIndex = -1;
    bool lastSpawning = false;
    long stepAllocations = 0, worstStep = 0;
    int countedFrames = 0;
    for (; t < kTimeLimit && !GameController::Instance()->IsGameOver(); t += kFrame, ++frames) {
        Vector3 at = hero->transform()->position();
        if (step < route.size()) {
            stick.Toward(at, route[step]);
            Vector3 d = route[step] - at;
            d.y = 0;
            if (glm::length(d) < 0.35f)
                ++step;
            if (step == route.size())
                stick.Release();
        } else if (Vector3 goal; core->CanShot() && Dodge(at, home, 2.2f, *waves, goal)) {
            stick.Toward(at, goal);
        } else if (glm::length(Vector3(home.x - at.x, 0, home.z - at.z)) > 1.0f) {
            stick.Toward(at, home);  // back to the middle of the home zone
        } else {
            stick.Release();
        }
        const long allocationsBefore = bench_support::AllocationCount();
        world.Step();
        if (t >= kAllocationWarmUp) {
            const long n = bench_support::AllocationCount() - allocationsBefore;
            stepAllocations += n;
            worstStep = std::max(worstStep, n);
            ++countedFrames;
        }

        int index = waves->CurrentIndex();
        bool spawning = waves->Spawning();
        int current = spawning ? index : index - 1;
        if (spawning && !lastSpawning && index < static_cast<int>(log.size())) {
            log[index].begin = t;
            log[index].killsAtBegin = hero->CoinManager().SenceCoin() / worth;
            if (index > 0)
                log[index - 1].cleared = t;
        }
        if (!spawning && lastSpawning && index - 1 >= 0)
            log[index - 1].spawned = t;
        if (current >= 0 && current < static_cast<int>(log.size())) {
            WaveLog& w = log[current];
            w.kills = hero->CoinManager().SenceCoin() / worth;
            w.lowestHealth = std::min(w.lowestHealth, hero->Health());
        }
        lastIndex = index;
        lastSpawning = spawning;
    }
    if (GameController::Instance()->GameState() == EGameState::GameWin && !log.empty() &&
        log.back().cleared < 0)
        log.back().cleared = t;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const char* outcome = GameController::Instance()->GameState() == EGameState::GameWin    ? "won"
                          : GameController::Instance()->GameState() == EGameState::GameLose ? "lost"
                                                                                            : "undecided";
    std::printf(
        "%s: %s after %.1f s of play; health %.0f/%.0f; %d kills; %d frames at %.0f frames/s (%.0f x real "
        "time)\n",
        scene.c_str(), outcome, t, hero->Health(), hero->MaxHealth(), hero->CoinManager().SenceCoin() / worth,
        frames, frames / seconds, frames / seconds / 60.0);
    if (countedFrames > 0)
        std::printf("  heap allocations per frame after the first %.0f s: %.2f (at most %ld in one frame)\n",
                    kAllocationWarmUp, static_cast<double>(stepAllocations) / countedFrames, worstStep);
    for (std::size_t i = 0; i < log.size(); ++i) {
        const WaveLog& w = log[i];
        const auto& s = waves->settings[i];
        std::printf(
            "  wave %zu (%d enemies, interval %.2f s, health x%.2f): began %6.1f s, all out %6.1f s, cleared "
            "%6.1f s, "
            "kills %d, lowest health %.0f\n",
            i + 1, s.count, s.interval, s.weight.health, w.begin, w.spawned, w.cleared,
            w.kills - w.killsAtBegin, w.lowestHealth > 1e8f ? hero->Health() : w.lowestHealth);
    }
    (void)lastIndex;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> scenes;
    int gun = -1;  // the saved record's gun
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("--gun=", 0) == 0)
            gun = std::atoi(a.c_str() + 6);
        else
            scenes.push_back(a);
    }
    if (scenes.empty())
        scenes = {"Level1", "Level2", "Level3", "Level4", "Level5"};
    for (const std::string& s : scenes)
        PlayLevel(s, gun);
    return 0;
}
