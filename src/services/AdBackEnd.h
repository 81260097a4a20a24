// Which ad back end the application start installs: the publisher bridge ("bridge", the
// default build setting) or the local ad network told to "fill", "fail" or "skip". The game's
// options may choose another one for a run before the start scene loads.
#pragma once

#include <string>

class AdBackEnd {
public:
    AdBackEnd() = delete;

    /// The choice for the current World; the build setting until Choose.
    static const std::string& Choice();
    /// False (and nothing changes) for a text that names no back end.
    static bool Choose(const std::string& choice);
    /// Whether the text names a back end.
    static bool IsKnown(const std::string& choice);
    /// Installs the chosen back end on the facade.
    static void Install();
};
