#include "platform/scene/DocumentBuilder.h"

#include <limits>

#include "platform/core/World.h"
#include "platform/scene/AssetLoaders.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/DocumentError.h"
#include "platform/scene/Fields.h"
#include "platform/scene/JsonFieldReader.h"
#include "platform/scene/Prefab.h"

namespace platform {

using Json = nlohmann::ordered_json;

namespace {
// Deeper than any sensible nesting of prefabs: a prefab that contains itself.
constexpr int kMaxPrefabDepth = 16;
// Far deeper than any real hierarchy; bounds the recursion a hostile document could drive.
constexpr int kMaxObjectDepth = 100;

const char* const kObjectKeys[] = {"name",     "id",    "active", "tag",        "layer",   "position",
                                   "rotation", "scale", "prefab", "components", "children"};
}  // namespace

DocumentBuilder::DocumentBuilder(World& world, std::string file, Scene& scene, Transform* parent,
                                 bool holdRoots, int depth)
    : world_(world),
      file_(std::move(file)),
      scene_(scene),
      parent_(parent),
      holdRoots_(holdRoots),
      depth_(depth) {}

void DocumentBuilder::Prepare(const Json& entries, const std::string& field) {
    if (!entries.is_array())
        throw DocumentError(LoadError{file_, "", field, "expected a list, found " + JsonKind(entries)});
    for (std::size_t i = 0; i < entries.size(); ++i)
        Flatten(entries[i], -1, "", field + "[" + std::to_string(i) + "]", 0);
    built_.resize(items_.size());
}

void DocumentBuilder::PrepareOne(const Json& entry) {
    Flatten(entry, -1, "", "root", 0);
    built_.resize(items_.size());
}

void DocumentBuilder::Flatten(const Json& entry, int parent, const std::string& parentPath,
                              const std::string& where, int level) {
    if (level >= kMaxObjectDepth)
        throw DocumentError(
            LoadError{file_, parentPath, where,
                      "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels"});
    if (!entry.is_object())
        throw DocumentError(
            LoadError{file_, parentPath, where, "expected an object entry, found " + JsonKind(entry)});
    std::string name = "GameObject";
    if (auto n = entry.find("name"); n != entry.end()) {
        if (!n->is_string())
            throw DocumentError(
                LoadError{file_, parentPath, where + ".name", "expected a string, found " + JsonKind(*n)});
        name = n->get<std::string>();
    } else if (auto p = entry.find("prefab"); p != entry.end() && p->is_string()) {
        name = p->get<std::string>();
    }
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), it.key()) == std::end(kObjectKeys))
            throw DocumentError(LoadError{file_, path, it.key(), "unknown field"});
    int self = static_cast<int>(items_.size());
    items_.push_back(Item{&entry, parent, path});
    if (auto c = entry.find("children"); c != entry.end()) {
        if (!c->is_array())
            throw DocumentError(LoadError{file_, path, "children", "expected a list, found " + JsonKind(*c)});
        for (std::size_t i = 0; i < c->size(); ++i)
            Flatten((*c)[i], self, path, "children[" + std::to_string(i) + "]", level + 1);
    }
}

bool DocumentBuilder::Build(std::size_t budget) {
    while (next_ < items_.size() && budget > 0) {
        built_[next_] = BuildItem(items_[next_]);
        ++next_;
        --budget;
    }
    return next_ == items_.size();
}

GameObject* DocumentBuilder::BuildItem(const Item& item) {
    const Json& e = *item.entry;
    JsonFieldReader r(world_, e, file_, item.path, "", references_);
    Transform* parent = parent_;
    if (item.parent >= 0) {
        GameObject* p = built_[static_cast<std::size_t>(item.parent)].Get();
        if (!p)
            throw DocumentError(
                LoadError{file_, item.path, "", "its parent was destroyed while the scene loaded"});
        parent = p->transform();
    }
    const bool hold = holdRoots_ && item.parent < 0;

    std::string name = "GameObject";
    const bool named = Field(r, "name", name);
    std::string prefabPath;
    GameObject* go = nullptr;
    bool heldActive = true;
    if (Field(r, "prefab", prefabPath)) {
        if (depth_ >= kMaxPrefabDepth)
            throw DocumentError(
                LoadError{file_, item.path, "prefab", "prefabs nest too deep (does one contain itself?)"});
        std::string why;
        auto prefab = AssetLoaders::Of(world_).Load<Prefab>(world_, prefabPath, why);
        if (!prefab)
            throw DocumentError(LoadError{file_, item.path, "prefab", why});
        DocumentBuilder nested(world_, prefab->path(), scene_, parent, hold, depth_ + 1);
        try {
            nested.PrepareOne(prefab->root());
            nested.Build(std::numeric_limits<std::size_t>::max());
            nested.ResolveReferences();
        } catch (const DocumentError& inner) {
            nested.Abort();
            throw DocumentError(LoadError{file_, item.path, "prefab", inner.error().ToString()});
        }
        go = nested.built_[0].Get();
        if (hold)
            heldActive = nested.held_.front().active;
        if (named)
            go->SetName(name);
    } else {
        go = world_.CreateGameObject(name, &scene_);
        if (hold)
            go->SetActive(false);
        if (parent)
            go->transform()->SetParent(parent, false);
    }
    // From here the object exists: a failure must still let Abort find it.
    built_[static_cast<std::size_t>(&item - items_.data())] = go;
    if (hold)
        held_.push_back(Held{go, heldActive});

    bool active = true;
    if (Field(r, "active", active)) {
        if (hold)
            held_.back().active = active;
        else
            go->SetActive(active);
    }
    std::string tag;
    if (Field(r, "tag", tag))
        go->SetTag(tag);
    if (auto l = e.find("layer"); l != e.end()) {
        r.Take("layer");
        int layer = -1;
        if (l->is_string()) {
            layer = world_.layers().NameToLayer(l->get<std::string>());
            if (layer < 0)
                throw DocumentError(LoadError{file_, item.path, "layer",
                                              "no layer is named '" + l->get<std::string>() + "'"});
        } else if (l->is_number_integer() && l->get<std::int64_t>() >= 0 && l->get<std::int64_t>() <= 31) {
            layer = l->get<int>();
        } else {
            throw DocumentError(
                LoadError{file_, item.path, "layer", "expected a layer name or 0 to 31, found " + l->dump()});
        }
        go->SetLayer(layer);
    }
    Transform* t = go->transform();
    Vector3 v3 = t->localPosition();
    if (Field(r, "position", v3))
        t->SetLocalPosition(v3);
    Quaternion q = t->localRotation();
    if (Field(r, "rotation", q))
        t->SetLocalRotation(q);
    v3 = t->localScale();
    if (Field(r, "scale", v3))
        t->SetLocalScale(v3);
    std::string id;
    if (Field(r, "id", id))
        AddId(id, go, nullptr, item.path, "id");
    if (auto c = e.find("components"); c != e.end()) {
        r.Take("components");
        AddComponents(*go, item, *c);
    }
    r.Take("children");  // flattened already
    r.Finish();
    return go;
}

void DocumentBuilder::AddComponents(GameObject& go, const Item& item, const Json& list) {
    if (!list.is_array())
        throw DocumentError(
            LoadError{file_, item.path, "components", "expected a list, found " + JsonKind(list)});
    ComponentRegistry& registry = ComponentRegistry::Of(world_);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = "components[" + std::to_string(i) + "]";
        const Json& ce = list[i];
        JsonFieldReader r(world_, ce, file_, item.path, where, references_);
        std::string type;
        if (!Field(r, "type", type))
            throw DocumentError(LoadError{file_, item.path, where + ".type", "a component needs a type"});
        const ComponentRegistry::Entry* entry = registry.Find(type);
        if (!entry)
            throw DocumentError(
                LoadError{file_, item.path, where + ".type", "unknown component type '" + type + "'"});
        Component* c = entry->add(go);
        if (!c)
            throw DocumentError(
                LoadError{file_, item.path, where + ".type", "a " + type + " cannot be added here"});
        bool enabled = true;
        if (Field(r, "enabled", enabled))
            c->SetEnabled(enabled);
        std::string id;
        if (Field(r, "id", id))
            AddId(id, nullptr, c, item.path, where + ".id");
        if (auto f = ce.find("fields"); f != ce.end()) {
            r.Take("fields");
            JsonFieldReader fr(world_, *f, file_, item.path, type, references_);
            try {
                entry->visit(*c, fr);
            } catch (const DocumentError&) {
                throw;
            } catch (const std::exception& ex) {
                throw DocumentError(LoadError{file_, item.path, type,
                                              std::string("its fields could not be set: ") + ex.what()});
            }
            fr.Finish();
        }
        r.Finish();
    }
}

void DocumentBuilder::AddId(const std::string& id, GameObject* object, Component* component,
                            const std::string& objectPath, const std::string& field) {
    if (id.empty())
        throw DocumentError(LoadError{file_, objectPath, field, "an id cannot be empty"});
    if (objectIds_.count(id) || componentIds_.count(id))
        throw DocumentError(LoadError{file_, objectPath, field, "the id '" + id + "' is used twice"});
    if (object)
        objectIds_.emplace(id, object);
    else
        componentIds_.emplace(id, component);
}

void DocumentBuilder::ResolveReferences() {
    for (const PendingReference& r : references_) {
        if (!skipBrokenReferences_) {
            Resolve(r);
            continue;
        }
        try {
            Resolve(r);
        } catch (const DocumentError& e) {
            world_.console().LogError(e.error().ToString());
        }
    }
    references_.clear();
}

void DocumentBuilder::Resolve(const PendingReference& r) {
    auto fail = [&](const std::string& message) {
        throw DocumentError(LoadError{file_, r.objectPath, r.fieldPath, message});
    };
    auto obj = objectIds_.find(r.id);
    auto comp = componentIds_.find(r.id);
    if (obj == objectIds_.end() && comp == componentIds_.end())
        fail("no object or component has the id '" + r.id + "'");
    if (!r.toComponent) {
        if (obj == objectIds_.end())
            fail("'" + r.id + "' is a component; this field needs an object");
        GameObject* go = obj->second.Get();
        if (!go)
            fail("the object '" + r.id + "' was destroyed while the scene loaded");
        r.object.set(go);
        return;
    }
    if (comp != componentIds_.end()) {
        Component* c = comp->second.Get();
        if (!c)
            fail("the component '" + r.id + "' was destroyed while the scene loaded");
        if (!r.component.accepts(c)) {
            const auto* e = ComponentRegistry::Of(world_).Find(*c);
            fail("'" + r.id + "' is a " + (e ? e->name : std::string("component of another type")) +
                 ", not a " + r.component.typeName);
        }
        r.component.set(c);
        return;
    }
    GameObject* go = obj->second.Get();
    if (!go)
        fail("the object '" + r.id + "' was destroyed while the scene loaded");
    for (auto& c : go->components())
        if (!c->IsDestroyPending() && r.component.accepts(c.get())) {
            r.component.set(c.get());
            return;
        }
    fail("the object '" + r.id + "' has no " + r.component.typeName);
}

void DocumentBuilder::Release() {
    std::vector<std::pair<GameObject*, bool>> states;
    for (Held& h : held_)
        if (GameObject* go = h.object.Get())
            states.emplace_back(go, h.active);
    held_.clear();
    GameObject::SetActive(states);
}

void DocumentBuilder::Abort() {
    // A document refused while it was being read has items but nothing built for them yet.
    for (std::size_t i = 0; i < built_.size(); ++i)
        if (items_[i].parent < 0)
            if (GameObject* go = built_[i].GetEvenIfDestroying())
                world_.DestroyImmediate(go);
    built_.assign(items_.size(), nullptr);
    held_.clear();
    references_.clear();
}

std::vector<GameObject*> DocumentBuilder::roots() const {
    std::vector<GameObject*> out;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].parent < 0)
            if (GameObject* go = built_[i].Get())
                out.push_back(go);
    return out;
}

}  // namespace platform
