#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderRegistry.h"

namespace platform {

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        f(*p);
}

void ParticleSystem::PlaySelf() {
    if (state_ == State::Playing)
        return;
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    state_ = State::Playing;
    emittingStopped_ = false;
    delayLeft_ = std::max(startDelay, 0.0f);
    cycleTime_ = 0;
    emitCarry_ = 0;
    burstDone_ = false;
    ++playCount_;
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForEach(withChildren, [clear](ParticleSystem& p) {
        p.state_ = State::Stopped;
        p.emittingStopped_ = true;
        if (clear)
            p.particles_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        if (p.state_ == State::Playing)
            p.state_ = State::Paused;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

bool ParticleSystem::isEmitting() const {
    return state_ == State::Playing && !emittingStopped_ && delayLeft_ <= 0 &&
           (looping || cycleTime_ < duration);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i)
        particles_.push_back(clock_);
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0 || state_ == State::Paused)
        return;
    clock_ += seconds;
    // Particles age in every state but Paused, so a stopped effect fades out.
    while (!particles_.empty() && clock_ - particles_.front() >= startLifetime)
        particles_.pop_front();
    if (state_ != State::Playing)
        return;

    float dt = seconds;
    if (delayLeft_ > 0) {
        float used = std::min(delayLeft_, dt);
        delayLeft_ -= used;
        dt -= used;
        if (delayLeft_ > 0)
            return;
    }
    const float cycle = std::max(duration, 1e-3f);
    while (dt > 0 && state_ == State::Playing) {
        if (!burstDone_) {
            Emit(burstCount);
            burstDone_ = true;
        }
        const bool emitting = looping || cycleTime_ < cycle;
        if (!emitting) {
            // The cycle is over: playing lasts until the last particle has died.
            if (particles_.empty())
                state_ = State::Stopped;
            break;
        }
        const float step = std::min(dt, cycle - cycleTime_);
        emitCarry_ += emissionRate * step;
        int n = static_cast<int>(std::floor(emitCarry_));
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
        cycleTime_ += step;
        dt -= step;
        if (cycleTime_ >= cycle && looping) {
            cycleTime_ = 0;
            burstDone_ = false;
        }
    }
}

void ParticleSystem::OnEnable() {
    RenderRegistry::Of(world()).Add(this);
    if (playOnAwake)
        PlaySelf();
}

void ParticleSystem::OnDisable() {
    RenderRegistry::Of(world()).Remove(this);
    state_ = State::Stopped;
    particles_.clear();
}

void ParticleSystem::Update() {
    Simulate(world().time().deltaTime());
}

}  // namespace platform
