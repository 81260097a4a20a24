#include "save/ObjPlayerJson.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

/// A value that does not fit its field; carries the JSON path for the message.
struct MapError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Json ToJsonValue(const ObjPlayer& p) {
    Json items = Json::array();
    for (const auto& item : p.bag.items) {
        items.push_back(Json{{"itemID", item.itemID}, {"count", item.count}});
    }
    Json levels = Json::array();
    for (const auto& level : p.levels.levels) {
        levels.push_back(Json{{"levelID", level.levelID},
                              {"score", level.score},
                              {"bestScore", level.bestScore},
                              {"levelState", ToString(level.levelState)}});
    }
    Json out = Json::object();
    out["name"] = p.name;
    out["saveTimeStamp"] = p.saveTimeStamp;
    out["bag"] = Json{{"items", items}};
    out["gun"] = Json{{"gunIndex", p.gun.gunIndex}, {"costIndex", p.gun.costIndex}};
    out["levels"] = Json{{"levels", levels}, {"currentLevelID", p.levels.currentLevelID}};
    return out;
}

const Json* Member(const Json& object, const char* key, const std::string& path) {
    if (!object.is_object()) {
        throw MapError(path + ": expected an object");
    }
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

void ReadInt(const Json& object, const char* key, int& target, const std::string& path) {
    const Json* v = Member(object, key, path);
    if (v == nullptr) {
        return;
    }
    if (!v->is_number_integer()) {
        throw MapError(path + "." + key + ": expected an integer");
    }
    const bool fits =
        v->is_number_unsigned()
            ? v->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
            : v->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                  v->get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) {
        throw MapError(path + "." + key + ": integer does not fit in 32 bits");
    }
    target = static_cast<int>(v->get<std::int64_t>());
}

void ReadString(const Json& object, const char* key, std::string& target, const std::string& path) {
    const Json* v = Member(object, key, path);
    if (v == nullptr) {
        return;
    }
    if (!v->is_string()) {
        throw MapError(path + "." + key + ": expected a string");
    }
    target = v->get<std::string>();
}

template <class T, class F>
void ReadList(const Json& object, const char* key, std::deque<T>& target, const std::string& path,
              F readOne) {
    const Json* v = Member(object, key, path);
    if (v == nullptr) {
        return;
    }
    if (!v->is_array()) {
        throw MapError(path + "." + key + ": expected an array");
    }
    std::deque<T> list;
    for (std::size_t i = 0; i < v->size(); ++i) {
        const std::string at = path + "." + key + "[" + std::to_string(i) + "]";
        if (!(*v)[i].is_object()) {
            throw MapError(at + ": expected an object");
        }
        T element;
        readOne((*v)[i], element, at);
        list.push_back(std::move(element));
    }
    target = std::move(list);
}

/// An object-typed member: absent keeps the default, anything but an object fails.
const Json* Child(const Json& object, const char* key, const std::string& path) {
    const Json* v = Member(object, key, path);
    if (v != nullptr && !v->is_object()) {
        throw MapError(path + "." + key + ": expected an object");
    }
    return v;
}

ObjPlayer FromJsonValue(const Json& root) {
    ObjPlayer p;
    const std::string path = "record";
    ReadString(root, "name", p.name, path);
    ReadString(root, "saveTimeStamp", p.saveTimeStamp, path);
    if (const Json* bag = Child(root, "bag", path)) {
        ReadList(*bag, "items", p.bag.items, path + ".bag",
                 [](const Json& j, ObjItem& item, const std::string& at) {
                     ReadInt(j, "itemID", item.itemID, at);
                     ReadInt(j, "count", item.count, at);
                 });
    }
    if (const Json* gun = Child(root, "gun", path)) {
        ReadInt(*gun, "gunIndex", p.gun.gunIndex, path + ".gun");
        ReadInt(*gun, "costIndex", p.gun.costIndex, path + ".gun");
    }
    if (const Json* levels = Child(root, "levels", path)) {
        ReadList(*levels, "levels", p.levels.levels, path + ".levels",
                 [](const Json& j, ObjLevelRecord& r, const std::string& at) {
                     ReadInt(j, "levelID", r.levelID, at);
                     ReadInt(j, "score", r.score, at);
                     ReadInt(j, "bestScore", r.bestScore, at);
                     if (const Json* state = Member(j, "levelState", at)) {
                         std::optional<LevelState> parsed;
                         if (state->is_string()) {
                             parsed = ParseLevelState(state->get<std::string>());
                         } else if (state->is_number_integer() && state->get<std::int64_t>() >= 0 &&
                                    state->get<std::int64_t>() <= 2) {
                             parsed = static_cast<LevelState>(state->get<int>());
                         }
                         if (!parsed) {
                             throw MapError(at + ".levelState: not Lock, Unlock or Passed");
                         }
                         r.levelState = *parsed;
                     }
                 });
        ReadInt(*levels, "currentLevelID", p.levels.currentLevelID, path + ".levels");
    }
    return p;
}

}  // namespace

std::string ObjPlayerJson::ToJson(const ObjPlayer& record) {
    // A name that is not UTF-8 must not make the save throw: replace the bad bytes.
    return ToJsonValue(record).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<ObjPlayer> ObjPlayerJson::FromJson(std::string_view json, std::string* problem) {
    try {
        const Json root = Json::parse(json);
        if (!root.is_object()) {
            throw MapError("record: expected an object");
        }
        return FromJsonValue(root);
    } catch (const nlohmann::json::exception& e) {
        if (problem) {
            *problem = e.what();
        }
    } catch (const MapError& e) {
        if (problem) {
            *problem = e.what();
        }
    }
    return std::nullopt;
}
