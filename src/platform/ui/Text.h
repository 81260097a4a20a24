// A line (or lines) of text on a canvas, UTF-8, drawn in the game's font at a size in canvas
// units and placed in its rectangle by the alignment.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/Graphic.h"

namespace platform {

/// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
std::string_view ToString(TextAnchor anchor);

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }  // labels sit on controls; they should not block them

    /// Canvas units of the font's line height (default 40).
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;

    const std::string& text() const { return text_; }
    /// Sets the UTF-8 text; the version changes only when the text does.
    void SetText(std::string text);
    /// Changes with every change of the text, so a drawer can keep its glyph layout until then.
    std::uint64_t version() const { return version_; }

private:
    std::string text_;
    std::uint64_t version_ = 0;
};

}  // namespace platform
