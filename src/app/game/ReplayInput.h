#pragma once

#include <cstddef>

#include "app/game/ReplayFile.h"
#include "platform/core/Input.h"

/// Plays a recording's frames back in order; after the last one, nothing is held.
class ReplayInput final : public platform::InputBackend {
public:
    explicit ReplayInput(const ReplayFile& recording) : recording_(recording) {}
    void Poll(platform::InputFrame& frame) override {
        while (run_ < recording_.runs.size() && used_ >= recording_.runs[run_].count) {
            ++run_;
            used_ = 0;
        }
        if (run_ >= recording_.runs.size()) {
            frame = {};
            return;
        }
        frame = recording_.runs[run_].frame;
        ++used_;
    }
    /// Every recorded frame has been played.
    bool finished() const {
        return run_ >= recording_.runs.size() ||
               (run_ + 1 == recording_.runs.size() && used_ >= recording_.runs[run_].count);
    }

private:
    const ReplayFile& recording_;
    std::size_t run_ = 0;
    std::size_t used_ = 0;
};
