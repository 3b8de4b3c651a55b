#include "platform/core/json_value.hpp"

#include <nlohmann/json.hpp>

namespace tolvaro {

Value valueFromJson(const nlohmann::ordered_json& json) {
    switch (json.type()) {
        case nlohmann::ordered_json::value_t::null:
        case nlohmann::ordered_json::value_t::discarded:
            return Value();
        case nlohmann::ordered_json::value_t::boolean:
            return Value(json.get<bool>());
        case nlohmann::ordered_json::value_t::number_integer:
        case nlohmann::ordered_json::value_t::number_unsigned:
        case nlohmann::ordered_json::value_t::number_float:
            return Value(json.get<double>());
        case nlohmann::ordered_json::value_t::string:
            return Value(json.get<std::string>());
        case nlohmann::ordered_json::value_t::array: {
            Value::Array a;
            a.reserve(json.size());
            for (const auto& item : json) a.push_back(valueFromJson(item));
            return Value(std::move(a));
        }
        case nlohmann::ordered_json::value_t::object: {
            Value::Object o;
            o.reserve(json.size());
            for (auto it = json.begin(); it != json.end(); ++it)
                o.emplace_back(it.key(), valueFromJson(it.value()));
            return Value(std::move(o));
        }
        case nlohmann::ordered_json::value_t::binary:
            return Value();
    }
    return Value();
}

nlohmann::ordered_json valueToJson(const Value& value) {
    switch (value.type()) {
        case Value::Type::Null:
            return nullptr;
        case Value::Type::Bool:
            return value.asBool();
        case Value::Type::Number: {
            const double d = value.asNumber();
            if (d == static_cast<double>(static_cast<long long>(d)) && d > -9e15 && d < 9e15)
                return static_cast<long long>(d);
            return d;
        }
        case Value::Type::String:
            return value.asString();
        case Value::Type::Array: {
            auto a = nlohmann::ordered_json::array();
            for (const auto& item : value.asArray()) a.push_back(valueToJson(item));
            return a;
        }
        case Value::Type::Object: {
            auto o = nlohmann::ordered_json::object();
            for (const auto& [k, v] : value.asObject()) o[k] = valueToJson(v);
            return o;
        }
    }
    return nullptr;
}

}  // namespace tolvaro
