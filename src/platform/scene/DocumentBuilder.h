// Builds the objects of a scene or prefab document into a scene, a few at a time if asked, so a
// scene load can spread its work over frames. Every step may throw DocumentError; the caller
// then calls Abort, which removes what was built (no component of it has had a lifecycle call).
//
// An object entry:
//   { "name": "Gun", "id": "gun", "active": true, "tag": "Player", "layer": 8 or "Enemy",
//     "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "prefab": "prefabs/Gun.prefab.json",                 // an instance of a prefab
//     "components": [ { "type": "Gun", "id": "g", "enabled": true, "fields": { ... } } ],
//     "children": [ ... ] }
// Ids are local to the document; reference fields name them.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Handle.h"
#include "platform/scene/PendingReference.h"

namespace platform {

class GameObject;
class Component;
class Scene;
class Transform;
class World;

class DocumentBuilder {
public:
    /// holdRoots: the top-level objects stay inactive until Release (instances made in a running
    /// scene must not wake before their fields and references are set).
    DocumentBuilder(World& world, std::string file, Scene& scene, Transform* parent, bool holdRoots,
                    int depth = 0);

    /// Takes a list of object entries (field names it in messages: "objects").
    void Prepare(const nlohmann::ordered_json& entries, const std::string& field);
    /// Takes one object entry (a prefab's root).
    void PrepareOne(const nlohmann::ordered_json& entry);
    /// Builds up to budget more objects; true once all are built.
    bool Build(std::size_t budget);
    /// Sets every reference field read so far.
    void ResolveReferences();
    /// With skip, a reference that cannot be set is logged as one error (naming the file, the
    /// object and the field) and left unset instead of failing the whole document.
    void SetSkipBrokenReferences(bool skip) { skipBrokenReferences_ = skip; }
    /// Gives held top-level objects their own active flag back: they wake now if they are active.
    void Release();
    /// Destroys everything built so far.
    void Abort();

    std::size_t total() const { return items_.size(); }
    std::size_t built() const { return next_; }
    /// The top-level objects built, in document order.
    std::vector<GameObject*> roots() const;

private:
    struct Item {
        const nlohmann::ordered_json* entry;
        int parent;  // index into items_, -1 for a top-level object
        std::string path;
    };
    /// Lists entry and its children (level: how deep entry sits below the document's top).
    void Flatten(const nlohmann::ordered_json& entry, int parent, const std::string& parentPath,
                 const std::string& where, int level);
    GameObject* BuildItem(const Item& item);
    void AddComponents(GameObject& go, const Item& item, const nlohmann::ordered_json& list);
    void Resolve(const PendingReference& r);
    void AddId(const std::string& id, GameObject* object, Component* component, const std::string& objectPath,
               const std::string& field);

    World& world_;
    std::string file_;
    Scene& scene_;
    Transform* parent_;
    bool holdRoots_;
    int depth_;
    bool skipBrokenReferences_ = false;
    std::vector<Item> items_;
    std::vector<Handle<GameObject>> built_;  // per item
    std::size_t next_ = 0;
    struct Held {
        Handle<GameObject> object;
        bool active;
    };
    std::vector<Held> held_;
    std::vector<PendingReference> references_;
    std::unordered_map<std::string, Handle<GameObject>> objectIds_;
    std::unordered_map<std::string, Handle<Component>> componentIds_;
};

}  // namespace platform
