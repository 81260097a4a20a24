/*
 * The first count comes from the save record; later ones come from the add and reduce events,
 * without reading the record again. Icon and count are independent, so either may be left
 * unassigned.
 */
#include "ui/UIGameResource.h"

#include <any>
#include <string>

#include "data/GameItemManager.h"
#include "events/EventManager.h"
#include "save/GameSaver.h"
#include "ui/ImageSpriteTarget.h"

void UIGameResource::Start() {
    if (EventManager* events = EventManager::Instance()) {
        events->AddListener(EEventType::Logic_AddItem, EventHandle::Bind(this, &UIGameResource::CountChanged),
                            gameObject());
        events->AddListener(EEventType::Logic_ReduceItem,
                            EventHandle::Bind(this, &UIGameResource::CountChanged), gameObject());
    }
    if (platform::Image* icon = m_icon.Get()) {
        ImageSpriteTarget target(*icon);
        if (GameItemManager* items = GameItemManager::Instance())
            items->SetItemIcon(m_itemID, target);
    }
    if (platform::Text* count = m_count.Get()) {
        const ObjItem* item = GameSaver::Instance().Record().bag.GetItem(m_itemID);
        // An item missing from the bag is shown as 0.
        count->SetText(std::to_string(item ? item->count : 0));
    }
}

bool UIGameResource::CountChanged(const IEvent& evt) {
    platform::Text* count = m_count.Get();
    // The cast matches only an exact int; with another type the old text stays. The event is
    // reported as handled either way.
    if (const int* value = std::any_cast<int>(&evt.GetParam1()); value && count)
        count->SetText(std::to_string(*value));
    return true;
}
