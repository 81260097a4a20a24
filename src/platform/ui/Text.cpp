#include "platform/ui/Text.h"

namespace platform {

std::string_view ToString(TextAnchor anchor) {
    static constexpr std::string_view kNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                  "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                  "LowerLeft",  "LowerCenter",  "LowerRight"};
    int i = static_cast<int>(anchor);
    return i >= 0 && i < 9 ? kNames[i] : "MiddleCenter";
}

void Text::SetText(std::string text) {
    if (text == text_)
        return;
    text_ = std::move(text);
    ++version_;
}

}  // namespace platform
