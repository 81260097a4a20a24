// A world set up as the game sets one up for a level (engine, gameplay and input types, the
// shipped assets and layers), with helpers to place a floor, walls, target dummies and the
// shipped character, and to work the touch stick through the scripted input.
#pragma once

#include <string>

#include "gameplay/character/Character.h"
#include "gameplay/level/Entity.h"
#include "input/InputTouch.h"
#include "platform/core/Math.h"
#include "support/WorldTest.h"

namespace brelka::test {

/// An entity that only counts what happens to it.
class Dummy : public Entity {
public:
    int hits = 0, breaks = 0;

protected:
    void OnHit() override { ++hits; }
    void OnBreak() override { ++breaks; }
};

/// Lets the character think every frame, as the level controller does while the level runs.
class ThinkEveryFrame : public platform::Component {
public:
    platform::Handle<Character> character;
    void Update() override {
        if (Character* c = character.Get())
            c->Think();
    }
};

class GameplayFixture : public WorldTest {
protected:
    GameplayFixture();

    /// A static box (floor, wall) on a layer.
    platform::GameObject* Box(const std::string& name, platform::Vector3 centre, platform::Vector3 size,
                              const std::string& layer);
    /// A 60 m floor at y = 0.
    platform::GameObject* Floor();
    /// An enemy stand-in: tagged "Enemy" on the enemy layer, a 2 m tall box standing on the floor.
    Dummy* Enemy(platform::Vector3 at, float health = 10);
    /// The shipped character at a position, thinking every frame from now on.
    Character* SpawnCharacter(platform::Vector3 at = platform::Vector3(0));
    /// Holds the primary pointer at the stick centre, then at centre + offset (two frames).
    void Press(platform::Vector2 offset);
    void Release();
    /// Shots fired so far (pool hand-outs), counted from SpawnCharacter or CountShots on.
    int Shots() const { return shots_; }
    void CountShots();

    InputTouch* touch = nullptr;

private:
    int shots_ = 0;
};

}  // namespace brelka::test
