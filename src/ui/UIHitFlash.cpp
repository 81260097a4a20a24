/*
 * Watches the character's health and, when it drops, lights the child images and fades them out.
 * OnGamePlaying picks the character and a starting health, Update compares each frame with the one
 * before, and Show applies the opacity.
 */
#include "ui/UIHitFlash.h"

#include <algorithm>

#include "events/EventManager.h"
#include "gameplay/character/Character.h"
#include "gameplay/level/CameraController.h"
#include "gameplay/level/Core.h"
#include "gameplay/waves/EnemyManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

void UIHitFlash::Awake() {
    for (platform::Image* image : gameObject()->GetComponentsInChildren<platform::Image>(true))
        edges_.emplace_back(image);
    Show(0);
}

void UIHitFlash::Start() {
    if (EventManager* events = EventManager::Instance())
        events->AddListener(EEventType::Game_Playing, EventHandle::Bind(this, &UIHitFlash::OnGamePlaying),
                            gameObject());
}

bool UIHitFlash::OnGamePlaying(const IEvent&) {
    // Once per level start: the character lives in the level's scene, not in this one.
    const Core* core = Core::Instance();
    ::Character* character = core ? core->Character() : nullptr;
    watched_ = character;
    // Taken afresh so that a difference from the previous level's health isn't read as a hit.
    lastHealth_ = character ? character->Health() : 0;
    left_ = 0;
    Show(0);
    return true;
}

void UIHitFlash::Update() {
    if (const Entity* e = watched_.Get()) {
        const float health = e->Health();
        // Another hit during a fade restarts it at full length instead of adding time. Healing
        // only raises the value compared next.
        if (health < lastHealth_)
            left_ = duration;
        lastHealth_ = health;
    }
    if (left_ > 0)
        left_ = std::max(0.0f, left_ - world().time().deltaTime());
    // Fades linearly: with strength 0.5, duration 0.4 and 0.1 left, the opacity is 0.125. A
    // duration of zero or less gives 0 and avoids the division.
    Show(duration > 0 ? strength * left_ / duration : 0);
}

void UIHitFlash::Show(float opacity) {
    // Update calls this every frame; once the fade rests at exactly 0, the images aren't touched
    // again.
    if (opacity == shown_)
        return;
    shown_ = opacity;
    for (auto& edge : edges_)
        if (platform::Image* image = edge.Get()) {
            image->color.a = opacity;
            image->SetEnabled(opacity > 0);
        }
}
