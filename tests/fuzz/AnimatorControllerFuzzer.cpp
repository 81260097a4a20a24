// Animator controller documents. A refused document must say why; an accepted one must have
// every index inside its lists.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/animation/AnimatorController.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input has no closing zero byte, so the view takes its length from size.
    const auto result = platform::AnimatorController::Parse(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.controller.json");
    if (!result) {
        if (result.error.empty()) {
            std::abort();
        }
        return 0;
    }
    const auto& c = *result.controller;
    const auto states = static_cast<int>(c.states().size());
    const auto parameters = static_cast<int>(c.parameters().size());
    // A controller without states is let through whatever its default state is; with 3 states the
    // default must be 0, 1 or 2.
    if (states > 0 && (c.defaultState() < 0 || c.defaultState() >= states)) {
        std::abort();
    }
    // An empty list leaves no valid index: with no states every transition aborts, and with no
    // parameters every condition does.
    auto check = [&](const platform::AnimatorTransition& t) {
        if (t.destination < 0 || t.destination >= states) {
            std::abort();
        }
        for (const auto& condition : t.conditions) {
            if (condition.parameter < 0 || condition.parameter >= parameters) {
                std::abort();
            }
        }
    };
    for (const auto& state : c.states()) {
        for (const auto& t : state.transitions) {
            check(t);
        }
    }
    // These transitions are held outside the states' own lists, so the loop above does not reach
    // them.
    for (const auto& t : c.anyStateTransitions()) {
        check(t);
    }
    return 0;
}
