// The gun shop overlay: shown while the character stands in the shop zone and when a level
// ends, through the event center key "ShopUI". Its scene object is the overlay; the upgrade
// card is among its children.
#pragma once

#include "platform/core/Component.h"

class ShopUI : public platform::Component {
public:
    /// Shows (true) or hides (false) the overlay.
    void Show(bool show);

    /// Listens to "ShopUI".
    void Awake() override;
    /// Hides the overlay until it is asked for.
    void Start() override;
    /// Stops listening to "ShopUI" (the whole key).
    void OnDestroy() override;
};
