#include "platform/render/RenderRegistry.h"

#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace platform {

RenderRegistry& RenderRegistry::Of(World& world) {
    return world.State<RenderRegistry>();
}

void RenderRegistry::Add(Renderer* r) {
    AddAt(renderers_, r);
}

void RenderRegistry::Remove(Renderer* r) {
    RemoveAt(renderers_, r);
}

void RenderRegistry::Add(ParticleSystem* p) {
    AddAt(particles_, p);
}

void RenderRegistry::Remove(ParticleSystem* p) {
    RemoveAt(particles_, p);
}

}  // namespace platform
