// The drawable things of a world that are enabled on active objects: mesh renderers and
// trails, particle effects and cameras. Each adds itself when enabled and leaves when disabled,
// so a frame's drawing reads these lists instead of searching the world.
#pragma once

#include <algorithm>
#include <cstddef>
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

    // Renderers and particle effects keep their place in the list, so that a pooled bullet or
    // enemy going in and out of use costs no search.
    void Add(Renderer* r);
    void Remove(Renderer* r);
    void Add(ParticleSystem* p);
    void Remove(ParticleSystem* p);

    /// The slot of an item that is in no list.
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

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
    static void AddAt(std::vector<T*>& list, T* item) {
        if (item->registrySlot_ != kNoSlot)
            return;
        item->registrySlot_ = list.size();
        list.push_back(item);
    }
    template <class T>
    static void RemoveAt(std::vector<T*>& list, T* item) {
        const std::size_t slot = item->registrySlot_;
        if (slot == kNoSlot || slot >= list.size() || list[slot] != item)
            return;
        list[slot] = list.back();
        list[slot]->registrySlot_ = slot;
        list.pop_back();
        item->registrySlot_ = kNoSlot;
    }

    std::vector<Renderer*> renderers_;
    std::vector<ParticleSystem*> particles_;
    std::vector<Camera*> cameras_;
};

}  // namespace platform
