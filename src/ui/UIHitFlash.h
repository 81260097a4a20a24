// A red rim at the screen's edges that flashes when the character loses health: the eye is on
// the enemies, not on the small bar over the character's head, so a hit must be felt at the
// edges of the view.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Image.h"

class Entity;
class IEvent;

class UIHitFlash : public platform::Component {
public:
    /// Seconds of game time the flash takes to fade out; 0.35 by default.
    float duration = 0.35f;
    /// Opacity of the rim at the moment of a hit, 0..1; 0.5 by default.
    float strength = 0.5f;

    /// Opacity the rim shows now (0: hidden).
    float opacity() const { return shown_; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool OnGamePlaying(const IEvent& evt);
    void Show(float opacity);

    // The rim's images (this object's and its children's), found once.
    std::vector<platform::Handle<platform::Image>> edges_;
    platform::Handle<Entity> watched_;
    float lastHealth_ = 0;
    float left_ = 0;  // seconds of the flash still to run
    float shown_ = -1;
};
