#include "platform/core/json_value.hpp"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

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
            // A Value's keys are already unique: appending to the ordered map's list skips its
            // search for each key, which made large objects quadratic.
            auto o = nlohmann::ordered_json::object();
            auto& members = o.get_ref<nlohmann::ordered_json::object_t&>();
            using List = std::vector<std::pair<const std::string, nlohmann::ordered_json>>;
            static_cast<List&>(members).reserve(value.asObject().size());
            for (const auto& [k, v] : value.asObject())
                static_cast<List&>(members).emplace_back(k, valueToJson(v));
            return o;
        }
    }
    return nullptr;
}

}  // namespace tolvaro

namespace tolvaro {

namespace {

template <class Json>
Json parseWithin(const std::string& text, const JsonLimits& limits) {
    std::vector<std::size_t> keys;  // Per open object or list (lists never count).
    std::size_t values = 0;
    const auto check = [&](int depth, typename Json::parse_event_t event, Json&) {
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                if (depth >= limits.maxDepth) {
                    throw std::runtime_error("nested more than " + std::to_string(limits.maxDepth) +
                                             " levels deep");
                }
                keys.push_back(0);
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                if (!keys.empty()) keys.pop_back();
                break;
            case Json::parse_event_t::key:
                if (!keys.empty() && ++keys.back() > limits.maxObjectKeys) {
                    throw std::runtime_error("an object has more than " +
                                             std::to_string(limits.maxObjectKeys) + " keys");
                }
                break;
            case Json::parse_event_t::value:
                if (++values > limits.maxValues) {
                    throw std::runtime_error("more than " + std::to_string(limits.maxValues) +
                                             " values");
                }
                break;
        }
        return true;
    };
    try {
        return Json::parse(text, check);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("not valid JSON: ") + e.what());
    }
}

}  // namespace

nlohmann::ordered_json parseJsonWithin(const std::string& text, const JsonLimits& limits) {
    return parseWithin<nlohmann::ordered_json>(text, limits);
}

nlohmann::json parseUnorderedJsonWithin(const std::string& text, const JsonLimits& limits) {
    return parseWithin<nlohmann::json>(text, limits);
}

}  // namespace tolvaro
