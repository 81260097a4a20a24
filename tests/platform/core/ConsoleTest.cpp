// The platform console: listeners keep hearing messages after one of them fails, and only the
// main thread's messages reach them.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Console.h"

using namespace platform;

namespace {

struct Heard {
    std::vector<std::string> messages;
    void Hear(const std::string& m, const std::string&, LogType) { messages.push_back(m); }
};

TEST(ConsoleTest, AListenerThatThrowsIsReportedOnceAndTheOthersKeepHearing) {
    Console console;
    console.SetEcho(false);
    Heard before, after;
    console.Subscribe(Console::Listener::Bind(&before, &Heard::Hear));
    int calls = 0;
    auto thrower = [&calls](const std::string&, const std::string&, LogType) {
        ++calls;
        throw std::runtime_error("disk full");
    };
    console.Subscribe(Console::Listener(thrower));
    console.Subscribe(Console::Listener::Bind(&after, &Heard::Hear));

    EXPECT_NO_THROW(console.Log("one"));
    EXPECT_NO_THROW(console.Log("two"));
    // Each message reaches everyone, followed by one report of the failure it caused.
    const std::vector<std::string> expected{"one", "A console listener failed: disk full", "two",
                                            "A console listener failed: disk full"};
    EXPECT_EQ(before.messages, expected);
    EXPECT_EQ(after.messages, expected);
    EXPECT_EQ(calls, 4);
}

TEST(ConsoleTest, MessagesFromOtherThreadsDoNotReachTheListeners) {
    Console console;
    console.SetEcho(false);
    Heard heard;
    console.Subscribe(Console::Listener::Bind(&heard, &Heard::Hear));
    std::thread worker([&] { console.LogError("from a worker"); });
    worker.join();
    console.Log("from the main thread");
    EXPECT_EQ(heard.messages, std::vector<std::string>{"from the main thread"});
}

}  // namespace
