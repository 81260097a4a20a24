/*
 * Keeps one counter shared by the home zones and turns fever off or on when it crosses between 0
 * and 1. Colliders without a Character on their own object are ignored.
 */
#include "gameplay/zones/HomePlace.h"

#include "gameplay/character/Character.h"
#include "gameplay/level/CameraController.h"
#include "gameplay/level/Core.h"
#include "gameplay/waves/EnemyManager.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace {
struct HomePlaceCount {
    int count = 0;
};

void Fever(bool fever) {
    if (Core* core = Core::Instance())
        if (EnemyManager* manager = core->EnemyManager())
            manager->Fever(fever);
}
}  // namespace

int& HomePlace::Counter() {
    return platform::World::Current().State<HomePlaceCount>().count;
}

int HomePlace::Count() {
    return Counter();
}

void HomePlace::OnTriggerEnter(platform::Collider* other) {
    if (!other->GetComponent<Character>())
        return;
    if (++Counter() == 1)
        Fever(false);
}

void HomePlace::OnTriggerExit(platform::Collider* other) {
    if (!other->GetComponent<Character>())
        return;
    // With overlapping zones, entering both gives 2 and leaving one gives 1, so fever waits for
    // the second exit.
    if (--Counter() == 0)
        Fever(true);
}
