/*
 * Turns the world's renderers, trails and particles into draw items and draws them through the
 * attached GlRenderer. DrawFrame gathers once per frame into lists that don't depend on a camera;
 * DrawCamera then filters those by layer into the one shared draw list, adds trail ribbons turned
 * toward that camera, and draws the list before the next camera refills it. Painters fill the
 * sprite batch last, so the interface lies over the camera images. Attach must come before any
 * drawing, and before painters are added, because it detaches first and that drops them.
 */
#include "platform/gl/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/ModelLoader.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"

namespace platform {

namespace {

struct PropertyIds {
    int baseColor = Material::PropertyToID("_BaseColor");
    int color = Material::PropertyToID("_Color");
    int mainColor = Material::PropertyToID("_MainColor");
    int tintColor = Material::PropertyToID("_TintColor");
    int threshold = Material::PropertyToID("_Threshold");
    int value = Material::PropertyToID("_Value");
    int targetValue = Material::PropertyToID("_TargetValue");
};
// The names are turned into ids once, on the first call, so the gathering loops compare integers
// only.
const PropertyIds& Ids() {
    static const PropertyIds ids;
    return ids;
}

// Reads without the warning Material::GetColor gives for a missing property.
const Color* FindColor(const Material& m, int id) {
    for (const auto& p : m.colors())
        if (p.id == id)
            return &p.value;
    return nullptr;
}
const float* FindFloat(const Material& m, int id) {
    for (const auto& p : m.floats())
        if (p.id == id)
            return &p.value;
    return nullptr;
}
// The order of ids is the priority: the first one the material has wins, even if later ones are
// set too.
Vector4 FirstColor(const Material& m, std::initializer_list<int> ids, Vector4 fallback) {
    for (int id : ids)
        if (const Color* c = FindColor(m, id))
            return {c->r, c->g, c->b, c->a};
    return fallback;
}

// A direction on the upper half sphere from a particle's birth time: particles keep their own
// path without storing one.
Vector3 ParticleDirection(double birth) {
    // The bits of the birth time are mixed so that nearly equal times still give unrelated
    // directions. The low 16 bits become the angle and the next 16 the height. The result depends
    // on the time alone, so a particle gets the same direction every frame, and two born at the
    // same instant share one.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &birth, sizeof bits);
    bits ^= bits >> 33;
    bits *= 0xff51afd7ed558ccdULL;
    bits ^= bits >> 33;
    bits *= 0xc4ceb9fe1a85ec53ULL;
    bits ^= bits >> 33;
    const float u = static_cast<float>(bits & 0xffff) / 65535.0f;
    const float v = static_cast<float>((bits >> 16) & 0xffff) / 65535.0f;
    const float a = u * 6.2831853f;
    // Height stays within 0.3..1, so particles always rise; r then completes a vector of length 1.
    // The max guards the root against a slightly negative value when y rounds to just above 1.
    const float y = 0.3f + 0.7f * v;
    const float r = std::sqrt(std::max(0.0f, 1 - y * y));
    return {r * std::cos(a), y, r * std::sin(a)};
}

// The range test comes first because shifting by a negative amount or by 32 and more is undefined.
// Mask 5 (bits 0 and 2) accepts layers 0 and 2 only.
bool InMask(int mask, int layer) {
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(mask) >> layer) & 1u;
}

}  // namespace

RenderSystem::RenderSystem(World& world) : world_(world), registry_(RenderRegistry::Of(world)) {
    gathered_.reserve(512);
    baseCameras_.reserve(8);
}

// The renderer's mesh cache holds a callback with a pointer to this world, so it has to be
// withdrawn before the system goes.
RenderSystem::~RenderSystem() {
    Detach();
}

void RenderSystem::Attach(GlRenderer& renderer) {
    Detach();
    renderer_ = &renderer;
    World* world = &world_;
    renderer_->meshes().SetModelSource([world](std::string_view name) { return LoadModel(*world, name); });
    // Resolved up front because shadows and particles need these meshes without any renderer
    // naming them; a negative id switches the effect off.
    quadMesh_ = renderer_->meshes().Resolve("Quad");
    discMesh_ = renderer_->meshes().Resolve("Disc");
}

// Can be called when nothing is attached, as Attach does the first time: the renderer is touched
// only if there is one.
void RenderSystem::Detach() {
    if (renderer_)
        renderer_->meshes().SetModelSource(nullptr);
    renderer_ = nullptr;
    // Painters draw with the renderer's textures; mesh ids belong to its cache.
    painters_.clear();
    slots_.clear();
    quadMesh_ = discMesh_ = -1;
}

// Per-renderer cache that spares a mesh lookup and a type cast each frame. It needs an attached
// renderer, since a changed mesh name is resolved here.
RenderSystem::Slot& RenderSystem::SlotFor(Renderer& r) {
    Slot& s = slots_[&r];
    // A slot left by a destroyed renderer at the same address starts over.
    if (s.owner.GetEvenIfDestroying() != &r) {
        s.owner = Handle<Renderer>(&r);
        s.trail = dynamic_cast<TrailRenderer*>(&r);
        s.mesh.clear();
        s.meshId = -1;
        s.shader = "\x01";  // no shader name looks like this: resolved below on first use
    }
    // After a reset the cached name is empty, so a renderer that names no mesh skips the lookup
    // and keeps id -1.
    if (s.mesh != r.mesh) {
        s.mesh = r.mesh;
        s.meshId = renderer_->meshes().Resolve(r.mesh);
    }
    return s;
}

// Adds what one renderer contributes: a trail reference, or a mesh item with perhaps a shadow
// disc. Without a material it adds nothing.
void RenderSystem::GatherRenderer(Renderer& r) {
    const MaterialPtr& material = r.sharedMaterial();
    if (!material)
        return;
    Slot& slot = SlotFor(r);
    // Finding the kind searches the shader name and perhaps the material's floats, so it is redone
    // only when the name changes.
    if (slot.shader != material->shader()) {
        slot.shader = material->shader();
        slot.kind = ShaderKindFor(*material);
    }
    const Material& m = *material;
    const PropertyIds& ids = Ids();
    const int layer = r.gameObject()->layer();
    // Trails leave before the mesh test, so one without a mesh is not counted as unresolved.
    if (slot.trail) {
        trails_.push_back(
            {layer, slot.trail,
             FirstColor(m, {ids.baseColor, ids.color, ids.mainColor, ids.tintColor}, Vector4(1))});
        return;
    }
    if (slot.meshId < 0) {
        if (!r.mesh.empty())
            ++unresolved_;
        return;
    }

    Gathered g{layer, DrawPass::Opaque, slot.kind, slot.meshId, {}};
    g.instance.model = r.transform()->localToWorldMatrix();
    switch (slot.kind) {
        case ShaderKind::Dissolve:
            g.instance.color = FirstColor(m, {ids.mainColor, ids.baseColor, ids.color}, Vector4(1));
            if (const float* t = FindFloat(m, ids.threshold))
                g.instance.params.x = *t;
            break;
        case ShaderKind::HealthBar: {
            g.instance.color = FirstColor(m, {ids.baseColor, ids.color}, Vector4(0.2f, 0.85f, 0.25f, 1));
            // Without "_Value" the bar is full; without "_TargetValue" the target equals the
            // value, so no paler stretch shows. Values 0.4 and 0.7 fill to 0.4 and go on paler to
            // 0.7.
            const float* v = FindFloat(m, ids.value);
            const float* t = FindFloat(m, ids.targetValue);
            g.instance.params.x = v ? *v : 1;
            g.instance.params.y = t ? *t : g.instance.params.x;
            break;
        }
        case ShaderKind::Particle:
            g.instance.color =
                FirstColor(m, {ids.tintColor, ids.baseColor, ids.mainColor, ids.color}, Vector4(1));
            g.pass = DrawPass::Additive;
            break;
        default:
            g.instance.color = FirstColor(m, {ids.baseColor, ids.color, ids.mainColor}, Vector4(1));
            break;
    }
    // Only items still opaque move to the blended pass, so particles stay additive. The small
    // margin keeps an alpha just under 1 from rounding opaque.
    if (g.pass == DrawPass::Opaque && g.instance.color.w < 0.999f)
        g.pass = DrawPass::Blended;
    gathered_.push_back(g);

    // A soft disc on the floor under solid objects; flat meshes (rings, bars, zones) cast none.
    // A dissolving object's shadow fades with it: a dead enemy leaves no dark spot behind.
    const float solid =
        slot.kind == ShaderKind::Dissolve ? 1 - std::clamp(g.instance.params.x, 0.0f, 1.0f) : 1.0f;
    if (shadows && slot.kind != ShaderKind::HealthBar && slot.kind != ShaderKind::Particle &&
        discMesh_ >= 0 && solid > 0) {
        const GlMesh& mesh = renderer_->meshes().Get(slot.meshId);
        const Vector3 he = mesh.halfExtents * r.transform()->lossyScale();
        const Vector3 p = r.transform()->position();
        const float height = p.y - groundHeight;
        // Blobs suit small movers (characters, enemies, props); walls and floors get none.
        if (std::min({he.x, he.y, he.z}) > 0.01f && std::max(he.x, he.z) < 1.5f && height > -0.1f &&
            height < 6) {
            // The disc mesh is 1 m across, so d is the shadow's diameter: half extents of 0.5 in x
            // and z give 1.1 m, a little wider than the object.
            const float d = 2.2f * std::max(he.x, he.z);
            Gathered s{layer, DrawPass::Shadow, ShaderKind::Shadow, discMesh_, {}};
            s.instance.model = glm::scale(
                glm::translate(Matrix4x4(1), Vector3(p.x, groundHeight + 0.02f, p.z)), Vector3(d, 1, d));
            // Opacity falls with height and reaches 0 at the 6 m limit, so a rising object's
            // shadow doesn't pop out. A solid object 3 m up gets 0.45 * 0.5 = 0.225.
            s.instance.color = Vector4(0, 0, 0, 0.45f * solid * (1 - std::max(height, 0.0f) / 6));
            gathered_.push_back(s);
        }
    }
}

// Particles have no stored position: each is worked out afresh from its birth time, moving from
// the emitter's present position at 2 units per second.
void RenderSystem::GatherParticles() {
    if (quadMesh_ < 0)
        return;
    for (ParticleSystem* ps : registry_.particleSystems()) {
        if (ps->particleCount() == 0)
            continue;
        const GameObject* go = ps->gameObject();
        // Used when the object has no renderer, no material or none of the colours looked up
        // below.
        Vector4 color(1, 0.75f, 0.3f, 1);
        if (const Renderer* r = go->GetComponent<Renderer>(); r && r->sharedMaterial()) {
            const PropertyIds& ids = Ids();
            color = FirstColor(*r->sharedMaterial(), {ids.tintColor, ids.baseColor, ids.mainColor, ids.color},
                               color);
        }
        const Vector3 origin = ps->transform()->position();
        const double now = ps->simulationTime();
        // The lower bound keeps the division by lifetime below from dividing by zero.
        const float life = std::max(ps->startLifetime, 1e-3f);
        for (double birth : ps->particleBirthTimes()) {
            const float age = static_cast<float>(now - birth);
            const float t = std::clamp(age / life, 0.0f, 1.0f);
            Gathered g{go->layer(), DrawPass::Additive, ShaderKind::Particle, quadMesh_, {}};
            const Vector3 p = origin + ParticleDirection(birth) * (2.0f * age);
            g.instance.model = Matrix4x4(1);
            // Size shrinks from 0.35 at birth through 0.2 at half life to 0.05 at the end, while
            // opacity fades to 0. Only the first diagonal element carries the size; the last
            // column carries the position.
            g.instance.model[0][0] = 0.05f + 0.3f * (1 - t);
            g.instance.model[3] = Vector4(p, 1);
            g.instance.color = Vector4(Vector3(color), color.w * (1 - t));
            gathered_.push_back(g);
        }
    }
}

// Clearing keeps the vectors' storage, so a steady scene needs no new memory for them here.
void RenderSystem::Gather() {
    gathered_.clear();
    unresolved_ = 0;
    trails_.clear();
    for (Renderer* r : registry_.renderers())
        GatherRenderer(*r);
    GatherParticles();
}

// Runs per camera because the ribbon's sideways direction depends on the eye. Vertices go straight
// into the draw list, which DrawCamera has just cleared.
void RenderSystem::BuildTrails(const Camera& camera, int mask) {
    std::vector<MeshVertex>& out = list_.trailVertices();
    const Vector3 eye = camera.transform()->position();
    for (const TrailRef& ref : trails_) {
        if (!InMask(mask, ref.layer))
            continue;
        const TrailRenderer& t = *ref.trail;
        const int n = t.positionCount();
        if (n < 1)
            continue;
        // The recorded points, oldest first, then the object itself as the head.
        auto point = [&](int i) { return i < n ? t.GetPosition(i) : t.transform()->position(); };
        const int count = n + 1;
        const Vector3 rgb(ref.color);
        for (int i = 0; i + 1 < count; ++i) {
            const Vector3 a = point(i), b = point(i + 1);
            const Vector3 along = b - a;
            // A segment shorter than 1e-4, as when the object rests on its last point, has no
            // usable direction for the cross product.
            if (SqrMagnitude(along) < 1e-8f)
                continue;
            // Fractions run from 0 at the oldest point to 1 at the head, so the tail has endWidth
            // and no opacity. Three recorded points plus the head give 0, 1/3, 2/3 and 1.
            const float fa = static_cast<float>(i) / static_cast<float>(count - 1);
            const float fb = static_cast<float>(i + 1) / static_cast<float>(count - 1);
            const float wa = Lerp(t.endWidth, t.startWidth, fa) * 0.5f;
            const float wb = Lerp(t.endWidth, t.startWidth, fb) * 0.5f;
            const Vector3 side = Normalized(Cross(along, eye - a));
            // The vertex fields are reused: the normal holds the colour, and uv holds the fraction
            // along the trail and the opacity.
            const MeshVertex a0{a - side * wa, rgb, {fa, ref.color.w * fa}};
            const MeshVertex a1{a + side * wa, rgb, {fa, ref.color.w * fa}};
            const MeshVertex b0{b - side * wb, rgb, {fb, ref.color.w * fb}};
            const MeshVertex b1{b + side * wb, rgb, {fb, ref.color.w * fb}};
            out.insert(out.end(), {a0, b0, b1, a0, b1, a1});
        }
    }
}

void RenderSystem::DrawCamera(Camera& camera, bool clearColor) {
    const Rect px = camera.pixelRect();
    CameraView view;
    // Edges are rounded, not sizes, so neighbouring views meet exactly. Split at 400.5 in a width
    // of 801, the left view covers 0 to 401 and the right one starts at 401 with width 400.
    view.x = static_cast<int>(std::lround(px.x));
    view.y = static_cast<int>(std::lround(px.y));
    view.width = static_cast<int>(std::lround(px.x + px.width)) - view.x;
    view.height = static_cast<int>(std::lround(px.y + px.height)) - view.y;
    if (view.width <= 0 || view.height <= 0)
        return;
    // Read from right to left: world to camera, then camera to clip space.
    view.viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    const Transform* t = camera.transform();
    view.right = t->right();
    view.up = t->up();
    view.forward = t->forward();
    view.clearColor = clearColor;
    view.background = camera.backgroundColor;

    list_.Clear();
    for (const Gathered& g : gathered_)
        if (InMask(camera.cullingMask, g.layer))
            list_.Add(g.pass, g.kind, g.meshId, g.instance);
    BuildTrails(camera, camera.cullingMask);
    renderer_->DrawView(view, list_);
}

void RenderSystem::DrawFrame() {
    if (!renderer_)
        return;
    const Screen& screen = world_.screen();
    renderer_->BeginFrame(screen.width, screen.height);
    Gather();

    // Sorting works on this copy, so the registry's own order stays as it is.
    baseCameras_.clear();
    for (Camera* c : registry_.cameras())
        if (c->renderType == CameraRenderType::Base)
            baseCameras_.push_back(c);
    // Lowest depth first; equal depths keep their enabling order (insertion sort: no heap).
    for (std::size_t i = 1; i < baseCameras_.size(); ++i)
        for (std::size_t j = i; j > 0 && baseCameras_[j]->depth < baseCameras_[j - 1]->depth; --j)
            std::swap(baseCameras_[j], baseCameras_[j - 1]);

    // Pixels no camera covers show black rather than the last frame's leftovers.
    renderer_->device().SetViewport(0, 0, screen.width, screen.height);
    const Color black = Color::Black();
    renderer_->device().Clear(&black, true);
    for (Camera* base : baseCameras_) {
        DrawCamera(*base, true);
        // Overlays follow their base in stack order without clearing colour, so its image stays
        // beneath. Handles that no longer give a camera and disabled overlays are skipped.
        for (const Handle<Camera>& h : base->stackHandles())
            if (Camera* overlay = h.Get(); overlay && overlay->isActiveAndEnabled())
                DrawCamera(*overlay, false);
    }

    // The batch keeps last frame's quads until cleared; painters then refill it in the order they
    // were added.
    sprites_.Clear();
    for (const Painter& p : painters_)
        p(sprites_);
    renderer_->DrawSprites(sprites_);
}

}  // namespace platform
