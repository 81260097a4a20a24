#include "platform/render/Material.h"

#include <cmath>
#include <limits>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/World.h"

namespace {
// Whether a document's number converts to float: beyond its range the conversion is undefined.
bool FitsFloat(double v) {
    return std::abs(v) <= std::numeric_limits<float>::max();
}
}  // namespace

namespace platform {

using nlohmann::json;

Material::Material(std::string name, std::string shader)
    : name_(std::move(name)), shader_(std::move(shader)) {}

int Material::PropertyToID(std::string_view name) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

bool Material::HasProperty(int id) const {
    return Find(colors_, id) || Find(floats_, id) || Find(textures_, id);
}

void Material::WarnMissing(const char* kind, int id, std::string_view name) const {
    // Effects read properties every frame: say it once per material and property.
    for (int w : warned_)
        if (w == id)
            return;
    warned_.push_back(id);
    std::string label(name);
    if (label.empty()) {
        // Appended, not "#" + ...: g++ 12 at -O3 reports a false -Wrestrict on that form.
        label = '#';
        label += std::to_string(id);
    }
    if (World* w = World::CurrentOrNull())
        w->console().LogWarning("Material '" + name_ + "' has no " + kind + " property '" + label + "'");
}

Color Material::GetColor(std::string_view name) const {
    const int id = PropertyToID(name);
    if (auto* p = Find(colors_, id))
        return p->value;
    WarnMissing("colour", id, name);
    return Color::Clear();
}
Color Material::GetColor(int id) const {
    if (auto* p = Find(colors_, id))
        return p->value;
    WarnMissing("colour", id, {});
    return Color::Clear();
}
void Material::SetColor(std::string_view name, Color value) {
    Put(colors_, PropertyToID(name), name, value);
}
void Material::SetColor(int id, Color value) {
    Put(colors_, id, {}, value);
}

float Material::GetFloat(std::string_view name) const {
    const int id = PropertyToID(name);
    if (auto* p = Find(floats_, id))
        return p->value;
    WarnMissing("float", id, name);
    return 0;
}
float Material::GetFloat(int id) const {
    if (auto* p = Find(floats_, id))
        return p->value;
    WarnMissing("float", id, {});
    return 0;
}
void Material::SetFloat(std::string_view name, float value) {
    Put(floats_, PropertyToID(name), name, value);
}
void Material::SetFloat(int id, float value) {
    Put(floats_, id, {}, value);
}

std::string Material::GetTexture(std::string_view name) const {
    auto* p = Find(textures_, PropertyToID(name));
    return p ? p->value : std::string();
}
void Material::SetTexture(std::string_view name, std::string path) {
    Put(textures_, PropertyToID(name), name, std::move(path));
}

Material::LoadResult Material::Parse(std::string_view text, std::string_view fileName) {
    const std::string file(fileName);
    auto fail = [&](const std::string& field, const std::string& problem) {
        return LoadResult{nullptr, file + ": " + field + ": " + problem};
    };
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        // Syntax errors, and numbers too large for a double.
        return {nullptr, file + ": not valid JSON (" + e.what() + ")"};
    }
    if (!doc.is_object())
        return fail("document", "expected an object");
    auto m = std::make_shared<Material>(file);
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        if (key == "name" || key == "shader") {
            if (!v.is_string())
                return fail(key, "expected a string");
            (key == "name" ? m->name_ : m->shader_) = v.get<std::string>();
        } else if (key == "colors" || key == "floats" || key == "textures") {
            if (!v.is_object())
                return fail(key, "expected an object of named properties");
            for (auto p = v.begin(); p != v.end(); ++p) {
                const std::string field = key + "." + p.key();
                const json& pv = p.value();
                if (key == "floats") {
                    if (!pv.is_number() || !std::isfinite(pv.get<double>()))
                        return fail(field, "expected a number");
                    if (!FitsFloat(pv.get<double>()))
                        return fail(field, "out of range");
                    m->SetFloat(p.key(), pv.get<float>());
                } else if (key == "textures") {
                    if (!pv.is_string())
                        return fail(field, "expected a resource path");
                    m->SetTexture(p.key(), pv.get<std::string>());
                } else {
                    if (!pv.is_array() || (pv.size() != 3 && pv.size() != 4))
                        return fail(field, "expected a colour: a list of 3 or 4 numbers");
                    float c[4] = {0, 0, 0, 1};
                    for (std::size_t i = 0; i < pv.size(); ++i) {
                        if (!pv[i].is_number())
                            return fail(field + "[" + std::to_string(i) + "]", "expected a number");
                        if (!FitsFloat(pv[i].get<double>()))
                            return fail(field + "[" + std::to_string(i) + "]", "out of range");
                        c[i] = pv[i].get<float>();
                    }
                    m->SetColor(p.key(), Color{c[0], c[1], c[2], c[3]});
                }
            }
        } else {
            return fail(key, "unknown field");
        }
    }
    return {m, {}};
}

namespace {
struct MaterialCache {
    std::map<std::string, MaterialPtr, std::less<>> byPath;
};
}  // namespace

Material::LoadResult Material::Load(World& world, std::string_view path) {
    auto& cache = world.State<MaterialCache>();
    if (auto it = cache.byPath.find(path); it != cache.byPath.end())
        return {it->second, {}};
    auto text = world.resources().LoadText(path);
    if (!text)
        return {nullptr, std::string(path) + ": material not found in the assets"};
    LoadResult r = Parse(*text, path);
    if (r)
        cache.byPath.emplace(std::string(path), r.material);
    return r;
}

}  // namespace platform
