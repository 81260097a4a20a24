#include "platform/core/Assert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "brelka/BuildSettings.h"
#include "platform/core/World.h"

namespace platform {

namespace {

void DefaultHandler(const char* condition, const char* message, const char* file, int line) {
    std::string text = std::string("Engine rule broken: ") + message + " (" + condition + ", " + file + ":" +
                       std::to_string(line) + ")";
    if (World* world = World::CurrentOrNull())
        world->console().LogError(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
    if (brelka::settings::kDevelopmentBuild)
        std::abort();
}

std::atomic<AssertHandler> g_handler{&DefaultHandler};

}  // namespace

void SetAssertHandler(AssertHandler handler) {
    g_handler.store(handler ? handler : &DefaultHandler);
}

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    g_handler.load()(condition, message, file, line);
}

}  // namespace platform
