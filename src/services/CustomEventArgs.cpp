#include "services/CustomEventArgs.h"

#include "platform/core/Format.h"

std::string ValueText(const CustomEventValue& value) {
    struct Text {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(const ObjItem&) const { return "ObjItem"; }
    };
    return std::visit(Text{}, value);
}

nlohmann::ordered_json ValueJson(const CustomEventValue& value) {
    struct Json {
        nlohmann::ordered_json operator()(std::monostate) const { return nullptr; }
        nlohmann::ordered_json operator()(const std::string& s) const { return s; }
        nlohmann::ordered_json operator()(int i) const { return i; }
        nlohmann::ordered_json operator()(const ObjItem& item) const {
            return {{"itemID", item.itemID}, {"count", item.count}};
        }
    };
    return std::visit(Json{}, value);
}

std::string CustomEventArgs::ToString() const {
    return platform::Format("EventArg: Key = {0}   Value = {1}", m_evtKey, ValueText(m_evtValue));
}
