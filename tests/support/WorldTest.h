// Test fixture: a fresh World per test with its own temporary data folder and a console
// recorder, plus helpers to step frames and time.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace brelka::test {

/// Records every console message while it lives.
class ConsoleRecorder {
public:
    struct Entry {
        std::string message;
        std::string stackTrace;
        platform::LogType type;
    };
    explicit ConsoleRecorder(platform::Console& console);
    ~ConsoleRecorder();
    ConsoleRecorder(const ConsoleRecorder&) = delete;
    ConsoleRecorder& operator=(const ConsoleRecorder&) = delete;

    const std::vector<Entry>& entries() const { return entries_; }
    /// Messages only, in order.
    std::vector<std::string> Messages() const;
    /// Whether some message contains the text (of the given type, when given).
    bool Contains(const std::string& text) const;
    bool Contains(const std::string& text, platform::LogType type) const;
    void Clear() { entries_.clear(); }

private:
    void OnMessage(const std::string& message, const std::string& stack, platform::LogType type);
    platform::Console& console_;
    std::vector<Entry> entries_;
};

/// A temporary folder removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class WorldTest : public ::testing::Test {
protected:
    WorldTest();
    /// A world with these options; the data folder defaults to the fixture's temporary one
    /// and the console echo is always off.
    explicit WorldTest(platform::WorldOptions options);
    ~WorldTest() override;
    /// Destroys the world; a fixture that overrides it calls it last.
    void TearDown() override;

    platform::World& world() { return *world_; }
    /// A scene object in the test scene.
    platform::GameObject* Make(const std::string& name = "Object") { return world_->CreateGameObject(name); }
    void Frames(int n) { world_->StepFrames(n); }
    void Seconds(double s) { world_->StepSeconds(s); }
    const std::filesystem::path& dataDir() const { return temp_.path(); }
    ConsoleRecorder& console() { return *console_; }

private:
    TempDir temp_;
    std::unique_ptr<platform::World> world_;
    std::unique_ptr<ConsoleRecorder> console_;
};

}  // namespace brelka::test
