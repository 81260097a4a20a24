// The level controller's own steps are not part of this test program: these give the tests the
// part of them the enemies rely on (Instance, the character, the enemy waves stepped while play
// runs), so enemies, waves and zones are tested alone.
#include "events/EventManager.h"
#include "gameplay/character/Character.h"
#include "gameplay/level/CameraController.h"
#include "gameplay/level/Core.h"
#include "gameplay/waves/EnemyManager.h"

void Core::Awake() {
    world().State<Slot>().instance = this;
    character = world().FindObjectOfType<::Character>();
    enemyManager = gameObject()->GetComponent<::EnemyManager>();
}

void Core::Start() {
    SetEnabled(false);
    EventManager::Instance()->AddListener(EEventType::Game_Playing,
                                          EventHandle::Bind(this, &Core::OnGamePlaying), gameObject());
}

bool Core::OnGamePlaying(const IEvent&) {
    SetEnabled(true);
    return true;
}

void Core::Update() {
    if (::EnemyManager* manager = enemyManager.Get())
        manager->Think();
}
