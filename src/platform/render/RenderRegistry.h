// The drawable things of a world that are enabled on active objects: mesh renderers and
// trails, particle effects and cameras. Each adds itself when enabled and leaves when disabled,
// so a frame's drawing reads these lists instead of searching the world.
#pragma once

#include <algorithm>
#include <vector>

namespace platform {

class Camera;
class ParticleSystem;
class Renderer;
class World;

class RenderRegistry {
public:
    /// The world's registry (made on first use).
    static RenderRegistry& Of(World& world);

    /// Renderers, in no particular order.
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    /// Particle effects, in no particular order.
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
    /// Cameras in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }

    void Add(Renderer* r) { AddUnique(renderers_, r); }
    void Remove(Renderer* r) { SwapRemove(renderers_, r); }
    void Add(ParticleSystem* p) { AddUnique(particles_, p); }
    void Remove(ParticleSystem* p) { SwapRemove(particles_, p); }
    void Add(Camera* c) { AddUnique(cameras_, c); }
    /// Keeps the others in order: equal depths draw in enabling order.
    void Remove(Camera* c) {
        cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), c), cameras_.end());
    }

private:
    template <class T>
    static void AddUnique(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end())
            list.push_back(item);
    }
    template <class T>
    static void SwapRemove(std::vector<T*>& list, T* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end())
            return;
        *it = list.back();
        list.pop_back();
    }

    std::vector<Renderer*> renderers_;
    std::vector<ParticleSystem*> particles_;
    std::vector<Camera*> cameras_;
};

}  // namespace platform
