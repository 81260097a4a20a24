/*
 * Turns the character's trigger contacts into a "ShopUI" event and the animator's "Drop" flag.
 * Awake subscribes Enter and Exit to a relay in the hierarchy; both filter for the character and
 * pass true or false to Show.
 */
#include "gameplay/zones/Shop.h"

#include "diagnostics/Debugger.h"
#include "events/EventCenter.h"
#include "gameplay/character/Character.h"
#include "gameplay/zones/TriggerCallbackExt.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

void Shop::Awake() {
    anim = gameObject()->GetComponentInChildren<platform::Animator>(true);
    // The stay handler is empty because only entering and leaving change the shop's state.
    if (!TriggerCallbackExt::AddTriggerCallback(*this, TriggerCallbackExt::Handler::Bind(this, &Shop::Enter),
                                                {}, TriggerCallbackExt::Handler::Bind(this, &Shop::Exit)))
        BK::Debugger::LogError("[Brelka] Shop '" + name() + "' has no TriggerCallback in its hierarchy");
}

void Shop::Enter(platform::Collider* other) {
    if (other->GetComponent<Character>())
        Show(true);
}

void Shop::Exit(platform::Collider* other) {
    if (other->GetComponent<Character>())
        Show(false);
}

void Shop::Show(bool show) {
    Utility::EventCenter::Dispatch<bool>("ShopUI", show);
    // The animator is optional: the event above is dispatched without one.
    if (platform::Animator* a = anim.Get())
        a->SetBool("Drop", show);
}
