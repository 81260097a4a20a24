// Turns the samples of a run into one summary per level played: it opens a summary when a
// level enters play, follows its waves (a wave is cleared when it has finished spawning and no
// enemy is left, or when the next wave begins), and closes it when the level is won or lost.
#pragma once

#include <optional>
#include <vector>

#include "app/game/LevelSample.h"
#include "app/game/LevelSummary.h"

class LevelTracker {
public:
    /// Takes the sample of one frame.
    void Observe(const LevelSample& sample);
    /// Closes the open level as unfinished (the run stopped first).
    void Abandon(const LevelSample& sample);

    /// Levels closed so far, in order.
    const std::vector<LevelSummary>& finished() const { return finished_; }
    std::vector<LevelSummary>& finished() { return finished_; }
    /// A level is being played.
    bool playing() const { return current_.has_value(); }
    /// Game time the open level entered play.
    double startTime() const { return start_; }

private:
    struct OpenWave {
        double start = 0;
        float healthAtStart = 0;
    };
    void Open(const LevelSample& s);
    void Close(const LevelSample& s, const char* result);
    void Follow(const LevelSample& s);
    void CloseWave(const LevelSample& s, bool cleared);

    std::optional<LevelSummary> current_;
    EGameState lastState_ = EGameState::None;
    std::vector<LevelSummary> finished_;
    std::optional<OpenWave> wave_;
    double start_ = 0;
    float lastHealth_ = 0;
    int killsAtStart_ = 0;
    int lastCoins_ = 0;
    int wavesSeen_ = 0;
    bool spawnedOut_ = false;  // the open wave has finished spawning
};
