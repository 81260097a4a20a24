// Per-facility halves of the engine's registrations (internal to this target).
#pragma once

#include <string_view>
#include <vector>

#include "platform/scene/FieldVisitor.h"

namespace platform {

class AssetLoaders;
class ComponentRegistry;

void RegisterPhysicsFields(ComponentRegistry& registry);
void RegisterNavigationFields(ComponentRegistry& registry);
void RegisterAnimationFields(ComponentRegistry& registry);
void RegisterAnimationAssets(AssetLoaders& loaders);
void RegisterTweenFields(ComponentRegistry& registry);
void RegisterRenderFields(ComponentRegistry& registry);
void RegisterRenderAssets(AssetLoaders& loaders);
void RegisterUiFields(ComponentRegistry& registry);
void RegisterUiAssets(AssetLoaders& loaders);

/// The names of an enumeration's values 0..last as its ADL ToString writes them.
template <class E>
std::vector<EnumName> EnumNamesUpTo(E last) {
    std::vector<EnumName> names;
    for (int i = 0; i <= static_cast<int>(last); ++i)
        names.push_back({ToString(static_cast<E>(i)), i});
    return names;
}

}  // namespace platform
