#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

/// Replaces a file's whole content so that a crash at any moment leaves either the old or the
/// new content: write a temporary file in the same folder, flush it to disk, rename it over the
/// target, then flush the folder. A target or a folder that may not be written (no write
/// permission, even for a privileged user) is refused. Throws std::runtime_error naming the step that failed;
/// the target is untouched then and the temporary file removed.
class AtomicFile {
public:
    AtomicFile() = delete;

    /// The steps of a replacement, in order; tests inject a failure after any of them.
    enum class Step { TempWritten, TempFlushed, Renamed };

    /// Called after each step; throwing from it aborts the replacement as a failure would.
    using StepHook = std::function<void(Step step, const std::filesystem::path& temp)>;

    static void Write(const std::filesystem::path& target, std::string_view content,
                      const StepHook& hook = {});

    /// The temporary files that replacements of `target` left behind when the process died
    /// before renaming them (hidden beside the target: ".NAME.tmp..."). Only call it while no
    /// replacement of the target is under way.
    static std::vector<std::filesystem::path> StaleTemporaries(const std::filesystem::path& target);
};
