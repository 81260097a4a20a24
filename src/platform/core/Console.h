// The platform console: messages by log type, delivered synchronously to every subscribed
// listener with a stack text, and echoed to standard error unless echo is turned off.
// Listeners hear the messages of the thread that made the console (the main thread) only:
// other threads' messages are echoed and go no further, as nothing here is locked.
#pragma once

#include <string>
#include <string_view>
#include <thread>

#include "platform/core/Delegate.h"

namespace platform {

/// Log types with the console's numbering.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
std::string_view ToString(LogType type);

class Console {
public:
    using Listener = Delegate<void(const std::string& message, const std::string& stackTrace, LogType type)>;

    void Write(const std::string& message, LogType type = LogType::Log, const std::string& stackTrace = {});
    void Log(const std::string& message) { Write(message, LogType::Log); }
    void LogWarning(const std::string& message) { Write(message, LogType::Warning); }
    void LogError(const std::string& message) { Write(message, LogType::Error); }
    void LogException(const std::string& message, const std::string& stackTrace = {}) {
        Write(message, LogType::Exception, stackTrace);
    }

    /// Listeners run in subscription order; a listener may unsubscribe while it runs. A
    /// listener that throws is reported once, as an exception message, and the others still
    /// hear the message; the writer never sees the exception.
    void Subscribe(Listener listener) { listeners_.Add(std::move(listener)); }
    void Unsubscribe(const Listener& listener) { listeners_.Remove(listener); }
    std::size_t ListenerCount() const { return listeners_.Count(); }

    /// Standard-error echo of every message (on by default).
    void SetEcho(bool echo) { echo_ = echo; }

private:
    MulticastDelegate<void(const std::string&, const std::string&, LogType)> listeners_;
    bool echo_ = true;
    int depth_ = 0;  // a listener that logs must not recurse forever
    bool reporting_ = false;
    std::thread::id mainThread_ = std::this_thread::get_id();
};

}  // namespace platform
