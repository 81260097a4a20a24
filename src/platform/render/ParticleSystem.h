// A particle effect as data: a cycle of `duration` seconds that emits particles (a burst at
// its start and a steady rate), each living `startLifetime` seconds, simulated by game time.
// Playing: emitting, or waiting for the last particles of a finished cycle to die. Play, Stop,
// Pause and Clear act on the effects below this one too unless told otherwise.
#pragma once

#include <deque>

#include "platform/core/Component.h"
#include "platform/render/RenderRegistry.h"

namespace platform {

class ParticleSystem : public Component {
public:
    // Fields -------------------------------------------------------------------------------
    float duration = 1;       ///< Seconds of one emission cycle.
    bool looping = false;     ///< Start the next cycle when one ends.
    bool playOnAwake = true;  ///< Play whenever the object becomes active.
    float startDelay = 0;     ///< Seconds between Play and the first emission.
    float startLifetime = 1;  ///< Seconds each particle lives.
    float emissionRate = 10;  ///< Particles per second while emitting.
    int burstCount = 0;       ///< Particles emitted at the start of each cycle.
    int maxParticles = 1000;  ///< Emission pauses while this many are alive.

    // Control ------------------------------------------------------------------------------
    /// Starts from the beginning when stopped; resumes when paused; no effect while playing.
    void Play(bool withChildren = true);
    /// Stops emitting; the particles alive fade out over their lifetime, or vanish with clear.
    void Stop(bool withChildren = true, bool clear = false);
    void Pause(bool withChildren = true);
    /// Removes every particle alive.
    void Clear(bool withChildren = true);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    /// Not playing and no particle alive.
    bool isStopped() const { return state_ == State::Stopped && particles_.empty(); }
    bool isEmitting() const;
    /// Seconds into the current cycle.
    float time() const { return cycleTime_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// How many times Play has started it from the beginning (diagnostics and tests).
    int playCount() const { return playCount_; }
    /// Birth times of the particles alive (seconds of this effect's own clock), oldest first.
    const std::deque<double>& particleBirthTimes() const { return particles_; }
    /// This effect's own clock in seconds, for drawing particle ages.
    double simulationTime() const { return clock_; }

    /// Advances the simulation by seconds (Update does it with the frame delta).
    void Simulate(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    friend class RenderRegistry;
    std::size_t registrySlot_ = RenderRegistry::kNoSlot;  // place in its draw list
    enum class State { Stopped, Playing, Paused };
    template <class F>
    void ForEach(bool withChildren, F&& f);
    void PlaySelf();
    void Emit(int count);

    State state_ = State::Stopped;
    bool emittingStopped_ = false;  // Stop was asked: no new particles, existing ones live out
    float delayLeft_ = 0;
    float cycleTime_ = 0;
    float emitCarry_ = 0;
    bool burstDone_ = false;
    double clock_ = 0;              // local simulation time, seconds
    std::deque<double> particles_;  // birth times, oldest first
    int playCount_ = 0;
};

}  // namespace platform
