#pragma once

#include "app/game/ReplayFile.h"
#include "platform/core/Input.h"

/// Passes another backend's frames on and appends each to a recording.
class RecordingInput final : public platform::InputBackend {
public:
    RecordingInput(platform::InputBackend& source, ReplayFile& recording)
        : source_(source), recording_(recording) {}
    void Poll(platform::InputFrame& frame) override {
        source_.Poll(frame);
        recording_.Append(frame);
    }

private:
    platform::InputBackend& source_;
    ReplayFile& recording_;
};
