/*
 * Awake registers Show with the event center before Start hides the overlay, so later "ShopUI"
 * messages can bring it back.
 */
#include "ui/ShopUI.h"

#include "events/EventCenter.h"
#include "foundation/Extension.h"

void ShopUI::Awake() {
    Utility::EventCenter::Register<bool>("ShopUI", Utility::EventHandle<bool>::Bind(this, &ShopUI::Show));
}

void ShopUI::Start() {
    Show(false);
}

void ShopUI::OnDestroy() {
    Utility::EventCenter::UnRegister("ShopUI");
}

void ShopUI::Show(bool show) {
    BK::Extension::SetActive(this, show);
}
