// A safe zone. While the character is inside at least one home zone, new and re-weighted enemies
// get the running wave's weight; once it has left the last one they get the fever weight.
#pragma once

#include "platform/core/Component.h"

namespace platform {
class Collider;
}

class HomePlace : public platform::Component {
public:
    /// The character's entries minus its exits over every home zone. Class-wide: a level change
    /// does not reset it.
    static int Count();
    /// The character is in at least one home zone.
    static bool InHome() { return Count() > 0; }

    void OnTriggerEnter(platform::Collider* other) override;
    void OnTriggerExit(platform::Collider* other) override;

private:
    static int& Counter();
};
