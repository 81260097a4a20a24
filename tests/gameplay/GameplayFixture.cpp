/*
 * Builds the world for the gameplay tests and the objects they place in it. The constructor
 * installs the engine and registers the component types, which the character prefab needs before
 * it can be loaded. SpawnCharacter then hooks the shot counter into the bullet pool, and Press and
 * Release feed the scripted pointer one frame at a time.
 */
#include "gameplay/GameplayFixture.h"

#include "foundation/PoolManager.h"
#include "gameplay/GameplayComponents.h"
#include "gameplay/guns/Bullet.h"
#include "gameplay/guns/Gun.h"
#include "input/InputComponents.h"
#include "platform/core/World.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/AssetLoaders.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Instantiate.h"

namespace brelka::test {

using namespace platform;

GameplayFixture::GameplayFixture() {
    InstallEngine(world());
    RegisterGameplayComponents(ComponentRegistry::Of(world()));
    RegisterInputComponents(ComponentRegistry::Of(world()));
    touch = InputTouch::Instance();
}

GameObject* GameplayFixture::Box(const std::string& name, Vector3 centre, Vector3 size,
                                 const std::string& layer) {
    GameObject* go = Make(name);
    go->SetLayer(world().layers().NameToLayer(layer));
    go->transform()->SetPosition(centre);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

GameObject* GameplayFixture::Floor() {
    // The box is 1 m thick, so a centre at -0.5 puts its top face at y = 0.
    return Box("Floor", {0, -0.5f, 0}, {60, 1, 60}, "Ground");
}

Dummy* GameplayFixture::Enemy(Vector3 at, float health) {
    // Its position is at its feet, as a character's is, with the body above.
    GameObject* go = Box("Enemy", at, {1, 2, 1}, "Enemy");
    // Raised by half the height of 2, so the box spans y 0 to 2 above the given position.
    go->GetComponent<BoxCollider>()->SetCenter({0, 1, 0});
    go->SetTag("Enemy");
    // Health is set while the object sleeps, because waking makes it the maximum; the 1000 below
    // only lifts the clamp for that moment, and caps the health a caller can ask for.
    go->SetActive(false);
    auto* d = go->AddComponent<Dummy>();
    d->SetMaxHealth(1000);
    d->SetHealth(health);
    go->SetActive(true);
    return d;
}

Character* GameplayFixture::SpawnCharacter(Vector3 at) {
    std::string error;
    auto prefab = AssetLoaders::Of(world()).Load<Prefab>(world(), "prefabs/Character.prefab.json", error);
    EXPECT_TRUE(prefab) << error;
    if (!prefab)
        return nullptr;
    LoadError failure;
    GameObject* go = Instantiate(world(), *prefab, at, IdentityRotation(), nullptr, &failure);
    Character* c = go ? go->GetComponent<Character>() : nullptr;
    EXPECT_TRUE(c) << failure.ToString();
    if (c)
        Make("Level")->AddComponent<ThinkEveryFrame>()->character = c;
    // Comes after the instantiation, since the guns register the pool and CountShots does nothing
    // while there is none.
    CountShots();
    return c;
}

void GameplayFixture::CountShots() {
    if (auto* pool = Utility::PoolManager::TryGetPool<Handle<Bullet>>(Gun::kBulletPool))
        pool->OnGet = [this] { ++shots_; };
}

void GameplayFixture::Press(Vector2 offset) {
    const Vector2 centre(400, 300);
    world().scriptedInput().SetMouse(centre, true);
    // The press needs a frame of its own at the centre, so that the next one sees a held pointer
    // that has moved by offset.
    Frames(1);
    world().scriptedInput().SetMouse(centre + offset, true);
    Frames(1);
}

void GameplayFixture::Release() {
    world().scriptedInput().SetMouse(Vector2(0), false);
    Frames(1);
}

}  // namespace brelka::test
