// A recording of a run: the seed, the build that made it, the levels played, and the input
// every frame polled (stick pointer, mouse buttons, keys, wheel, touches). Text: a header line,
// then one line per run of equal frames; the header carries a digest of the lines so that a
// damaged file is refused rather than played wrong.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Input.h"

struct ReplayFile {
    std::string build;
    std::uint32_t seed = 0;
    std::vector<int> levels;
    /// Game seconds a level could last before the run gave it up.
    double levelTimeLimit = 600;
    /// Equal frames in a row, stored once.
    struct FrameRun {
        platform::InputFrame frame;
        std::size_t count = 0;
    };
    /// The frames in order, as runs.
    std::vector<FrameRun> runs;

    /// Appends one frame (merged into the last run when equal to it).
    void Append(const platform::InputFrame& frame);
    /// Frames in all runs.
    std::size_t FrameCount() const;

    /// Writes the file; false with the reason in error when it cannot be written.
    bool Save(const std::filesystem::path& path, std::string& error) const;
    /// Reads a file; false with a one-line reason (missing, damaged, another build's) in error.
    static bool Load(const std::filesystem::path& path, const std::string& expectedBuild, ReplayFile& out,
                     std::string& error);
};
