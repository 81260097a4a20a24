#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/scene/Fields.h"

/// One action a designer wires to an event in a scene: a message sent to a scene object (its
/// components' handlers registered under that name run with the argument).
struct EventRegisterCall {
    platform::Handle<platform::GameObject> target;
    std::string message;
    std::string argument;
};

inline void VisitFields(EventRegisterCall& call, platform::FieldVisitor& v) {
    platform::Field(v, "target", call.target);
    platform::Field(v, "message", call.message);
    platform::Field(v, "argument", call.argument);
}
