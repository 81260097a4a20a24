/*
 * Eases a material's shown value to a new one with a timer. Awake has to find the renderer's
 * material first; until then SetValue does nothing.
 */
#include "gameplay/character/HealthBar.h"

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "timing/TimerExtensions.h"

void HealthBar::Awake() {
    if (auto* r = gameObject()->GetComponent<platform::Renderer>())
        mat = r->material();
    SetValue(1);
}

void HealthBar::SetValue(float value) {
    if (!mat)
        return;
    const float all = mat->GetFloat(valueId);
    mat->SetFloat(targetId, value);
    platform::MaterialPtr m = mat;
    const int id = valueId;
    Utility::StartTimer(
        *this, kEaseSeconds, [m, id, value] { m->SetFloat(id, value); },
        [m, id, all, value](float elapsed) {
            // Going from 1 to 0.5, after 0.1 s: 1 - 0.5 * 0.1 / 0.2 = 0.75.
            m->SetFloat(id, all - (all - value) * elapsed / kEaseSeconds);
        });
}
