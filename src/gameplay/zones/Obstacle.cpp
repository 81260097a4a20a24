/*
 * Handles a barricade's setup, hit flash and break. OnInit caches the renderer and its normal
 * colour and copies the dissolve material; OnHit tints the renderer and leaves it to a timer to
 * call FlashDone, which restores the cached colour. OnBreak swaps the intact object for the
 * detached broken version, then chains two timers that wait, dissolve the pieces and destroy them.
 */
#include "gameplay/zones/Obstacle.h"

#include "diagnostics/Debugger.h"
#include "foundation/Extension.h"
#include "gameplay/enemy/Enemy.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Fields.h"
#include "timing/TimerExtensions.h"

using platform::Material;
using Utility::Timer;

namespace {
const int kBaseColor = Material::PropertyToID("_BaseColor");
const int kThreshold = Material::PropertyToID("_Threshold");
constexpr float kFlashSeconds = 0.05f;
}  // namespace

platform::Renderer* Obstacle::renderer() const {
    return renderer_.Get();
}

void Obstacle::OnInit() {
    renderer_ = gameObject()->GetComponentInChildren<platform::Renderer>(true);
    // FlashDone restores this colour, so it has to be read before the first hit tints the
    // material.
    if (platform::Renderer* r = renderer_.Get(); r && r->sharedMaterial())
        defalutColor_ = r->material()->GetColor(kBaseColor);
    else
        BK::Debugger::LogError("[Brelka] Obstacle '" + name() + "' has no renderer with a material");
    // The copy keeps this obstacle's dissolve threshold from changing other users of the same
    // material.
    if (breakMat)
        breakMat = std::make_shared<Material>(*breakMat);
    if (platform::GameObject* broken = destroy.Get())
        broken->SetActive(false);
}

void Obstacle::OnHit() {
    platform::Renderer* r = renderer_.Get();
    if (!r || !r->sharedMaterial())
        return;
    r->material()->SetColor(kBaseColor, hitColor);
    // A hit at 0 s and another at 0.03 s give one flash that ends at 0.08 s, not at 0.05 s.
    if (flash_)  // one timer for every flash, restarted by each hit
        flash_->Restart();
    else
        flash_ = Utility::StartTimer(*this, kFlashSeconds,
                                     Timer::CompleteCallback::Bind(this, &Obstacle::FlashDone));
}

void Obstacle::FlashDone() {
    if (platform::Renderer* r = renderer_.Get(); r && r->sharedMaterial())
        r->material()->SetColor(kBaseColor, defalutColor_);
}

void Obstacle::OnBreak() {
    platform::GameObject* broken = destroy.Get();
    if (broken) {
        // Detach before the obstacle is deactivated below, because an inactive parent would keep
        // the pieces hidden too.
        broken->transform()->SetParent(nullptr);
        if (breakMat) {
            // The later threshold writes go to this one material, not renderer by renderer.
            for (platform::Renderer* piece : platform::Renderer::AllUnder(*broken))
                piece->SetMaterial(breakMat);
            breakMat->SetFloat(kThreshold, 0);
        }
        // The broken pieces outlive the intact obstacle's timers: these run on without an owner,
        // holding the pieces by handle, and stop doing anything once the scene has gone.
        platform::Handle<platform::GameObject> pieces = broken;
        platform::MaterialPtr mat = breakMat;
        Timer::Start(kBrokenSeconds, [pieces, mat] {
            if (!pieces)
                return;
            // Nested so that the dissolve starts only after the pieces have lain for
            // kBrokenSeconds; they are destroyed about 5 + 3 = 8 seconds after the break.
            Timer::Start(
                kDissolveSeconds,
                [pieces] {
                    if (platform::GameObject* go = pieces.Get())
                        go->world().Destroy(go);
                },
                [mat](float elapsed) {
                    // Maps elapsed time to a 0 to 1 threshold: 1.5 s of the 3 s dissolve gives
                    // 0.5.
                    if (mat)
                        mat->SetFloat(kThreshold, elapsed / kDissolveSeconds);
                })
                ->SetId(pieces.Get());
        })->SetId(broken);
    }
    BK::Extension::SetActive(this, false);
    if (broken)
        broken->SetActive(true);
}

void Obstacle::Freeze() {
    if (auto* body = gameObject()->GetComponent<platform::Rigidbody>())
        body->SetConstraints(platform::kFreezeAll);
}

void Obstacle::OnTriggerExit(platform::Collider* other) {
    // A dying enemy keeps its agent off: it no longer walks.
    if (auto* enemy = other->GetComponent<Enemy>(); enemy && !enemy->IsBreak())
        if (platform::NavMeshAgent* agent = enemy->Agent())
            agent->SetEnabled(true);
}

void Obstacle::EditableFields(Obstacle& c, platform::FieldVisitor& v) {
    using platform::Field;
    // Entity's own fields are visited before the ones added here.
    Entity::EditableFields(c, v);
    Field(v, "hitColor", c.hitColor);
    Field(v, "destroy", c.destroy);
    Field(v, "breakMat", c.breakMat);
}
