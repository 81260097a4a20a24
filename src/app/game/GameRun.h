// One run of the game without a window: the start scene boots the game, levels are played by
// the autoplay bot, by a recording, or not at all (no input), and each level's summary is
// printed when it ends. The run moves on to the next level of its list after each result: by
// the win panel's way (pass the level) when the next level is the one the table unlocks, else
// the debug level list's way (make it current and load it).
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/game/LevelSummary.h"
#include "app/game/RunOptions.h"

class GameRun {
public:
    /// Exit status of a run: ended as asked, bad input (assets, replay), bad options.
    enum Status { kOk = 0, kBadInput = 1, kBadOptions = 2 };

    explicit GameRun(RunOptions options);
    ~GameRun();

    /// Runs to the end; prints each level's summary to out and errors (one line each) to err.
    Status Run(std::FILE* out, std::FILE* err);

    const std::vector<LevelSummary>& summaries() const { return summaries_; }
    /// Frames stepped.
    long long frames() const { return frames_; }

private:
    Status Fail(std::FILE* err, Status status, const std::string& message);

    RunOptions options_;
    std::vector<LevelSummary> summaries_;
    long long frames_ = 0;
};
