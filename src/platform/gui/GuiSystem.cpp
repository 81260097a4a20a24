#include "platform/gui/GuiSystem.h"

#include "platform/core/World.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiClient.h"

namespace platform {

void GuiSystem::RunPass() {
    if (gui_ == nullptr) {
        return;
    }
    gui_->BeginPass();
    world_.FindObjectsOfType(clients_);
    for (GuiClient* client : clients_) {
        auto* component = dynamic_cast<Component*>(client);
        // A client may disable or destroy another one while drawing.
        if (component != nullptr && component->isActiveAndEnabled() && !component->IsDestroyPending()) {
            client->OnGUI(*gui_);
        }
    }
    gui_->EndPass();
}

}  // namespace platform
