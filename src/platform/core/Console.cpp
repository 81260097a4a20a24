#include "platform/core/Console.h"

#include <cstdio>
#include <string>

namespace platform {

std::string_view ToString(LogType type) {
    switch (type) {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Log:
            return "Log";
        case LogType::Exception:
            return "Exception";
    }
    return "Log";
}

void Console::Write(const std::string& message, LogType type, const std::string& stackTrace) {
    if (echo_) {
        std::FILE* out = stderr;
        if (type == LogType::Log)
            std::fprintf(out, "%s\n", message.c_str());
        else
            std::fprintf(out, "%s: %s\n", std::string(ToString(type)).c_str(), message.c_str());
    }
    if (std::this_thread::get_id() != mainThread_ || depth_ > 4)
        return;
    std::string failure;
    {
        ++depth_;
        struct Lower {
            int& depth;
            ~Lower() { --depth; }
        } lower{depth_};
        listeners_.InvokeEach(
            [&failure](const char* what) {
                if (failure.empty())
                    failure = what;
            },
            message, stackTrace, type);
    }
    // Reported after everyone has heard the message. A listener that fails on the report
    // itself is not reported again.
    if (!failure.empty() && !reporting_) {
        reporting_ = true;
        Write("A console listener failed: " + failure, LogType::Exception);
        reporting_ = false;
    }
}

}  // namespace platform
