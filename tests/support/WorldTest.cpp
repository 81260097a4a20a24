#include "support/WorldTest.h"

#include <unistd.h>
#include <atomic>
#include <random>

namespace brelka::test {

ConsoleRecorder::ConsoleRecorder(platform::Console& console) : console_(console) {
    console_.Subscribe(platform::Console::Listener::Bind(this, &ConsoleRecorder::OnMessage));
}

ConsoleRecorder::~ConsoleRecorder() {
    console_.Unsubscribe(platform::Console::Listener::Bind(this, &ConsoleRecorder::OnMessage));
}

void ConsoleRecorder::OnMessage(const std::string& message, const std::string& stack,
                                platform::LogType type) {
    entries_.push_back({message, stack, type});
}

std::vector<std::string> ConsoleRecorder::Messages() const {
    std::vector<std::string> out;
    for (auto& e : entries_)
        out.push_back(e.message);
    return out;
}

bool ConsoleRecorder::Contains(const std::string& text) const {
    for (auto& e : entries_)
        if (e.message.find(text) != std::string::npos)
            return true;
    return false;
}

bool ConsoleRecorder::Contains(const std::string& text, platform::LogType type) const {
    for (auto& e : entries_)
        if (e.type == type && e.message.find(text) != std::string::npos)
            return true;
    return false;
}

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("brelka-test-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(counter++) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

WorldTest::WorldTest() : WorldTest(platform::WorldOptions{}) {}

WorldTest::WorldTest(platform::WorldOptions options) {
    if (options.dataDir.empty())
        options.dataDir = temp_.path();
    options.consoleEcho = false;
    world_ = std::make_unique<platform::World>(options);
    world_->CreateScene("Test");
    console_ = std::make_unique<ConsoleRecorder>(world_->console());
}

void WorldTest::TearDown() {
    // Before the derived fixture's members go: hooks that run while the world is torn down
    // may still write into them.
    console_.reset();
    world_.reset();
}

WorldTest::~WorldTest() {
    console_.reset();
    world_.reset();
}

}  // namespace brelka::test
